// Cost of the shared datasets on a database with one busy year of sales against one with a
// thousand sales: the figures should be about the same.
#include "bench/HistoricoVendas.h"
#include "bench/Leituras.h"
#include "bench/Principal.h"
#include "bench/TrocaBanco.h"
#include "foundation/Esquema.h"
#include "foundation/UnitLogon.h"
#include "foundation/UnitTabela.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <stdexcept>

#include <unistd.h>

using plat::db::Conexao;

namespace {

// Phone numbers of the customers' register are this far apart.
constexpr int kPassoFone = 7;

struct Bancos {
    QTemporaryDir dir{QDir::tempPath() + "/calvira-bench-XXXXXX"};
    TrocaBanco<QString> troca;

    // The database of a measure's arguments: the sales and the layout.
    Conexao& usa(const benchmark::State& s) {
        const int vendas = int(s.range(0));
        const auto disposicao = s.range(1) != 0 ? Disposicao::Espalhada : Disposicao::EmOrdem;
        const QString nome =
            QString("vendas-%1%2")
                .arg(vendas)
                .arg(disposicao == Disposicao::Espalhada ? QStringLiteral("-espalhada")
                                                         : QString());
        return troca.usa(nome, [&] {
            return abreCopia(dir.filePath(nome + QStringLiteral(".fdb")), vendas, disposicao, nome);
        });
    }

