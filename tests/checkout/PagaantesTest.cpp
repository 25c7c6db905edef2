/*
 * Checks advance payments on a slip: the amount is added to CABMESA, the payment form is stored
 * and a receipt is printed. The fixture opens a register, creates slip 000012 with 20 already paid
 * and captures print jobs in memory, so each test can compare the stored amount with what was
 * printed. One test skips the form and calls the adding function from two threads on separate
 * connections. The last one types and clicks like a user, to check what leaving the slip field
 * does.
 */
#include "checkout/UnitPagaantes.h"

#include "foundation/Config.h"
#include "foundation/Globais.h"
#include "foundation/UnitAbrFec.h"
#include "foundation/UnitLogon.h"
#include "platform/print/Impressora.h"
#include "tests/support/Janela.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <latch>
#include <thread>

namespace {

namespace grav = plat::print::Gravacao;

class PagaantesTest : public teste::JanelaTest {
  protected:
    void SetUp() override {
        JanelaTest::SetUp();
        // Payments are refused without an open register; ErrosNaoMudamNada closes it to get that
        // refusal.
        AbreCaixa(Logon(), QDate(2026, 3, 5), 10, "MARIA");
        NomeEmpresa = "BAR DO PORTO";
        EnderecoEmpresa = "RUA DA PRAIA, 12";
        CidadeEmpresa = "SANTOS";
        EstadoEmpresa = "SP";
        Logon().executa("insert into FORMAPAGA (CD, NOME, BX) values (3, 'CARTAO', 'N')");
        Logon().executa("insert into CABMESA (MESA, VALOR) values ('000012', 20)");
        // Entry 15 names the receipt printer and has to match the name given to grav::liga below.
        QStringList setup(23);
        setup[15] = "Balcao";
        GravaConfig("setup.INI", setup);
        grav::liga({{"Balcao", true}}, "Balcao");
    }
    void TearDown() override {
        grav::desliga();
        JanelaTest::TearDown();
    }
    // Reads the stored amount back with SQL, so a test sees what was saved and not what the form
    // shows.
    double valor() {
        return Logon()
            .executa("select VALOR from CABMESA where MESA = '000012'")
            .primeiro("VALOR")
            .toDouble();
    }
};

TEST_F(PagaantesTest, SomaAoAntecipadoEImprimeORecibo) {
    TFormPagaantes w;
    w.Edit1->setText("12");
    w.show();
    EXPECT_EQ(w.Label4->text(), "20,00");
    EXPECT_EQ(w.ComboBox1->itemText(0), "01 DINHEIRO");
    w.Edit2->setText("15");
    // Entry 1 is the FORMAPAGA row added in SetUp. The payment of 15 on top of 20 must leave 35 in
    // VALOR.
    w.ComboBox1->setCurrentIndex(1);
    w.BitBtn1->click();
    EXPECT_TRUE(mensagens().isEmpty()) << mensagens().join("|").toStdString();
    EXPECT_DOUBLE_EQ(valor(), 35);
    EXPECT_EQ(Logon().executa("select COMPLEMENTO from CABMESA").primeiro("COMPLEMENTO"),
              "03 CARTAO");
    ASSERT_EQ(grav::trabalhos().size(), 1u);
    const QByteArray bytes = grav::trabalhos()[0].bytes;
    // The slip was typed as 12; the receipt shows it padded to six digits, as CABMESA holds it.
    EXPECT_TRUE(bytes.contains("Mesa       000012")) << bytes.toStdString();
    EXPECT_TRUE(bytes.contains("Pagamento  03 CARTAO"));
    EXPECT_TRUE(bytes.contains("Valor      15,00"));
}

TEST_F(PagaantesTest, ErrosNaoMudamNada) {
    // Text, an unknown slip, a negative amount and two huge ones. 1e308 is a valid double, so a
    // check that the text is a number would not stop it.
    const struct {
        const char* mesa;
        const char* valor;
    } casos[] = {{"000012", "abc"},
                 {"000099", "10"},
                 {"000012", "-50"},
                 {"000012", "1e308"},
                 {"000012", "1000000000"}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.valor);
        // Drops the previous case's message, so the exact comparison below sees this case's alone.
        plat::ui::Respostas::limpa();
        TFormPagaantes w;
        w.Edit1->setText(c.mesa);
        w.Edit2->setText(c.valor);
        w.BitBtn1->click();
        EXPECT_EQ(mensagens(), QStringList{"|      Erro no Preenchimento     |"});
        EXPECT_FALSE(w.result() == QDialog::Accepted);
    }
    plat::ui::Respostas::limpa();
    // Slip and amount are valid from here on, which leaves the closed register as the cause of the
    // refusal.
    FechaCaixa(Logon(), "MARIA");
    TFormPagaantes w;
    w.Edit1->setText("000012");
    w.Edit2->setText("5");
    w.BitBtn1->click();
    EXPECT_EQ(mensagens(), QStringList{" Caixa Fechado   "});
    EXPECT_DOUBLE_EQ(valor(), 20);
    EXPECT_TRUE(grav::trabalhos().empty());
}

