/*
 * Keeps the employees' voucher account and lays out the waiters' service-fee slip. Balances are
 * summed by the database as debits minus credits, so a positive one is money the employee still
 * owes. The slip takes two steps: TaxasGarcom groups the fee rows, then TextoTaxaServico formats
 * them, reading the columns by position, so the order of that select list is a contract between
 * the two.
 */
#include "backoffice/RelatoriosFuncionarios.h"

#include "foundation/Globais.h"
#include "foundation/Rotinas.h"
#include "platform/text/Datas.h"

using plat::db::Conexao;
using plat::db::Resultado;

std::optional<QString> NomeFuncionario(Conexao& c, int codigo) {
    // Should several rows share the code, the one with the lowest ID gives the name.
    const auto r =
        c.executa("select first 1 NOME from VENDEDOR where CODIGO = ? order by ID", {codigo});
    if (r.vazio()) return std::nullopt;
    return r.valor(0, "NOME").toString();
}

double SaldoVales(Conexao& c, int codigo) {
    // LancaVale fills only one of the two amounts in a row, and without coalesce an empty side
    // would turn that row's difference into null and drop it from the sum. Debits of 100 and 30
    // with a credit of 50 give 80.
    return c
        .executa(
            "select sum(coalesce(DEBITO, 0) - coalesce(CREDITO, 0)) as SALDO from VALES where "
            "CODIGO = ?",
            {codigo})
        .primeiro("SALDO")
        .toDouble();
}

void LancaVale(Conexao& c, int codigo, const QDate& data, const QString& historico, double valor,
               bool credito) {
    // The flag picks the column that receives the amount; the sign of valor is left as passed.
    c.executa(credito ? "insert into VALES (CODIGO, DATA, HISTORICO, CREDITO) values (?, ?, ?, ?)"
                      : "insert into VALES (CODIGO, DATA, HISTORICO, DEBITO) values (?, ?, ?, ?)",
              {codigo, data, historico.left(40), valor});
}

FichaVales FichaDeVales(Conexao& c, int codigo, const QDate& de, const QDate& ate) {
    FichaVales f;
    // Strictly before `de`, while the lines below start on `de` itself, so a posting of the first
    // day is not counted in both.
    f.saldoAnterior =
        c.executa(
             "select sum(coalesce(DEBITO, 0) - coalesce(CREDITO, 0)) as SALDO from VALES where "
             "CODIGO = ? and DATA < ?",
             {codigo, de})
            .primeiro("SALDO")
            .toDouble();
    // Sorting by the expression ID + 0 gives the order of ID but keeps Firebird from walking an
    // index on ID to get it.
    f.linhas = c.executa(
        "select DATA, HISTORICO, DEBITO, CREDITO from VALES where CODIGO = ? and DATA between ? "
        "and ? order by ID + 0",
        {codigo, de, ate});
    return f;
}

Resultado TaxasGarcom(Conexao& c, int garcom, int de, int ate) {
    // CODIGO is text: the waiter's code as the bill closing writes it, without leading zeros.
    return c.executa(
        "select CONTROLE, TIPO, DATA, CODIGO, CAIXA, sum(VALOR) as TENT from SERVICO where CAIXA "
        "between ? and ? and CODIGO = ? and TIPO = 1 group by CAIXA, CONTROLE, CODIGO, TIPO, DATA "
        "order by CAIXA, CONTROLE",
        {de, ate, QString::number(garcom)});
}

QStringList TextoTaxaServico(const QString& garcom, const Resultado& taxas) {
    const QString regra = RepeteTexto("=", 38);
    QStringList t{"RELATORIO DE TAXA SERVICO",
                  "=========================",
                  NomeEmpresa,
                  EnderecoEmpresa,
                  CidadeEmpresa + " Estado.:" + EstadoEmpresa,
                  "Func.:" + garcom,
                  regra,
                  "Data       Caixa     Nota      Taxa",
                  regra};
    double total = 0;
    for (const auto& l : taxas.linhas()) {
        // Positions follow the select list of TaxasGarcom: 0 CONTROLE, 2 DATA, 4 CAIXA, 5 TENT.
        const double tent = l[5].toDouble();
        t << AjustaTexto(plat::text::formataData(l[2].toDate()) + "  " + l[4].toString(), 19) +
                 FormataNumero("00000", 9, l[0].toDouble()) + u' ' + FormataNumero("0.00", 9, tent);
        total += tent;
    }
    t << regra << QString(25, u' ') + FormataNumero("#,##0.00", 11, total);
    return t;
}
