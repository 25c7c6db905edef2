#include "platform/ui/GravacaoRecusada.h"

#include "platform/db/FalhaGravacao.h"
#include "platform/ui/Mensagem.h"

namespace plat::ui {

void MostraFalhaGravacao(const std::exception& e) {
    Mensagem(plat::db::TextoFalhaGravacao(e), QString(), Icone::Erro);
}

bool GravaOuAvisa(const std::function<void()>& grava) {
    try {
        grava();
    } catch (const plat::db::Erro& e) {
        MostraFalhaGravacao(e);
        return false;
    }
    return true;
}

}  // namespace plat::ui
