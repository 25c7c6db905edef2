/*
 * Checks the stock rules at three levels: the average cost formula alone, the ledger and counter
 * helpers, and the whole manual movement that combines them. The ledger is ESTFIC, whose entries
 * minus exits give the current stock; the counter is ESTGERAL in PRODUTOS, which is kept
 * separately and may differ from it. Several tests make the two differ on purpose to show which
 * one a result came from. The last tests use more than one connection to check locking, the final
 * one on a real server with threads.
 */
#include "backoffice/Estoque.h"

#include "foundation/Config.h"
#include "foundation/Esquema.h"
#include "foundation/UnitLogon.h"
#include "tests/support/Janela.h"
#include "tests/support/Servidor.h"

#include <QCoreApplication>

#include <cmath>
#include <latch>
#include <thread>

namespace {

class EstoqueTest : public teste::JanelaTest {
  protected:
    // The sale price 7 and the validity 2026-01-31 are fixed here, and the tests compare against
    // them to see whether a movement changed those columns. An empty QVariant stores null, which
    // is how a product without a counter or an average is made.
    void produto(const QString& codigo, const QVariant& estgeral, const QVariant& medio,
                 const QVariant& custo = {}) {
        Logon().executa(
            "insert into PRODUTOS (ID, CODIGO, NOME, ESTGERAL, MEDIO, CUSTO, VALOR, VALIDADE) "
            "values (?, ?, 'X', ?, ?, ?, 7, '2026-01-31')",
            {NovoId("PRODUTOS"), codigo, estgeral, medio, custo});
    }
    // A column name cannot be a bound parameter, so it is joined into the text; pass literals. The
    // code is bound as usual.
    QVariant coluna(const QString& codigo, const QString& col) {
        return Logon()
            .executa("select " + col + " from PRODUTOS where CODIGO = ?", {codigo})
            .primeiro(col);
    }
    // Leaves the direction flag at its default, which the tests rely on to mean an entry; exits
    // set it to false themselves. An empty optional stands for a value that was not given.
    MovimentoManual entrada(const QString& codigo, std::optional<double> q,
                            std::optional<double> custo) {
        MovimentoManual m;
        m.lancamento.codigo = codigo;
        m.lancamento.entrada = q;
        m.lancamento.valor = custo;
        return m;
    }
};

TEST(CustoMedioTest, MediaPonderadaSemDivisorZero) {
    struct Caso {
        double estoque, medio, custo, quantidade;
        std::optional<double> esperado;
    };
    // The formula is (stock * average + quantity * cost) / (stock + quantity). So 10 at 2 plus 10
    // at 4 is 60 / 20 = 3, and -1 at 2 plus 3 at 10 is 28 / 2 = 14. There is no result when the
    // divisor is zero, as in -10 + 10, or is only 0.000001, as in -9.999999 + 10. The same goes
    // for 1e308 * 10, which overflows a double, and for -1.01 at 4 plus 2 at 0, which gives -4.04
    // / 0.99, below zero.
    for (const Caso& c :
         {Caso{10, 2, 4, 10, 3.0}, Caso{0, 0, 5, 4, 5.0}, Caso{-10, 2, 4, 10, std::nullopt},
          Caso{0, 3, 4, 0, std::nullopt}, Caso{3, 1, 2, 0, 1.0}, Caso{1, 1, 2, 2, 5.0 / 3},
          Caso{-9.999999, 0, 99999, 10, std::nullopt}, Caso{0, 0, 1e308, 10, std::nullopt},
          // From a negative stock: an average below zero is none, one above it stands.
          Caso{-1.01, 4, 0, 2, std::nullopt}, Caso{-1, 2, 10, 3, 14.0}}) {
        SCOPED_TRACE(testing::Message() << c.estoque << " " << c.quantidade);
        const auto m = CustoMedio(c.estoque, c.medio, c.custo, c.quantidade);
        // Stops the test on a mismatch, so the dereference of the expected value below happens
        // only when both sides hold one.
        ASSERT_EQ(m.has_value(), c.esperado.has_value());
        if (m) {
            EXPECT_DOUBLE_EQ(*m, *c.esperado);
        }
    }
}

TEST_F(EstoqueTest, EstoqueAtualSomaEntradasMenosSaidasDentroDaTransacao) {
    produto("000001", {}, {});
    GravaLancamento(Logon(), {.codigo = "000001", .entrada = 10});
    GravaLancamento(Logon(), {.codigo = "000001", .entrada = 5});
    GravaLancamento(Logon(), {.codigo = "000001", .saida = 3});
    // A row of another product, which must stay out of the sum: 10 + 5 - 3 is 12, not 111.
    GravaLancamento(Logon(), {.codigo = "000002", .entrada = 99});
    EXPECT_DOUBLE_EQ(EstoqueAtual(Logon(), "000001"), 12);
    EXPECT_DOUBLE_EQ(EstoqueAtual(Logon(), "000009"), 0);

    // The sum must be read through the same transaction to include its uncommitted exit, 12 - 2 =
    // 10. After the rollback the stock is 12 again.
    auto tr = Logon().inicia();
    GravaLancamento(*tr, {.codigo = "000001", .saida = 2});
    EXPECT_DOUBLE_EQ(EstoqueAtual(*tr, "000001"), 10);
    tr->rollback();
    EXPECT_DOUBLE_EQ(EstoqueAtual(Logon(), "000001"), 12);
}

TEST_F(EstoqueTest, SomaEstoqueGeralContaVazioComoZero) {
    produto("000001", {}, {});
    produto("000002", 5.0, {});
    auto tr = Logon().inicia();
    // A null counter starts from zero, 0 + 2.5. The next one goes below zero, 5 - 7 = -2, and is
    // not clamped. A code without a product row gives no value instead of zero.
    EXPECT_EQ(SomaEstoqueGeral(*tr, "000001", 2.5), 2.5);
    EXPECT_EQ(SomaEstoqueGeral(*tr, "000002", -7), -2);
    EXPECT_EQ(SomaEstoqueGeral(*tr, "000009", 1), std::nullopt);
    tr->commit();
    EXPECT_DOUBLE_EQ(coluna("000001", "ESTGERAL").toDouble(), 2.5);
    EXPECT_DOUBLE_EQ(coluna("000002", "ESTGERAL").toDouble(), -2);
}

TEST_F(EstoqueTest, EntradaAtualizaMedioCustoVendaValidadeEContador) {
    produto("000001", 1.0, 2.0, 1.0);
    // This writes the ledger only, so the ledger holds 10 while the counter stays at 1. The
    // average must use the ledger: (10 * 2 + 10 * 4) / 20 = 3. With the counter it would be 42 /
    // 11, about 3.82.
    GravaLancamento(Logon(), {.codigo = "000001", .entrada = 10});
    auto m = entrada("000001", 10, 4);
    m.lancamento.historico = "COMPRA";
    m.venda = 9;
    m.validade = QDate(2027, 3, 1);
    const int id = GravaMovimentoManual(Logon(), m);

    EXPECT_DOUBLE_EQ(coluna("000001", "MEDIO").toDouble(), 3);
    EXPECT_DOUBLE_EQ(coluna("000001", "CUSTO").toDouble(), 4);
    // The counter moves from its own value, 1 + 10, while the ledger ends at 20.
    EXPECT_DOUBLE_EQ(coluna("000001", "ESTGERAL").toDouble(), 11);
    EXPECT_DOUBLE_EQ(coluna("000001", "VALOR").toDouble(), 9);
    EXPECT_EQ(coluna("000001", "VALIDADE").toDate(), QDate(2027, 3, 1));
    const auto r = Logon().executa("select * from ESTFIC where ID = ?", {id});
    EXPECT_EQ(r.primeiro("HISTORICO").toString(), "COMPRA");
    EXPECT_DOUBLE_EQ(r.primeiro("ENTRADA").toDouble(), 10);
    EXPECT_TRUE(r.primeiro("SAIDA").isNull());
    EXPECT_DOUBLE_EQ(r.primeiro("VALOR").toDouble(), 4);
    EXPECT_DOUBLE_EQ(EstoqueAtual(Logon(), "000001"), 20);
}

TEST_F(EstoqueTest, EntradaSemDivisorOuSemValoresMudaSoOQueTem) {
    // Stock -10 plus 10 is 0: the average stays, and so does the validity; the rest is
    // still written.
    produto("000001", 0.0, 2.0, 1.0);
    // Puts the ledger at -10 and leaves the counter at 0. That is why the counter ends at 10
    // below, although the ledger then sums to zero.
    GravaLancamento(Logon(), {.codigo = "000001", .saida = 10});
    auto m = entrada("000001", 10, 4);
    m.validade = QDate(2027, 3, 1);
    GravaMovimentoManual(Logon(), m);
    EXPECT_DOUBLE_EQ(coluna("000001", "MEDIO").toDouble(), 2);
    EXPECT_DOUBLE_EQ(coluna("000001", "CUSTO").toDouble(), 4);
    EXPECT_EQ(coluna("000001", "VALIDADE").toDate(), QDate(2026, 1, 31));
    EXPECT_DOUBLE_EQ(coluna("000001", "ESTGERAL").toDouble(), 10);

    // Nothing that reads as a number: only the row, and the product untouched, the validity
    // typed included.
    produto("000002", 4.0, 2.0, 1.0);
    // Without quantity and cost the movement still adds its ledger row, but must not change the
    // product.
    auto semNumeros = entrada("000002", {}, {});
    semNumeros.validade = QDate(2027, 3, 1);
    GravaMovimentoManual(Logon(), semNumeros);
    EXPECT_DOUBLE_EQ(coluna("000002", "MEDIO").toDouble(), 2);
    EXPECT_DOUBLE_EQ(coluna("000002", "CUSTO").toDouble(), 1);
    EXPECT_DOUBLE_EQ(coluna("000002", "VALOR").toDouble(), 7);
    EXPECT_EQ(coluna("000002", "VALIDADE").toDate(), QDate(2026, 1, 31));
    EXPECT_DOUBLE_EQ(coluna("000002", "ESTGERAL").toDouble(), 4);
    EXPECT_EQ(conta("select count(*) from ESTFIC where CODIGO = '000002'"), 1);
}

TEST_F(EstoqueTest, SaidaMudaSoOContador) {
    produto("000001", 5.0, 2.0, 1.0);
    MovimentoManual m;
    m.entrada = false;
    m.lancamento.codigo = "000001";
    m.lancamento.saida = 3;
    m.lancamento.valor = 1;
    // Price and validity are filled in although this is an exit; they must be ignored, so the
    // product keeps 7 and 2026-01-31. Only the counter changes, 5 - 3 = 2.
    m.venda = 99;
    m.validade = QDate(2030, 1, 1);
    const int id = GravaMovimentoManual(Logon(), m);
    EXPECT_DOUBLE_EQ(coluna("000001", "ESTGERAL").toDouble(), 2);
    EXPECT_DOUBLE_EQ(coluna("000001", "MEDIO").toDouble(), 2);
    EXPECT_DOUBLE_EQ(coluna("000001", "VALOR").toDouble(), 7);
    EXPECT_EQ(coluna("000001", "VALIDADE").toDate(), QDate(2026, 1, 31));
    const auto r = Logon().executa("select SAIDA, ENTRADA from ESTFIC where ID = ?", {id});
    EXPECT_DOUBLE_EQ(r.primeiro("SAIDA").toDouble(), 3);
    EXPECT_TRUE(r.primeiro("ENTRADA").isNull());
}

TEST_F(EstoqueTest, EntradaLeOEstoqueDepoisDoBloqueioDoProduto) {
    // Another workstation holds the product while it writes an entry; this entry waits for
    // it and its average counts that entry's stock.
    produto("000001", 0.0, 0.0);
    auto outra = banco->outraConexao();
    auto tr = outra->inicia();
    // The lock is held until this transaction ends, so the entry on the other connection cannot
    // work out its average from the row as it was before.
    tr->executa("select MEDIO from PRODUTOS where CODIGO = '000001' with lock");
    GravaLancamento(*tr, {.codigo = "000001", .entrada = 10});
    tr->executa("update PRODUTOS set MEDIO = 2 where CODIGO = '000001'");
    // The commit needs its own thread: the entry below may block until it happens, and on one
    // thread it would wait for a commit that could not run.
    std::thread fecha([&] { tr->commit(); });
    // Started before the commit or after it, the entry sees 10 units at 2.
    GravaMovimentoManual(Logon(), entrada("000001", 10, 4));
    fecha.join();
    // (10 * 2 + 10 * 4) / 20 = 3. An entry that read the stock before waiting would have seen none
    // and stored 4.
    EXPECT_DOUBLE_EQ(coluna("000001", "MEDIO").toDouble(), 3);
    EXPECT_DOUBLE_EQ(EstoqueAtual(Logon(), "000001"), 20);
}

TEST_F(EstoqueTest, ProdutoPresoEmOutraEstacaoDaUmaMensagemClaraESemGravar) {
    produto("000001", 5.0, 2.0);
    auto outra = banco->outraConexao();
    auto tr = outra->inicia();
    // The uncommitted update keeps the row locked until the rollback below.
    tr->executa("update PRODUTOS set NOME = 'Y' where CODIGO = '000001'");
    auto op = teste::OpcoesArquivo(banco->caminho());
    // Limits the wait to one second, so the blocked movement fails soon instead of holding up the
    // test.
    op.esperaBloqueioSegundos = 1;
    auto estacao = plat::db::Conexao::conecta(op);
    MovimentoManual saida;
    saida.entrada = false;
    saida.lancamento.codigo = "000001";
    saida.lancamento.saida = 1;
    // An entry and an exit take different paths through the product, so both must report the busy
    // row in the same way.
    for (const MovimentoManual& m : {entrada("000001", 1, 3), saida}) {
        try {
            GravaMovimentoManual(*estacao, m);
            ADD_FAILURE() << "gravou com o produto preso";
        } catch (const EstoqueOcupado& e) {
            EXPECT_STREQ(e.what(),
                         "O produto está sendo movimentado em outra estação. O movimento não "
                         "foi gravado; tente de novo.");
        }
    }
    // Releases the product first; the counts then show that neither attempt left a ledger row or
    // moved the counter.
    tr->rollback();
    EXPECT_EQ(conta("select count(*) from ESTFIC"), 0);
    EXPECT_DOUBLE_EQ(coluna("000001", "ESTGERAL").toDouble(), 5);
}

// Four workstations on the server move one product at once, entries and exits: none is
// refused and the counter ends equal to the ledger.
TEST(EstoqueRede, QuatroEstacoesMovemOMesmoProduto) {
    const auto s = teste::servidorTeste();
    EXIGE_SERVIDOR(s);
    teste::RaizTemporaria raiz;
    Instalacao::grava("SenhaAdministrador", s.senha);
    // The process id keeps test runs going on at the same time on one server from using the same
    // database file.
    const QString nome = "estoque-" + QString::number(QCoreApplication::applicationPid()) + ".fdb";
    const QString banco = s.banco(nome);
    CriaBancoNovo(*plat::db::Conexao::cria(OpcoesLogon(banco)));
    auto primeira = plat::db::Conexao::conecta(OpcoesLogon(banco));
    primeira->executa(
        "insert into PRODUTOS (ID, CODIGO, NOME, ESTGERAL, MEDIO) values "
        "(1, '000001', 'X', 0, 0)");

    constexpr int kEstacoes = 4, kMovimentos = 40;
    // Holds each station after it has connected until all four are ready, so that their movements
    // really overlap.
    std::latch largada(kEstacoes);
    // Each thread writes only to its own element, so no lock is needed, and the texts are read
    // after the joins.
    std::vector<std::string> falhas(kEstacoes);
    auto estacao = [&](int n) {
        try {
            auto c = plat::db::Conexao::conecta(OpcoesLogon(banco));
            largada.arrive_and_wait();
            for (int i = 0; i < kMovimentos; ++i) {
                MovimentoManual m;
                // Three entries, then one exit: 30 entries and 10 exits per station. A station's
                // own running balance goes 2, 4, 6, 4 and never falls below zero, so the stock
                // stays positive after every movement in any interleaving.
                m.entrada = i % 4 != 3;
                m.lancamento.codigo = "000001";
                m.lancamento.historico = QString("E%1").arg(n);
                (m.entrada ? m.lancamento.entrada : m.lancamento.saida) = 2;
                m.lancamento.valor = 5;
                GravaMovimentoManual(*c, m);
            }
        } catch (const std::exception& e) {
            falhas[n] = e.what();
        }
    };
    std::vector<std::thread> threads;
    for (int n = 0; n < kEstacoes; ++n) threads.emplace_back(estacao, n);
    for (auto& t : threads) t.join();
    for (int n = 0; n < kEstacoes; ++n) EXPECT_EQ(falhas[n], "") << n;

    const auto r = primeira->executa(
        "select count(*) as N, sum(ENTRADA) as E, sum(SAIDA) as S from ESTFIC where CODIGO = ?",
        {"000001"});
    EXPECT_EQ(r.primeiro("N").toInt(), kEstacoes * kMovimentos);
    const double razao = r.primeiro("E").toDouble() - r.primeiro("S").toDouble();
    // Three quarters are entries and one quarter exits, so the net is half of the 160 movements at
    // 2 units each: 160.
    EXPECT_DOUBLE_EQ(razao, kEstacoes * kMovimentos / 2.0 * 2);
    const auto p =
        primeira->executa("select ESTGERAL, MEDIO from PRODUTOS where CODIGO = ?", {"000001"});
    EXPECT_DOUBLE_EQ(p.primeiro("ESTGERAL").toDouble(), razao);
    // Every entry is at 5, so any interleaving keeps the average at 5.
    EXPECT_DOUBLE_EQ(p.primeiro("MEDIO").toDouble(), 5);
}

}  // namespace
