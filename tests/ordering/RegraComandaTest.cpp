// The order screen and the check bill in one file: their headers compile together and a number
// typed at either finds the same comanda.
#include "checkout/UnitFecSimples.h"
#include "foundation/Comanda.h"
#include "foundation/UnitTabela.h"
#include "ordering/UnitBalcao.h"
#include "tests/support/Janela.h"

#include <QLineEdit>
#include <QTest>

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

// What the comanda field takes from the keyboard: what normalises to ten characters at most.
TEST_F(RegraComandaJanelasTest, CampoDaComandaTomaOQueCabeNaColuna) {
    TFormBalcao balcao;
    const struct {
        const char* teclado;
        const char* campo;
    } casos[] = {
        {"1234567890123", "1234567890"},     // a long number stops at ten
        {"(F)1234567890", "(F)1234567890"},  // the prefix is cut when normalised
        {"(F)12345678901", "(F)1234567890"},
        {"mesa 123456", "MESA 12345"},
        {"  12", "  12"},  // blanks are trimmed
        {"sao joao 12", "SAO JOAO 1"},
    };
    for (const auto& c : casos) {
        balcao.Edit1->clear();
        QTest::keyClicks(balcao.Edit1, QString::fromUtf8(c.teclado));
        EXPECT_EQ(balcao.Edit1->text(), QString::fromUtf8(c.campo)) << c.teclado;
        EXPECT_LE(NormalizaComanda(balcao.Edit1->text()).size(), LarguraComanda) << c.teclado;
    }
}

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
