#pragma once

#include "platform/db/Banco.h"

#include <QString>
#include <QStringList>

// The database schema: the script of a new database and the start-up upgrade of an older one.

// Writes the whole schema and the first-run rows into a freshly created, empty database.
// Throws plat::db::Erro when a statement fails.
void CriaBancoNovo(plat::db::Conexao& c);
// Creates the database, writes the schema and the first-run rows with forced writes off, then
// turns them on.
void CriaBanco(const plat::db::Opcoes& op);

// Brings an older database up to date; on a current one it only tests. A table that cannot be
// created stops start-up (plat::db::Erro); a failed column test or change ends the column
// steps quietly, leaving the rest for the next start.
void AtualizaEsquema(plat::db::Conexao& c);

// The schema script as shipped, and split into its statements (isql's SET TERM honoured).
QString TextoEsquema();
QStringList ComandosEsquema();
QStringList DivideComandos(const QString& script);

// Width of the password columns: an Argon2id string is about 100 characters.
inline constexpr int LarguraSenha = 128;
