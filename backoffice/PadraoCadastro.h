#pragma once

#include "platform/data/ModeloGrade.h"

#include <QString>

#include <functional>
#include <optional>

class QLineEdit;
class QToolButton;
class QWidget;

// What the registers with a grid beside their boxes share (the rest of the register pattern is
// in CadastroCodigo.h): the code column, the save by code, the arrows and the grid's keys.

// A grid column showing a code through the pattern.
plat::data::Formato FormatoCodigo(const QString& padrao);

// A grid column showing a number through a pattern ("0.00"); empty when null.
plat::data::Formato FormatoDecimal(const QString& padrao);

// The whole number in a code box; none when it holds no whole number. A negative one names no
// row: it throws the system's conversion error.
std::optional<int> CodigoDaCaixa(const QLineEdit* caixa);
// The code box's number for a save: a text that is not a whole number is replaced by "0". A
// result of 0 ("0", "00" or such a text) means nothing is to be saved; a negative one throws,
// as CodigoDaCaixa.
int CodigoParaGravar(QLineEdit* caixa);

// Posts the row with that code: changed when the set has one (it becomes current), added at
// the end otherwise. `preenche` sets the other fields; on a failure the row is dropped.
void GravaPorCodigo(plat::data::Conjunto& c, const QString& campo, int codigo,
                    const std::function<void()>& preenche = {});

enum class Seta { Primeiro, Anterior, Proximo, Ultimo };
// The picker button beside a code box: a picture only, taking no focus.
QToolButton* BotaoBusca();

// A speed button showing only its arrow.
QToolButton* BotaoSeta(Seta seta);

// A grid's KeyDown, KeyPress (keys that type a character) and KeyUp, each run inside the guard:
// the first two before the grid moves, the last after.
void AoTeclarGrade(QWidget* grade, std::function<void()> desce, std::function<void()> tecla,
                   std::function<void()> sobe);
