#pragma once

#include <QString>

#include <exception>

namespace plat::ui {

// A write the engine refused: the program's words lead, for the user; the engine's text follows
// below them, for the technician.
inline const QString MsgFalhaGravacao = QStringLiteral("Falha ao gravar... nada foi gravado");
QString TextoFalhaGravacao(const std::exception& e, const QString& aviso = MsgFalhaGravacao);
void MostraFalhaGravacao(const std::exception& e);

}  // namespace plat::ui
