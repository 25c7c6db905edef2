#pragma once

#include "platform/report/Relatorio.h"

#include <QString>

#include <initializer_list>

class QDialog;
class QLayout;
class QPushButton;

// What the windows and report forms of finance share.

// The window's fields above a row of buttons.
void MontaJanela(QDialog* janela, QLayout* campos, std::initializer_list<QPushButton*> botoes);

// Paper (portrait), caption, exports and rows of a report form.
void PreparaRelatorio(plat::report::Relatorio& r, const QString& titulo, plat::report::Papel papel,
                      plat::report::FonteDados* dados);
