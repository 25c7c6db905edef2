// The customers' and the products' registers at two sizes, 1,000 and 100,000 rows: opening the
// order screen, opening the customers register and looking a product up on the order screen
// should cost about the same time and memory at both.
#include "backoffice/UnitCliente.h"
#include "bench/Janelas.h"
#include "bench/Leituras.h"
#include "bench/TrocaBanco.h"
#include "foundation/Esquema.h"
#include "foundation/Globais.h"
#include "foundation/UnitAbrFec.h"
#include "foundation/UnitLogon.h"
#include "ordering/UnitBalcao.h"
#include "platform/ui/Mensagem.h"
#include "platform/ui/Modal.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

using plat::db::Conexao;

namespace {

QTemporaryDir& pasta() {
    static QTemporaryDir d{QDir::tempPath() + "/calvira-clientes-XXXXXX"};
    return d;
}

// `clientes` customers with a name, an address and a phone, `produtos` products and a few
// comandas.
std::unique_ptr<Conexao> banco(int clientes, int produtos) {
    plat::db::Opcoes op;
    op.banco = pasta().filePath(QString("clientes-%1-%2.fdb").arg(clientes).arg(produtos));
    auto c = Conexao::cria(op);
    CriaBancoNovo(*c);
    c->executa("create table D (N integer)");
    for (int i = 0; i < 10; ++i) c->executa("insert into D values (?)", {i});
    const QString numeros = QStringLiteral(
        "(select a.N + 10 * b.N + 100 * c.N + 1000 * d.N + 10000 * e.N + 1 as N from D a, D b, "
        "D c, D d, D e) n where n.N < ?");
    c->executa(
        "insert into CLIENTES (CODIGO, NOME, ENDERECO, CENDERECO, CIDADE, ESTADO, FAX) select "
        "n.N + 1, 'Cliente ' || n.N, 'Rua ' || n.N, 'Centro', 'Santos', 'SP', n.N from " +
            numeros,
        {clientes});
    c->executa(
        "insert into PRODUTOS (CODIGO, NOME, VALOR, CLAS) select lpad(n.N, 6, '0'), "
        "'Produto ' || n.N, 10, '0' from " +
            numeros,
        {produtos + 1});
    c->executa(
        "insert into CABMESA (MESA, VENDEDOR, CLIENTE, HORA) select lpad(N, 6, '0'), 1, N, "
        "current_time from (select a.N + 1 as N from D a) n");
    c->executa("drop table D");
    return c;
}

TrocaBanco<std::pair<int, int>>& bancos() {
    static TrocaBanco<std::pair<int, int>> b;
    return b;
}

void usa(int clientes, int produtos) {
    bancos().usa({clientes, produtos}, [&] { return banco(clientes, produtos); });
    if (CaixaAtual(Logon()) == 0) AbreCaixa(Logon(), QDate::currentDate(), 10, "BENCH");
}

// Resident memory in kB: now, and the peak since the last reset.
long memoria(const char* campo) {
    QFile f("/proc/self/status");
    if (!f.open(QIODevice::ReadOnly)) return 0;
    for (const QByteArray& l : f.readAll().split('\n'))
        if (l.startsWith(campo))
            return l.mid(qsizetype(qstrlen(campo))).trimmed().split(' ')[0].toLong();
    return 0;
}

void zeraPico() {
    QFile f("/proc/self/clear_refs");
    if (f.open(QIODevice::WriteOnly)) f.write("5");
}

// Per opening: the pages fetched, the rows read by index and by scan, and the memory it took
// at its peak.
template <typename Abre>
void mede(benchmark::State& s, int clientes, int produtos, Abre abre) {
    usa(clientes, produtos);
    abre();  // the first opening builds what later ones reuse (fonts, prepared statements)
    Leituras lidas;
    long pico = 0;
    for (auto _ : s) {
        s.PauseTiming();
        const Leituras antes = Leituras::de(Logon());
        zeraPico();
        const long base = memoria("VmRSS:");
        s.ResumeTiming();
        abre();
        s.PauseTiming();
        pico = std::max(pico, memoria("VmHWM:") - base);
        lidas.soma(antes, Leituras::de(Logon()));
        s.ResumeTiming();
    }
    using benchmark::Counter;
    s.counters["paginas"] = Counter(lidas.paginasBuscadas, Counter::kAvgIterations);
    s.counters["indice"] = Counter(lidas.pelIndice, Counter::kAvgIterations);
    s.counters["sequencia"] = Counter(lidas.emSequencia, Counter::kAvgIterations);
    s.counters["pico_kB"] = double(pico);
}

void BM_AbreBalcaoClientes(benchmark::State& s) {
    mede(s, int(s.range(0)), 100, [] {
        TFormBalcao f;
        f.show();
        f.Timer1Timer();
        f.close();
        benchmark::DoNotOptimize(f.Edit7->text());
    });
}

void BM_AbreCadastroClientes(benchmark::State& s) {
    mede(s, int(s.range(0)), 100, [] {
        TFormCliente f;
        benchmark::DoNotOptimize(f.Label7->text());
    });
}

// The order screen opened and a product code typed on a comanda's line.
void BM_BalcaoProcuraProduto(benchmark::State& s) {
    mede(s, 100, int(s.range(0)), [] {
        TFormBalcao f;
        f.show();
        f.Timer1Timer();
        f.Edit1->setText("000001");
        f.Edit3Enter();
        f.Edit3->setText("500");
        f.Edit3Exit();
        benchmark::DoNotOptimize(f.Label9->text());
        f.close();
    });
}

}  // namespace

BENCHMARK(BM_AbreBalcaoClientes)->Arg(1000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AbreCadastroClientes)->Arg(1000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BalcaoProcuraProduto)->Arg(1000)->Arg(100000)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    return RodaBenchmarksDeJanelas(argc, argv, [] { bancos().encerra(); });
}
