#include "checkout/UnitFecCom.h"

#include "foundation/Globais.h"
#include "foundation/UnitAbrFec.h"
#include "foundation/UnitLogon.h"
#include "tests/support/Janela.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {

// Slip 000012 of 20,00 with couvert, register 10 open.
class FecComTest : public teste::JanelaTest {
  protected:
    void SetUp() override {
        JanelaTest::SetUp();
        OperadorAtual = "MARIA";
        DireitosUsuario = 767;
        AbreCaixa(Logon(), QDate(2026, 3, 5), 10, "MARIA");
    }
    static void comanda() {
        Logon().executa(
            "insert into CABMESA (MESA, CLIENTE, VALOR, TAXA, COUVER) values "
            "('000012', 1, 0, 'N', 'S')");
        Logon().executa(
            "insert into MESA (MESA, CODIGO, NOMEP, QUANT, VALOR, VEND) values "
            "('000012', '10', 'CHOPP', 4, 5, 2)");
    }
};

// A couvert below zero would take off the bill: refused with a box where it is typed and set back
// to zero, as the service and the discount are. Left by F11 or by a click on the confirm, the
// key or the click stops there; the next press writes the bill as it is, with no couvert.
TEST_F(FecComTest, CouverNegativoRecusadoEConfirmacaoPara) {
    enum class Sai { F11, Clique };
    for (const Sai sai : {Sai::F11, Sai::Clique}) {
        SCOPED_TRACE(sai == Sai::F11 ? "F11" : "clique");
        plat::ui::Respostas::limpa();
        comanda();
        const int vendas = conta("select count(*) from FATURA");
        const int deVinte = conta("select count(*) from FATURA where VALOR = 20");
        CodigoEscolhido = "000012";
        TFormFecCom w;
        ASSERT_TRUE(teste::MostraComFoco(w, w.Edit31));
        w.Edit30->setText("01");
        w.Edit31->setText("20");
        w.BitBtn6->click();
        ASSERT_TRUE(teste::MostraComFoco(w, w.Edit5));
        w.Edit5->selectAll();
        QTest::keyClicks(w.Edit5, "-10");
        if (sai == Sai::F11)
            QTest::keyClick(w.Edit5, Qt::Key_F11);
        else
            teste::Clica(w.BitBtn3);
        QApplication::processEvents();
        EXPECT_EQ(mensagens(), QStringList{"|      Valor do couver invalido      |"});
        EXPECT_EQ(conta("select count(*) from FATURA"), vendas);
        EXPECT_TRUE(w.isVisible());
        EXPECT_TRUE(w.Edit5->text() == "0" || w.Edit5->text() == "0,00")
            << w.Edit5->text().toStdString();
        EXPECT_EQ(w.Label19->text(), "0,00");

        QTest::keyClick(QApplication::focusWidget(), Qt::Key_F11);
        QApplication::processEvents();
        EXPECT_EQ(conta("select count(*) from FATURA where VALOR = 20"), deVinte + 1);
        EXPECT_EQ(conta("select count(*) from FATURA"), vendas + 1);
    }
}

}  // namespace
