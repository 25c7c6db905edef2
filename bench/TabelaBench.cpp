// Cost of the shared datasets on a database with one busy year of sales against one with a
// thousand sales: the figures should be about the same.
#include "bench/HistoricoVendas.h"
#include "foundation/Esquema.h"
#include "foundation/UnitLogon.h"
#include "foundation/UnitTabela.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <map>
#include <stdexcept>

#include <unistd.h>

using plat::db::Conexao;

namespace {

struct Bancos {
    QTemporaryDir dir{QDir::tempPath() + "/calvira-bench-XXXXXX"};
    std::map<QString, std::unique_ptr<Conexao>> conexoes;

    // The database of a measure's arguments: the sales and the layout.
    Conexao& usa(const benchmark::State& s) {
        const int vendas = int(s.range(0));
        const auto disposicao = s.range(1) != 0 ? Disposicao::Espalhada : Disposicao::EmOrdem;
        const QString nome =
            QString("vendas-%1%2")
                .arg(vendas)
                .arg(disposicao == Disposicao::Espalhada ? QStringLiteral("-espalhada")
                                                         : QString());
        Tabela().FechaTodos();
        if (LogonAtivo()) {
            auto atual = LiberaLogon();
            for (auto& [n, c] : conexoes)
                if (!c) c = std::move(atual);
        }
        auto& c = conexoes[nome];
        if (!c)
            c = abreCopia(dir.filePath(nome + QStringLiteral(".fdb")), vendas, disposicao, nome);
        DefineLogon(std::move(c));
        return Logon();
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

// What this attachment has read so far, from the engine's own monitoring tables.
struct Leituras {
    double paginasLidas = 0, paginasBuscadas = 0, pelIndice = 0, emSequencia = 0;
};

Leituras leituras(Conexao& c) {
    const auto r = c.executa(
        "select io.MON$PAGE_READS as LIDAS, io.MON$PAGE_FETCHES as BUSCADAS, "
        "rs.MON$RECORD_IDX_READS as INDICE, rs.MON$RECORD_SEQ_READS as SEQUENCIA "
        "from MON$ATTACHMENTS a join MON$IO_STATS io on io.MON$STAT_ID = a.MON$STAT_ID "
        "join MON$RECORD_STATS rs on rs.MON$STAT_ID = a.MON$STAT_ID "
        "where a.MON$ATTACHMENT_ID = current_connection");
    return {r.primeiro("LIDAS").toDouble(), r.primeiro("BUSCADAS").toDouble(),
            r.primeiro("INDICE").toDouble(), r.primeiro("SEQUENCIA").toDouble()};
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
        const Leituras antes = leituras(c);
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
        const Leituras depois = leituras(c);
        lidas.paginasLidas += depois.paginasLidas - antes.paginasLidas;
        lidas.paginasBuscadas += depois.paginasBuscadas - antes.paginasBuscadas;
        lidas.pelIndice += depois.pelIndice - antes.pelIndice;
        lidas.emSequencia += depois.emSequencia - antes.emSequencia;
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

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    // The first-run rows read the installation's settings: a root of its own, not the user's.
    QTemporaryDir raiz(QDir::tempPath() + "/calvira-bench-raiz-XXXXXX");
    qputenv("TESSMOR_DIR", raiz.path().toLocal8Bit());
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    Tabela().FechaTodos();
    LiberaLogon();
    bancos().conexoes.clear();
    benchmark::Shutdown();
    return 0;
}
