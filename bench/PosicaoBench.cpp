// Cost of the sales position: one register of a week's sales against the same register inside
// a year of stock rows (the figures should be about the same: the rows are read by register).
#include "bench/Principal.h"
#include "foundation/Esquema.h"
#include "ordering/Posicao.h"

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <map>

using plat::db::Conexao;

namespace {

QTemporaryDir& pasta() {
    static QTemporaryDir d{QDir::tempPath() + "/calvira-posicao-XXXXXX"};
    return d;
}

constexpr int kCaixa = 52;
constexpr int kSemana = 2100;  // 300 sale rows a day

// The register's week, and `outras` stock rows of 51 earlier registers.
std::unique_ptr<Conexao> banco(int outras) {
    plat::db::Opcoes op;
    op.banco = pasta().filePath(QString("posicao-%1.fdb").arg(outras));
    auto c = Conexao::cria(op);
    CriaBancoNovo(*c);
    c->executa("create table D (N integer)");
    for (int i = 0; i < 10; ++i) c->executa("insert into D values (?)", {i});
    c->executa("create table NUMS (N integer)");
    c->executa(
        "insert into NUMS select a.N + 10 * b.N + 100 * c.N + 1000 * d.N + 10000 * e.N + 100000 "
        "* f.N + 1 from D a, D b, D c, D d, D e, D f");
    c->executa(
        "insert into PRODUTOS (CODIGO, NOME, VALOR, CLAS) select lpad(N, 6, '0'), 'Produto ' || "
        "N, 10, '0' from NUMS where N <= 500");
    c->executa(
        "insert into ESTFIC (ID, CODIGO, VALOR, SAIDA, NFISCAL, CAIXA) select N, lpad(mod(N, 500) "
        "+ 1, 6, '0'), 10 + mod(N, 3), 1, N, ? from NUMS where N <= ?",
        {kCaixa, kSemana});
    if (outras > 0)
        c->executa(
            "insert into ESTFIC (ID, CODIGO, VALOR, SAIDA, NFISCAL, CAIXA) select N + ?, "
            "lpad(mod(N, 500) + 1, 6, '0'), 10, 1, iif(mod(N, 4) = 0, null, N), 1 + mod(N, 51) "
            "from NUMS where N <= ?",
            {kSemana, outras});
    c->executa("drop table NUMS");
    c->executa("drop table D");
    return c;
}

Conexao& conexao(int outras) {
    static std::map<int, std::unique_ptr<Conexao>> bancos;
    auto& c = bancos[outras];
    if (!c) c = banco(outras);
    return *c;
}

void BM_PosicaoVendas(benchmark::State& st) {
    Conexao& c = conexao(int(st.range(0)));
    for (auto _ : st) {
        const QStringList l =
            RelatorioPosicao("BAR", "Caixa", VendasFechadas(c, kCaixa), ItensAbertos(c));
        benchmark::DoNotOptimize(l);
    }
}
BENCHMARK(BM_PosicaoVendas)->Arg(0)->Arg(107000)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    return RodaBenchmarks(argc, argv);
}
