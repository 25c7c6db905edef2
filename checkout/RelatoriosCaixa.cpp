/*
 * Reads a register's sales, deliveries, commissions and cash movements and lays some of them out
 * as fixed-width text lines. The functions that take a Conexao run the queries and hand back rows
 * or small structs; the Texto functions work on what was already read and run no query, so a
 * caller reads first and formats afterwards. Several formatters take their columns by position,
 * which ties the order of a select list to the formatter that reads it. Amounts stay unrounded
 * doubles until they are written as text, and the headings use the process-wide company values.
 */
#include "checkout/RelatoriosCaixa.h"

#include "foundation/Globais.h"
#include "foundation/Rotinas.h"
#include "platform/text/Datas.h"
#include "platform/text/Numeros.h"

#include <cmath>

using plat::db::Conexao;
using plat::db::Resultado;
using plat::text::formataData;
using plat::text::formataFloat;

// The reads sort what their register or period gave ("order by NOTA + 0", "ID + 0"): ordered
// by the column itself the engine would walk that column's whole index.
Resultado VendasDoCaixa(Conexao& c, int caixa) {
    return c.executa(
        "select NOTA, DATA, CLIENTE, VALOR, VENDEDOR from FATURA where CAIXA = ? order by NOTA + 0",
        {caixa});
}

// Here COMANDA holds the customer's code, as the join shows. Both joins are left joins, so a sale
// whose customer or delivery man is no longer registered still appears, with that name empty. The
// test on DELYENTREGA drops sales with zero or NULL there.
Resultado VendasDeliveryDoCaixa(Conexao& c, int caixa) {
    return c.executa(
        "select f.NOTA, f.DATA, cli.NOME, f.VALOR, d.NOME as ENTREGADOR, f.DELYTAXA from FATURA f "
        "left join CLIENTES cli on cli.CODIGO = f.COMANDA left join DELICAD d on d.CODIGO = "
        "f.DELYENTREGA where f.CAIXA = ? and f.DELYENTREGA > 0 order by f.NOTA + 0",
        {caixa});
}

// The two lists come from independent reads of the same date and are not matched with each other:
// one holds stock rows, the other the rows still in DELIVERE.
ResumoDelivery ResumoDasEntregas(Conexao& c, const QDate& data) {
    ResumoDelivery r;
    const auto itens = c.executa(
        "select e.SAIDA, e.VALOR, p.NOME from ESTFIC e left join PRODUTOS p on p.CODIGO = "
        "e.CODIGO where e.DATA = ? and e.HISTORICO starting with '#DELI' order by e.CODIGO, e.ID",
        {data});
    for (const auto& l : itens.linhas()) {
        const double q = l[0].toDouble();
        // VALOR is a unit price, so 2 units at 7.50 are stored as 15.00. Repeated products are not
        // merged; the order by code only places them next to each other.
        r.produtos.push_back({l[2].toString(), q, q * l[1].toDouble()});
    }
    // Settled deliveries have left DELIVERE; MOTOBOY holds the slip plus the fee.
    const auto entregas = c.executa(
        "select CLIENTE, MOTOBOY, VALOR from DELIVERE where DATA = ? order by ID + 0", {data});
    // The fee is the difference of the two columns: a MOTOBOY of 58.00 with a VALOR of 50.00 gives
    // 8.00.
    for (const auto& l : entregas.linhas())
        r.entregas.push_back({l[0].toString(), l[1].toDouble() - l[2].toDouble()});
    return r;
}

