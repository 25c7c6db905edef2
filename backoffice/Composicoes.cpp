/*
 * Deletes compositions and totals the sales recorded without a product code. The deletion is a
 * single transaction, the totals a single query copied into KitVendido.
 */
#include "backoffice/Composicoes.h"

#include "platform/db/Banco.h"

void ExcluiComposicao(plat::db::Conexao& c, const QVariant& id, const QString& codigo) {
    plat::db::EmTransacao(
        c,
        [&](plat::db::Transacao& tr) {
            // The header goes by ID and the ingredients by code, so both arguments must come from
            // the same composition.
            tr.executa(QStringLiteral("delete from KITMASTER where ID = ?"), {id});
            tr.executa(QStringLiteral("delete from KITPROD where CODIGO = ?"), {codigo});
        },
        3, plat::db::Ocupado(kComposicaoEmUso));
}

std::vector<KitVendido> KitsVendidos(plat::db::Conexao& c, const QDate& inicio, const QDate& fim) {
    // A blank code compares equal to '' whatever its length.
    const auto r = c.executa(
        QStringLiteral("select HISTORICO, min(DATA) as DATA, sum(SAIDA) as QUAN, "
                       "sum(SAIDA * VALOR) as TOTAL from ESTFIC where DATA between ? and ? "
                       "and SAIDA <> 0 and (CODIGO is null or CODIGO = '') group by HISTORICO "
                       "order by 3 desc, 1"),
        {inicio, fim});
    std::vector<KitVendido> kits;
    // Columns are read by position, so a change to the select list must be matched here and in the
    // order by.
    for (const auto& l : r.linhas())
        kits.push_back(
            {l.at(0).toString(), l.at(1).toDate(), l.at(2).toDouble(), l.at(3).toDouble()});
    return kits;
}
