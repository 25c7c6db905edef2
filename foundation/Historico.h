#pragma once

#include <QString>

// "dd/mm/yy hh:mm:ss", the moment as the history rows keep it.
QString MomentoTexto();

// A row of the login and cash-register history. The login takes its ID from the generator;
// the other rows leave it to the database.
void RegistraHistorico(const QString& operador, const QString& acao, bool idDoGerador = false);