QStringList TextoResumoDelivery(const ResumoDelivery& r) {
    const QString regra = RepeteTexto("=", 39);
    const auto valor = [](double v) { return FormataNumero("0.00", 10, v); };
    QStringList t{"           VENDA DELIVERY",
                  regra,
                  NomeEmpresa,
                  EnderecoEmpresa,
                  CidadeEmpresa + "  -  " + EstadoEmpresa,
                  regra,
                  "Descricao               Qdes     Total",
                  regra};
    double vendas = 0, taxas = 0;
    for (const auto& p : r.produtos) {
        // The widths 20 + 1 + 7 + 1 + 10 fill the 39 columns of the rule; a wider column has to be
        // taken from another one.
        t << AjustaTexto(p.nome, 20) + u' ' + FormataNumero("0.0", 7, p.quant) + u' ' +
                 valor(p.valor);
        vendas += p.valor;
    }
    for (const auto& e : r.entregas) taxas += e.taxa;
    // The fees are summed before this point because their total is printed above the list they
    // come from. Here 27 + 2 + 10 makes up the 39 columns, as it does in the lines below.
    t << regra << AjustaTexto("Total das Venda", 27) + "  " + valor(vendas)
      << AjustaTexto("Total das Entregas", 27) + "  " + valor(taxas) << QString()
      << "        Resumo por Entregadores" << regra;
    for (const auto& e : r.entregas) t << AjustaTexto(e.cliente, 27) + "  " + valor(e.taxa);
    t << regra << AjustaTexto("Total ", 27) + "  " + valor(taxas) << QString() << QString()
      << QString();
    return t;
}

// Adds up quantity times price per register in a single pass over the ordered rows. Only rows with
// a positive NFISCAL count, so NULL and zero stay out.
std::vector<VendaCaixa> VendasGarcomPorCaixa(Conexao& c, int garcom, int de, int ate) {
    const auto r = c.executa(
        "select CAIXA, DATA, SAIDA, VALOR from ESTFIC where CAIXA between ? and ? and VENDEDOR = "
        "? and NFISCAL + 0 > 0 order by CAIXA, ID",
        {de, ate, garcom});
    std::vector<VendaCaixa> v;
    for (const auto& l : r.linhas()) {
        const int caixa = l[0].toInt();
        // A new entry starts when the register differs from the last one, which works only because
        // the query orders by CAIXA. Rows of 2 x 10.00 and 1 x 4.00 in register 5, then 1 x 3.00
        // in register 6, give 24.00 and 3.00.
        if (v.empty() || v.back().caixa != caixa) v.push_back({caixa, {}, 0});
        v.back().data = l[1].toDate();
        v.back().valor += l[2].toDouble() * l[3].toDouble();
    }
    return v;
}

double TaxaDigitada(const QString& taxa) {
    // A commission paid: a negative rate, or one beyond a percent, counts as no number.
    return plat::text::lePercentual(taxa, plat::text::Sinal::NaoNegativo).value_or(0);
}

// The rate is printed as typed, but the amount goes through TaxaDigitada, so an unusable rate
// shows its own text beside 0.00. A total of 24.00 at "10" pays 24.00 * 10 / 100 = 2.40.
QStringList TextoComissao(const QString& funcionario, const std::vector<VendaCaixa>& vendas,
                          const QString& taxa) {
    QStringList t{"RELATORIO DE COMISSAO",
                  "=====================",
                  NomeEmpresa,
                  EnderecoEmpresa,
                  CidadeEmpresa + " Estado.:" + EstadoEmpresa,
                  "Func.:" + funcionario,
                  RepeteTexto("-", 39),
                  "Data      Caixa             Valor",
                  RepeteTexto("-", 39)};
    double total = 0;
    for (const auto& v : vendas) {
        // The 25 + 11 columns end where the total and the commission end, since those two lines
        // use the same widths.
        t << AjustaTexto(formataData(v.data) + "  " + QString::number(v.caixa), 25) +
                 FormataNumero("0.00", 11, v.valor);
        total += v.valor;
    }
    t << RepeteTexto("=", 38) << QString(25, u' ') + FormataNumero("#,##0.00", 11, total)
      << AjustaTexto("Comissao " + taxa, 25) +
             FormataNumero("#,##0.00", 11, total * TaxaDigitada(taxa) / 100);
    return t;
}

