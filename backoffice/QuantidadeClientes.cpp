#include "backoffice/QuantidadeClientes.h"

using plat::db::Conexao;
using plat::db::Isolamento;

std::int64_t QuantidadeClientes(Conexao& c) {
    const auto r =
        c.executa(QStringLiteral("select count(*) as L, sum(N) as N from QUANTCLIENTES"));
    const std::int64_t n = r.primeiro(QStringLiteral("N")).toLongLong();
    if (r.primeiro(QStringLiteral("L")).toLongLong() > LinhasAteJuntar) {
        try {
            JuntaQuantidadeClientes(c);
        } catch (const plat::db::Erro&) {
            // The count shown is right; the rows wait for the next reader.
        }
    }
    return n;
}

bool JuntaQuantidadeClientes(Conexao& c) {
    try {
        // A snapshot deletes exactly the rows it summed: a row another workstation inserted
        // meanwhile is not in it and stays, and one another folder deleted is a conflict.
        auto tr = c.inicia(Isolamento::Instantanea, 0);
        const auto r = tr->executa(
            QStringLiteral("select max(ID) as M, count(*) as L, sum(N) as N from QUANTCLIENTES"));
        const std::int64_t linhas = r.primeiro(QStringLiteral("L")).toLongLong();
        if (linhas < 2) return false;
        const auto apagadas = tr->executa(QStringLiteral("delete from QUANTCLIENTES where ID <= ?"),
                                          {r.primeiro(QStringLiteral("M"))});
        if (apagadas.afetadas() != linhas) return false;
        tr->executa(QStringLiteral("insert into QUANTCLIENTES (N) values (?)"),
                    {r.primeiro(QStringLiteral("N"))});
        tr->commit();
        return true;
    } catch (const plat::db::Erro& e) {
        if (!e.conflito()) throw;
        return false;
    }
}
