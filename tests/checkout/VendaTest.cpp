/*
 * Checks the closing of restaurant slips, from the figures of the bill to the stored sale and its
 * printed text. MontaVenda is tested as a plain function from DadosVenda to RegistrosVenda;
 * GravaVenda writes such rows inside the caller's transaction. FechaVenda is run on a real
 * database: it compares what the window saw with what is stored, then writes the sale and removes
 * the slips, or refuses with VendaRecusada and leaves all as it was. Further tests race two
 * connections for one slip, compare the lines of LinhasFechamento and scan the writer's sources
 * for window includes.
 */
#include "checkout/Venda.h"

#include "checkout/TextoConta.h"
#include "checkout/VendaBalcao.h"
#include "foundation/Comanda.h"
#include "foundation/Config.h"
#include "foundation/Esquema.h"
#include "foundation/Globais.h"
#include "foundation/Rotinas.h"
#include "foundation/UnitAbrFec.h"
#include "foundation/UnitLogon.h"
#include "tests/support/Janela.h"
#include "tests/support/Servidor.h"

#include <QCoreApplication>
#include <QFile>

#include <functional>
#include <latch>
#include <thread>

namespace {

const QDate kDia(2026, 12, 15);

// The number in front of rotuloComanda becomes the invoice's comanda, 12. FechaVenda puts its own
// sale number and register period in place of the 7 and 3 given here.
DadosVenda Base() {
    DadosVenda d;
    d.numVenda = 7;
    d.data = kDia;
    d.caixa = 3;
    d.terminal = 2;
    d.cliente = 5;
    d.rotuloCliente = "JOANA";
    d.rotuloComanda = "000012 - JOANA";
    d.vendedorMesa = 4;
    d.vencimento = kDia;
    return d;
}

ItemVenda Item(const QString& codigo, double quant, double valor, int vend = 1,
               const QString& nome = "ITEM") {
    return {0, "000012", codigo, nome, quant, valor, vend};
}

TEST(MontaVendaTest, RecebimentosTrocoCartaoEAntecipado) {
    // The money balances: 70 + 30 - 12.5 in change = 87.5 due, on top of the 20 already advanced.
    DadosVenda d = Base();
    d.antecipado = 20;
    // The two digits that open this note become the prefix of the advance's receivable, 03-000007.
    d.notaAntecipado = "03 CARTAO";
    d.devido = 87.5;
    d.pagamentos = {{4, "CARTAO", 30, "N"}, {1, "DINHEIRO", 70, "S"}, {2, "CHEQUE", 0, "S"}};
    d.troco = 12.5;
    const RegistrosVenda r = MontaVenda(d);
    // The cheque of zero yields no row, so four remain: the advance, two payments and the change.
    // The count must hold before the loop indexes the rows.
    ASSERT_EQ(r.duplicatas.size(), 4);
    const struct {
        const char* duplicata;
        const char* nome;
        QDate vencimento;
        std::optional<QDate> baixa;
        double valor;
    } esperadas[] = {
        {"03-000007", "JOANA", kDia, kDia, 20},
        {"01-000007", "JOANA", kDia, kDia, 70},
        {"04-000007", "JOANA", kDia.addDays(30), std::nullopt, 30},
        {"01-000007", "000012 - JOANA", kDia, kDia, -12.5},
    };
    for (int i = 0; i < 4; ++i) {
        // The expected order is not the input's: the cash row comes before the card, which was
        // given first. The card, marked "N", stays open and falls due 30 days later. The change
        // row is negative and carries the slip's label instead of the client's.
        SCOPED_TRACE(i);
        EXPECT_EQ(r.duplicatas[i].duplicata, esperadas[i].duplicata);
        EXPECT_EQ(r.duplicatas[i].nome, esperadas[i].nome);
        EXPECT_EQ(r.duplicatas[i].vencimento, esperadas[i].vencimento);
        EXPECT_EQ(r.duplicatas[i].baixa, esperadas[i].baixa);
        EXPECT_DOUBLE_EQ(r.duplicatas[i].valor, esperadas[i].valor);
        EXPECT_EQ(r.duplicatas[i].codigo, 5);
    }
    EXPECT_EQ(r.fatura.cliente, "000012 - JOANA");
    EXPECT_EQ(r.fatura.comanda, 12);
    EXPECT_DOUBLE_EQ(r.fatura.valor, 87.5);
    EXPECT_EQ(r.vendedor, 4);
    // A phone number beyond the integer range is no comanda number.
    d.rotuloComanda = "21987654321 - ANA";
    // 21987654321 is above 2147483647, the largest 32-bit integer, so the conversion yields 0
    // instead of a wrapped number.
    EXPECT_EQ(MontaVenda(d).fatura.comanda, 0);
}

TEST(MontaVendaTest, TaxaDeServicoPorGarcomEmOrdemDeTexto) {
    // Each waiter gets the service times his items over the total: 60 / 100 x 10 = 6. Under a
    // minimum bill of 50 the divisor is 50, not the 32 consumed, so the shares 12 / 50 x 5 = 1.2
    // and 20 / 50 x 5 = 2 add up to less than 5. Codes sort as text, "10" before "2", and a total
    // of zero gives a share of 0 instead of a division by zero.
    const struct {
        const char* caso;
        QVector<ItemVenda> itens;
        double total, servico;
        QStringList codigos;
        QVector<double> valores;
    } casos[] = {
        {"6/4", {Item("10", 1, 60, 1), Item("11", 1, 40, 2)}, 100, 10, {"1", "2"}, {6, 4}},
        {"minimo 50 sobre 32",
         {Item("10", 2, 10, 1), Item("11", 1, 12, 0)},
         50,
         5,
         {"0", "1"},
         {1.2, 2}},
        {"texto",
         {Item("1", 1, 10, 2), Item("2", 1, 10, 10), Item("3", 1, 10, 1)},
         30,
         3,
         {"1", "10", "2"},
         {1, 1, 1}},
        {"total zero", {Item("1", 1, 0, 1)}, 0, 5, {"1"}, {0}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        DadosVenda d = Base();
        d.itens = c.itens;
        d.totalItens = c.total;
        d.servico = c.servico;
        d.couver = 8;
        d.taxaEntrega = 3;
        d.desconto = 2;
        const RegistrosVenda r = MontaVenda(d);
        // Three rows follow those of the waiters, in this order: cover charge, delivery, discount.
        ASSERT_EQ(r.servicos.size(), c.codigos.size() + 3);
        for (int i = 0; i < c.codigos.size(); ++i) {
            EXPECT_EQ(r.servicos[i].tipo, TipoServicoTaxa);
            EXPECT_EQ(r.servicos[i].codigo, c.codigos[i]);
            EXPECT_NEAR(r.servicos[i].valor, c.valores[i], 1e-9);
        }
        const int n = c.codigos.size();
        EXPECT_EQ(r.servicos[n].tipo, TipoServicoCouvert);
        EXPECT_EQ(r.servicos[n + 1].tipo, TipoServicoEntrega);
        // The delivery fee goes under 4, the vendedorMesa set in Base().
        EXPECT_EQ(r.servicos[n + 1].codigo, "4");
        EXPECT_EQ(r.servicos[n + 2].tipo, TipoServicoDesconto);
        EXPECT_FALSE(r.servicos[n + 2].codigo.has_value());
    }
}

TEST(MontaVendaTest, LinhasDeEstoque) {
    DadosVenda d = Base();
    // The first stock row, with code "0", is the gap between the two figures: 50 - 32 = 18. The
    // items below add up to something else, so the row depends on these two fields and not on a
    // new sum.
    d.somaItens = 32;
    d.totalItens = 50;
    // Flavours are posted under their products' six-digit codes.
    d.itens = {Item("*12", 2, 15, 3, "COMBO"), Item("/10/11/12/", 1, 30, 3, "TRES SABORES"),
               Item("/10/11/", 1, 20, 3, "DOIS SABORES"),
               Item("20", 1, 12.5, 1, "NOME DE PRODUTO BEM COMPRIDO PARA CORTAR"),
               Item("/*12/10/", 2, 8, 1, "MISTO COM KIT")};
    d.kits["12"] = {{"5", 0.5, 4}, {"7", 1, 0}};
    const RegistrosVenda r = MontaVenda(d);
    const struct {
        QString codigo;
        double saida, valor;
        std::optional<int> nfiscal;
        QString historico;
    } esperadas[] = {
        {"0", 1, 18, 7, "Cli: 5   Consumacao "},
        {"5", 1, 4, {}, "Cli: 5Cx:3 Valor:15"},
        {"7", 2, 0, {}, "Cli: 5Cx:3 Valor:15"},
        {"", 2, 15, 7, "COMBO"},
        {"", 1, 30, 7, "TRES SABORES"},
        {"000010", 0.33, 30, {}, "Cli: 5   Valor: 30"},
        {"000011", 0.33, 30, {}, "Cli: 5   Valor: 30"},
        {"000012", 0.33, 30, {}, "Cli: 5   Valor: 30"},
        {"", 1, 20, 7, "DOIS SABORES"},
        {"000010", 0.5, 20, {}, "Cli: 5   Valor: 20"},
        {"000011", 0.5, 20, {}, "Cli: 5   Valor: 20"},
        {"20", 1, 12.5, 7, "Cli: 5   Valor: 12,5"},
        {"", 2, 8, 7, "MISTO COM KIT"},
        {"5", 0.5, 4, {}, "Cli: 5Cx:3 Valor:8"},
        {"7", 1, 0, {}, "Cli: 5Cx:3 Valor:8"},
        {"000010", 1, 8, {}, "Cli: 5   Valor: 8"},
    };
    ASSERT_EQ(r.estoque.size(), int(std::size(esperadas)));
    for (int i = 0; i < r.estoque.size(); ++i) {
        SCOPED_TRACE(i);
        const LancamentoEstoque& l = r.estoque[i];
        EXPECT_EQ(l.codigo, esperadas[i].codigo);
        EXPECT_NEAR(*l.saida, esperadas[i].saida, 1e-9);
        EXPECT_DOUBLE_EQ(*l.valor, esperadas[i].valor);
        // Only the rows that stand for a line of the bill carry the invoice number. Ingredients
        // and flavours leave it empty.
        EXPECT_EQ(l.nfiscal, esperadas[i].nfiscal);
        EXPECT_EQ(l.historico, esperadas[i].historico);
        EXPECT_EQ(l.pedido, 7);
        EXPECT_EQ(l.cliente, 5);
        EXPECT_EQ(l.caixa, 3);
        EXPECT_EQ(l.terminal, 2);
        // Rows 0 to 10 come from the minimum charge and the first three items, all of waiter 3;
        // row 11 starts the items of waiter 1. The minimum charge belongs to no item and still
        // gets 3, not the 4 of vendedorMesa.
        EXPECT_EQ(l.vendedor, i < 11 ? 3 : 1);
    }
    // The item history of a counter sale and of a delivery, and a long name cut to 29.
    d.vendaComCliente = false;
    EXPECT_EQ(MontaVenda(d).estoque[11].historico, "Venda Balcao Valor: 12,5");
    d.vendaComCliente = true;
    // A delivery fee alone switches the histories to the delivery form. The prefix counts towards
    // the 29 characters, which is why Consumacao loses its last letter.
    d.taxaEntrega = 4;
    const RegistrosVenda e = MontaVenda(d);
    EXPECT_EQ(e.estoque[0].historico, "#DELIvery  Cli: 5   Consumaca");
    EXPECT_EQ(e.estoque[11].historico, "#DELIvery NOME DE PRODUTO BEM");
    EXPECT_EQ(e.estoque[11].historico.size(), 29);
}

// A closing against a real database: slip 000012 with two items, forms 01 (cash) and 04
// (card on account), the register open.
class FechaVendaTest : public teste::JanelaTest {
  protected:
    // Each of the three slips holds one line of 2 x 5 = 10, served by waiter 2, and one kitchen
    // line. The opening must return period 1, the CAIXA that the tests look for in FATURA.
    void SetUp() override {
        JanelaTest::SetUp();
        ASSERT_EQ(AbreCaixa(Logon(), kDia, 100, "MARIA"), 1);
        Logon().executa("insert into FORMAPAGA (CD, NOME, BX) values (4, 'CARTAO', 'N')");
        Logon().executa("insert into VENDEDOR (CODIGO, NOME) values (1, 'CASA')");
        Logon().executa(
            "insert into PRODUTOS (CODIGO, NOME, VALOR, ESTGERAL) values "
            "('10', 'CHOPP', 5, 100)");
        for (const char* m : {"000012", "000013", "000014"}) {
            Logon().executa(
                "insert into CABMESA (MESA, CLIENTE, VALOR, HORA) values "
                "(?, 1, 0, '19:05:00')",
                {QString(m)});
            Logon().executa(
                "insert into MESA (MESA, CODIGO, NOMEP, QUANT, VALOR, VEND) values "
                "(?, '10', 'CHOPP', 2, 5, 2)",
                {QString(m)});
            Logon().executa("insert into COZINHA2 (MESA, PRODUTO) values (?, 'CHOPP')",
                            {QString(m)});
        }
    }
    // Builds the request a window would send, reading the items from the database at the moment of
    // the call. A test that plays another workstation must therefore change the slip after calling
    // this; one that adds items to be sold must do so before.
    PedidoFechamento Pedido(const QStringList& mesas = {"000012"}) {
        PedidoFechamento p;
        p.mesas = mesas;
        p.itensVistos = ItensDasMesas(Logon(), mesas);
        DadosVenda& d = p.dados;
        // Replaces the whole structure, so it has to come before the fields set below.
        d = Base();
        d.rotuloComanda = mesas.first() + " - CONSUMIDOR";
        d.cliente = 1;
        d.somaItens = d.totalItens = 10 * mesas.size();
        d.devido = d.totalItens;
        d.pagamentos = {{1, "DINHEIRO", d.devido, "S"}};
        return p;
    }
    // Short name for conta(), which returns the single integer of a query.
    int n(const QString& sql, const plat::db::Parametros& p = {}) { return conta(sql, p); }
};

TEST_F(FechaVendaTest, UmaVendaEComandasJuntasSomem) {
    // Three slips of 10 close as one invoice of 30, with one receivable and a stock row per item.
    // Sale number and register period are both 1, not the 7 and 3 of Base().
    const ResultadoFechamento r = FechaVenda(Logon(), Pedido({"000012", "000013", "000014"}));
    EXPECT_EQ(r.numVenda, 1);
    EXPECT_TRUE(r.conta.isEmpty());
    EXPECT_EQ(n("select count(*) from FATURA where NOTA = 1 and CAIXA = 1 and VALOR = 30"), 1);
    EXPECT_EQ(n("select count(*) from RECARQ where NFISCAL = 1"), 1);
    EXPECT_EQ(n("select count(*) from ESTFIC where PEDIDO = 1 and NFISCAL = 1"), 3);
    EXPECT_EQ(n("select count(*) from CABMESA"), 0);
    EXPECT_EQ(n("select count(*) from MESA"), 0);
    // Printing off: the kitchen lines stay, the sale has no waiter, the counter is untouched.
    EXPECT_EQ(n("select count(*) from COZINHA2"), 3);
    EXPECT_EQ(n("select VENDEDOR from FATURA"), 0);
    EXPECT_EQ(n("select ESTGERAL from PRODUTOS where CODIGO = '10'"), 100);
}

TEST_F(FechaVendaTest, ComContaImpressaApagaCozinhaEDaGarcomUm) {
    PedidoFechamento p = Pedido();
    // This flag alone changes three things: the kitchen lines of the closed slip are deleted, the
    // sale goes to waiter 1, and the result brings the lines of the bill.
    p.imprime = true;
    p.conta.cliente = "Consumidor";
    const ResultadoFechamento r = FechaVenda(Logon(), p);
    EXPECT_EQ(n("select count(*) from COZINHA2 where MESA = '000012'"), 0);
    // The kitchen lines of the two slips that were not closed must survive.
    EXPECT_EQ(n("select count(*) from COZINHA2"), 2);
    EXPECT_EQ(n("select VENDEDOR from FATURA"), 1);
    ASSERT_GT(r.conta.size(), 10);
    EXPECT_TRUE(r.conta.contains("Com/Mesa:000012 Cupom:000001"));
    // The name is that of waiter 1 in VENDEDOR, although the item on the slip was served by waiter
    // 2.
    EXPECT_TRUE(r.conta.contains("Garcon:CASA"));
    EXPECT_TRUE(r.conta.contains("Abertura:19:05:00"));
}

TEST_F(FechaVendaTest, RecusasNaoGravamNada) {
    // Another workstation added an item after the window read the slip.
    PedidoFechamento p = Pedido();
    // Inserted after Pedido() took its copy, so the stored slip and itensVistos no longer agree.
    Logon().executa(
        "insert into MESA (MESA, CODIGO, NOMEP, QUANT, VALOR) values "
        "('000012', '10', 'CHOPP', 1, 5)");
    // The inner try checks the text and throws again, because EXPECT_THROW needs to see the
    // exception itself. The same form is used for the refusals below.
    EXPECT_THROW(
        try { FechaVenda(Logon(), p); } catch (const VendaRecusada& e) {
            EXPECT_EQ(e.texto(), MsgComandaAlterada);
            throw;
        },
        VendaRecusada);
    // An advance paid meanwhile.
    p = Pedido();
    // The request still holds the advance it saw, none, while the slip now has 5. The value is put
    // back afterwards so that the next refusal has a single cause.
    Logon().executa("update CABMESA set VALOR = 5 where MESA = '000012'");
    EXPECT_THROW(FechaVenda(Logon(), p), VendaRecusada);
    Logon().executa("update CABMESA set VALOR = 0 where MESA = '000012'");
    // The slip is gone.
    EXPECT_THROW(
        try { FechaVenda(Logon(), Pedido({"000099"})); } catch (const VendaRecusada& e) {
            EXPECT_EQ(e.texto(), MsgComandaNaoLocalizada);
            throw;
        },
        VendaRecusada);
    // An advance beyond what an amount holds, stored before amounts were checked.
    Logon().executa("update CABMESA set VALOR = 1e308 where MESA = '000012'");
    p = Pedido();
    // Seen and stored advance must be equal here, or the slip would be refused as changed before
    // its amount is checked against the limit.
    p.antecipadoVisto = p.dados.antecipado = 1e308;
    EXPECT_THROW(
        try { FechaVenda(Logon(), p); } catch (const VendaRecusada& e) {
            EXPECT_EQ(e.texto(), MsgValorForaDoLimite);
            throw;
        },
        VendaRecusada);
    Logon().executa("update CABMESA set VALOR = 0 where MESA = '000012'");
    // The register was closed.
    p = Pedido();
    // Closed after the request was built: the register has to be open when the sale is written,
    // not just when the window was.
    FechaCaixa(Logon(), "MARIA");
    EXPECT_THROW(
        try { FechaVenda(Logon(), p); } catch (const VendaRecusada& e) {
            EXPECT_EQ(e.texto(), MsgCaixaFechado);
            throw;
        },
        VendaRecusada);
    EXPECT_EQ(n("select count(*) from FATURA"), 0);
    EXPECT_EQ(n("select count(*) from CABMESA"), 3);
    // No sale number was taken.
    EXPECT_EQ(n("select gen_id(BORDA, 0) from RDB$DATABASE"), 0);
}

// A slip another workstation's transaction keeps locked through the whole wait (a closing under
// way, or a connection that died holding it) is told as in use, not as missing, and closes once
// it is let go.
TEST_F(FechaVendaTest, ComandaPresaEmOutraEstacaoDizQueEstaEmUso) {
    // Only this connection waits one second for a lock; without the short wait the test would last
    // as long as the configured one.
    plat::db::Opcoes op = Logon().opcoes();
    op.esperaBloqueioSegundos = 1;
    auto estacao = plat::db::Conexao::conecta(op);
    auto outra = plat::db::Conexao::conecta(Logon().opcoes());
    auto presa = outra->inicia();
    // The lock lasts until presa ends, so the row exists and can be read by others but cannot be
    // taken for a closing.
    presa->executa("select MESA from CABMESA where MESA = '000012' with lock");
    const PedidoFechamento p = Pedido();
    QString dito;
    try {
        FechaVenda(*estacao, p);
    } catch (const VendaRecusada& e) {
        dito = e.texto();
    }
    EXPECT_EQ(dito.toStdString(), MsgComandaEmUso.toStdString());
    EXPECT_EQ(n("select count(*) from FATURA"), 0);
    presa->rollback();
    // The same request still works after the refusal, since the slip itself did not change in
    // between.
    FechaVenda(*estacao, p);
    EXPECT_EQ(n("select count(*) from FATURA"), 1);
    EXPECT_EQ(n("select count(*) from CABMESA where MESA = '000012'"), 0);
}

// Negative takings are refused by the writer itself, whichever window fills it: a total, fee,
// discount, change or payment below zero, or a discount above the items or above what the
// advance leaves of the bill, as the bill window bounds it. Nothing is written and no sale
// number is taken, at a slip's closing and at the counter alike.
TEST_F(FechaVendaTest, TotalTaxaOuDescontoNegativosNaoGravam) {
    const struct {
        const char* caso;
        std::function<void(DadosVenda&)> muda;
    } comanda[] = {
        {"desconto maior que a conta",
         [](DadosVenda& d) {
             // The figures agree with each other: 10 - 50 = -40 due, and 10 paid leaves 50 in
             // change. Checking only that the sums match would let this through.
             d.desconto = 50;
             d.devido = -40;
             d.troco = 50;
         }},
        {"desconto enorme",
         [](DadosVenda& d) {
             d.desconto = 999999999.99;
             d.devido = 10 - 999999999.99;
         }},
        {"servico negativo",
         [](DadosVenda& d) {
             d.servico = -50;
             d.devido = -40;
         }},
        {"desconto acima dos itens",
         [](DadosVenda& d) {
             // The bill stays positive, 10 + 10 - 15 = 5, and is paid exactly. What is wrong is
             // that 15 exceeds the items' 10: a discount may not eat into the service.
             d.servico = 10;
             d.desconto = 15;
             d.devido = 5;
             d.pagamentos[0].valor = 5;
         }},
        {"desconto acima do que o antecipado deixa",
         [](DadosVenda& d) {
             // The discount of 5 is below the items' 10, but the advance of 8 leaves only 2 to
             // discount from.
             d.antecipado = 8;
             d.desconto = 5;
             d.devido = 0;
             d.pagamentos[0].valor = 0;
         }},
        {"troco negativo", [](DadosVenda& d) { d.troco = -5; }},
        {"pagamento negativo",
         [](DadosVenda& d) {
             // Added to the cash payment of 10, so one valid payment does not hide a negative one.
             d.pagamentos << PagamentoVenda{4, "CARTAO", -20, "N"};
         }},
        {"couvert negativo", [](DadosVenda& d) { d.couver = -1; }},
    };
    // Returns the text of the refusal, or "gravou" when nothing was thrown, so that a sale written
    // by mistake shows up in the comparison. Exceptions of another type pass through and fail the
    // test.
    const auto recusada = [](const std::function<void()>& fecha) {
        try {
            fecha();
        } catch (const VendaRecusada& e) {
            return e.texto();
        }
        return QString("gravou");
    };
    for (const auto& c : comanda) {
        SCOPED_TRACE(c.caso);
        PedidoFechamento p = Pedido();
        c.muda(p.dados);
        EXPECT_EQ(recusada([&] { FechaVenda(Logon(), p); }), MsgValorForaDoLimite);
    }
    const struct {
        const char* caso;
        std::function<void(DadosVendaBalcao&)> muda;
    } balcao[] = {
        {"desconto maior que os itens", [](DadosVendaBalcao& d) { d.desconto = 50; }},
        {"troco negativo", [](DadosVendaBalcao& d) { d.troco = -5; }},
        {"pagamento negativo", [](DadosVendaBalcao& d) { d.pagamentos[0].valor = -10; }},
    };
    for (const auto& c : balcao) {
        SCOPED_TRACE(c.caso);
        // The counter sale has its own request type and entry point but must refuse with the same
        // message. Unchanged, this one balances: 2 x 5 = 10, paid with 10.
        PedidoBalcao p;
        p.dados.data = kDia;
        p.dados.itens = {ItemBalcao{"10", 2, 5, "AV000001", "CHOPP", "0", {}}};
        p.dados.pagamentos = {PagamentoVenda{1, "DINHEIRO", 10, "S"}};
        c.muda(p.dados);
        EXPECT_EQ(recusada([&] { FechaVendaBalcao(Logon(), p); }), MsgValorForaDoLimite);
    }
    // Looked at once, after all the cases: a single row left behind by any of them is enough to
    // fail.
    for (const char* t : {"FATURA", "RECARQ", "SERVICO", "ESTFIC"})
        EXPECT_EQ(n(QString("select count(*) from %1").arg(t)), 0) << t;
    EXPECT_EQ(n("select count(*) from CABMESA"), 3);
    EXPECT_EQ(n("select gen_id(BORDA, 0) from RDB$DATABASE"), 0);
    // The same slip, as it is, closes.
    FechaVenda(Logon(), Pedido());
    // Proves that the refusals left the slip itself in a state that can still be closed.
    EXPECT_EQ(n("select count(*) from FATURA where VALOR = 10"), 1);
}

TEST_F(FechaVendaTest, CabecalhosDeComposicaoEMistoSemCodigo) {
    // Added before Pedido() is called, so the new items are part of what the window saw and the
    // closing is not refused as changed.
    for (const char* codigo : {"*12", "/10/10/"})
        Logon().executa(
            "insert into MESA (MESA, CODIGO, NOMEP, QUANT, VALOR, VEND) values "
            "('000012', ?, 'COMBO', 1, 5, 2)",
            {QString(codigo)});
    FechaVenda(Logon(), Pedido());
    // A heading row stands for no product, so its code is stored as null; an empty string would be
    // a value of its own, hence the separate count for it.
    EXPECT_EQ(n("select count(*) from ESTFIC where CODIGO is null and NFISCAL = 1"), 2);
    EXPECT_EQ(n("select count(*) from ESTFIC where CODIGO = ''"), 0);
    // The two flavour parts, by their six-digit code.
    EXPECT_EQ(n("select count(*) from ESTFIC where CODIGO = '000010'"), 2);
}

TEST_F(FechaVendaTest, FalhaEmQualquerTabelaDesfazTudo) {
    Logon().executa("create exception FALHA_TESTE 'falha de teste'");
    // The tables a closing inserts into or deletes from. Each gets in turn a trigger that raises
    // an exception, which makes the closing fail at a different step each time.
    const struct {
        const char* tabela;
        const char* quando;
    } casos[] = {{"FATURA", "insert"},  {"RECARQ", "insert"},  {"SERVICO", "insert"},
                 {"ESTFIC", "insert"},  {"CABMESA", "delete"}, {"MESA", "delete"},
                 {"COZINHA2", "delete"}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.tabela);
        Logon().executa(QString("create trigger FALHA for %1 before %2 as begin exception "
                                "FALHA_TESTE; end")
                            .arg(c.tabela, c.quando));
        PedidoFechamento p = Pedido();
        // Printing and a service fee are needed for the triggers to fire: without them nothing is
        // deleted from COZINHA2 and no service row reaches SERVICO.
        p.imprime = true;
        p.dados.servico = 1;
        p.dados.taxaEntrega = 0;
        // The program's sentence first, the engine's text below it for the technician.
        EXPECT_THROW(
            try { FechaVenda(Logon(), p); } catch (const VendaRecusada& e) {
                EXPECT_TRUE(e.texto().startsWith(MsgVendaNaoGravada + "\n\n")) << e.what();
                EXPECT_TRUE(e.texto().contains("FALHA_TESTE")) << e.what();
                throw;
            },
            VendaRecusada);
        // The trigger's name is used again in the next round, so it must be dropped first, also
        // for the checks to run undisturbed.
        Logon().executa("drop trigger FALHA");
        EXPECT_EQ(n("select count(*) from FATURA"), 0);
        EXPECT_EQ(n("select count(*) from RECARQ"), 0);
        EXPECT_EQ(n("select count(*) from SERVICO"), 0);
        EXPECT_EQ(n("select count(*) from ESTFIC"), 0);
        EXPECT_EQ(n("select count(*) from MESA where MESA = '000012'"), 1);
        // The waiter is still null, as the fixture left it, so the slip's header was neither
        // deleted nor left altered.
        EXPECT_EQ(n("select count(*) from CABMESA where MESA = '000012' and VENDEDOR is null"), 1);
        EXPECT_EQ(n("select count(*) from COZINHA2 where MESA = '000012'"), 1);
    }
    // With the triggers gone the same slip closes, so none of the seven failures left a lock or a
    // partial change behind.
    FechaVenda(Logon(), Pedido());
    EXPECT_EQ(n("select count(*) from FATURA"), 1);
    EXPECT_EQ(n("select count(*) from CABMESA where MESA = '000012'"), 0);
}

TEST(FechaVendaRede, DuasEstacoesFechamAMesmaComandaEUmaVende) {
    const auto s = teste::servidorTeste();
    EXIGE_SERVIDOR(s);
    teste::RaizTemporaria raiz;
    Instalacao::grava("SenhaAdministrador", s.senha);
    // The process number in the name keeps test runs at the same time from sharing a database.
    const QString banco = s.banco("venda-" + QString::number(qApp->applicationPid()) + ".fdb");
    CriaBancoNovo(*plat::db::Conexao::cria(OpcoesLogon(banco)));
    // One connection for each station, so that the two closings run as separate transactions and
    // compete for the slip in the database.
    auto a = plat::db::Conexao::conecta(OpcoesLogon(banco));
    auto b = plat::db::Conexao::conecta(OpcoesLogon(banco));
    ASSERT_TRUE(AbreCaixa(*a, kDia, 0, "MARIA"));

    constexpr int kRodadas = 5;
    for (int rodada = 1; rodada <= kRodadas; ++rodada) {
        SCOPED_TRACE(rodada);
        // A new slip for each round, 000001 to 000005, so a round does not depend on what the
        // previous one left.
        const QString mesa = CodigoSeisDigitos(qlonglong(rodada));
        a->executa("insert into CABMESA (MESA, VALOR) values (?, 0)", {mesa});
        a->executa(
            "insert into MESA (MESA, CODIGO, NOMEP, QUANT, VALOR) values "
            "(?, '10', 'CHOPP', 1, 5)",
            {mesa});
        PedidoFechamento p;
        p.mesas = {mesa};
        p.itensVistos = ItensDasMesas(*a, p.mesas);
        p.dados = Base();
        p.dados.rotuloComanda = mesa + " - X";
        p.dados.somaItens = p.dados.totalItens = p.dados.devido = 5;
        p.dados.pagamentos = {{1, "DINHEIRO", 5, "S"}};
        int vendas = 0, recusas = 0;
        // Holds both threads until the second arrives, so that the closings start together;
        // otherwise the first could finish before the other begins.
        std::latch largada(2);
        auto estacao = [&](plat::db::Conexao& c, int& vendeu, int& recusou) {
            largada.arrive_and_wait();
            try {
                FechaVenda(c, p);
                vendeu = 1;
            } catch (const VendaRecusada& e) {
                // Only "not found" counts as the expected refusal. A slip told as in use, or a
                // failed write, leaves the counter at 0 and fails the round. An exception of
                // another type would leave the thread and end the whole program.
                if (e.texto() == MsgComandaNaoLocalizada) recusou = 1;
            }
        };
        // Each thread writes only to its own pair of counters, and they are added after both
        // joins, so no lock is needed. std::ref is required because std::thread copies its
        // arguments.
        int va = 0, vb = 0, ra = 0, rb = 0;
        std::thread ta(estacao, std::ref(*a), std::ref(va), std::ref(ra));
        std::thread tb(estacao, std::ref(*b), std::ref(vb), std::ref(rb));
        ta.join();
        tb.join();
        vendas = va + vb;
        recusas = ra + rb;
        EXPECT_EQ(vendas, 1);
        EXPECT_EQ(recusas, 1);
    }
    // One invoice per round in total, which also rules out a second sale written by the station
    // that was refused.
    EXPECT_EQ(a->executa("select count(*) from FATURA").linha(0).at(0).toInt(), kRodadas);
    EXPECT_EQ(a->executa("select count(*) from CABMESA").linha(0).at(0).toInt(), 0);
}

}  // namespace

