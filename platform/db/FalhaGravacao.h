#pragma once

#include "platform/db/Banco.h"

#include <QString>

#include <exception>

namespace plat::db {

// A write the engine refused: the program's words lead, for the user; the engine's failure
// follows below them, for the technician. Here so that a writer can say it without the window
// layer. A write in doubt (its commit's answer lost) is told as such instead: it may stand.
inline const QString MsgFalhaGravacao = QStringLiteral("Falha ao gravar... nada foi gravado");
QString TextoFalhaGravacao(const std::exception& e, const QString& aviso = MsgFalhaGravacao);
// A write that stands, whose window could not show it: the connection went right after.
inline const QString MsgGravadoSemTela = QStringLiteral(
    "Gravado... a conexão com o servidor caiu logo depois: a tela pode não mostrar a gravação "
    "até o servidor voltar");

// An engine failure in the program's words where a cashier may meet it (a full disk on the
// server, a row held or written by another workstation, a value the column refuses), or in a
// general sentence for any other (a trigger's exception); the engine's own text stands below,
// under "Detalhe técnico:", without the server's file paths. A lost or refused attachment,
// already in the program's words, is told as it is.
QString TextoErro(const Erro& e);
// That general sentence.
inline const QString MsgFalhaBanco =
    QStringLiteral("Falha no banco de dados... a operação não foi concluída");

// A post or a deletion of a dataset the engine refused; nothing of it was written. The guard
// tells it as a failed write.
class ErroGravacao : public Erro {
  public:
    explicit ErroGravacao(const Erro& e) : Erro(e) {}
};

}  // namespace plat::db
