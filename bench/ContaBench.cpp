// Cost of closing a bill of ten items paid with two forms: on a week of sales against a busy
// year (the figures should be about the same), and the writer against its statements run
// alone in one transaction with the same durable save of its entry.
#include "bench/EntradaDoPiso.h"
#include "bench/HistoricoVendas.h"
#include "bench/Principal.h"
#include "checkout/Venda.h"
#include "checkout/VendasPendentes.h"
#include "foundation/UnitLogon.h"

#include <QCoreApplication>

#include <benchmark/benchmark.h>

using plat::db::Conexao;

namespace {

constexpr int kSemana = 1000, kAno = 150000;

Conexao& banco(int vendas) {
    return CopiaDoBench(vendas);
}

// A slip of ten items of products 1 to 10 (one of them a composition).
PedidoFechamento abreMesa(Conexao& c, int n) {
    const QString mesa = QString::number(n).rightJustified(6, u'0');
    c.executa("insert into CABMESA (MESA, VALOR, CLIENTE) values (?, 0, 1)", {mesa});
    for (int i = 1; i <= 10; ++i)
        c.executa(
            "insert into MESA (MESA, CODIGO, NOMEP, QUANT, VALOR, VEND) values "
            "(?, ?, 'ITEM', 1, 10, ?)",
            {mesa, i == 10 ? QStringLiteral("*1") : QString::number(i).rightJustified(6, u'0'),
             i % 3});
    PedidoFechamento p;
    p.mesas = {mesa};
    p.itensVistos = ItensDasMesas(c, p.mesas);
    DadosVenda& d = p.dados;
    d.data = QDate::currentDate();
    d.rotuloComanda = mesa + " - CONSUMIDOR";
    d.rotuloCliente = "CONSUMIDOR";
    d.vencimento = d.data;
    d.somaItens = d.totalItens = 100;
    d.servico = 10;
    d.devido = 110;
    d.pagamentos = {{1, "DINHEIRO", 60, "S"}, {4, "CARTAO", 50, "N"}};
    return p;
}

// Through the entry the window keeps of what the closing must still do, saved before the commit
// and gone once the sale stands, as the bill window does with no bill to print.
void BM_FechaConta(benchmark::State& s) {
    Conexao& c = banco(int(s.range(0)));
    int n = 0;
    for (auto _ : s) {
        s.PauseTiming();
        const PedidoFechamento p = abreMesa(c, ++n);
        s.ResumeTiming();
        RegistroVenda registro;
        const auto guarda = [&](int numVenda, const QStringList&, const MarcaVenda& marca) {
            VendaPendente v;
            v.numVenda = numVenda;
            v.total = p.dados.devido;
            v.mesas = p.mesas;
            registro.antesDoCommit(v, marca);
        };
        benchmark::DoNotOptimize(FechaVenda(c, p, guarda));
        std::vector<std::exception_ptr> falhas;
        registro.imprime(falhas);
        if (!falhas.empty()) {
            s.SkipWithError("a entrada da venda não saiu");
            break;
        }
    }
}

// The rows of one closing, made once.
RegistrosVenda registros(Conexao& c) {
    PedidoFechamento p = abreMesa(c, 999999);
    DadosVenda d = p.dados;
    d.itens = p.itensVistos;
    d.numVenda = 1;
    d.caixa = 1;
    d.kits["1"] = {{"000001", 1, 10}};
    c.executa("delete from MESA where MESA = '999999'");
    c.executa("delete from CABMESA where MESA = '999999'");
    return MontaVenda(d);
}

void BM_GravaVenda(benchmark::State& s) {
    Conexao& c = banco(kAno);
    const RegistrosVenda r = registros(c);
    for (auto _ : s) {
        auto tr = c.inicia();
        GravaVenda(*tr, r);
        tr->commit();
    }
}

// The same statements and values, straight to the engine, with the one durable save the closing
// makes of its entry before its commit.
void BM_MesmasInstrucoes(benchmark::State& s) {
    Conexao& c = banco(int(s.range(0)));
    const RegistrosVenda r = registros(c);
    const EntradaDoPiso entrada;
    for (auto _ : s) {
        auto tr = c.inicia();
        for (const DuplicataVenda& p : r.duplicatas)
            tr->executa(
                "insert into RECARQ (DUPLICATA, CODIGO, NOME, EMISSAO, VENCIMENTO, BAIXA, "
                "VALOR, VENDEDOR, NFISCAL, CAIXA, TERMINAL) values (?, ?, ?, ?, ?, ?, ?, ?, "
                "?, ?, ?)",
                {p.duplicata, p.codigo, p.nome, p.emissao, p.vencimento,
                 p.baixa ? QVariant(*p.baixa) : QVariant(), p.valor, r.vendedor, r.numVenda,
                 r.caixa, r.terminal});
        tr->executa(
            "insert into FATURA (NOTA, CAIXA, DATA, CLIENTE, VALOR, VENDEDOR, COMANDA, "
            "DELYENTREGA, DELYTAXA, TERMINAL, BALCAO) values (?, ?, ?, ?, ?, ?, ?, ?, ?, "
            "?, ?)",
            {r.fatura.nota, r.caixa, r.data, r.fatura.cliente, r.fatura.valor, r.fatura.vendedor,
             r.fatura.comanda, 0, 0.0, r.terminal, QVariant()});
        for (const ServicoVenda& v : r.servicos)
            tr->executa(
                "insert into SERVICO (TIPO, CODIGO, VALOR, DATA, CAIXA, CONTROLE, "
                "TERMINAL) values (?, ?, ?, ?, ?, ?, ?)",
                {v.tipo, v.codigo ? QVariant(*v.codigo) : QVariant(), v.valor, r.data, r.caixa,
                 r.numVenda, r.terminal});
        for (const LancamentoEstoque& l : r.estoque)
            tr->executa(
                "insert into ESTFIC (ID, CODIGO, DATA, HISTORICO, ENTRADA, SAIDA, VALOR, "
                "NFISCAL, PEDIDO, VENDEDOR, CLIENTE, CAIXA, TERMINAL) values "
                "(gen_id(ESTFIC, 1), ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?) returning ID",
                {l.codigo, *l.data, l.historico, QVariant(), *l.saida, *l.valor,
                 l.nfiscal ? QVariant(*l.nfiscal) : QVariant(), *l.pedido, *l.vendedor, *l.cliente,
                 *l.caixa, *l.terminal});
        entrada.antesDoCommit();
        tr->commit();
        entrada.depoisDoCommit();
    }
}

BENCHMARK(BM_FechaConta)->Arg(kSemana)->Arg(kAno)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GravaVenda)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MesmasInstrucoes)->Arg(kSemana)->Arg(kAno)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    return RodaBenchmarks(argc, argv);
}