namespace {

// Also sets the global NomeEmpresa, from which the heading takes the company's name; a test has to
// call this before LinhasFechamento. The items add up to 5 + 85 + 10 + 10 = 110.
ContaFechamento Conta() {
    NomeEmpresa = "RESTAURANTE DO PORTO";
    ContaFechamento c;
    c.momento = QDateTime(QDate(2026, 12, 15), QTime(21, 40, 5));
    c.mesa = "000012";
    c.numVenda = "000007";
    c.garcom = "JOAO";
    c.cliente = "Consumidor";
    c.hora = "19:05:00";
    c.itens = {{"10", "CHOPP", 1, 5, 1},
               {"20", "PICANHA", 0.5, 170, 2},
               {"10", "CHOPP", 2, 5, 3},
               {"30", "APAGADO", 1, 10, 4}};
    // These names replace the ones on the items, so CHOPP prints as CHOPP PILSEN. Product 30 is
    // not listed and keeps the name it has on the slip.
    c.nomes = {{"10", "CHOPP PILSEN"}, {"20", "PICANHA"}};
    c.pago = 110;
    c.pagamentos = {{"DINHEIRO", 110}, {"CARTAO", 0}};
    c.saldo = 0;
    c.rotuloSaldo = "Falta";
    c.pessoas = 2;
    c.rodape1 = "Volte sempre";
    return c;
}

TEST(LinhasFechamentoTest, ContaDeReferencia) {
    // The two lines of product 10 are merged into 3 x 5.00 = 15.00. The card payment of zero is
    // left out, while a balance of zero is printed. The share per person is 110 / 2 = 55.
    const QStringList esperadas = {
        "        FECHAMENTO DA CONTA",
        "******* Documento nao fiscal ********",
        "           Seja Bem Vindo",
        "        RESTAURANTE DO PORTO",
        "-------------------------------------",
        "Com/Mesa:000012 Cupom:000007",
        "Garcon:JOAO",
        "Cliente:Consumidor",
        "Abertura:19:05:00",
        "15/12/26  -  21:40:05",
        "=====================================",
        "DESCRICAO          QTD  VALOR  TOTAL",
        "=====================================",
        "CHOPP PILSEN            3x5,00=15,00",
        "APAGADO                1x10,00=10,00",
        "PICANHA             0,5x170,00=85,00",
        "=====================================",
        LinhaValor("Total", "110,00"),
        LinhaValor("Valor Pago", "110,00"),
        LinhaValor("DINHEIRO", "110,00"),
        LinhaValor("Falta", "0,00"),
        "",
        LinhaValor("Desp p/Pessoas [2]", "55,00"),
        "",
        "-------------------------------------",
        "Volte sempre",
        "-------------------------------------",
    };
    const QStringList l = LinhasFechamento(Conta());
    // The bar before each line break makes trailing blanks visible when the comparison fails.
    EXPECT_EQ(l.join("|\n").toStdString(), esperadas.join("|\n").toStdString());
}

TEST(LinhasFechamentoTest, EntregaCpfEAcrescimos) {
    ContaFechamento c = Conta();
    c.mesa = "21987654";
    c.juntas = {"000013"};
    c.delivery = 6;
    // The line prints this text as given, with its blanks at both ends.
    c.cpf = " 123.456.789-00 ";
    c.servico = 11;
    c.rotuloServico = "Servico";
    c.desconto = 1;
    c.antecipado = 20;
    c.consumidorForcado = true;
    c.senha = "41";
    const QStringList l = LinhasFechamento(c);
    EXPECT_TRUE(l.contains("Com/Mesa:000013"));
    EXPECT_FALSE(l.contains("Garcon:JOAO"));
    EXPECT_TRUE(l.contains("Senha..:41"));
    EXPECT_FALSE(l.contains("Abertura:19:05:00"));
    EXPECT_TRUE(l.contains("                       D E L I V E R Y"));
    EXPECT_TRUE(l.contains("CPF.: 123.456.789-00 "));
    // indexOf gives -1 when the line is missing, so the check must pass before mid() uses the
    // position.
    const int total = l.indexOf(LinhaValor("Tx de Entrega", "6,00"));
    ASSERT_GT(total, 0);
    // Taking six lines in a row checks their order and that nothing comes between them. The total
    // is 110 + 6 + 11 - 1 = 126 and does not yet deduct the advance.
    EXPECT_EQ(
        l.mid(total, 6),
        (QStringList{LinhaValor("Tx de Entrega", "6,00"), LinhaValor("Servico", "11,00"),
                     LinhaValor("Descontos", "1,00"), LinhaValor(" ", "------------"),
                     LinhaValor("Total", "126,00"), LinhaValor("Antecipacao/Outros(-)", "20,00")}));
    // The share per person does deduct the advance: (126 - 20) / 2 = 53.
    EXPECT_TRUE(l.contains(LinhaValor("Desp p/Pessoas [2]", "53,00")));
    // A marked delivery without a fee prints no fee line and no opening time.
    c.delivery = 0.01;
    c.servico = c.desconto = 0;
    const QStringList m = LinhasFechamento(c);
    // The search minds upper and lower case, so the column heading TOTAL is not counted.
    EXPECT_EQ(m.filter("Total").size(), 1);
    EXPECT_FALSE(m.contains("Abertura:19:05:00"));
}

}  // namespace

