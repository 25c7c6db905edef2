/*
 * Builds the closing report of a register in two steps that share nothing but a DadosFechamento.
 * LeFechamento runs its queries one after another on the connection it is given and gathers the
 * rows into that struct, summing fees, expenses and receipts as it reads. TextoFechamento turns
 * the struct into report lines without a query, taking the company's heading from the globals.
 * Item amounts are rounded and totalled there, not while reading.
 */
#include "checkout/FechamentoDia.h"

#include "checkout/RelatoriosCaixa.h"
#include "checkout/UnitSangria.h"
#include "checkout/Venda.h"
#include "foundation/CabecalhoRelatorio.h"
#include "foundation/Globais.h"
#include "foundation/Rotinas.h"
#include "platform/text/Datas.h"
#include "platform/text/Numeros.h"

#include <QHash>

#include <algorithm>

using plat::db::Conexao;

namespace {

QString Dinheiro(double v) {
    return FormataNumero(QStringLiteral("#,##0.00"), 9, v);
}

// The label is fitted to 25 columns so that the amounts of the different sections line up under
// one another.
QString LinhaValor25(const QString& rotulo, double v) {
    return AjustaTexto(rotulo, 25) + Dinheiro(v);
}

}  // namespace

// Fills the struct section by section. The placeholders are bound by position, so a query that
// takes porCaixa must name CAIXA before TERMINAL, even with other conditions in between.
DadosFechamento LeFechamento(Conexao& c, int caixa, int terminal) {
    DadosFechamento d;
    d.caixa = caixa;
    d.terminal = QString::number(terminal);
    // "order by ID + 0" sorts the register's rows once read: ordered by ID itself the engine
    // would walk the whole ID index. NFISCAL + 0 likewise keeps out its index, whose range
    // > 0 holds for nearly every row.
    const plat::db::Parametros porCaixa{caixa, terminal};

    const auto despesas = c.executa(
        "select HISTORICO, VALOR from DESPLOJA where CAIXA = ? and TERMINAL = ? order by ID + 0",
        porCaixa);
    // Each expense goes both into the sum, which the cash reconciliation uses, and into the list
    // printed later, so the two totals come from the same rows.
    for (const auto& l : despesas.linhas()) {
        d.despesas += l.at(1).toDouble();
        d.listaDespesas.push_back({l.at(0).toString(), l.at(1).toDouble()});
    }
    const auto sangrias = c.executa(
        "select DC, VALOR from SANGRIA where CAIXA = ? and TERMINAL = ? order by ID + 0", porCaixa);
    // Whatever DC holds other than SangriaRetirada counts as a reinforcement.
    for (const auto& l : sangrias.linhas())
        (l.at(0).toString() == SangriaRetirada ? d.sangrias : d.reforcos) += l.at(1).toDouble();

    // Items: one row per code and unit price, in category order.
    QHash<QString, std::size_t> indice;
    // Name and category come from subqueries with "first 1" instead of a join: a row whose product
    // is gone is still returned, and a code found twice in PRODUTOS does not count the sale twice.
    const auto itens = c.executa(
        "select E.CODIGO, E.HISTORICO, E.SAIDA, E.VALOR, (select first 1 P.NOME from PRODUTOS P "
        "where P.CODIGO = E.CODIGO), (select first 1 P.CLASSE from PRODUTOS P where P.CODIGO = "
        "E.CODIGO) from ESTFIC E where E.CAIXA = ? and E.NFISCAL + 0 > 0 and E.TERMINAL = ? and "
        "E.VEND is null order by E.ID + 0",
        porCaixa);
    for (const auto& l : itens.linhas()) {
        const bool semCodigo = l.at(0).toString().trimmed().isEmpty();
        // A row without a code is grouped by its HISTORICO. The cut to 14 applies to codes as
        // well, so texts alike in their first 14 characters share a key; the full HISTORICO is
        // still what gets printed.
        const QString chave = (semCodigo ? l.at(1).toString() : l.at(0).toString()).left(14);
        const double valor = l.at(3).toDouble();
        // The price enters the key rounded to cents: 2.501 and 2.499 both read 2.50 and fall into
        // one item, which keeps the unrounded price of the row read first.
        const QString ind = QStringLiteral("CCCC") + chave +
                            QString::number(plat::text::arredondaCentavos(valor), 'f', 2);
        const auto i = indice.constFind(ind);
        if (i != indice.cend()) {
            // A repeated key adds only its quantity: 2 and then 3 of the same item at the same
            // price become one item of 5.
            d.itens[*i].saida += l.at(2).toDouble();
            continue;
        }
        ItemFechamento it;
        it.codigo = chave;
        it.historico = semCodigo ? l.at(1).toString() : l.at(4).toString();
        it.saida = l.at(2).toDouble();
        it.valor = valor;
        // A row without a product (a composition, a mixed item) has no category of its own.
        it.classe = semCodigo ? 0 : l.at(5).toInt();
        indice.insert(ind, d.itens.size());
        d.itens.push_back(it);
    }
    // The sort has to wait until the rows are read, because `indice` holds positions in d.itens
    // that it makes stale. Being stable, it leaves the items of one category in the order they
    // were first read.
    std::stable_sort(d.itens.begin(), d.itens.end(),
                     [](const auto& a, const auto& b) { return a.classe < b.classe; });
    const auto tipos = c.executa("select CODIGO, NOME from TIPOS order by ID");
    // emplace keeps the first name when a code appears twice in TIPOS.
    for (const auto& l : tipos.linhas()) d.categorias.emplace(l.at(0).toInt(), l.at(1).toString());

    const auto servicos = c.executa(
        "select TIPO, CONTROLE, VALOR from SERVICO where CAIXA = ? and TERMINAL = ? "
        "order by ID + 0",
        porCaixa);
    for (const auto& l : servicos.linhas()) {
        const double v = l.at(2).toDouble();
        // A null TIPO is given -1 so that it is not taken for type 0.
        switch (l.at(0).isNull() ? -1 : l.at(0).toInt()) {
            case TipoServicoEntrega:
                d.entrega += v;
                break;
            case TipoServicoTaxa:
                d.servico += v;
                break;
            case TipoServicoCouvert:
                d.couvert += v;
                break;
            case TipoServicoDesconto:
                // The label is CONTROLE as text, left empty when it is null, so the discount is
                // still listed and summed.
                d.descontos.push_back(
                    {l.at(1).isNull() ? QString() : plat::text::textoFloat(l.at(1).toDouble()), v});
                break;
            default:
                break;
        }
    }

    const auto formas = FormasPagamento(c);
    // Every form starts at zero before the receipts are read, which fixes the order of the report
    // and lets the loop below only search and add.
    for (const auto& [cd, nome] : formas) d.formas.push_back({cd, nome, 0});
    const auto recebimentos = c.executa(
        "select DUPLICATA, VALOR, JUROS from RECARQ where CAIXA = ? and TERMINAL = ? "
        "order by ID + 0",
        porCaixa);
    for (const auto& l : recebimentos.linhas()) {
        const double v = l.at(1).toDouble() + l.at(2).toDouble();
        const auto cd = FormaDaDuplicata(l.at(0).toString());
        // The code is optional. When the DUPLICATA gives none, or one that no form has, the search
        // ends at end() and the receipt goes to d.outros, so no amount is dropped.
        auto f = std::find_if(d.formas.begin(), d.formas.end(),
                              [&](const FormaFechamento& x) { return cd && x.cd == *cd; });
        (f != d.formas.end() ? f->valor : d.outros) += v;
    }

    // Titles are chosen by the register that settled them, CAIXABAIXA, and not by CAIXA as the
    // receipts above are; the terminal plays no part.
    const auto titulos = c.executa(
        "select DUPLICATA, VENCIMENTO, VALOR, JUROS, VALOR3 from RECARQ where CAIXABAIXA = ? "
        "order by ID + 0",
        {caixa});
    for (const auto& l : titulos.linhas()) {
        const double valor3 = l.at(4).toDouble();
        // With VALOR 100, VALOR3 80 and JUROS 5 the title counts 85; with VALOR3 at 0 it counts
        // 105.
        d.titulos.push_back({l.at(0).toString(), l.at(1).toDate(),
                             (valor3 == 0 ? l.at(2).toDouble() : valor3) + l.at(3).toDouble()});
    }

    const auto sessao = c.executa(
        "select first 1 DATA, ABERTURA, OPERADOR from CONTDATA where CAIXA = ? order by ID + 0",
        {caixa});
    if (!sessao.vazio()) {
        d.data = sessao.linha(0).at(0).toDate();
        d.abertura = sessao.linha(0).at(1).toDouble();
        d.operador = sessao.linha(0).at(2).toString();
    } else {
        // With no opening on record only the date is looked for, in the first stock row; the
        // opening amount stays 0 and the operator empty.
        d.data = c.executa(
                      "select first 1 DATA from ESTFIC where CAIXA = ? and TERMINAL = ? "
                      "order by ID + 0",
                      porCaixa)
                     .primeiro("DATA")
                     .toDate();
    }
    return d;
}

