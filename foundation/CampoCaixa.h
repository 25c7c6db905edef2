#pragma once

#include <QString>

class QAbstractButton;
class QLineEdit;
class QWidget;

// The cash-number fields of the cash reports: an edit, its picker button (TFormVerCaixa) and
// the keys it takes.

// Whether the window checks the picker's answer: a text that is not a number becomes "0".
enum class ConfereCaixa { Sim, Nao };
// The keys of the field: digits only, Enter moving on (every other character, Backspace too,
// is dropped); or every key, Enter moving on.
enum class TeclasCaixa { Digitos, Enter };

// Characters 1 to 5 of the picker's label. An empty label (closed without a choice) gives "0"
// when checked and the empty text when not.
QString CaixaEscolhida(const QString& rotulo, ConfereCaixa confere);

// Opens the picker and puts its answer into the field.
void EscolheCaixa(QLineEdit* campo, ConfereCaixa confere, QWidget* pai);

// Wires a cash-number field: the picker button (which takes no focus), the keys and Enter
// moving the focus to `proximo` (the next field or the print button). The text is left as the
// window sets it.
void LigaCampoCaixa(QLineEdit* campo, QAbstractButton* seletor, QWidget* proximo,
                    ConfereCaixa confere, TeclasCaixa teclas);
