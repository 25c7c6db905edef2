/*
 * Reads the cash book for its reports: the balance brought forward, an account's postings and the
 * totals per code. The period functions include both end dates, while SaldoAnterior stops before
 * the first, so balance and postings join without a gap or a posting counted twice.
 */
#include "finance/LivroCaixa.h"

#include "foundation/Rotinas.h"
#include "platform/text/Numeros.h"

#include <QHash>

bool ContaValida(qlonglong conta) {
    return conta >= 1 && conta <= 99999;
}

QString NumeroConta(qlonglong conta) {
    return FormataNumero(QStringLiteral("00000"), 5, double(conta)).trimmed();
}

double SaldoAnterior(plat::db::Conexao& c, int conta, const QDate& inicio) {
    // The coalesce lets a posting with one side NULL count. With no earlier posting the sum is
    // NULL, which is read as 0.
    return c
        .prepara(
            "select sum(coalesce(CREDITO, 0) - coalesce(DEBITO, 0)) as SALDO from CAIXA "
            "where CONTA = ? and DATA < ?")
        .roda(nullptr, {conta, inicio})
        .primeiro("SALDO")
        .toDouble();
}

std::vector<Lancamento> LancamentosDoPeriodo(plat::db::Conexao& c, int conta, const QDate& inicio,
                                             const QDate& fim) {
    const auto r = c.prepara(
                        "select ID, DATA, HISTORICO, DEBITO, CREDITO, DESP from CAIXA "
                        "where CONTA = ? and DATA between ? and ? order by DATA, DEBITO, ID")
                       .roda(nullptr, {conta, inicio, fim});
    std::vector<Lancamento> l;
    l.reserve(r.tamanho());
    for (const auto& v : r.linhas())
        l.push_back(
            {v[0].toInt(), v[1].toDate(), v[2].toString(), v[3].toDouble(), v[4].toDouble(), v[5]});
    return l;
}

std::vector<TotalCodigo> TotaisPorCodigo(plat::db::Conexao& c, const QDate& inicio,
                                         const QDate& fim, bool somenteComMovimento) {
    // Postings without a code are summed under code 0, so they show up if DESPESA has a row with
    // code 0 or NULL.
    const auto somas = c.prepara(
                            "select coalesce(DESP, 0) as DESP, "
                            "sum(coalesce(DEBITO, 0) + coalesce(CREDITO, 0)) as TOTAL from CAIXA "
                            "where DATA between ? and ? group by 1")
                           .roda(nullptr, {inicio, fim});
    QHash<qlonglong, double> porCodigo;
    for (const auto& v : somas.linhas()) porCodigo[v[0].toLongLong()] += v[1].toDouble();
    const auto codigos =
        c.prepara("select CODIGO, NOME from DESPESA order by CODIGO").roda(nullptr, {});
    std::vector<TotalCodigo> l;
    // The list follows DESPESA rather than the sums: a code without postings gets 0 from the hash,
    // and a sum without a registered code is never looked up.
    for (const auto& v : codigos.linhas()) {
        const qlonglong codigo = v[0].isNull() ? 0 : v[0].toLongLong();
        const double valor = porCodigo.value(codigo);
        // Compared after rounding to cents, so a residue such as 0.001 counts as no movement.
        if (somenteComMovimento && plat::text::arredondaCentavos(valor) == 0) continue;
        l.push_back({int(codigo), v[1].toString(), valor});
    }
    return l;
}
