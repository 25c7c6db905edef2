#include "platform/db/FalhaGravacao.h"

namespace plat::db {

QString TextoFalhaGravacao(const std::exception& e, const QString& aviso) {
    return aviso + QStringLiteral("\n\n") + QString::fromUtf8(e.what());
}

}  // namespace plat::db
