#pragma once

#include "finance/ContaCorrente.h"
#include "platform/report/Relatorio.h"

#include <QString>

#include <functional>
#include <initializer_list>
#include <optional>

class QDialog;
class QLayout;
class QPushButton;

// What the windows and report forms of finance share.

// The window's fields above a row of buttons.
void MontaJanela(QDialog* janela, QLayout* campos, std::initializer_list<QPushButton*> botoes);

// Paper (portrait), caption, exports and rows of a report form.
void PreparaRelatorio(plat::report::Relatorio& r, const QString& titulo, plat::report::Papel papel,
                      plat::report::FonteDados* dados);

// Runs `f` with the button disabled; when it fails the button is enabled again for another
// try and the failure goes on to the caller.
void Desabilitado(QPushButton* botao, const std::function<void()>& f);

// The customer picker: the customer chosen, or nothing when it closed without one.
std::optional<ClienteConta> PedeCliente(QWidget* pai);
