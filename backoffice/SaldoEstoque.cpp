#include "backoffice/SaldoEstoque.h"

using plat::db::Conexao;
using plat::db::Erro;
using plat::db::Isolamento;
using plat::db::Parametros;

namespace {

constexpr int TentativasSaldo = 3;

// Back-dated changes so far: the ledger's trigger counts each one when it runs, committed or
// not, so a build that sees the count move knows a change may have missed its rows.
qlonglong mudancas(Conexao& c) {
    return c.prepara(QStringLiteral("select gen_id(ESTSALDO, 0) as N from RDB$DATABASE"))
        .roda(nullptr)
        .primeiro("N")
        .toLongLong();
}

QDate hojeNoBanco(Conexao& c) {
    return c.prepara(QStringLiteral("select current_date as HOJE from RDB$DATABASE"))
        .roda(nullptr)
        .primeiro("HOJE")
        .toDate();
}

// The latest snapshot at or before `dia`; InicioSaldos when there is none.
QDate ultimoCorte(plat::db::Transacao& tr, const QDate& dia) {
    const QDate d =
        tr.executa(QStringLiteral("select max(DATA) as D from ESTSALDO where DATA <= ?"), {dia})
            .primeiro("D")
            .toDate();
    return d.isValid() ? d : InicioSaldos;
}

}  // namespace

QDate CorteDoSaldo(const QDate& inicio, const QDate& hoje) {
    const QDate mes(inicio.year(), inicio.month(), 1);
    const QDate atual(hoje.year(), hoje.month(), 1);
    return std::min(mes, atual);
}

bool GravaSaldo(Conexao& c, const QDate& corte) {
    if (corte <= InicioSaldos) return false;
    const qlonglong antes = mudancas(c);
    try {
        // Its reads wait for any ledger row written and not yet committed, so that a posting
        // already in flight is either counted here or has deleted nothing of this build.
        auto tr = c.inicia(Isolamento::AguardaPendentes);
        const QDate base = ultimoCorte(*tr, corte);
        if (base == corte) return true;
        tr->executa(
            QStringLiteral(
                "insert into ESTSALDO (DATA, CODIGO, ENTRADAS, SAIDAS) select cast(? as date), "
                "m.CODIGO, coalesce(sum(m.ENT), 0), coalesce(sum(m.SAI), 0) from (select CODIGO, "
                "ENTRADAS as ENT, SAIDAS as SAI from ESTSALDO where DATA = ? union all select "
                "CODIGO, ENTRADA, SAIDA from ESTFIC where DATA >= ? and DATA < ? and CODIGO is "
                "not null) m group by m.CODIGO"),
            {corte, base, base, corte});
        if (mudancas(c) != antes) return false;
        tr->commit();
    } catch (const Erro& e) {
        // Another workstation wrote it first, or held a ledger row too long: the report reads
        // the snapshots that there are.
        if (!e.chaveDuplicada() && !e.conflito()) throw;
        return false;
    }
    // A change that ran after the count above but before the commit found no rows to delete.
    if (mudancas(c) == antes) return true;
    ApagaSaldo(c, corte);
    return false;
}

void ApagaSaldo(Conexao& c, const QDate& corte) {
    // A back-dated posting's trigger may be deleting the same rows: the loser runs again and
    // finds them gone.
    plat::db::ComRetentativa(
        [&] { c.executa(QStringLiteral("delete from ESTSALDO where DATA = ?"), {corte}); },
        TentativasSaldo, plat::db::Ocupado(kSaldoEmUso));
}

namespace {

// The snapshot and the rows after it as of one moment: a change committed in between would
// otherwise count twice or not at all. With a code, that product's only, and the rows that no
// snapshot holds (undated, or before InicioSaldos) too.
QHash<QString, double> saldos(Conexao& c, const QDate& inicio, const QString* codigo) {
    const QDate corte = CorteDoSaldo(inicio, hojeNoBanco(c));
    GravaSaldo(c, corte);
    auto tr = c.inicia(Isolamento::Instantanea);
    const QDate base = ultimoCorte(*tr, corte);
    QString doCorte = QStringLiteral(
        "select CODIGO, ENTRADAS as ENT, SAIDAS as SAI from ESTSALDO where DATA = ?");
    QString seguintes;
    Parametros pc{base};
    Parametros ps;
    if (codigo) {
        doCorte += QStringLiteral(" and CODIGO = ?");
        seguintes = QStringLiteral(
            "select CODIGO || '' as CODIGO, sum(ENTRADA) as ENT, sum(SAIDA) as SAI from ESTFIC "
            "where CODIGO = ? and (DATA is null or DATA < ? or (DATA >= ? and DATA < ?)) group by "
            "1");
        pc.add(*codigo);
        ps = Parametros{*codigo, std::min(inicio, InicioSaldos), base, inicio};
    } else {
        seguintes = QStringLiteral(
            "select CODIGO || '' as CODIGO, sum(ENTRADA) as ENT, sum(SAIDA) as SAI from ESTFIC "
            "where DATA >= ? and DATA < ? group by 1");
        ps = Parametros{base, inicio};
    }
    QHash<QString, double> r;
    for (const auto& consulta : {tr->executa(doCorte, pc), tr->executa(seguintes, ps)})
        for (const auto& l : consulta.linhas())
            r[l[0].toString()] += l[1].toDouble() - l[2].toDouble();
    tr->commit();
    return r;
}

}  // namespace

QHash<QString, double> SaldosAnteriores(Conexao& c, const QDate& inicio) {
    return saldos(c, inicio, nullptr);
}

double SaldoDoProdutoAte(Conexao& c, const QString& codigo, const QDate& inicio) {
    return saldos(c, inicio, &codigo).value(codigo);
}
