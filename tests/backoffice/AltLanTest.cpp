/*
 * Follows a stock correction from the window that asks for product, period and user to the one
 * that lists the entries and changes them. The second window is mostly built directly, with the
 * product code and the two dates. There a correction is BitBtn1 to start editing, a new value in a
 * box and BitBtn2 to save, while BitBtn3 deletes. The checks look both at the ESTFIC row and at
 * ESTGERAL, the product's stock counter, because a correction has to move the two together.
 */
#include "backoffice/UnitAltLan.h"
#include "backoffice/UnitAltLan2.h"

#include "backoffice/Estoque.h"
#include "foundation/UnitLogon.h"
#include "foundation/UnitTabela.h"
#include "platform/text/Datas.h"
#include "platform/text/Numeros.h"
#include "tests/support/Janela.h"

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QToolButton>

namespace {

namespace ui = plat::ui;

class AltLanTest : public teste::JanelaTest {
  protected:
    void SetUp() override {
        JanelaTest::SetUp();
        Logon().executa(
            "insert into PRODUTOS (ID, CODIGO, NOME, ESTGERAL) values (1, '000001', 'CERVEJA', "
            "50)");
        // GravaLancamento leaves ESTGERAL alone: the counter is still 50 after these entries, not
        // 58, and the tests below count from 50.
        entrada_ = GravaLancamento(
            Logon(),
            {.codigo = "000001", .data = QDate(2024, 5, 1), .historico = "COMPRA", .entrada = 10});
        saida_ = GravaLancamento(
            Logon(),
            {.codigo = "000001", .data = QDate(2024, 5, 31), .historico = "PERDA", .saida = 3});
        // One day past the period the tests use. With the entry on its first day and the exit on
        // its last, a list of two rows shows that both limits are included and nothing beyond
        // them.
        GravaLancamento(Logon(), {.codigo = "000001", .data = QDate(2024, 6, 1), .entrada = 1});
    }
    void TearDown() override {
        Tabela().FechaTodos();
        JanelaTest::TearDown();
    }
    double estgeral() {
        return Logon()
            .executa("select ESTGERAL from PRODUTOS where CODIGO = '000001'")
            .primeiro("ESTGERAL")
            .toDouble();
    }
    // Moves to a row by its ID and abandons any edit still open, since a refused save leaves the
    // window editing and the next case must start from the stored row.
    static void vai(TFormAltLan2& e, int id) {
        e.QFic.localiza("ID", id);
        e.Abandona();
    }
    int entrada_ = 0, saida_ = 0;
};

TEST_F(AltLanTest, SoUsuarioMasterAbreOPeriodoComOsDoisDias) {
    criaUsuario("GERENTE", "1234", "S", 0);
    criaUsuario("CAIXA", "4321", "N", 0);
    TFormAltLan f;
    EXPECT_EQ(f.windowTitle(), "Altera Lançamento");
    f.Edit1->setText("1");
    // The window is not shown here, so no focus change would run the exit step; calling it
    // directly pads "1" to "000001" and finds the name.
    f.Edit1Exit();
    EXPECT_EQ(f.Edit1->text(), "000001");
    EXPECT_EQ(f.LabelNome->text(), "CERVEJA");
    f.MaskEdit1->setText("01/05/24");
    f.MaskEdit2->setText("31/05/24");
    f.Edit3->setText("CAIXA");
    f.Edit4->setText("4321");
    f.BitBtn1->click();
    EXPECT_EQ(mensagens(), QStringList{" Usuario não Autorizado...."});

    // -1 tells a second window that never opened from one that opened on an empty list.
    int linhas = -1;
    quando<TFormAltLan2>([&linhas](TFormAltLan2& e) {
        // Checks that the grid's model keeps Qt's rules for item models while the rows are read.
        QAbstractItemModelTester tester(e.DBGrid1->model());
        linhas = e.DBGrid1->model()->rowCount();
        e.close();
    });
    // Typed in lower case where the field is not upper case (a pasted name).
    f.Edit3->setText("gerente");
    f.Edit4->setText("1234");
    f.BitBtn1->click();
    EXPECT_EQ(linhas, 2);
    // Still the one refusal given to CAIXA: the master user's login adds no message.
    EXPECT_EQ(mensagens().size(), 1);
}

// A code that names no product holds the click on "Confirma" with its message, never the one
// on "Sair": the window closes on the first click, without a word.
TEST_F(AltLanTest, SairComCodigoNaoLocalizadoFechaNoPrimeiroClique) {
    const struct {
        QPushButton* TFormAltLan::*botao;
        bool fecha;
    } casos[] = {{&TFormAltLan::BitBtn2, true}, {&TFormAltLan::BitBtn1, false}};
    for (const auto& c : casos) {
        TFormAltLan f;
        QPushButton* botao = f.*c.botao;
        SCOPED_TRACE(botao->text().toStdString());
        ui::Respostas::limpa();
        // The focus starts in the code box, so that going to either button also means leaving a
        // code that finds no product.
        ASSERT_TRUE(teste::MostraComFoco(f, f.Edit1));
        QTest::keyClicks(f.Edit1, "-5");
        teste::Clica(botao);
        EXPECT_EQ(f.isVisible(), !c.fecha);
        EXPECT_EQ(mensagens(), c.fecha ? QStringList{}
                                       : QStringList{"        Produto Nao Localizado          "});
    }
}

TEST_F(AltLanTest, CorrecoesMovemOContadorPelaDiferenca) {
    TFormAltLan2 e("000001", QDate(2024, 5, 1), QDate(2024, 5, 31));
    EXPECT_EQ(e.windowTitle(), "Altera Lancamento");
    EXPECT_FALSE(e.DBEdit4->isEnabled());
    // The cases share one window and one database, so the expected counter accumulates: 50 - 2 =
    // 48, then 48 - 2 = 46, and 46 again for the description. A larger exit lowers the stock just
    // as a smaller entry does.
    const struct {
        int* id;
        const char* caixa;
        const char* valor;
        double esperado;
    } casos[] = {
        {&entrada_, "entrada", "8", 48},       // entry 10 -> 8: -2
        {&saida_, "saida", "5", 46},           // exit 3 -> 5: -2
        {&saida_, "historico", "QUEBRA", 46},  // description only: nothing
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caixa);
        vai(e, *c.id);
        e.BitBtn1->click();
        EXPECT_TRUE(e.DBEdit4->isEnabled());
        QLineEdit* caixa = QString(c.caixa) == "entrada" ? e.DBEdit4
                           : QString(c.caixa) == "saida" ? e.DBEdit5
                                                         : e.DBEdit3;
        caixa->setText(c.valor);
        e.BitBtn2->click();
        // If the second click applied the difference again, the first case would end at 46 instead
        // of 48.
        e.BitBtn2->click();  // twice: once
        EXPECT_DOUBLE_EQ(estgeral(), c.esperado);
        EXPECT_FALSE(e.DBEdit4->isEnabled());
    }
    // Gathers the two saves made on the exit row: the later one, of the description, must keep the
    // quantity of 5 from the earlier one, and neither may move the date.
    EXPECT_EQ(conta("select count(*) from ESTFIC where ID = ? and HISTORICO = 'QUEBRA' and "
                    "SAIDA = 5 and DATA = '2024-05-31'",
                    {saida_}),
              1);

