/*
 * Turns sale rows and open comanda items into the text lines of the sales report. VendasFechadas
 * and ItensAbertos both answer LinhaVenda rows, which the caller hands to RelatorioPosicao. That
 * passes each set to Parte, which merges it with AgrupaPosicao, formats the merged lines with
 * LinhaPosicao and returns the sum for the grand total.
 */
#include "ordering/Posicao.h"

#include "foundation/Rotinas.h"
#include "platform/text/Numeros.h"

#include <QHash>

#include <cmath>

namespace {

const QString kLinha = QStringLiteral("======================================");

QString Valor(double v) {
    return plat::text::formataFloat(QStringLiteral("0.00"), v);
}

// The lines of one part; answers its sum.
double Parte(QStringList& l, const QVector<LinhaVenda>& linhas) {
    double soma = 0;
    for (const Posicao& p : AgrupaPosicao(linhas)) {
        const double total = p.quant * p.valor;
        soma += total;
        l << LinhaPosicao(p.nome, plat::text::textoFloat(p.quant), Valor(p.valor), Valor(total));
    }
    l << LinhaValor(QStringLiteral("  "), QStringLiteral("------------"));
    l << LinhaValor(QStringLiteral("  "), FormataNumero(QStringLiteral("######0.00"), 12, soma));
    return soma;
}

// Reads columns by position, so both queries must select code, name, price and quantity in this
// order.
QVector<LinhaVenda> Linhas(const plat::db::Resultado& r) {
    QVector<LinhaVenda> v;
    for (const auto& l : r.linhas())
        v.push_back(
            {l.at(0).toString(), l.at(1).toString(), l.at(2).toDouble(), l.at(3).toDouble()});
    return v;
}

}  // namespace

QVector<Posicao> AgrupaPosicao(const QVector<LinhaVenda>& linhas) {
    QVector<Posicao> r;
    QHash<QString, int> onde;
    for (const LinhaVenda& l : linhas) {
        // The price is part of the key: one code sold at 5 and at 6 gives two lines, while prices
        // that read alike to three decimals share one.
        const QString chave =
            l.codigo + u' ' +
            FormataNumero(QStringLiteral("00000000000.000"), 15, l.valor).trimmed();
        const auto it = onde.constFind(chave);
        if (it != onde.constEnd()) {
            // Only the quantity grows; name and price stay those of the first row. The hash holds
            // indexes, which remain valid when the vector reallocates.
            r[*it].quant += l.quant;
            continue;
        }
        onde.insert(chave, int(r.size()));
        r.push_back({chave, l.nome, l.valor, l.quant});
    }
    return r;
}

QString LinhaPosicao(const QString& nome, const QString& quant, const QString& preco,
                     const QString& total) {
    const double q = plat::text::converteFloat(quant.trimmed());
    const QString quantidade = plat::text::formataFloat(
        q != std::trunc(q) ? QStringLiteral("0.###") : QStringLiteral("0"), q);
    return LinhaValor(
        nome, quantidade + u'x' + preco.trimmed() + u'=' + total.trimmed().rightJustified(8, u' '));
}

QStringList RelatorioPosicao(const QString& empresa, const QString& caixa,
                             const QVector<LinhaVenda>& fechadas,
                             const QVector<LinhaVenda>& abertas) {
    QStringList l = {QStringLiteral("RELATORIO VENDA MESAS ABERTAS/FECHADAS"),
                     kLinha,
                     empresa,
                     caixa,
                     kLinha,
                     QStringLiteral("              FECHADAS")};
    // Parte appends to the list, so this call has to come before the next heading is added.
    const double fechado = Parte(l, fechadas);
    l << QStringLiteral("              ABERTAS");
    const double aberto = Parte(l, abertas);
    l << LinhaValor(QStringLiteral("TOTAL GERAL  "),
                    FormataNumero(QStringLiteral("######0.00"), 12, fechado + aberto));
    l << kLinha;
    return l;
}

// Sorting by the expression ID + 0 rather than the bare column keeps an index on ID from being
// used for the order.
QVector<LinhaVenda> VendasFechadas(plat::db::Conexao& c, int caixa) {
    // The name by sub-select: a code registered twice must not double the row.
    return Linhas(c.executa(
        QStringLiteral("select e.CODIGO, (select first 1 p.NOME from PRODUTOS p where p.CODIGO = "
                       "e.CODIGO), e.VALOR, e.SAIDA from ESTFIC e where e.CAIXA = ? and "
                       "e.NFISCAL is not null order by e.ID + 0"),
        {caixa}));
}

// An empty comanda's nulls read as empty text and zeros, so all such comandas fall into one report
// line that adds nothing.
QVector<LinhaVenda> ItensAbertos(plat::db::Conexao& c) {
    return Linhas(c.executa(QStringLiteral(
        "select m.CODIGO, m.NOMEP, m.VALOR, m.QUANT from (select distinct MESA from CABMESA) k "
        "left join MESA m on m.MESA = k.MESA order by k.MESA, m.ID")));
}
