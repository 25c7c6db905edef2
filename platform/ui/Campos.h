#pragma once

#include <QLineEdit>

#include <QEvent>

#include <functional>
#include <initializer_list>

class QAbstractButton;
class QAction;
class QDialog;
class QHBoxLayout;
class QKeyEvent;
class QPushButton;
class QWidget;

namespace plat::ui {

// Letters turn to upper case as they are typed, and in any text the program sets; with
// `aceita`, a keystroke or paste whose text it refuses is not taken.
void Maiusculas(QLineEdit* campo, std::function<bool(const QString&)> aceita = {});
// Only what is typed or pasted turns to upper case; a text the program sets stays as it is.
void MaiusculasAoDigitar(QLineEdit* campo);
// One upper-case letter ("S"/"N" answers and the like).
void LetraMaiuscula(QLineEdit* campo);
// Letters turn to lower case as they are typed (e-mail, web page).
void Minusculas(QLineEdit* campo);
// A typed "." becomes the decimal comma (money and quantity fields).
void VirgulaDecimal(QLineEdit* campo);
// Every character shown as "*".
void Senha(QLineEdit* campo);
// Masked dd/mm/yy date and hh:mm time fields. A date field is entered with its text selected
// (not when clicked), so the digits typed replace the date shown; a click into either that
// holds nothing but its blanks puts the cursor on its first place.
void MascaraData(QLineEdit* campo);
void MascaraHora(QLineEdit* campo);
// A "speed button": pressed with the mouse, never takes the focus.
void SemFoco(QAbstractButton* botao);

// The field's Exit: runs when the focus leaves it for another control of the same window
// (Tab, a click, Enter moving on, a programmatic move); not when a message box, a picker, a menu
// or another window takes the focus. The handler runs inside the guard. A click on a button runs
// it when the button is released: when it refuses, by showing a message box or by keeping the
// focus in its own field or setting it back there (at once or deferred), the click is dropped
// and the focus stays where it put it; otherwise the focus it moved on (at once or deferred) is
// given back to the button, with no other Exit on the way, and the button acts on that click.
// A button that leaves the window or drops what was typed (BotaoDeSaida) skips it.
void AoSair(QWidget* campo, std::function<void()> handler);
// Whether the field has an Exit (what a sweep of the windows types a refused value into).
bool TemSaida(const QWidget* campo);
// Whether the focus has gone from the field to a button of its window that leaves it or drops
// what was typed: what the field holds is not checked for that.
bool FocoFoiParaSaida(const QWidget* campo);
// Whether the focus has gone to a menu or a list that opened over the window (a popup, or the
// menu bar taken by the keyboard, Escape from one of its menus included): no field is left for
// it, and the focus comes back to the field when it closes.
bool FocoFoiParaMenuOuLista();

// The one list of captions that leave the window or drop what was typed: "Retornar",
// "Retorna", "Sair", "Cancelar", "Cancela" and "Nao Confirmar", compared whole once the
// accelerator and a key prefix such as "F8/", "1-" or "[F3]" are taken off. "Fechar" is not
// one: the counter sale's "Fechar" saves its order number.
bool LegendaDeSaida(const QString& legenda);
// Whether the button leaves its window or drops what was typed: as SaiDaJanela marked it, or,
// unmarked, as its caption reads by the list.
bool BotaoDeSaida(const QAbstractButton* botao);
// The same for a menu item. A menu takes the focus from no field (no Exit runs and nothing
// typed is handed over for it), so a leaving item acts on one click.
bool ItemDeSaida(const QAction* item);
// The button leaves its window though its caption does not say so in those words ("Retornar
// sem fechar Comanda"); with `sai` false, it neither leaves nor drops what was typed though its
// caption reads so (a "Retornar" that only hides a panel): a field's Exit runs for its click.
void SaiDaJanela(QAbstractButton* botao, bool sai = true);
void SaiDaJanela(QAction* item, bool sai = true);
// Escape that no control of the window takes does not close it, as it closes a dialog: for a
// window that only its own commands close.
void EscNaoFecha(QDialog* janela);

// The field's Enter: runs when the focus comes into it from another control of the window or
// when the window comes up with the focus on it; not when the window gets the focus back
// from a message box, a popup or another window.
void AoEntrar(QWidget* campo, std::function<void()> handler);

// Runs a handler (inside the guard) on some events of some objects: what the old controls had
// as events and Qt's widgets lack (a picture's click, a label's double click). The filter
// lives as long as `dono`.
void AoEventos(QObject* dono, std::initializer_list<QObject*> alvos,
               std::initializer_list<QEvent::Type> tipos, std::function<void()> handler);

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

// A window's row of buttons, to the right; none presses itself on Enter, so the Enter rules
// decide what Enter does.
QHBoxLayout* LinhaDeBotoes(std::initializer_list<QPushButton*> botoes);

}  // namespace plat::ui
