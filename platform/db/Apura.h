#pragma once

#include "platform/db/Banco.h"

#include <QString>

#include <exception>

// A write whose commit's answer was lost, settled by a look-up of its key before it is told.
namespace plat::db {

// Called in the handler of the write's failure `e`. Returns only when `e` is a commit in doubt
// and the look-up shows the write carried out: `consulta` finds a row while the write stands,
// or, with `feitaSeAchar` false (a deletion), while it does not; the caller goes on as done.
// Otherwise throws: `e` again when it is no doubt or while the server does not answer (the doubt
// stays), and the lost connection, no longer in doubt, when nothing of the write is there.
void ConfirmaGravacao(Conexao& c, const Erro& e, const QString& consulta, const Parametros& p = {},
                      bool feitaSeAchar = true);

// The lost connection of `e` once the write is known not to stand: nothing of it was stored.
Erro NadaGravado(const Erro& e);

// Commits `tr`; a commit in doubt is settled by ConfirmaGravacao.
void CommitApurado(Conexao& c, Transacao& tr, const QString& consulta, const Parametros& p = {},
                   bool feitaSeAchar = true);

// A window's own text for a failed write, or MsgGravacaoIncerta for one in doubt: a
// write that may stand is never told as a mistyped or refused one.
QString AvisoOuDuvida(const std::exception& e, const QString& aviso);

}  // namespace plat::db
