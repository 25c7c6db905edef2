#pragma once

#include <QLineEdit>

#include <functional>

class QAbstractButton;
class QKeyEvent;
class QWidget;

namespace plat::ui {

// Letters turn to upper case as they are typed.
void Maiusculas(QLineEdit* campo);
// Every character shown as "*".
void Senha(QLineEdit* campo);
// Masked dd/mm/yy date and hh:mm time fields.
void MascaraData(QLineEdit* campo);
void MascaraHora(QLineEdit* campo);
// A "speed button": pressed with the mouse, never takes the focus.
void SemFoco(QAbstractButton* botao);

// The field's Exit: runs when the focus leaves it for another control of the same window
// (Tab, a click, Enter moving on, a programmatic move); not when a message box, a picker or
// another window takes the focus. The handler runs inside the guard.
void AoSair(QWidget* campo, std::function<void()> handler);

// Moves the focus after the current event, as a field's Exit must not re-focus inside it.
void FocaDepois(QWidget* alvo);

// Enter (Return or keypad Enter) in `de` moves the focus to `para` and selects its text;
// the key is consumed.
void EnterVai(QWidget* de, QWidget* para);
// Enter in `de` presses the button.
void EnterClica(QWidget* de, QAbstractButton* botao);
// Enter in `de` runs a handler (inside the guard); the key is consumed.
void EnterFaz(QWidget* de, std::function<void()> handler);

// Moves the focus now, selecting the text of a line edit, as the Enter rules do.
void Foca(QWidget* alvo);

// The field's KeyPress: sees each key press before the field does and answers whether the
// key is dropped. It runs inside the guard; a handler that fails drops the key.
void AoTeclar(QWidget* campo, std::function<bool(QKeyEvent&)> handler);

}  // namespace plat::ui
