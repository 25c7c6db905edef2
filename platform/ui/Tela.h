#pragma once

#include <QRect>
#include <QSize>
#include <QStringList>

class QLineEdit;
class QWidget;

namespace plat::ui {

// Room a window manager takes above a window for its title bar: on a 1024x768 screen a frame
// is at most 1024x740.
inline constexpr int AlturaTitulo = 28;

// The available area of the screen the window is on (panels left out).
QRect AreaDaTela(const QWidget& janela);

// The largest size a window may take on its screen, with room for its frame and title bar.
QSize TamanhoMaximo(QWidget& janela);

// Bounds a window to its screen's available area and places it inside, centred on its parent
// window when it has one; called before it is shown.
void CabeNaTela(QWidget& janela);

// A dialog frame whose title bar has no button: the window cannot be closed, minimised or
// maximised from its frame.
void MolduraSemBotoes(QWidget& janela);

// Maximised where a window manager does it, and at the available size where none does.
void Maximiza(QWidget& janela);

// Shows a window that is not modal (the main window) as Maximiza leaves it.
void MostraMaximizada(QWidget& janela);

// The room a widget needs for the widest of the texts it will show and for `caracteres` average
// characters. A layout keeps it (a grid's column minimum, a spacer), so that showing one later
// moves nothing, while a longer text still widens the widget as its own size asks.
int LarguraPara(const QWidget* w, const QStringList& textos, int caracteres = 0);

// A line edit never narrower than `caracteres` digits.
void LarguraMinima(QLineEdit* campo, int caracteres);

}  // namespace plat::ui
