#include "backoffice/Estoque.h"

#include "foundation/UnitLogon.h"
#include "tests/support/Janela.h"

#include <cmath>

namespace {

class EstoqueTest : public teste::JanelaTest {
  protected:
    void produto(const QString& codigo, const QVariant& estgeral, const QVariant& medio,
                 const QVariant& custo = {}) {
        Logon().executa(
            "insert into PRODUTOS (ID, CODIGO, NOME, ESTGERAL, MEDIO, CUSTO, VALOR, VALIDADE) "
            "values (?, ?, 'X', ?, ?, ?, 7, '2026-01-31')",
            {NovoId("PRODUTOS"), codigo, estgeral, medio, custo});
    }
    QVariant coluna(const QString& codigo, const QString& col) {
        return Logon()
            .executa("select " + col + " from PRODUTOS where CODIGO = ?", {codigo})
            .primeiro(col);
    }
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
    for (const Caso& c :
         {Caso{10, 2, 4, 10, 3.0}, Caso{0, 0, 5, 4, 5.0}, Caso{-10, 2, 4, 10, std::nullopt},
          Caso{0, 3, 4, 0, std::nullopt}, Caso{3, 1, 2, 0, 1.0}, Caso{1, 1, 2, 2, 5.0 / 3}}) {
        SCOPED_TRACE(testing::Message() << c.estoque << " " << c.quantidade);
        const auto m = CustoMedio(c.estoque, c.medio, c.custo, c.quantidade);
        ASSERT_EQ(m.has_value(), c.esperado.has_value());
        if (m) {
            EXPECT_DOUBLE_EQ(*m, *c.esperado);
        }
    }
}

TEST_F(EstoqueTest, EstoqueAtualSomaEntradasMenosSaidasDentroDaTransacao) {
    produto("000001", {}, {});
    GravaLancamento({.codigo = "000001", .entrada = 10});
    GravaLancamento({.codigo = "000001", .entrada = 5});
    GravaLancamento({.codigo = "000001", .saida = 3});
    GravaLancamento({.codigo = "000002", .entrada = 99});
    EXPECT_DOUBLE_EQ(EstoqueAtual("000001"), 12);
    EXPECT_DOUBLE_EQ(EstoqueAtual("000009"), 0);

    auto tr = Logon().inicia();
    GravaLancamento({.codigo = "000001", .saida = 2}, tr.get());
    EXPECT_DOUBLE_EQ(EstoqueAtual("000001", tr.get()), 10);
    tr->rollback();
    EXPECT_DOUBLE_EQ(EstoqueAtual("000001"), 12);
}

TEST_F(EstoqueTest, SomaEstoqueGeralContaVazioComoZero) {
    produto("000001", {}, {});
    produto("000002", 5.0, {});
    SomaEstoqueGeral("000001", 2.5);
    SomaEstoqueGeral("000002", -7);
    EXPECT_DOUBLE_EQ(coluna("000001", "ESTGERAL").toDouble(), 2.5);
    EXPECT_DOUBLE_EQ(coluna("000002", "ESTGERAL").toDouble(), -2);
}

TEST_F(EstoqueTest, EntradaAtualizaMedioCustoVendaValidadeEContador) {
    produto("000001", 1.0, 2.0, 1.0);
    GravaLancamento({.codigo = "000001", .entrada = 10});
    auto m = entrada("000001", 10, 4);
    m.lancamento.historico = "COMPRA";
    m.venda = 9;
    m.validade = QDate(2027, 3, 1);
    const int id = GravaMovimentoManual(m);

    EXPECT_DOUBLE_EQ(coluna("000001", "MEDIO").toDouble(), 3);
    EXPECT_DOUBLE_EQ(coluna("000001", "CUSTO").toDouble(), 4);
    EXPECT_DOUBLE_EQ(coluna("000001", "ESTGERAL").toDouble(), 11);
    EXPECT_DOUBLE_EQ(coluna("000001", "VALOR").toDouble(), 9);
    EXPECT_EQ(coluna("000001", "VALIDADE").toDate(), QDate(2027, 3, 1));
    const auto r = Logon().executa("select * from ESTFIC where ID = ?", {id});
    EXPECT_EQ(r.primeiro("HISTORICO").toString(), "COMPRA");
    EXPECT_DOUBLE_EQ(r.primeiro("ENTRADA").toDouble(), 10);
    EXPECT_TRUE(r.primeiro("SAIDA").isNull());
    EXPECT_DOUBLE_EQ(r.primeiro("VALOR").toDouble(), 4);
    EXPECT_DOUBLE_EQ(EstoqueAtual("000001"), 20);
}

TEST_F(EstoqueTest, EntradaSemDivisorOuSemValoresMudaSoOQueTem) {
    // Stock -10 plus 10 is 0: the average stays, the rest is still written.
    produto("000001", 0.0, 2.0, 1.0);
    GravaLancamento({.codigo = "000001", .saida = 10});
    auto m = entrada("000001", 10, 4);
    m.validade = QDate(2027, 3, 1);
    GravaMovimentoManual(m);
    EXPECT_DOUBLE_EQ(coluna("000001", "MEDIO").toDouble(), 2);
    EXPECT_DOUBLE_EQ(coluna("000001", "CUSTO").toDouble(), 4);
    EXPECT_EQ(coluna("000001", "VALIDADE").toDate(), QDate(2027, 3, 1));
    EXPECT_DOUBLE_EQ(coluna("000001", "ESTGERAL").toDouble(), 10);

    // Nothing that reads as a number: only the row, and the product untouched.
    produto("000002", 4.0, 2.0, 1.0);
    GravaMovimentoManual(entrada("000002", {}, {}));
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
    m.venda = 99;
    m.validade = QDate(2030, 1, 1);
    const int id = GravaMovimentoManual(m);
    EXPECT_DOUBLE_EQ(coluna("000001", "ESTGERAL").toDouble(), 2);
    EXPECT_DOUBLE_EQ(coluna("000001", "MEDIO").toDouble(), 2);
    EXPECT_DOUBLE_EQ(coluna("000001", "VALOR").toDouble(), 7);
    EXPECT_EQ(coluna("000001", "VALIDADE").toDate(), QDate(2026, 1, 31));
    const auto r = Logon().executa("select SAIDA, ENTRADA from ESTFIC where ID = ?", {id});
    EXPECT_DOUBLE_EQ(r.primeiro("SAIDA").toDouble(), 3);
    EXPECT_TRUE(r.primeiro("ENTRADA").isNull());
}

}  // namespace