    // A change abandoned for the grid writes nothing.
    vai(e, entrada_);
    e.BitBtn1->click();
    e.DBEdit4->setText("100");
    QTest::mouseClick(e.DBGrid1->viewport(), Qt::LeftButton);
    // 8 is what the first case stored, so the box went back to the row and not to the 10 of the
    // fixture. The save that follows has nothing left to write.
    EXPECT_EQ(e.DBEdit4->text(), "8");
    e.BitBtn2->click();
    EXPECT_DOUBLE_EQ(estgeral(), 46);

    // A row deleted at another workstation is refused.
    vai(e, entrada_);
    e.BitBtn1->click();
    e.DBEdit4->setText("1");
    // Deleted after editing began, so the window still shows a row that is gone when the save
    // comes. Applying 8 -> 1 to the counter anyway would leave 39.
    Logon().executa("delete from ESTFIC where ID = ?", {entrada_});
    e.BitBtn2->click();
    EXPECT_EQ(mensagens(),
              QStringList{"Este lançamento foi excluído em outra estação; nada foi gravado."});
    EXPECT_DOUBLE_EQ(estgeral(), 46);

    // Deleting leaves the counter.
    vai(e, saida_);
    // The answer has to be queued before the click, because the question is asked and answered
    // inside it.
    ui::Respostas::enfileira(ui::Sim);
    e.BitBtn3->click();
    EXPECT_EQ(conta("select count(*) from ESTFIC where ID = ?", {saida_}), 0);
    // Giving the deleted exit of 5 back to the stock would have made this 51.
    EXPECT_DOUBLE_EQ(estgeral(), 46);
}

