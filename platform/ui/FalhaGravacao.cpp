/*
 * Turns a refused write into an error box and a false answer, so that the caller can simply branch
 * on the result; exceptions of types not caught here go on to the caller.
 */
#include "platform/ui/FalhaGravacao.h"

#include "platform/data/Conjunto.h"
#include "platform/db/Banco.h"
#include "platform/ui/Mensagem.h"

namespace plat::ui {

void MostraFalhaGravacao(const std::exception& e) {
    Mensagem(TextoFalhaGravacao(e), QString(), Icone::Erro);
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

bool GravaOuRecarrega(plat::data::Conjunto& registro) {
    try {
        registro.grava();
    } catch (const plat::db::RegistroAusente& e) {
        Mensagem(e.texto(), QString(), Icone::Erro);
        registro.cancela();
        // Outside the reach of the catch above: a failure of this reading goes to the caller.
        registro.recarrega();
        return false;
    }
    return true;
}

}  // namespace plat::ui
