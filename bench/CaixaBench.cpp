// Cost of the end-of-day report of one register and of opening the cash picker: on a week of
// sales against a busy year (the figures should be about the same).
#include "bench/HistoricoVendas.h"
#include "bench/Principal.h"
#include "bench/TrocaBanco.h"
#include "checkout/FechamentoDia.h"
#include "foundation/UnitLogon.h"
#include "foundation/UnitVerCaixa.h"

#include <QApplication>
#include <QDir>
#include <QListWidget>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

using plat::db::Conexao;

namespace {

constexpr int kSemana = 3500, kAno = 182500;  // 7 and 365 registers of 500 sales

QTemporaryDir& pasta() {
    static QTemporaryDir d{QDir::tempPath() + "/calvira-caixa-XXXXXX"};
    return d;
}

TrocaBanco<int>& bancos() {
    static TrocaBanco<int> b;
    return b;
}

// Register 1 sold at terminal 1, and every register opened on its own day.
Conexao& banco(int vendas) {
    return bancos().usa(vendas, [vendas] {
        const QString nome = QString("caixa-%1").arg(vendas);
        auto c = abreCopia(pasta().filePath(nome + ".fdb"), vendas, Disposicao::EmOrdem,
                           QString("vendas-%1").arg(vendas));
        c->executa("update ESTFIC set TERMINAL = 1, NFISCAL = 1 where CAIXA = 1");
        c->executa("update RECARQ set TERMINAL = 1 where CAIXA = 1");
        c->executa("update SERVICO set TERMINAL = 1, TIPO = 1 where CAIXA = 1");
        c->executa(
            "insert into CONTDATA (CAIXA, DATA, ABERTURA) select CAIXA, dateadd(CAIXA day to "
            "date '2025-01-01'), 100 from FATURA group by CAIXA");
        return c;
    });
}

void BM_FechamentoDia(benchmark::State& s) {
    Conexao& c = banco(int(s.range(0)));
    for (auto _ : s) {
        const DadosFechamento d = LeFechamento(c, 1, 1);
        benchmark::DoNotOptimize(TextoFechamento(d, {true, false}));
    }
}

void BM_AbreSeletorDeCaixa(benchmark::State& s) {
    banco(int(s.range(0)));
    for (auto _ : s) {
        TFormVerCaixa v;
        benchmark::DoNotOptimize(v.ListBox1->count());
    }
}

BENCHMARK(BM_FechamentoDia)->Arg(kSemana)->Arg(kAno)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AbreSeletorDeCaixa)->Arg(kSemana)->Arg(kAno)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    return RodaBenchmarks(argc, argv, [] { bancos().encerra(); });
}
