// Cost of the order screen: opening it with 2,000 complement rows against 20,000 (the figures
// should be about the same), and one launch through the screen against its four writes alone,
// onto a comanda of 10 items and one of 1,000.
#include "bench/Janelas.h"
#include "bench/Leituras.h"
#include "bench/TrocaBanco.h"
#include "foundation/Esquema.h"
#include "foundation/Globais.h"
#include "foundation/UnitAbrFec.h"
#include "foundation/UnitLogon.h"
#include "foundation/UnitTabela.h"
#include "ordering/Comandas.h"
#include "ordering/UnitBalcao.h"
#include "platform/ui/Mensagem.h"
#include "platform/ui/Modal.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

using plat::db::Conexao;

namespace {

QTemporaryDir& pasta() {
    static QTemporaryDir d{QDir::tempPath() + "/calvira-balcao-XXXXXX"};
    return d;
}

// An index on the column unless the schema already gives it one.
void indice(Conexao& c, const QString& tabela, const QString& coluna, const QString& nome) {
    const auto r = c.executa(
        "select count(*) as N from RDB$INDICES i join RDB$INDEX_SEGMENTS s on s.RDB$INDEX_NAME = "
        "i.RDB$INDEX_NAME where i.RDB$RELATION_NAME = ? and s.RDB$FIELD_NAME = ? and "
        "s.RDB$FIELD_POSITION = 0",
        {tabela, coluna});
    if (r.primeiro("N").toInt() == 0)
        c.executa("create index " + nome + " on " + tabela + " (" + coluna + ")");
}

// 200 open comandas of 10 items and one of 1,000 (000201), `complementos` complement rows
// spread over the first 2,000 items, 150,000 past stock rows, 2,000 products and an open cash
// register.
std::unique_ptr<Conexao> banco(int complementos) {
    plat::db::Opcoes op;
    op.banco = pasta().filePath(QString("balcao-%1.fdb").arg(complementos));
    auto c = Conexao::cria(op);
    CriaBancoNovo(*c);
    indice(*c, "MESA", "ID", "IX_BENCH_MESA_ID");
    indice(*c, "ACOMPMESA", "CODIGO", "IX_BENCH_ACOMPMESA_CODIGO");
    c->executa("create table D (N integer)");
    for (int i = 0; i < 10; ++i) c->executa("insert into D values (?)", {i});
    c->executa("create table NUMS (N integer)");
    c->executa(
        "insert into NUMS select a.N + 10 * b.N + 100 * c.N + 1000 * d.N + 10000 * e.N + 100000 "
        "* f.N + 1 from D a, D b, D c, D d, D e, D f");
    const char* const linhas[] = {
        "insert into PRODUTOS (CODIGO, NOME, VALOR, CLAS) select lpad(N, 6, '0'), 'Produto ' || "
        "N, 10, '0' from NUMS where N <= 2000",
        "insert into VENDEDOR (CODIGO, NOME) select N, 'Garcom ' || N from NUMS where N <= 50",
        "insert into CABMESA (MESA, VENDEDOR, CLIENTE, HORA) select lpad(N, 6, '0'), 1, 1, "
        "current_time from NUMS where N <= 200",
        "insert into MESA (ID, MESA, CODIGO, NOMEP, QUANT, VALOR, VEND, COZINHA) select N, "
        "lpad((N - 1) / 10 + 1, 6, '0'), lpad(mod(N, 2000) + 1, 6, '0'), 'Produto', 1, 10, 1, "
        "'0' from NUMS where N <= 2000",
        "insert into CABMESA (MESA, VENDEDOR, CLIENTE, HORA) values ('000201', 1, 1, "
        "current_time)",
        "insert into MESA (ID, MESA, CODIGO, NOMEP, QUANT, VALOR, VEND, COZINHA) select N + 2000, "
        "'000201', lpad(mod(N, 2000) + 1, 6, '0'), 'Produto ' || mod(N, 97), 1, 10, 1, '0' from "
        "NUMS where N <= 1000",
        "insert into ESTFIC (CODIGO, DATA, SAIDA, VALOR, CAIXA) select lpad(mod(N, 2000) + 1, 6, "
        "'0'), current_date, 1, 5, N / 500 + 1 from NUMS where N <= 150000",
    };
    for (const char* sql : linhas) c->executa(sql);
    c->executa(
        "insert into ACOMPMESA (CODIGO, IDMESA, PRODUTO, COD) select mod(N, 2000) + 1, mod(N, "
        "2000) + 1, 'Queijo', 1 from NUMS where N <= ?",
        {complementos});
    c->executa("drop table NUMS");
    c->executa("drop table D");
    c->executa("set generator MESA to 3000");
    return c;
}

TrocaBanco<int>& bancos() {
    static TrocaBanco<int> b;
    return b;
}

void usa(int complementos) {
    bancos().usa(complementos, [&] { return banco(complementos); });
    if (CaixaAtual(Logon()) == 0) AbreCaixa(Logon(), QDate::currentDate(), 10, "BENCH");
}

// Per opening, the rows read by index and by scan: a scan that grows with the complements
// shows here whatever the machine's load.
void BM_AbreBalcao(benchmark::State& s) {
    usa(int(s.range(0)));
    Leituras lidas;
    for (auto _ : s) {
        s.PauseTiming();
        const Leituras antes = Leituras::de(Logon());
        s.ResumeTiming();
        {
            TFormBalcao f;
            f.show();
            f.Timer1Timer();
            f.close();
            benchmark::DoNotOptimize(f.BotoesMesa.size());
        }
        s.PauseTiming();
        lidas.soma(antes, Leituras::de(Logon()));
        s.ResumeTiming();
    }
    using benchmark::Counter;
    s.counters["indice"] = Counter(lidas.pelIndice, Counter::kAvgIterations);
    s.counters["sequencia"] = Counter(lidas.emSequencia, Counter::kAvgIterations);
}

// The opening's purge alone, and the complement rows it reads.
void BM_PurgaAbertura(benchmark::State& s) {
    usa(int(s.range(0)));
    Leituras lidas;
    for (auto _ : s) {
        s.PauseTiming();
        const Leituras antes = Leituras::de(Logon());
        s.ResumeTiming();
        PurgaAbertura(Logon());
        s.PauseTiming();
        lidas.soma(antes, Leituras::de(Logon()));
        s.ResumeTiming();
    }
    using benchmark::Counter;
    s.counters["indice"] = Counter(lidas.pelIndice, Counter::kAvgIterations);
    s.counters["sequencia"] = Counter(lidas.emSequencia, Counter::kAvgIterations);
}

// The comanda of `itens` items.
QString comandaDe(std::int64_t itens) {
    return itens >= 1000 ? QStringLiteral("000201") : QStringLiteral("000001");
}

// What a launch added to the comanda goes: its item rows past the bench's own and their
// complements.
void desfazLancamentos(Conexao& c, const QString& mesa) {
    auto tr = c.inicia();
    tr->executa(
        "delete from ACOMPMESA where IDMESA in (select ID from MESA where MESA = ? and ID > 3000)",
        {mesa});
    tr->executa("delete from MESA where MESA = ? and ID > 3000", {mesa});
    tr->commit();
}

// The waiter's line: a product with two typed complements, launched with F2's handler, onto
// a comanda that is put back as it was after each launch.
void BM_LancaPelaTela(benchmark::State& s) {
    usa(2000);
    const QString mesa = comandaDe(s.range(0));
    TFormBalcao f;
    const auto linha = [&] {
        f.Edit1->setText(mesa);
        f.Edit2->setText("1");
        f.Edit3Enter();
        f.Edit3->setText("000010");
        f.Edit3Exit();
        f.Edit4->setText("1");
        f.Edit6->setText("0");
        for (const char* c : {"SEM SAL", "BEM PASSADO"}) {
            f.Edit44->setText(c);
            f.SpeedButton30Click();
        }
        f.SpeedButton22Click();
    };
    // The column shows the comanda as the next launch finds it: back from a launch.
    const auto desfaz = [&] {
        desfazLancamentos(Logon(), mesa);
        f.AtuaMesaClick();
    };
    // The first line reads the comanda and the registers; the waiter's next ones do not.
    linha();
    desfaz();
    Leituras lidas;
    for (auto _ : s) {
        s.PauseTiming();
        const Leituras antes = Leituras::de(Logon());
        s.ResumeTiming();
        linha();
        s.PauseTiming();
        lidas.soma(antes, Leituras::de(Logon()));
        desfaz();
        s.ResumeTiming();
    }
    using benchmark::Counter;
    s.counters["paginas"] = Counter(lidas.paginasBuscadas, Counter::kAvgIterations);
    s.counters["indice"] = Counter(lidas.pelIndice, Counter::kAvgIterations);
    s.counters["sequencia"] = Counter(lidas.emSequencia, Counter::kAvgIterations);
}

// The same four writes in one transaction, nothing else.
void BM_QuatroEscritas(benchmark::State& s) {
    usa(2000);
    const QString mesa = comandaDe(s.range(0));
    Conexao& c = Logon();
    Leituras lidas;
    for (auto _ : s) {
        s.PauseTiming();
        const Leituras antes = Leituras::de(Logon());
        s.ResumeTiming();
        auto tr = c.inicia();
        const int id = tr->executa(
                             "insert into MESA (IDMESA, MESA, QUANT, COMPLEMENTO, CODIGO, "
                             "NOMEP, COZINHA, VALOR, COMPL, VEND) values (0, ?, 1, "
                             "'x', '000010', 'Produto', '0', 10, null, 1) returning ID",
                             {mesa})
                           .primeiro("ID")
                           .toInt();
        tr->executa("update CABMESA set HORA2 = ? where MESA = ?", {QTime::currentTime(), mesa});
        for (const char* p : {"SEM SAL", "BEM PASSADO"})
            tr->executa(
                "insert into ACOMPMESA (PRODUTO, CODIGO, IDMESA, QUANT, COD) values (?, "
                "?, ?, 0, 0)",
                {p, QString::number(id), id});
        tr->commit();
        s.PauseTiming();
        lidas.soma(antes, Leituras::de(Logon()));
        desfazLancamentos(c, mesa);
        s.ResumeTiming();
    }
    using benchmark::Counter;
    s.counters["paginas"] = Counter(lidas.paginasBuscadas, Counter::kAvgIterations);
    s.counters["indice"] = Counter(lidas.pelIndice, Counter::kAvgIterations);
    s.counters["sequencia"] = Counter(lidas.emSequencia, Counter::kAvgIterations);
}

}  // namespace

BENCHMARK(BM_AbreBalcao)->Arg(2000)->Arg(20000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PurgaAbertura)->Arg(2000)->Arg(20000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LancaPelaTela)->Arg(10)->Arg(1000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_QuatroEscritas)->Arg(10)->Arg(1000)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    return RodaBenchmarksDeJanelas(argc, argv, [] { bancos().encerra(); });
}