TEST_F(PagaantesTest, DuasEstacoesSomamAoMesmoTempo) {
    auto a = banco->outraConexao();
    auto b = banco->outraConexao();
    for (int rodada = 0; rodada < 5; ++rodada) {
        // A latch counts down only once, hence a new one per round. The lambda holds a reference
        // to it, so both joins must come before it goes out of scope.
        std::latch largada(2);
        auto estacao = [&largada](plat::db::Conexao& c, double v) {
            largada.arrive_and_wait();
            plat::db::ComRetentativa([&] { return SomaAntecipado(c, "000012", v, "01 DINHEIRO"); },
                                     10);
        };
        std::thread ta(estacao, std::ref(*a), 1.0);
        std::thread tb(estacao, std::ref(*b), 2.0);
        ta.join();
        tb.join();
    }
    // 20 + 5 x (1 + 2) = 35; an addition overwritten by the other thread would leave less.
    EXPECT_DOUBLE_EQ(valor(), 35);
}

// "Retornar" and the close box leave without the slip's check; on "Confirmar" the slip's Exit
// refuses an unknown slip and the click that left the field is dropped, so the refusal is the
// only thing told. A slip number longer than the column stops at its width.
TEST_F(PagaantesTest, CliqueDepoisDeComandaInexistente) {
    const QString naoLocalizada = "   Comanda não Localizada ...     |";
    const struct {
        const char* caso;
        const char* digitado;
        std::function<void(TFormPagaantes&)> clica;
        bool fica;
        QStringList esperadas;
    } casos[] = {
        {"retornar", "999", [](TFormPagaantes& w) { teste::Clica(w.BitBtn2); }, false, {}},
        {"fechar", "999", [](TFormPagaantes& w) { w.close(); }, false, {}},
        {"confirmar",
         "999",
         [](TFormPagaantes& w) { teste::Clica(w.BitBtn1); },
         true,
         {naoLocalizada}},
        {"numero longo",
         "123456789012345",
         [](TFormPagaantes& w) { teste::Clica(w.BitBtn1); },
         true,
         {naoLocalizada}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        plat::ui::Respostas::limpa();
        TFormPagaantes w;
        w.show();
        // The slip check runs when Edit1 loses focus, so the field must really have it before the
        // click.
        QApplication::setActiveWindow(&w);
        w.Edit1->setFocus();
        QTest::keyClicks(w.Edit1, c.digitado);
        c.clica(w);
        EXPECT_EQ(w.isVisible(), c.fica);
        EXPECT_EQ(mensagens(), c.esperadas);
        // The long case types fifteen digits; at most ten may stay in the field.
        EXPECT_LE(w.Edit1->text().size(), 10);
    }
    EXPECT_DOUBLE_EQ(valor(), 20);
}

}  // namespace
