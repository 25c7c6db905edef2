#include "platform/data/Apura.h"

#include <optional>

namespace plat::data {

void ConfirmaGravacao(plat::db::Conexao& c, const plat::db::Erro& e, const QString& consulta,
                      const plat::db::Parametros& p, bool feitaSeAchar) {
    if (!e.emDuvida()) throw;
    std::optional<bool> achou;
    try {
        achou = c.apura(consulta, p);
    } catch (const std::exception&) {
        // A refusal of the new attachment settles nothing: the doubt is what the user must know.
    }
    if (!achou) throw;
    if (*achou == feitaSeAchar) return;
    // The old attachment was ended before the look-up: nothing more of the write can stand.
    throw NadaGravado(e);
}

plat::db::Erro NadaGravado(const plat::db::Erro& e) {
    return plat::db::Erro(e.what(), e.sqlState(), e.codigos());
}

void CommitApurado(plat::db::Conexao& c, plat::db::Transacao& tr, const QString& consulta,
                   const plat::db::Parametros& p, bool feitaSeAchar) {
    try {
        tr.commit();
    } catch (const plat::db::Erro& e) {
        ConfirmaGravacao(c, e, consulta, p, feitaSeAchar);
    }
}

QString AvisoOuDuvida(const std::exception& e, const QString& aviso) {
    const auto* erro = dynamic_cast<const plat::db::Erro*>(&e);
    return erro && erro->emDuvida() ? plat::db::MsgGravacaoIncerta : aviso;
}

}  // namespace plat::data
