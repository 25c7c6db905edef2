// The order screen and the check bill in one file: their headers compile together and a number
// typed at either finds the same comanda.
#include "checkout/UnitFecSimples.h"
#include "foundation/Comanda.h"
#include "foundation/UnitTabela.h"
#include "ordering/UnitBalcao.h"
#include "tests/support/Janela.h"

#include <QLineEdit>

namespace {

namespace ui = plat::ui;

const struct {
    const char* digitado;
    const char* numero;
} kCasos[] = {
    {"  12a", "12A"},          {"000012", "000012"},     {"12", "000012"},
    {"12/15", "12/15"},        {"são joão", "SAO JOAO"}, {"(F)12", "12"},
    {"(f)varanda", "VARANDA"}, {"mesa 5", "MESA 5"},     {"0", "000000"},
    {"1000001", "1000001"},    {" 12 ", "000012"},
};

TEST(RegraComandaTest, TabelaDoNumeroDigitado) {
    for (const auto& c : kCasos)
        EXPECT_EQ(NormalizaComanda(QString::fromUtf8(c.digitado)), QString(c.numero)) << c.digitado;
}

class RegraComandaJanelasTest : public teste::JanelaTest {
  protected:
    void TearDown() override {
        Tabela().FechaTodos();
        JanelaTest::TearDown();
    }
};

TEST_F(RegraComandaJanelasTest, PedidoEConferenciaLeemOMesmoNumero) {
    TFormBalcao balcao;
    TFormFecSimples conferencia;
    for (const auto& c : kCasos) {
        const QString digitado = QString::fromUtf8(c.digitado);
        // The comanda field of the order screen, with the opening question declined.
        ui::Respostas::enfileira(ui::Nao);
        balcao.Edit1->setText(digitado);
        balcao.Edit1Exit();
        // The kitchen reprint of the order screen.
        balcao.Edit14->setText(digitado);
        balcao.BitBtn1wwClick();
        conferencia.Edit2->setText(digitado);
        conferencia.Edit2Exit();
        const QString numero = QString::fromUtf8(c.numero);
        EXPECT_EQ(balcao.Edit1->text(), numero) << c.digitado;
        EXPECT_EQ(balcao.Edit14->text(), numero) << c.digitado;
        EXPECT_EQ(conferencia.Edit2->text(), numero) << c.digitado;
    }
}

}  // namespace
