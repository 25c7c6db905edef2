#pragma once

#include <QString>
#include <QVariant>

namespace plat::db {
class Conexao;
}

// Deletes the composition row `id` and every ingredient of its code in one transaction: on a
// failure neither goes and the error reaches the caller.
void ExcluiComposicao(plat::db::Conexao& c, const QVariant& id, const QString& codigo);