// The description has no case rule: a correction of the quantity alone writes it back as it
// was stored.
TEST_F(AltLanTest, DescricaoNaoMudadaVoltaComoEstava) {
    // Mixed case on purpose: a box that forced capitals would change this text even though only
    // the quantity is typed.
    const int id = GravaLancamento(Logon(), {.codigo = "000001",
                                             .data = QDate(2024, 5, 10),
                                             .historico = "Estoque Inicial",
                                             .entrada = 4});
    TFormAltLan2 e("000001", QDate(2024, 5, 1), QDate(2024, 5, 31));
    vai(e, id);
    EXPECT_EQ(e.DBEdit3->text(), "Estoque Inicial");
    ASSERT_TRUE(teste::MostraComFoco(e, e.DBGrid1));
    teste::Clica(e.BitBtn1);
    e.DBEdit4->selectAll();
    QTest::keyClicks(e.DBEdit4, "6");
    teste::Clica(e.BitBtn2);
    EXPECT_EQ(conta("select count(*) from ESTFIC where ID = ? and ENTRADA = 6 and "
                    "HISTORICO = 'Estoque Inicial'",
                    {id}),
              1);
    EXPECT_TRUE(mensagens().isEmpty());
}

// A correction with no date or no quantity would drop the row out of the list, every period
// and the stock: it is told with the reader's words, the change stays on screen and nothing is
// written.
TEST_F(AltLanTest, CorrecaoSemDataOuQuantidadeNaoGravaNada) {
    using plat::text::converteData;
    using plat::text::textoErroConversao;
    TFormAltLan2 e("000001", QDate(2024, 5, 1), QDate(2024, 5, 31));
    e.show();
    QApplication::setActiveWindow(&e);
    // Each row has just one of the two quantities, so emptying that box leaves the row with
    // neither. The date box supplies the slashes: "310225" is read as 31/02/25, a day that does
    // not exist, and an empty box is read as "//". The expected texts come from the conversion
    // routines themselves, so the test does not repeat their wording.
    const struct {
        int* id;
        QLineEdit* TFormAltLan2::*campo;
        const char* digitado;
        QString mensagem;
    } casos[] = {
        {&entrada_, &TFormAltLan2::DBEdit4, "nan", textoErroConversao("nan")},
        {&entrada_, &TFormAltLan2::DBEdit4, "1e308", textoErroConversao("1e308")},
        {&entrada_, &TFormAltLan2::DBEdit4, "", textoErroConversao("")},  // nor an exit
        {&saida_, &TFormAltLan2::DBEdit5, "tres", textoErroConversao("tres")},
        {&saida_, &TFormAltLan2::DBEdit5, "", textoErroConversao("")},
        {&entrada_, &TFormAltLan2::DBEdit2, "310225",
         teste::Recusa([] { converteData("31/02/25"); })},
        {&saida_, &TFormAltLan2::DBEdit2, "", teste::Recusa([] { converteData("//"); })},
    };
    for (const auto& c : casos) {
        QLineEdit* campo = e.*c.campo;
        SCOPED_TRACE(c.mensagem.toStdString());
        ui::Respostas::limpa();
        vai(e, *c.id);
        teste::Clica(e.BitBtn1);
        campo->setFocus();
        campo->selectAll();
        // Emptying the box is a step of its own because some cases type nothing after it.
        QTest::keyClick(campo, Qt::Key_Delete);
        QTest::keyClicks(campo, c.digitado);
        teste::Clica(e.BitBtn2);
        EXPECT_EQ(mensagens(), QStringList{c.mensagem});
        EXPECT_TRUE(campo->isEnabled());
        // Counts 2 only if both rows are as the fixture wrote them, with the other quantity still
        // null, so a partial save of either one would show.
        EXPECT_EQ(conta("select count(*) from ESTFIC where (ID = ? and DATA = '2024-05-01' and "
                        "ENTRADA = 10 and SAIDA is null) or (ID = ? and DATA = '2024-05-31' and "
                        "SAIDA = 3 and ENTRADA is null)",
                        {entrada_, saida_}),
                  2);
        EXPECT_DOUBLE_EQ(estgeral(), 50);
    }
}

}  // namespace
