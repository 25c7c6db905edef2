#pragma once

#include "platform/db/Banco.h"

#include <QString>
#include <QVariant>

// The password rule of users and waiters: every check and every stored password goes through
// here. Callers find the candidate rows by name (or waiter code) and check each one:
//     if (ConfereSenhaLinha(Logon(), TabelaSenha::Usuarios, id, senhaGravada, digitada)) ...

// Names and passwords before any comparison: blanks trimmed at both ends, letters a to z
// upper-cased, every other character kept.
QString NormalizaCredencial(const QString& texto);

// The stored form of a typed password: the Argon2id string of its normalised text.
QString HashSenha(const QString& senha);

// A stored value of up to 10 characters is a password in clear from an older database.
bool SenhaEmClaro(const QString& armazenada);

// Whether the typed password matches the stored value. A null stored value matches nothing.
bool ConfereSenha(const QString& digitada, const QString& armazenada);

// Where passwords live: TESSMOR.SENHA and VENDEDOR.CEP.
enum class TabelaSenha { Usuarios, Garcons };

// ConfereSenha for one row, found by its ID; a matching clear value is replaced by its hash
// at once. A rewrite that fails (a column not yet widened) does not refuse the password.
bool ConfereSenhaLinha(plat::db::Conexao& c, TabelaSenha tabela, const QVariant& id,
                       const QString& armazenada, const QString& digitada);
