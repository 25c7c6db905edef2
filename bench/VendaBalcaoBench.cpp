// Cost of a counter sale to a customer: five items (two plain, a composition, two and three
// flavours) paid with two forms, one left on the customer's account, confirmed with F7's handler
// (the page's reset included), against the same statements alone in one transaction, with
// 20,000 and 200,000 past stock rows.
#include "bench/EntradaDoPiso.h"
#include "bench/Numeros.h"
#include "bench/TrocaBanco.h"
#include "checkout/VendaBalcao.h"
#include "checkout/VendasPendentes.h"
#include "foundation/Esquema.h"
#include "foundation/Globais.h"
#include "foundation/UnitAbrFec.h"
#include "foundation/UnitLogon.h"
#include "foundation/UnitTabela.h"
#include "ordering/UnitBalcao.h"
#include "platform/ui/Mensagem.h"
#include "platform/ui/Modal.h"

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <optional>

using plat::db::Conexao;

namespace {

QTemporaryDir& pasta() {
    static QTemporaryDir d{QDir::tempPath() + "/calvira-vendabalcao-XXXXXX"};
    return d;
}

constexpr int kCliente = 5;
const QString kNomeCliente = QStringLiteral("ANA");

// 2,000 products, a composition of two, `historico` past stock rows, 2,000 past sales and the
// customer of the sale.
std::unique_ptr<Conexao> banco(int historico) {
    plat::db::Opcoes op;
    op.banco = pasta().filePath(QString("vendabalcao-%1.fdb").arg(historico));
    auto c = Conexao::cria(op);
    CriaBancoNovo(*c);
    CriaNumeros(*c);
    c->executa(
        "insert into PRODUTOS (CODIGO, NOME, VALOR, CLAS, ESTGERAL) select lpad(N, 6, '0'), "
        "'Produto ' || N, 10, '0', 1000000 from NUMS where N <= 2000");
    c->executa(
        "insert into ESTFIC (CODIGO, DATA, SAIDA, VALOR, CAIXA, PEDIDO) select lpad(mod(N, 2000) "
        "+ 1, 6, '0'), current_date - 30, 1, 5, N / 500 + 1, N / 10 from NUMS where N <= ?",
        {historico});
    c->executa(
        "insert into FATURA (NOTA, CAIXA, DATA, CLIENTE, VALOR, BALCAO) select N, 1, "
        "current_date - 30, 'Venda Avulsa', 10, 1 from NUMS where N <= 2000");
    c->executa("set generator BORDA to 2000");
    ApagaNumeros(*c);
    c->executa(
        "insert into KITMASTER (ID, CODIGO, NOME, VALOT, IMPFISCAL) values (1, '3', 'COMBO', 15, "
        "'0')");
    c->executa("insert into KITPROD (ID, CODIGO, CODPROD, QUANT) values (1, '3', '000020', 2)");
    c->executa("insert into KITPROD (ID, CODIGO, CODPROD, QUANT) values (2, '3', '000021', 1)");
    c->executa("insert into FORMAPAGA (CD, NOME, BX) values (4, 'CARTAO', 'N')");
    c->executa("insert into CLIENTES (CODIGO, NOME) values (?, ?)", {kCliente, kNomeCliente});
    return c;
}

TrocaBanco<int>& bancos() {
    static TrocaBanco<int> b;
    return b;
}

void usa(int historico) {
    bancos().usa(historico, [&] { return banco(historico); });
    if (CaixaAtual(Logon()) == 0) AbreCaixa(Logon(), QDate::currentDate(), 10, "BENCH");
}

const QVector<ItemBalcao> kItens = {
    {"000010", 2, 10, "AV000001", "Produto 10", "0", ""},
    {"000011", 1, 10, "AV000001", "Produto 11", "0", ""},
    {"*3", 1, 15, "AV000001", "COMBO", "0", ""},
    {"/000012/000015/", 1, 20, "AV000001", "MEIA MEIA", "0", ""},
    {"/000012/000015/000016/", 1, 25, "AV000001", "TRES SABORES", "0", ""},
};

// What a sale wrote goes, so that every iteration writes into the same tables.
void desfaz(Conexao& c, int nota) {
    c.executa("delete from RECARQ where NFISCAL = ?", {nota});
    c.executa("delete from FATURA where NOTA = ?", {nota});
    c.executa("delete from ESTFIC where PEDIDO = ? and DATA = current_date", {nota});
}

int ultimaNota(Conexao& c) {
    return c.executa("select max(NOTA) as N from FATURA").primeiro("N").toInt();
}

void BM_VendaPelaTela(benchmark::State& s) {
    usa(int(s.range(0)));
    TFormBalcao f;
    // The card stays open on the customer's account: nobody else may owe it.
    f.Edit33->setText(QString::number(kCliente));
    for (auto _ : s) {
        s.PauseTiming();
        for (const ItemBalcao& i : kItens) {
            f.TabMesa.acrescenta();
            f.TabMesa.define("Codigo", i.codigo);
            f.TabMesa.define("Quant", i.quant);
            f.TabMesa.define("Valor", i.valor);
            f.TabMesa.define("Mesa", i.mesa);
            f.TabMesa.define("NomeP", i.nomep);
            f.TabMesa.define("Cozinha", i.cozinha);
            f.TabMesa.grava();
        }
        for (const auto& [cod, valor] : {std::pair{1, 50.0}, std::pair{4, 40.0}}) {
            f.TabRecebe.localiza("Cod", cod);
            f.TabRecebe.edita();
            f.TabRecebe.define("Valor", valor);
            f.TabRecebe.grava();
        }
        s.ResumeTiming();
        f.BitBtn5Click();
        s.PauseTiming();
        if (!f.TabMesa.vazio()) {
            s.SkipWithError("a venda não foi gravada");
            break;
        }
        desfaz(Logon(), ultimaNota(Logon()));
        // The focus moves the sale deferred run as the program's loop would run them, between
        // sales; left queued, their timers pile up and every later sale pays for them.
        QCoreApplication::processEvents();
        s.ResumeTiming();
    }
}

// The same reads and writes in one transaction, nothing else; with `s.range(1)`, also one
// durable save of a file of a sale's entry's size before the commit, removed after it, as the
// sale keeps what it must still print.
void BM_MesmosComandos(benchmark::State& s) {
    usa(int(s.range(0)));
    Conexao& c = Logon();
    std::optional<EntradaDoPiso> entrada;
    if (s.range(1) != 0) entrada.emplace();
    const QDate hoje = QDate::currentDate();
    for (auto _ : s) {
        // The customer as the page reads it, before the sale's transaction.
        const QString nome =
            c.executa("select CODIGO, NOME from CLIENTES where CODIGO = ?", {kCliente})
                .primeiro("NOME")
                .toString();
        auto tr = c.inicia();
        const int caixa =
            tr->executa("select first 1 CAIXA from CONTCAIXA").primeiro("CAIXA").toInt();
        const int nota = tr->executa("select first 1 gen_id(BORDA, 1) as TESTE from GERAID")
                             .primeiro("TESTE")
                             .toInt();
        const auto kit = tr->executa(
            "select K.CODPROD, K.QUANT, P.VALOR from KITPROD K left join PRODUTOS P on P.CODIGO "
            "= K.CODPROD where K.CODIGO = ? order by K.ID",
            {"3"});
        for (const auto& [dup, valor, baixa] :
             {std::tuple{"01-", 50.0, true}, std::tuple{"04-", 40.0, false}})
            tr->executa(
                "insert into RECARQ (DUPLICATA, CODIGO, NOME, EMISSAO, VENCIMENTO, BAIXA, VALOR, "
                "VENDEDOR, NFISCAL, CAIXA, TERMINAL) values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
                {QString(dup) + TextoVenda(nota), kCliente, nome, hoje, hoje,
                 baixa ? QVariant(hoje) : QVariant(), valor, 0, nota, caixa, 1});
        tr->executa(
            "insert into FATURA (NOTA, CAIXA, DATA, CLIENTE, VALOR, VENDEDOR, COMANDA, "
            "DELYENTREGA, DELYTAXA, TERMINAL, BALCAO) values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
            {nota, caixa, hoje, nome, 90.0, 0, 0, QVariant(), QVariant(), 1, 1});
        const auto estoque = [&](const QVariant& codigo, double saida, double valor,
                                 const QVariant& nfiscal, const QString& historico) {
            tr->executa(
                "insert into ESTFIC (ID, CODIGO, DATA, HISTORICO, ENTRADA, SAIDA, VALOR, "
                "NFISCAL, PEDIDO, VENDEDOR, CLIENTE, CAIXA, TERMINAL) values (gen_id(ESTFIC, 1), "
                "?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?) returning ID",
                {codigo, hoje, historico, QVariant(), saida, valor, nfiscal, nota, 0, kCliente,
                 caixa, 1});
        };
        estoque("000010", 2, 10, nota, "Cli: 5   Valor: 10");
        estoque("000011", 1, 10, nota, "Cli: 5   Valor: 10");
        for (const auto& k : kit.linhas())
            estoque(k.at(0), k.at(1).toDouble(), k.at(2).toDouble(), QVariant(),
                    "Cli: 5   Valor: 15");
        estoque(QVariant(), 1, 15, nota, "COMBO");
        for (const char* p : {"000012", "000015"}) estoque(p, 0.5, 20, nota, "Cli: 5   Valor: 20");
        for (const char* p : {"000012", "000015", "000016"})
            estoque(p, 0.33, 25, nota, "Cli: 5   Valor: 25");
        for (const auto& k : kit.linhas())
            tr->executa("update PRODUTOS set ESTGERAL = coalesce(ESTGERAL, 0) - ? where CODIGO = ?",
                        {k.at(1).toDouble(), k.at(0)});
        if (entrada) entrada->antesDoCommit();
        tr->commit();
        if (entrada) entrada->depoisDoCommit();
        s.PauseTiming();
        desfaz(c, nota);
        s.ResumeTiming();
    }
}

}  // namespace

BENCHMARK(BM_VendaPelaTela)->Arg(20000)->Arg(200000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MesmosComandos)
    ->Args({20000, 0})
    ->Args({200000, 0})
    ->Args({20000, 1})
    ->Args({200000, 1})
    ->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("TESSMOR_DIR", pasta().path().toUtf8());
    QApplication app(argc, argv);
    // No box or window waits for an answer.
    plat::ui::Respostas::liga();
    plat::ui::Roteiro::liga();
    OperadorAtual = "BENCH";
    DireitosUsuario = 767;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    bancos().encerra();
    return 0;
}
