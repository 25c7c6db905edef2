#include "platform/ui/FalhaGravacao.h"

#include "platform/ui/Mensagem.h"

namespace plat::ui {

QString TextoFalhaGravacao(const std::exception& e, const QString& aviso) {
    return aviso + QStringLiteral("\n\n") + QString::fromUtf8(e.what());
}

void MostraFalhaGravacao(const std::exception& e) {
    Mensagem(TextoFalhaGravacao(e), QString(), Icone::Erro);
}

}  // namespace plat::ui
