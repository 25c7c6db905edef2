#pragma once

#include "platform/data/ModeloGrade.h"

#include <QString>

#include <functional>

class QToolButton;
class QWidget;

// What the register windows share: codes with leading zeros, the next free code, the question
// before a deletion and the picture-only navigation buttons.

// The current row's code through the pattern ("000000", "00"); empty when there is no row.
QString CodigoAtual(const plat::data::Conjunto& c, const QString& campo, const QString& padrao);

// A grid column showing a code through the pattern.
plat::data::Formato FormatoCodigo(const QString& padrao);

// The last row's code plus one through the pattern (1 on an empty set); the set, sorted by the
// code, is left on its last row.
QString CodigoSeguinte(plat::data::Conjunto& c, const QString& campo, const QString& padrao);

// "Deseja Excluir Este Registro ?" with No preselected; true on Yes.
bool ConfirmaExclusao();

enum class Seta { Primeiro, Anterior, Proximo, Ultimo };
// A speed button showing only its arrow.
QToolButton* BotaoSeta(Seta seta);

// A grid's KeyDown, KeyPress (keys that type a character) and KeyUp, each run inside the guard:
// the first two before the grid moves, the last after.
void AoTeclarGrade(QWidget* grade, std::function<void()> desce, std::function<void()> tecla,
                   std::function<void()> sobe);
