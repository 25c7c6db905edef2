// The stock balance of one month on a ledger of that month plus one week before it against
// that month plus a year before it (about 1.5 million rows), laid out as sales write them:
// day after day, ten rows per sale over 2000 products. The rows of the month cost the same
// in both; the stock before the month comes from the snapshot of its first day, written by the
// first report. The plain sum over the whole ledger, as it was read before the snapshots, and
// the first report after a back-dated posting (which deletes the snapshot) are measured beside.
#include "backoffice/RelatorioEstoque.h"
#include "foundation/Esquema.h"

#include <QDir>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <map>
#include <memory>

using plat::db::Conexao;

namespace {

const QDate kInicio(2024, 3, 1), kFim(2024, 3, 31);
constexpr int kVendasPorDia = 380;

// The products and `dias` days of sales before the month plus the month itself.
void enche(Conexao& c, int dias) {
    c.executa("create table D (N integer)");
    for (int i = 0; i < 10; ++i) c.executa("insert into D values (?)", {i});
    c.executa("create table NUMS (N integer)");
    c.executa(
        "insert into NUMS select a.N + 10 * b.N + 100 * c.N + 1000 * d.N + 10000 * e.N + 100000 "
        "* f.N + 1 from D a, D b, D c, D d, D e, D f");
    c.executa(
        "insert into PRODUTOS (ID, CODIGO, NOME, CLASSE, CUSTO, VALOR) select N, lpad(N, 6, "
        "'0'), 'Produto ' || N, mod(N, 20) + 1, 2, 5 from NUMS where N <= 2000");
    const int vendas = (dias + kInicio.daysTo(kFim) + 1) * kVendasPorDia;
    c.executa(
        "insert into ESTFIC (ID, CODIGO, DATA, SAIDA, VALOR, NFISCAL, CAIXA) select 10 * v.N + "
        "k.N, lpad(mod(v.N * 7 + k.N, 2000) + 1, 6, '0'), dateadd(day, (v.N - 1) / cast(? as "
        "integer), "
        "cast(? as date)), 1, 5, v.N, (v.N - 1) / cast(? as integer) + 1 from NUMS v, D k where "
        "v.N <= ? "
        "order by v.N, k.N",
        {kVendasPorDia, kInicio.addDays(-dias), kVendasPorDia, vendas});
    c.executa("drop table NUMS");
    c.executa("drop table D");
}

struct Bancos {
    QTemporaryDir dir{QDir::tempPath() + "/calvira-bench-XXXXXX"};
    std::map<int, std::unique_ptr<Conexao>> conexoes;

    Conexao& usa(const benchmark::State& s) {
        const int dias = int(s.range(0));
        auto& c = conexoes[dias];
        if (!c) {
            plat::db::Opcoes op;
            op.banco = dir.filePath(QString("balanco-%1.fdb").arg(dias));
            c = Conexao::cria(op);
            CriaBancoNovo(*c);
            enche(*c, dias);
            SaldosAnteriores(*c, kInicio);  // the snapshot a first report writes
        }
        return *c;
    }
};

Bancos& bancos() {
    static Bancos b;
    return b;
}

bool TemRetrato(Conexao& c) {
    return !c.executa("select first 1 1 from ESTSALDO where DATA = ?", {kInicio}).vazio();
}

// The balance as the reports after the first one read it: the month's snapshot is there.
void BM_Balancete(benchmark::State& s) {
    Conexao& c = bancos().usa(s);
    if (!TemRetrato(c)) s.SkipWithError("sem o retrato do mês: mediria a reconstrução");
    for (auto _ : s) {
        const auto linhas = Balancete(c, kInicio, kFim, 0);
        if (linhas.size() != 2000) s.SkipWithError("balanço errado");
        benchmark::DoNotOptimize(linhas.data());
    }
}

// The rows of the month alone: the same in both ledgers.
void BM_MovimentoDoMes(benchmark::State& s) {
    Conexao& c = bancos().usa(s);
    for (auto _ : s) benchmark::DoNotOptimize(MovimentoDoPeriodo(c, kInicio, kFim, 0).data());
}

// The stock before the month, from its snapshot.
void BM_SaldosAnteriores(benchmark::State& s) {
    Conexao& c = bancos().usa(s);
    for (auto _ : s) benchmark::DoNotOptimize(SaldosAnteriores(c, kInicio).size());
}

// The same as one grouped read over the ledger before the month: grows with the days before it.
void BM_SomaDoLivro(benchmark::State& s) {
    Conexao& c = bancos().usa(s);
    for (auto _ : s)
        benchmark::DoNotOptimize(
            c.executa("select CODIGO, sum(ENTRADA) as ENT, sum(SAIDA) as SAI from ESTFIC where "
                      "DATA >= ? and DATA < ? group by CODIGO",
                      {InicioSaldos, kInicio})
                .tamanho());
}

// A posting dated in the month before deletes the month's snapshot: the next balance writes it
// again, from the start of the ledger or, when the reports of the month before left its
// snapshot (second argument 1), from that one. The posting is taken back and the snapshot
// written again outside the measure: taking it back deletes the snapshot too, and the runs
// interleaved with this one must find it as the first report left it.
void BM_BalanceteAposRetroativo(benchmark::State& s) {
    Conexao& c = bancos().usa(s);
    const QDate anterior = kInicio.addMonths(-1);
    if (s.range(1) == 1) SaldosAnteriores(c, anterior);
    for (auto _ : s) {
        s.PauseTiming();
        c.executa("insert into ESTFIC (ID, CODIGO, DATA, ENTRADA) values (-1, '000001', ?, 1)",
                  {kInicio.addDays(-3)});
        s.ResumeTiming();
        const auto linhas = Balancete(c, kInicio, kFim, 0);
        s.PauseTiming();
        if (linhas.size() != 2000) s.SkipWithError("balanço errado");
        c.executa("delete from ESTFIC where ID = -1");
        SaldosAnteriores(c, kInicio);
        s.ResumeTiming();
    }
    c.executa("delete from ESTSALDO where DATA < ?", {kInicio});
}

}  // namespace

// Days before the month: one week, one year.
BENCHMARK(BM_Balancete)->Arg(7)->Arg(366)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MovimentoDoMes)->Arg(7)->Arg(366)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SaldosAnteriores)->Arg(7)->Arg(366)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SomaDoLivro)->Arg(7)->Arg(366)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BalanceteAposRetroativo)
    ->Args({7, 0})
    ->Args({366, 0})
    ->Args({366, 1})
    ->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
