#include "platform/db/Apura.h"

#include "platform/db/Interno.h"

#include <optional>

namespace plat::db {

void ConfirmaGravacao(Conexao& c, const Erro& e, const QString& consulta, const Parametros& p,
                      bool feitaSeAchar) {
    if (!e.emDuvida()) throw;
    std::optional<bool> achou;
    try {
        achou = c.apura(consulta, p);
    } catch (const std::exception&) {
        // A refusal of the new attachment settles nothing: the doubt is what the user must know.
    }
    if (!achou) throw;
    if (*achou == feitaSeAchar) {
        ContaGravacao();
        return;
    }
    // The old attachment was ended before the look-up: nothing more of the write can stand.
    throw NadaGravado(e);
}

Erro NadaGravado(const Erro& e) {
    return Erro(e.what(), e.sqlState(), e.codigos());
}

void CommitApurado(Conexao& c, Transacao& tr, const QString& consulta, const Parametros& p,
                   bool feitaSeAchar) {
    try {
        tr.commit();
    } catch (const Erro& e) {
        ConfirmaGravacao(c, e, consulta, p, feitaSeAchar);
    }
}

QString AvisoOuDuvida(const std::exception& e, const QString& aviso) {
    const auto* erro = dynamic_cast<const Erro*>(&e);
    return erro && erro->emDuvida() ? MsgGravacaoIncerta : aviso;
}

}  // namespace plat::db
