// One account's statement and the totals per code of the last period, on a database holding
// just that week of postings and on one holding a whole year of them: only the opening-balance
// aggregate may grow with the history, and it reads an index.
#include "bench/Leituras.h"
#include "bench/Principal.h"
#include "bench/TrocaBanco.h"
#include "finance/LivroCaixa.h"
#include "finance/UnitImpQui.h"
#include "foundation/Esquema.h"
#include "foundation/UnitLogon.h"
#include "foundation/UnitTabela.h"

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

using plat::db::Conexao;

namespace {

constexpr int kPorDia = 50;
constexpr int kContas = 4;
const QDate kUltimoDia(2024, 12, 31);

// `dias` days of postings ending on kUltimoDia, kPorDia a day over kContas accounts and ten
// codes, in date order as they are typed.
void enche(Conexao& c, int dias) {
    c.executa("create table D (N integer)");
    for (int i = 0; i < 10; ++i) c.executa("insert into D values (?)", {i});
    c.executa("create table NUMS (N integer)");
    c.executa(
        "insert into NUMS select a.N + 10 * b.N + 100 * c.N + 1000 * d.N + 10000 * e.N + 1 "
        "from D a, D b, D c, D d, D e");
    for (int i = 1; i <= kContas; ++i)
        c.executa("insert into CONTA (ID, CONTA, NOME) values (?, ?, ?)",
                  {i, i, QString("CONTA %1").arg(i)});
    for (int i = 1; i <= 10; ++i)
        c.executa("insert into DESPESA (ID, CODIGO, NOME) values (?, ?, ?)",
                  {i, i, QString("CODIGO %1").arg(i)});
    c.executa(
        "insert into CAIXA (ID, DATA, HISTORICO, DEBITO, CREDITO, DESP, CONTA) "
        "select N, dateadd(day, (N - 1) / cast(? as integer) - cast(? as integer) + 1, "
        "cast(? as date)), 'LANCAMENTO ' || N, "
        "iif(mod(N, 2) = 0, mod(N, 97) + 1, 0), iif(mod(N, 2) = 1, mod(N, 89) + 1, 0), "
        "mod(N, 10) + 1, mod(N, cast(? as integer)) + 1 from NUMS where N <= cast(? as integer) "
        "order by N",
        {kPorDia, dias, kUltimoDia, kContas, dias * kPorDia});
    c.executa("drop table NUMS");
    c.executa("drop table D");
    // Index statistics as a database in use has them (they were taken on the empty tables).
    for (const char* indice : {"IX_CAIXA_DATA", "IX_CAIXA_CONTA_DATA"})
        c.executa(QString("set statistics index %1").arg(QLatin1String(indice)));
}

struct Bancos {
    QTemporaryDir dir{QDir::tempPath() + "/calvira-bench-caixa-XXXXXX"};
    TrocaBanco<int> troca;

    Conexao& usa(int dias) {
        return troca.usa(dias, [&] {
            plat::db::Opcoes op;
            op.banco = dir.filePath(QString("caixa-%1.fdb").arg(dias));
            auto c = Conexao::cria(op);
            CriaBancoNovo(*c);
            enche(*c, dias);
            return c;
        });
    }
};

Bancos& bancos() {
    static Bancos b;
    return b;
}

// The period measured: the last `periodo` days.
QDate inicio(int periodo) {
    return kUltimoDia.addDays(1 - periodo);
}

void BM_Extrato(benchmark::State& s) {
    Conexao& c = bancos().usa(int(s.range(0)));
    const int periodo = int(s.range(1));
    std::size_t linhas = 0;
    for (auto _ : s) {
        const double saldo = SaldoAnterior(c, 1, inicio(periodo));
        const auto l = LancamentosDoPeriodo(c, 1, inicio(periodo), kUltimoDia);
        TFormImpQui form;
        form.Preenche("CONTA : 00001 - CONTA 1", "PERIODO", saldo, l);
        const auto modelo = form.QuickRep1.gera();
        benchmark::DoNotOptimize(modelo.quantas());
        linhas = l.size();
    }
    s.counters["lancamentos"] = double(linhas);
}

void BM_TotaisPorCodigo(benchmark::State& s) {
    Conexao& c = bancos().usa(int(s.range(0)));
    const int periodo = int(s.range(1));
    for (auto _ : s) {
        const auto t = TotaisPorCodigo(c, inicio(periodo), kUltimoDia, true);
        if (t.size() != 10) s.SkipWithError("totais errados");
        benchmark::DoNotOptimize(t.data());
    }
}

// Per pass, the rows the aggregate reads by index and by scan.
void BM_SaldoAnterior(benchmark::State& s) {
    Conexao& c = bancos().usa(int(s.range(0)));
    const int periodo = int(s.range(1));
    Leituras lidas;
    for (auto _ : s) {
        s.PauseTiming();
        const Leituras antes = Leituras::de(c);
        s.ResumeTiming();
        benchmark::DoNotOptimize(SaldoAnterior(c, 1, inicio(periodo)));
        s.PauseTiming();
        lidas.soma(antes, Leituras::de(c));
        s.ResumeTiming();
    }
    using benchmark::Counter;
    s.counters["indice"] = Counter(lidas.pelIndice, Counter::kAvgIterations);
    s.counters["sequencia"] = Counter(lidas.emSequencia, Counter::kAvgIterations);
}

// The same last week on a week of history and on a year; the last month of the year too.
void doisBancos(benchmark::internal::Benchmark* b) {
    b->ArgNames({"dias", "periodo"})->Args({7, 7})->Args({365, 7})->Args({365, 31});
}

BENCHMARK(BM_Extrato)->Apply(doisBancos)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TotaisPorCodigo)->Apply(doisBancos)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SaldoAnterior)->Apply(doisBancos)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    // The report lays its texts out with fonts.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    return RodaBenchmarks(argc, argv, [] { bancos().troca.encerra(); });
}
