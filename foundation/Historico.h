#pragma once

#include <QString>

namespace plat::db {
class Transacao;
}

// "dd/mm/yy hh:mm:ss", the moment as the history rows keep it.
QString MomentoTexto();

// A row of the login and cash-register history. The login takes its ID from the generator;
// the other rows leave it to the database.
void RegistraHistorico(const QString& operador, const QString& acao, bool idDoGerador = false);
// The same row written inside a transaction, with the other rows of one operation.
void RegistraHistorico(plat::db::Transacao& tr, const QString& operador, const QString& acao);
