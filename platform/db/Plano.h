#pragma once

#include "platform/db/Banco.h"

#include <QString>

namespace plat::db {

// The plan the engine chooses for `sql` ("PLAN (T INDEX (IX_T_A))"), prepared in a read-only
// transaction of an attachment of its own and never run; empty for a statement that reads no
// table. Throws Erro when the statement does not prepare.
QString Plano(const Opcoes& op, const QString& sql);

}  // namespace plat::db
