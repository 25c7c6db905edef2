#include "platform/ui/GravacaoRecusada.h"

#include "platform/db/FalhaGravacao.h"
#include "platform/ui/Mensagem.h"

namespace plat::ui {

void MostraFalhaGravacao(const std::exception& e) {
    Mensagem(plat::db::TextoFalhaGravacao(e), QString(), Icone::Erro);
}

namespace {

// A failure met once a write stood: the connection lost is told as the write done, any other
// failure as it is, never as a failed write. With nothing written it is a read's failure.
void DepoisDaGravacao(const plat::db::Erro& e, bool gravou) {
    if (gravou && e.servidorInacessivel())
        Mensagem(plat::db::MsgGravadoSemTela, QString(), Icone::Aviso);
    else
        Mensagem(plat::db::TextoErro(e), QString(), Icone::Erro);
}

}  // namespace

bool GravaOuAvisa(const std::function<void()>& grava, const std::function<void()>& mostra) {
    const std::uint64_t antes = plat::db::GravacoesConfirmadas();
    try {
        grava();
    } catch (const plat::db::Erro& e) {
        if (plat::db::GravacoesConfirmadas() == antes || e.emDuvida()) {
            MostraFalhaGravacao(e);
            return false;
        }
        DepoisDaGravacao(e, true);
        return true;
    }
    if (!mostra) return true;
    try {
        mostra();
    } catch (const plat::db::Erro& e) {
        DepoisDaGravacao(e, plat::db::GravacoesConfirmadas() != antes);
    }
    return true;
}

}  // namespace plat::ui
