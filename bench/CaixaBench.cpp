// Cost of the reports and look-ups of one period, register or key: on a week of sales against
// a busy year (the figures should be about the same), and of opening the cash picker, which
// lists every register.
#include "bench/HistoricoVendas.h"
#include "bench/Principal.h"
#include "bench/TrocaBanco.h"
#include "checkout/Cancelamento.h"
#include "checkout/FechamentoDia.h"
#include "checkout/RelatoriosCaixa.h"
#include "checkout/UnitFecAnalitico.h"
#include "checkout/UnitFecMes.h"
#include "finance/ContaCorrente.h"
#include "finance/RelatorioFinanceiro.h"
#include "foundation/UnitLogon.h"
#include "foundation/UnitVerCaixa.h"

#include <QApplication>
#include <QDir>
#include <QListWidget>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

using plat::db::Conexao;

namespace {

// Times checkout and finance reads, one sale cancellation and one window on copies of a generated
// sales database, whose size is the benchmark argument. Each measure gets its database from
// banco() before the timed loop; banco() copies a template and adds the terminals, openings,
// withdrawals, expenses and titles that the fill leaves out. Reads tied to a register, customer or
// supplier ask for the same slice at both sizes, so a gap between the figures comes from the
// history around it. The cancellation changes rows and writes them back in each pass.
constexpr int kSemana = 3500, kMes = 15000, kAno = 182500;  // 7, 30 and 365 registers of 500
const QDate kPrimeiroDia(2025, 1, 1);                       // register 1's day
constexpr int kVendaCancelada = 250;                        // a sale of register 1
// The fill gives every receipt to customer 1, so customer 2 owns just those that banco() moves to
// it.
constexpr int kCliente = 2, kFornecedor = 150;

QTemporaryDir& pasta() {
    static QTemporaryDir d{QDir::tempPath() + "/calvira-caixa-XXXXXX"};
    return d;
}

TrocaBanco<int>& bancos() {
    static TrocaBanco<int> b;
    return b;
}

// Register 1 sold at terminal 1 and every register opened on its own day, with withdrawals,
// expenses and cancellations; customer 2 owes 20 receipts of register 1; a payable title for
// every tenth sale, due on its register's day, by suppliers 100 to 199.
Conexao& banco(int vendas) {
    return bancos().usa(vendas, [vendas] {
        const QString nome = QString("caixa-%1").arg(vendas);
        // The template is found by name alone, without a check of its size, so the name must carry
        // the number of sales. The changes below go to the copy and leave the template as filled.
        auto c = abreCopia(pasta().filePath(nome + ".fdb"), vendas, Disposicao::EmOrdem,
                           QString("vendas-%1").arg(vendas));
        c->executa("update ESTFIC set TERMINAL = 1 where CAIXA = 1");
        c->executa("update RECARQ set TERMINAL = 1 where CAIXA = 1");
        c->executa("update SERVICO set TERMINAL = 1, TIPO = 1 where CAIXA = 1");
        // One opening per register that has sales. This must run before the inserts below, which
        // take their registers from CONTDATA.
        c->executa(
            "insert into CONTDATA (CAIXA, DATA, ABERTURA) select CAIXA, dateadd(CAIXA day to "
            "date '2025-01-01'), 100 from FATURA group by CAIXA");
        c->executa("update FATURA set TERMINAL = 1 where CAIXA = 1");
        // Sale N has receipts 2N and 2N + 1, so register 1, sales 1 to 500, holds IDs 2 to 1001;
        // the multiples of 50 among them, 50 to 1000, are the 20 receipts.
        c->executa("update RECARQ set CODIGO = ? where CAIXA = 1 and mod(ID, 50) = 0", {kCliente});
        for (const char* sql : {
                 "insert into SANGRIA (CAIXA, VALOR, DC, HISTORICO, TERMINAL) select CAIXA, 10, "
                 "'D', 'RETIRADA', 1 from CONTDATA",
                 "insert into DESPLOJA (CAIXA, DATA, HISTORICO, VALOR, TERMINAL) select CAIXA, "
                 "DATA, 'DESPESA', 10, 1 from CONTDATA",
                 "insert into LOG (CAIXA, HORA, OPERADOR, MOTIVO, ACAO) select CAIXA, 'HORA', "
                 "'BENCH', 'MOTIVO', 'CANCELOU' from CONTDATA",
                 "insert into PAGARQ (DUPLICATA, CODIGO, NOME, EMISSAO, VENCIMENTO, VALOR) select "
                 "NOTA, mod(NOTA / 10, 100) + 100, 'FORNECEDOR', DATA, DATA, 30 from FATURA where "
                 "mod(NOTA, 10) = 0",
             })
            c->executa(sql);
        // Firebird does not refresh index selectivity as rows are inserted, and the template's
        // figures date from before these rows. Without this the optimizer would plan on stale
        // numbers.
        for (const char* indice : {"IX_SANGRIA_CAIXA", "IX_DESPLOJA_CAIXA", "IX_LOG_CAIXA",
                                   "IX_PAGARQ_CODIGO", "IX_PAGARQ_VENCIMENTO"})
            c->executa(QString("set statistics index %1").arg(QLatin1String(indice)));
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

// The window is given no connection, so banco() is called only to put the database of the right
// size in use. Building and destroying the window are both timed.
void BM_AbreSeletorDeCaixa(benchmark::State& s) {
    banco(int(s.range(0)));
    for (auto _ : s) {
        TFormVerCaixa v;
        benchmark::DoNotOptimize(v.ListBox1->count());
    }
}

void BM_FechamentoAnalitico(benchmark::State& s) {
    Conexao& c = banco(int(s.range(0)));
    for (auto _ : s) benchmark::DoNotOptimize(LinhasAnalitico(c, 1, 1, "1"));
}

// The month's registers, 1 to 30: a month of history against a year.
void BM_FechamentoDoMes(benchmark::State& s) {
    Conexao& c = banco(int(s.range(0)));
    for (auto _ : s) benchmark::DoNotOptimize(Balancete(c, 1, 30, 1));
}

// The listings of the cash menu for register 1.
void BM_RelatoriosDoCaixa(benchmark::State& s) {
    Conexao& c = banco(int(s.range(0)));
    // The seven listings share one figure, so a slower one shows only in the sum.
    for (auto _ : s) {
        benchmark::DoNotOptimize(AberturasCaixa(c, 1, 1));
        benchmark::DoNotOptimize(SangriasCaixa(c, 1, 1));
        benchmark::DoNotOptimize(DespesasCaixa(c, 1, 1));
        benchmark::DoNotOptimize(CancelamentosCaixa(c, 1));
        benchmark::DoNotOptimize(ServicosCouvert(c, 1, 1));
        benchmark::DoNotOptimize(VendasDeliveryDoCaixa(c, 1));
        benchmark::DoNotOptimize(ProdutosVendidos(c, 1, std::nullopt, std::nullopt));
    }
}

// The rows of a table that `onde` picks, to be written back as they were.
struct Linhas {
    QString tabela;
    plat::db::Resultado r;

    // Builds the insert from the result's own columns, one marker for each, so a `select *` brings
    // back the IDs too. All rows of the table go in one transaction; an empty result writes
    // nothing.
    void repoe(Conexao& c) const {
        QStringList marcas;
        for (int i = 0; i < r.colunas().size(); ++i) marcas << "?";
        const QString sql = QString("insert into %1 (%2) values (%3)")
                                .arg(tabela, r.colunas().join(", "), marcas.join(", "));
        auto tr = c.inicia();
        for (const auto& l : r.linhas()) tr->executa(sql, plat::db::Parametros(l));
        tr->commit();
    }
};

// One sale cancelled, then written back outside the measure.
void BM_CancelaVenda(benchmark::State& s) {
    Conexao& c = banco(int(s.range(0)));
    // `onde` must hold exactly one marker, which receives the sale's number.
    const auto le = [&](const char* tabela, const char* onde) {
        return Linhas{tabela, c.executa(QString("select * from %1 where %2")
                                            .arg(QLatin1String(tabela), QLatin1String(onde)),
                                        {kVendaCancelada})};
    };
    // Read once, before the first cancellation: one FATURA row, ten of ESTFIC, one of SERVICO and
    // two of RECARQ as filled. The same snapshot serves every pass because each one ends by
    // restoring these rows.
    const Linhas venda[] = {le("FATURA", "NOTA = ?"), le("ESTFIC", "NFISCAL = ?"),
                            le("SERVICO", "CONTROLE = ?"), le("RECARQ", "NFISCAL = ?")};
    for (auto _ : s) {
        // Ten is the number of stock rows the fill writes for each sale.
        if (CancelaVenda(c, kVendaCancelada, kPrimeiroDia) != 10) s.SkipWithError("venda");
        s.PauseTiming();
        for (const Linhas& l : venda) l.repoe(c);
        s.ResumeTiming();
    }
}

void BM_VendasFechadas(benchmark::State& s) {
    Conexao& c = banco(int(s.range(0)));
    for (auto _ : s) benchmark::DoNotOptimize(UltimasVendas(c, OrdemVendas::MaisRecentes));
}

// Customer 2 has 20 receipts at both sizes, while customer 1's grow from 6,980 to 364,980.
void BM_ContaDoCliente(benchmark::State& s) {
    Conexao& c = banco(int(s.range(0)));
    for (auto _ : s) benchmark::DoNotOptimize(LancamentosDoCliente(c, kCliente));
}

// A supplier's titles due in the first week.
void BM_TitulosDoFornecedor(benchmark::State& s) {
    Conexao& c = banco(int(s.range(0)));
    FiltroTitulos f;
    f.inicio = kPrimeiroDia;
    f.fim = kPrimeiroDia.addDays(6);
    // Sale 500 gives 500 / 10 mod 100 + 100 = 150, and so does every thousandth sale after it.
    // Sales 500, 1500, 2500 and 3500 fall on January 1, 3, 5 and 7: four titles in the period at
    // both sizes, out of 183 in the year.
    f.fornecedor = kFornecedor;
    for (auto _ : s) benchmark::DoNotOptimize(TitulosDoPeriodo(c, f));
}

BENCHMARK(BM_FechamentoDia)->Arg(kSemana)->Arg(kAno)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FechamentoAnalitico)->Arg(kSemana)->Arg(kAno)->Unit(benchmark::kMillisecond);
// Starts from kMes because the balance covers registers 1 to 30, and kSemana ends at register 7.
BENCHMARK(BM_FechamentoDoMes)->Arg(kMes)->Arg(kAno)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RelatoriosDoCaixa)->Arg(kSemana)->Arg(kAno)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CancelaVenda)->Arg(kSemana)->Arg(kAno)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_VendasFechadas)->Arg(kSemana)->Arg(kAno)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ContaDoCliente)->Arg(kSemana)->Arg(kAno)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TitulosDoFornecedor)->Arg(kSemana)->Arg(kAno)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AbreSeletorDeCaixa)->Arg(kSemana)->Arg(kAno)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    // Qt picks its platform plugin while QApplication is built, so this has to come first.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // Statics are destroyed after `app`, in reverse order of construction. pasta() is first
    // reached inside a fill that bancos() runs, so at exit the folder would go before the holder
    // of the databases in it.
    return RodaBenchmarks(argc, argv, [] { bancos().encerra(); });
}