// The placeholders are bound by position: waiter, first register, last register and then the
// optional code. The filter text goes in right after the range, so its value must be added last.
Resultado VendasGarcomProdutos(Conexao& c, int garcom, int de, int ate, const QString& codigo) {
    plat::db::Parametros p{garcom, de, ate};
    QString filtro;
    if (!codigo.isEmpty()) {
        filtro = QStringLiteral(" and e.CODIGO = ?");
        p.add(codigo);
    }
    // The price is part of the grouping, so a product sold at two prices on one day gives two
    // rows. That keeps SAI times VALOR exact for each row, which TextoVendasGarcom relies on.
    return c.executa(
        QStringLiteral(
            "select e.CODIGO, e.DATA, e.CAIXA, sum(e.SAIDA) as SAI, e.VALOR, p.NOME from ESTFIC e "
            "left join PRODUTOS p on p.CODIGO = e.CODIGO where e.VENDEDOR = ? and e.CAIXA between "
            "? and ?%1 group by e.CODIGO, e.DATA, e.CAIXA, e.VALOR, p.NOME order by e.CODIGO, "
            "e.DATA, e.CAIXA, e.VALOR")
            .arg(filtro),
        p);
}

// Expects the rows of VendasGarcomProdutos, read by position. Each row becomes three lines:
// register and code, then name with quantity and total, then a spacer.
QStringList TextoVendasGarcom(int de, int ate, const QDate& hoje, const Resultado& r) {
    QStringList t{"       Vendas Por Garcons",
                  "================================",
                  NomeEmpresa,
                  QString("Caixas de %1 a %2").arg(de).arg(ate),
                  "Emitido em :" + formataData(hoje),
                  RepeteTexto("-", 36),
                  "Produtos               Qtd   Total",
                  RepeteTexto("-", 36)};
    double total = 0;
    for (const auto& l : r.linhas()) {
        const double sai = l[3].toDouble(), valor = sai * l[4].toDouble();
        t << "Cx:" + formataData(l[1].toDate()) + " / " + l[2].toString() +
                 " Cod:" + l[0].toString()
          << AjustaTexto(l[5].toString(), 18) + FormataNumero("0.0##", 8, sai) +
                 FormataNumero("0.00", 8, valor)
          << "  ";
        total += valor;
    }
    // The total line has 25 + 9 = 34 columns, the same as the 18 + 8 + 8 of an item line, so the
    // amounts share their right edge.
    t << RepeteTexto("-", 36) << AjustaTexto("Total", 25) + FormataNumero("#,##0.00", 9, total);
    return t;
}

// The inner join leaves out stock rows whose product is not registered, unlike the left join in
// VendasGarcomProdutos.
Resultado ProdutosVendidos(Conexao& c, int caixa, std::optional<int> garcom,
                           std::optional<int> categoria) {
    plat::db::Parametros p{caixa};
    QString filtro;
    // Each filter adds its condition and its value in the same step, which keeps placeholders and
    // parameters aligned for every combination. Register 7 without a waiter and with category 3
    // binds 7, 3.
    if (garcom) {
        filtro += QStringLiteral(" and e.VENDEDOR = ?");
        p.add(*garcom);
    }
    if (categoria) {
        filtro += QStringLiteral(" and p.CLASSE = ?");
        p.add(*categoria);
    }
    return c.executa(
        QStringLiteral(
            "select p.NOME, e.SAIDA, e.VALOR from ESTFIC e join PRODUTOS p on p.CODIGO = "
            "e.CODIGO where e.CAIXA = ?%1 order by e.ID + 0")
            .arg(filtro),
        p);
}

namespace {

// Centred on 36 columns; a text of 35 characters or more is not indented.
QString Centrado(const QString& texto) {
    // The indent comes from the trimmed length: 20 characters give 18 - 10 = 8 blanks, and 35 give
    // 18 - 18 = 0.
    const int brancos = 18 - int(std::round(texto.trimmed().size() / 2.0));
    return brancos > 0 ? QString(brancos, u' ') + texto : texto;
}

// The tail is kept whole and the name gets what is left of 34 columns. A tail of 9 characters
// leaves 25 for the name, and with the two blanks the line has 36. A tail longer than 34 leaves no
// room for the name, and the line grows.
QString LinhaDoProduto(const QString& nome, const QString& cauda) {
    const int largura = std::max(0, 34 - int(cauda.size()));
    return AjustaTexto(nome.left(largura), largura) + "  " + cauda;
}

}  // namespace

