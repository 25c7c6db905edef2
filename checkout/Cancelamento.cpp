/*
 * Lists recent closed sales with the money received, lists the item lines of one of them, and
 * cancels a sale. The two listings only read; the cancellation deletes inside one transaction and
 * is tried again when another station holds the sale. A sale is known by its number, with the date
 * added wherever ESTFIC lines are picked.
 */
#include "checkout/Cancelamento.h"

#include "foundation/Rotinas.h"
#include "platform/db/Apura.h"
#include "platform/text/Datas.h"
#include "platform/text/Numeros.h"

#include <algorithm>
#include <map>
#include <utility>

std::vector<VendaFechada> UltimasVendas(plat::db::Conexao& c, OrdemVendas ordem) {
    // Both walk a descending index backwards: 200 rows whatever the years of sales.
    const QString sql = ordem == OrdemVendas::NumeroDecrescente
                            ? QStringLiteral(
                                  "select first 200 ID, NOTA, DATA, CAIXA, COMANDA "
                                  "from FATURA order by NOTA desc")
                            : QStringLiteral(
                                  "select first 200 ID, NOTA, DATA, CAIXA, COMANDA "
                                  "from FATURA order by ID desc");
    const auto f = c.executa(sql);
    std::vector<VendaFechada> vendas;
    int menor = 0, maior = 0;
    bool primeira = true;
    for (const auto& l : f.linhas()) {
        // A header without a number is left out, so the answer may hold fewer than 200 sales.
        if (l.at(1).isNull()) continue;
        VendaFechada v;
        v.id = l.at(0).toInt();
        v.nfiscal = l.at(1).toInt();
        v.emissao = l.at(2).toDate();
        v.caixa = l.at(3).toInt();
        v.comanda = l.at(4);
        // The first sale seeds both bounds; starting from the zeros would pin `menor` at 0.
        // Numbers 50, 48 and 51 give 48 to 51.
        menor = primeira ? v.nfiscal : std::min(menor, v.nfiscal);
        maior = primeira ? v.nfiscal : std::max(maior, v.nfiscal);
        primeira = false;
        vendas.push_back(v);
    }
    if (vendas.empty()) return vendas;
    std::map<int, double> totais;
    // One query over the whole span instead of one per sale. Numbers inside the span that are not
    // in the list only leave unused sums in the map.
    const auto r = c.executa(
        "select NFISCAL, sum(VALOR) from RECARQ where NFISCAL between ? and ? group by NFISCAL",
        {menor, maior});
    for (const auto& l : r.linhas()) totais[l.at(0).toInt()] = l.at(1).toDouble();
    for (VendaFechada& v : vendas) {
        // A sale without receipt rows came to nothing received.
        const auto i = totais.find(v.nfiscal);
        if (i != totais.end()) v.total = i->second;
    }
    // The other two orders come ready from the query. This one takes the 200 highest IDs and then
    // rearranges them: register 1 number 9 comes before register 2 number 3.
    if (ordem == OrdemVendas::CaixaENumero)
        std::stable_sort(vendas.begin(), vendas.end(), [](const auto& a, const auto& b) {
            return std::pair(a.caixa, a.nfiscal) < std::pair(b.caixa, b.nfiscal);
        });
    return vendas;
}

QStringList ItensDaVenda(plat::db::Conexao& c, int numero, const QDate& data) {
    // The `+ 0` makes the sort key an expression, so the database cannot walk an index on ID for
    // the order and chooses the rows by the conditions. The inner join leaves out a line whose
    // product is not in PRODUTOS.
    const auto r = c.executa(
        "select E.DATA, E.CODIGO, E.VALOR, E.SAIDA, P.NOME from ESTFIC E join PRODUTOS P on "
        "P.CODIGO = E.CODIGO where E.NFISCAL = ? and E.PEDIDO = ? and E.DATA = ? order by E.ID + 0",
        {numero, numero, data});
    QStringList linhas;
    for (const auto& l : r.linhas()) {
        const QDate dia = l.at(0).toDate();
        linhas << (dia.isValid() ? plat::text::formataData(dia) : QString()).left(8) + u' ' +
                      AjustaTexto(l.at(1).toString(), 14) + u' ' +
                      AjustaTexto(plat::text::formataFloat("0.00", l.at(2).toDouble()), 10) + u' ' +
                      AjustaTexto(plat::text::formataFloat("###.#", l.at(3).toDouble()), 6) + u' ' +
                      l.at(4).toString().left(20);
    }
    return linhas;
}

int CancelaVenda(plat::db::Conexao& c, int numero, const QDate& data) {
    // The loser of a race with another workstation cancelling the same sale runs again and
    // finds nothing left to delete.
    return plat::db::ComRetentativa(
        [&] {
            auto tr = c.inicia();
            // The header first: two workstations cancelling one sale take turns on it.
            tr->executa("select ID from FATURA where NOTA = ? with lock", {numero});
            // PEDIDO too: an incoming invoice of the same number and date keeps its lines.
            const auto itens =
                tr->executa("delete from ESTFIC where NFISCAL = ? and DATA = ? and PEDIDO = ?",
                            {numero, data, numero});
            tr->executa("delete from SERVICO where CONTROLE = ?", {numero});
            tr->executa("delete from RECARQ where NFISCAL = ?", {numero});
            // All four deletions share the transaction, so the header's absence afterwards proves
            // that the other rows went too.
            tr->executa("delete from FATURA where NOTA = ?", {numero});
            // Cancelled when its header is gone.
            plat::db::CommitApurado(c, *tr, "select 1 from FATURA where NOTA = ?", {numero}, false);
            return static_cast<int>(itens.afetadas());
        },
        3, plat::db::Ocupado(VendaEmUso));
}