    // A delivery shop's register: `clientes` customers coded by their phone numbers.
    Conexao& usaClientes(int clientes) {
        const QString nome = QString("clientes-%1").arg(clientes);
        return troca.usa(nome, [&] {
            plat::db::Opcoes op;
            op.banco = dir.filePath(nome + QStringLiteral(".fdb"));
            auto c = Conexao::cria(op);
            CriaBancoNovo(*c);
            c->executa("create table D (N integer)");
            for (int i = 0; i < 10; ++i) c->executa("insert into D values (?)", {i});
            c->executa(
                "insert into CLIENTES (CODIGO, NOME, FONE) select 30000000 + cast(? as integer) * "
                "n.N, "
                "'Cliente ' || n.N, n.N from (select a.N + 10 * b.N + 100 * c.N + 1000 * d.N + "
                "10000 * e.N + 1 as N from D a, D b, D c, D d, D e) n where n.N <= ? order by "
                "n.N desc",
                {kPassoFone, clientes});
            c->executa("drop table D");
            return c;
        });
    }
};

Bancos& bancos() {
    static Bancos b;
    return b;
}

void abreInicio(TTabela& t) {
    for (plat::data::Conjunto* c : std::initializer_list<plat::data::Conjunto*>{
             &t.TabAcompMesa, &t.TabAcompanha, &t.TabVendedor, &t.TabEmpresa, &t.Tabservico,
             &t.TabCliente, &t.TabkitMaster, &t.TabKitProd, &t.TabProd, &t.TabContCaixa,
             &t.TabFatura, &t.TabRecArq, &t.TabEstFic})
        c->abre();
}

void BM_AbreDatasetsDoInicio(benchmark::State& s) {
    bancos().usa(s);
    TTabela& t = Tabela();
    for (auto _ : s) {
        t.FechaTodos();
        abreInicio(t);
        benchmark::DoNotOptimize(t.TabProd.contaLinhas());
    }
}

void BM_LocalizaProduto(benchmark::State& s) {
    bancos().usa(s);
    TTabela& t = Tabela();
    t.TabProd.abre();
    int i = 0;
    for (auto _ : s) {
        const QString codigo = QString::number(i++ % 2000 + 1).rightJustified(6, '0');
        if (!t.TabProd.localiza("CODIGO", codigo)) s.SkipWithError("produto não achado");
    }
}

// The delivery screen's look-up of a phone number in the open customers' register, every
// customer in turn (the codes were written in reverse order, so the register's order by
// code is not the table's).
void BM_LocalizaCliente(benchmark::State& s) {
    const int clientes = int(s.range(0));
    bancos().usaClientes(clientes);
    TTabela& t = Tabela();
    t.TabCliente.abre();
    int n = 0;
    for (auto _ : s) {
        n = (n + 7919) % clientes + 1;
        if (!t.TabCliente.localiza("CODIGO", 30000000 + kPassoFone * n) ||
            t.TabCliente.inteiro("CODIGO") != 30000000 + kPassoFone * n)
            s.SkipWithError("cliente não achado");
    }
    t.TabCliente.fecha();
}

// Opening the register and looking one customer up: read by key, at any size.
void BM_AbreClientes(benchmark::State& s) {
    bancos().usaClientes(int(s.range(0)));
    TTabela& t = Tabela();
    for (auto _ : s) {
        t.TabCliente.fecha();
        t.TabCliente.abre();
        benchmark::DoNotOptimize(t.TabCliente.localiza("CODIGO", 30000000 + kPassoFone));
    }
    t.TabCliente.fecha();
}

// Per pass, the pages read from the file (past the engine's page cache), the pages fetched,
// and the rows reached through an index and by a scan: a scan would read the whole history.
void BM_FiltraCaixaESoma(benchmark::State& s) {
    Conexao& c = bancos().usa(s);
    TTabela& t = Tabela();
    t.TabEstFic.abre();
    Leituras lidas;
    for (auto _ : s) {
        s.PauseTiming();
        const Leituras antes = Leituras::de(c);
        s.ResumeTiming();
        t.TabEstFic.defineFiltro(plat::data::Filtro("CAIXA", plat::data::Op::Igual, 2));
        t.TabEstFic.filtra(true);
        const double total = t.TabEstFic.soma("SAIDA");
        double conferido = 0;
        for (t.TabEstFic.primeiro(); !t.TabEstFic.fim(); t.TabEstFic.proximo())
            conferido += t.TabEstFic.real("SAIDA");
        if (total != conferido || total != 5000) s.SkipWithError("soma errada");
        t.TabEstFic.filtra(false);
        s.PauseTiming();
        lidas.soma(antes, Leituras::de(c));
        s.ResumeTiming();
    }
    using benchmark::Counter;
    s.counters["lidas"] = Counter(lidas.paginasLidas, Counter::kAvgIterations);
    s.counters["buscadas"] = Counter(lidas.paginasBuscadas, Counter::kAvgIterations);
    s.counters["indice"] = Counter(lidas.pelIndice, Counter::kAvgIterations);
    s.counters["sequencia"] = Counter(lidas.emSequencia, Counter::kAvgIterations);
}

void BM_GravaUmaLinha(benchmark::State& s) {
    Conexao& c = bancos().usa(s);
    TTabela& t = Tabela();
    t.TabEstFic.abre();
    int id = c.executa("select max(ID) as M from ESTFIC").primeiro("M").toInt();
    for (auto _ : s) {
        t.TabEstFic.acrescenta();
        t.TabEstFic.define("ID", ++id);
        t.TabEstFic.define("CODIGO", QString("000001"));
        t.TabEstFic.define("SAIDA", 1);
        t.TabEstFic.define("CAIXA", 999);
        t.TabEstFic.grava();
    }
}

constexpr int kPoucas = 1000, kAnoCheio = 150000;

// The small database and the busy year as written; the filter also on the spread year.
void doisBancos(benchmark::internal::Benchmark* b) {
    b->ArgNames({"vendas", "espalhada"})->Args({kPoucas, 0})->Args({kAnoCheio, 0});
}

BENCHMARK(BM_AbreDatasetsDoInicio)->Apply(doisBancos)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LocalizaProduto)->Apply(doisBancos)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FiltraCaixaESoma)
    ->Apply(doisBancos)
    ->Args({kAnoCheio, 1})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GravaUmaLinha)->Apply(doisBancos)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LocalizaCliente)
    ->ArgName("clientes")
    ->Arg(1000)
    ->Arg(100000)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_AbreClientes)
    ->ArgName("clientes")
    ->Arg(1000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    return RodaBenchmarks(argc, argv, [] { bancos().troca.encerra(); });
}