// Lays the sections out in printing order: heading, items, fees, receipts, cash reconciliation,
// then the lists of discounts, expenses and titles. Totals are built up along the way, so `total`
// and `dinheiro` must be complete before the later sections use them.
QStringList TextoFechamento(const DadosFechamento& d, const OpcoesFechamento& o) {
    const QString tracos = RepeteTexto(QStringLiteral("-"), 36);
    const QString iguais = RepeteTexto(QStringLiteral("="), 36);
    // 24 blanks and 12 dashes make the same 36 columns as the full rules, with the dashes under
    // the amounts.
    const QString soma = RepeteTexto(QStringLiteral(" "), 24) + QStringLiteral("------------");
    QStringList t;
    t << QString::fromLatin1(CodigoImpNormal) + QStringLiteral("MOVIMENTO DO CAIXA");
    t << QStringLiteral("================================");
    t << NomeEmpresa << EnderecoEmpresa;
    t << CidadeEmpresa + QStringLiteral(" Estado.:") + EstadoEmpresa + QStringLiteral("  term:") +
             d.terminal;
    t << QStringLiteral("Cx.:") + FormataNumero(QStringLiteral("0000000"), 7, d.caixa) +
             QStringLiteral(" Data..:") +
             (d.data.isValid() ? plat::text::formataData(d.data) : QString());
    t << QStringLiteral("Operador:") + d.operador;
    t << tracos;
    if (o.codigoUnitario)
        t << QStringLiteral("Codigo/Produtos                   ")
          << QStringLiteral("        Qtd      Valor       Total");
    else
        t << QStringLiteral("Produtos               Qtd   Total");
    t << tracos;

    double total = 0, subtotal = 0;
    // Category 0 is that of rows without a product; starting from it, such rows print without a
    // heading when they come first.
    int anterior = 0;
    // Prints the running sub-total and clears it. The test for zero keeps the first category
    // change, when nothing has been added yet, from printing an empty sub-total.
    const auto fechaSubtotal = [&] {
        if (subtotal == 0) return;
        t << RepeteTexto(QStringLiteral(" "), 15) + QStringLiteral("sub-total  ") +
                 FormataNumero(QStringLiteral("0.00"), 8, subtotal);
        t << QStringLiteral(" ");
        subtotal = 0;
    };
    for (const ItemFechamento& i : d.itens) {
        // Each line is rounded before it is added, so the total equals the sum of the printed
        // lines: 0.345 at 10.90 is 3.7605 and counts as 3.76.
        const double valor = plat::text::arredondaCentavos(i.saida * i.valor);
        if (o.completo) {
            if (i.classe != anterior) {
                // The old category is closed before the new heading and before this item is added.
                // With 10.00 and 5.00 in category 2, the first item of category 3 prints a
                // sub-total of 15.00 first. This relies on the items coming sorted by category.
                fechaSubtotal();
                const auto c = d.categorias.find(i.classe);
                t << (c != d.categorias.end() ? c->second : QStringLiteral("Grupo nao informado"));
            }
            anterior = i.classe;
            if (o.codigoUnitario) {
                t << AjustaTexto(i.codigo + u' ' + i.historico, 34);
                t << QStringLiteral("   ") + FormataNumero(QStringLiteral("0.0##"), 8, i.saida) +
                         QStringLiteral(" x ") + FormataNumero(QStringLiteral("0.00"), 8, i.valor) +
                         QStringLiteral(" = ") + FormataNumero(QStringLiteral("0.00"), 8, valor);
            } else {
                t << AjustaTexto(i.historico, 18) +
                         FormataNumero(QStringLiteral("0.0##"), 8, i.saida) +
                         FormataNumero(QStringLiteral("0.00"), 8, valor);
            }
        }
        total += valor;
        subtotal += valor;
    }
    // Closes the last category, which no later item does. In the short report nothing was closed
    // in the loop, so this one sub-total covers all the items.
    fechaSubtotal();
    if (o.completo) t << tracos;
    t << LinhaValor25(QStringLiteral("Total"), total) << QString();

    const double taxas = d.entrega + d.servico + d.couvert;
    t << LinhaValor25(QStringLiteral("Ttl Taxa Entrega "), d.entrega);
    t << LinhaValor25(QStringLiteral("Ttl Taxa Servico "), d.servico);
    t << LinhaValor25(QStringLiteral("Ttl Couver/Show  "), d.couvert);
    t << soma;
    t << LinhaValor25(QStringLiteral("Total taxas"), taxas);
    t << LinhaValor25(QStringLiteral("Total geral"), total + taxas) << QString();

    t << QStringLiteral("Recebimentos") << tracos;
    // The sum starts from the receipts that match no form, so they are part of the total received.
    double recebido = d.outros, dinheiro = 0;
    for (const FormaFechamento& f : d.formas) {
        recebido += f.valor;
        // Form 1 is cash: it is held back to be printed last, even at zero, and is reused in the
        // reconciliation. Another form gets a line only above zero, though its value is summed
        // either way.
        if (f.cd == 1)
            dinheiro = f.valor;
        else if (f.valor > 0)
            t << LinhaValor25(f.nome, f.valor);
    }
    if (d.outros != 0) t << LinhaValor25(NomeFormaPagamento({}, -1), d.outros);
    t << LinhaValor25(QStringLiteral("Dinheiro "), dinheiro);
    t << soma << LinhaValor25(QStringLiteral("Total"), recebido) << QString();

    t << QStringLiteral("Fechamento do Caixa");
    t << LinhaValor25(QStringLiteral("Rec vendas dinheiro"), dinheiro);
    if (d.reforcos > 0) t << LinhaValor25(QStringLiteral("Reforço Caixa(+)"), d.reforcos);
    if (d.despesas > 0) t << LinhaValor25(QStringLiteral("Despesas(-)"), d.despesas);
    if (d.sangrias > 0) t << LinhaValor25(QStringLiteral("Sangria Caixa(-)"), d.sangrias);
    t << LinhaValor25(QStringLiteral("Fundo de Caixa(+) "), d.abertura);
    // What should be in the drawer, so only cash receipts enter. Cash 800, expenses 50,
    // reinforcement 20, withdrawals 200 and opening 150 give 800 - 50 + 20 - 200 + 150 = 720.
    t << LinhaValor25(QStringLiteral("Total c/Reserva"),
                      dinheiro - d.despesas + d.reforcos - d.sangrias + d.abertura);
    t << QString() << QString();

    // Prints one titled list with its own total; an empty list still gets its heading and a total
    // of zero.
    const auto lista = [&](const QString& titulo, const QString& cabecalho,
                           const std::vector<ValorFechamento>& linhas, const QString& rotuloTotal) {
        t << titulo << iguais << AjustaTexto(cabecalho, 25) + QStringLiteral("Valor") << iguais;
        double s = 0;
        for (const ValorFechamento& v : linhas) {
            t << AjustaTexto(v.rotulo, 25) + FormataNumero(QStringLiteral("##,##0.00"), 9, v.valor);
            s += v.valor;
        }
        t << iguais << LinhaValor25(rotuloTotal, s) << QString();
    };
    lista(QStringLiteral("Descontos"), QStringLiteral("notas"), d.descontos,
          QStringLiteral("Total"));
    lista(QStringLiteral("Desp Gerais"), QStringLiteral("Historico"), d.listaDespesas,
          QStringLiteral("Ttl das Despesas"));

    t << QStringLiteral("Duplicata      Vencim       Valor") << iguais;
    double titulos = 0;
    // A title without a valid due date keeps its line, with the date left out.
    for (const TituloFechamento& x : d.titulos) {
        t << x.duplicata + QStringLiteral(" - ") +
                 (x.vencimento.isValid() ? plat::text::formataData(x.vencimento) : QString()) +
                 FormataNumero(QStringLiteral("#,##0.00"), 11, x.valor);
        titulos += x.valor;
    }
    // The 25 blanks stand where the other totals have their label.
    t << iguais << RepeteTexto(QStringLiteral(" "), 25) + Dinheiro(titulos);
    return t;
}
