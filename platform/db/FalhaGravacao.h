#pragma once

#include <QString>

#include <exception>

namespace plat::db {

// A write the engine refused: the program's words lead, for the user; the engine's text follows
// below them, for the technician. Here so that a writer can say it without the window layer.
inline const QString MsgFalhaGravacao = QStringLiteral("Falha ao gravar... nada foi gravado");
QString TextoFalhaGravacao(const std::exception& e, const QString& aviso = MsgFalhaGravacao);

}  // namespace plat::db
