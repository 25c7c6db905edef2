#include "platform/ui/FalhaGravacao.h"

#include "platform/ui/Mensagem.h"

namespace plat::ui {

void MostraFalhaGravacao(const std::exception& e) {
    Mensagem(TextoFalhaGravacao(e), QString(), Icone::Erro);
}

}  // namespace plat::ui