// Expects the rows of ProdutosVendidos in their select order: name, quantity, unit price.
QStringList TextoProdutosVendidos(const Resultado& r) {
    QStringList t{"Venda de Produto (Garcom/Categoria)",
                  Centrado(NomeEmpresa),
                  Centrado(EnderecoEmpresa),
                  Centrado(CidadeEmpresa + u' ' + EstadoEmpresa),
                  RepeteTexto("-", 36),
                  "Produto                  Qtd/Total",
                  RepeteTexto("-", 36)};
    double total = 0;
    for (const auto& l : r.linhas()) {
        const double q = l[1].toDouble(), valor = q * l[2].toDouble();
        t << LinhaDoProduto(l[0].toString(),
                            formataFloat("0.###", q) + " $ " + formataFloat("0.00", valor));
        total += valor;
    }
    t << RepeteTexto("-", 36) << LinhaDoProduto("Total", " $ " + formataFloat("0.00", total));
    for (int i = 0; i < 5; ++i) t << QString();
    return t;
}

Resultado ServicosCouvert(Conexao& c, int de, int ate) {
    return c.executa(
        "select CAIXA, DATA, CONTROLE, VALOR from SERVICO where CAIXA between ? and ? and TIPO = "
        "2 order by ID + 0",
        {de, ate});
}

Resultado ComissoesEntrega(Conexao& c, int entregador, const QDate& de, const QDate& ate) {
    // CODIGO is text: the code as written by the bill closing, without leading zeros.
    return c.executa(
        "select CODIGO, CONTROLE as NOTA, DATA, CAIXA, VALOR from SERVICO where CODIGO = ? and "
        "TIPO = 9 and DATA between ? and ? order by ID + 0",
        {QString::number(entregador), de, ate});
}

// When a code is registered more than once, the row with the lowest ID gives the name.
QString NomeEntregador(Conexao& c, int entregador) {
    return c.executa("select first 1 NOME from DELICAD where CODIGO = ? order by ID", {entregador})
        .primeiro("NOME")
        .toString();
}

Resultado AberturasCaixa(Conexao& c, int de, int ate) {
    return c.executa(
        "select DATA, CAIXA, ABERTURA from CONTDATA where CAIXA between ? and ? order by ID + 0",
        {de, ate});
}

// The date comes from a subselect limited to one row instead of a join: a register with two
// CONTDATA rows would otherwise list each of its withdrawals twice.
Resultado SangriasCaixa(Conexao& c, int de, int ate) {
    return c.executa(
        "select s.CAIXA, (select first 1 d.DATA from CONTDATA d where d.CAIXA = s.CAIXA order by "
        "d.ID + 0) as DATA, s.TERMINAL, s.HISTORICO, s.VALOR, s.DC from SANGRIA s where "
        "s.CAIXA between ? and ? order by s.ID + 0",
        {de, ate});
}

Resultado DespesasCaixa(Conexao& c, int de, int ate) {
    // By register first: a register reopened later is still one group.
    return c.executa(
        "select CAIXA, DATA, HISTORICO, VALOR from DESPLOJA where CAIXA between ? and ? order by "
        "CAIXA, ID",
        {de, ate});
}

Resultado CancelamentosCaixa(Conexao& c, int caixa) {
    return c.executa(
        "select CAIXA, HORA, OPERADOR, MOTIVO, ACAO from LOG where CAIXA = ? order by ID + 0",
        {caixa});
}

// Turns the empty result of leInteiro into an exception, so callers have to be ready to catch it;
// FormaDaDuplicata passes the empty result on instead.
int ConverteInteiro(const QString& texto) {
    const std::optional<int> n = plat::text::leInteiro(texto);
    if (!n) throw plat::text::ErroConversao(plat::text::textoErroInteiro(texto).toStdString());
    return *n;
}

// Trimming comes before the cut, otherwise a leading blank would use up one of the two characters.
// " 12/3" gives 12, while "1/3" leaves "1/", which is no number.
std::optional<int> FormaDaDuplicata(const QString& duplicata) {
    return plat::text::leInteiro(duplicata.trimmed().left(2));
}
