#pragma once

#include <QRect>
#include <QSize>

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

// Maximised where a window manager does it, and at the available size where none does.
void Maximiza(QWidget& janela);

}  // namespace plat::ui
