// Cost of the day sales and of the service-fee report of one register: on a week of sales
// against a year (the figures should be about the same: both read by register).
#include "backoffice/RelatoriosFuncionarios.h"
#include "bench/HistoricoVendas.h"
#include "bench/Principal.h"
#include "checkout/RelatoriosCaixa.h"

#include <QCoreApplication>

#include <benchmark/benchmark.h>

using plat::db::Conexao;

namespace {

constexpr int kSemana = 3500, kAno = 150000;

Conexao& banco(int vendas) {
    // The filler's fee rows become one waiter's shares.
    return CopiaDoBench(vendas,
                        [](Conexao& c) { c.executa("update SERVICO set TIPO = 1, CODIGO = '3'"); });
}

// The last register of the history: 500 sales.
int ultimoCaixa(int vendas) {
    return (vendas + 499) / 500;
}

void BM_VendaDoDia(benchmark::State& st) {
    const int vendas = int(st.range(0));
    Conexao& c = banco(vendas);
    for (auto _ : st) benchmark::DoNotOptimize(VendasDoCaixa(c, ultimoCaixa(vendas)));
}
BENCHMARK(BM_VendaDoDia)->Arg(kSemana)->Arg(kAno)->Unit(benchmark::kMillisecond);

void BM_TaxaServico(benchmark::State& st) {
    const int vendas = int(st.range(0));
    Conexao& c = banco(vendas);
    const int caixa = ultimoCaixa(vendas);
    for (auto _ : st) benchmark::DoNotOptimize(TaxasGarcom(c, 3, caixa, caixa));
}
BENCHMARK(BM_TaxaServico)->Arg(kSemana)->Arg(kAno)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    return RodaBenchmarks(argc, argv);
}
