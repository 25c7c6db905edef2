/*
 * Follows the end-of-day report from its item on the order screen's menu and checks which
 * authority reaches the report window. The handler for that window is queued before the item is
 * triggered, because the checks afterwards read what it captured.
 */
#include "checkout/RegistroCaixa.h"
#include "checkout/UnitFecha.h"
#include "foundation/Janelas.h"
#include "foundation/UnitTabela.h"
#include "ordering/UnitBalcao.h"
#include "tests/support/Janela.h"

#include <QAction>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

namespace {

class ImprimirCaixaTest : public teste::JanelaTest {
  protected:
    void SetUp() override {
        JanelaTest::SetUp();
        Janelas::Limpa();
        RegistraJanelasCaixa();
    }
    void TearDown() override {
        Tabela().FechaTodos();
        Janelas::Limpa();
        JanelaTest::TearDown();
    }
};

// The order screen hands the end-of-day report the authoriser's flag: a "C" supervisor
// cannot pick another register.
TEST_F(ImprimirCaixaTest, TelaDePedidosPassaOAutorizador) {
    criaUsuario("CAIXA", "c1", "C", 767);
    TFormBalcao f;
    autoriza("CAIXA", "c1");
    QString flag;
    // Starts as true, with the flag empty, so both checks fail if the report window never opens
    // and the handler never runs.
    bool escolhe = true;
    quando<TFormFecha>([&](TFormFecha& j) {
        flag = j.Edit6->text();
        escolhe = j.Edit1->isEnabled() || j.SpeedButton1->isEnabled();
        j.BitBtn3->click();
    });
    QAction* item = f.ItensMenu.value("&Imprimir Caixa");
    ASSERT_NE(item, nullptr);
    ASSERT_TRUE(item->isEnabled());
    item->trigger();
    EXPECT_EQ(flag, "C");
    EXPECT_FALSE(escolhe);
}

}  // namespace