namespace {

// The counter sale's rows lower the running counter of its ingredients, one statement each.
TEST_F(FechaVendaTest, BaixaDoContadorSoQuandoPedida) {
    RegistrosVenda r;
    r.numVenda = 9;
    r.data = kDia;
    r.fatura.nota = 9;
    r.fatura.balcao = 1;
    // Two rows for product 10 must both count: 100 - 1.5 - 2 = 96.5. Code 99 matches no product
    // and must pass without an error.
    r.baixas = {{"10", 1.5}, {"10", 2}, {"99", 1}};
    // GravaVenda works inside a transaction that the caller starts and commits; without the commit
    // the counts below would not see the rows.
    auto tr = Logon().inicia();
    GravaVenda(*tr, r);
    tr->commit();
    EXPECT_EQ(n("select count(*) from FATURA where BALCAO = 1"), 1);
    EXPECT_EQ(
        Logon().executa("select ESTGERAL from PRODUTOS where CODIGO = '10'").primeiro("ESTGERAL"),
        96.5);
}

// The sale writer is no window: it words its failed write without the window layer, so that
// whatever calls it can take the text.
TEST(EscritorDaVenda, NaoIncluiACamadaDasJanelas) {
    for (const char* fonte : {"checkout/Venda.h", "checkout/Venda.cpp", "checkout/VendaBalcao.h",
                              "checkout/VendaBalcao.cpp"}) {
        QFile f(QStringLiteral(CALVIRA_FONTES "/") + fonte);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << fonte;
        // A plain text search: it finds a direct include written in exactly this form, not one
        // that arrives through another header.
        EXPECT_FALSE(f.readAll().contains("#include \"platform/ui/")) << fonte;
    }
}

}  // namespace
