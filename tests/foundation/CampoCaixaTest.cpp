/*
 * Checks a cash-number field that LigaCampoCaixa ties to a picker button and a print button. The
 * picker opens TFormVerCaixa, whose chosen line is cut down to its number for the field, and Enter
 * in the field moves on to the print button. ConfereCaixa decides what a cancelled choice leaves
 * behind, and TeclasCaixa which keys the field takes.
 */
#include "foundation/CampoCaixa.h"
#include "foundation/UnitVerCaixa.h"
#include "tests/support/Janela.h"

#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

class CampoCaixaTest : public teste::JanelaTest {
  protected:
    void SetUp() override {
        JanelaTest::SetUp();
        Logon().executa("insert into CONTDATA (CAIXA, DATA) values (7, '2026-03-05')");
        Logon().executa("insert into ESTFIC (CODIGO, DATA, CAIXA) values ('1', '2026-03-05', 7)");
    }
};

// A window with one cash field, its picker and a print button.
struct JanelaCaixa {
    // The widgets come from the member initialisers, so they exist before this body runs; the
    // layout hands them to janela, which deletes them with itself.
    JanelaCaixa(ConfereCaixa confere, TeclasCaixa teclas) {
        auto* v = new QVBoxLayout(&janela);
        v->addWidget(campo);
        v->addWidget(seletor);
        v->addWidget(imprimir);
        LigaCampoCaixa(campo, seletor, imprimir, confere, teclas);
        campo->setText("0");
        janela.show();
        janela.activateWindow();
        campo->setFocus();
    }
    QDialog janela;
    QLineEdit* campo = new QLineEdit;
    QToolButton* seletor = new QToolButton;
    QPushButton* imprimir = new QPushButton("Imprimir");
};

TEST_F(CampoCaixaTest, RespostaDoSeletor) {
    const struct {
        bool escolhe;
        ConfereCaixa confere;
        const char* esperado;
    } casos[] = {
        {true, ConfereCaixa::Sim, "00007"},
        {true, ConfereCaixa::Nao, "00007"},
        {false, ConfereCaixa::Sim, "0"},
        {false, ConfereCaixa::Nao, ""},
    };
    for (const auto& c : casos) {
        JanelaCaixa j(c.confere, TeclasCaixa::Digitos);
        // Set up before the click, because the field is checked as soon as click() returns.
        quando<TFormVerCaixa>([&](TFormVerCaixa& v) {
            ASSERT_EQ(v.ListBox1->count(), 1);
            EXPECT_EQ(v.ListBox1->item(0)->text(), "00007 - 05/03/26");
            if (c.escolhe) {
                v.ListBox1->setCurrentRow(0);
                QTest::keyClick(v.ListBox1, Qt::Key_Return);
            } else {
                v.reject();
            }
        });
        j.seletor->click();
        EXPECT_EQ(j.campo->text(), c.esperado) << c.escolhe;
    }
    // The number is the first five characters of the line. "Label1" gives "Label", which Sim turns
    // into "0" because it is not a number and Nao passes on as it is.
    EXPECT_EQ(CaixaEscolhida("12345 - 01/01/26", ConfereCaixa::Sim), "12345");
    EXPECT_EQ(CaixaEscolhida("Label1", ConfereCaixa::Sim), "0");
    EXPECT_EQ(CaixaEscolhida("Label1", ConfereCaixa::Nao), "Label");
}

TEST_F(CampoCaixaTest, TeclasDoCampo) {
    {
        JanelaCaixa j(ConfereCaixa::Sim, TeclasCaixa::Digitos);
        j.campo->setText("");
        QTest::keyClicks(j.campo, "1a2-3 ");
        EXPECT_EQ(j.campo->text(), "123");
        // Backspace does nothing: the text must be selected to be replaced.
        QTest::keyClick(j.campo, Qt::Key_Backspace);
        EXPECT_EQ(j.campo->text(), "123");
        j.campo->selectAll();
        QTest::keyClicks(j.campo, "9");
        EXPECT_EQ(j.campo->text(), "9");
        QTest::keyClick(j.campo, Qt::Key_Return);
        EXPECT_EQ(j.janela.focusWidget(), j.imprimir);
        // Enter must only move the focus; a result of 0 shows that it did not also accept the
        // dialog.
        EXPECT_EQ(j.janela.result(), 0);
    }
    {
        // In this mode letters and Backspace work as usual: "1a" less one character is "1".
        JanelaCaixa j(ConfereCaixa::Nao, TeclasCaixa::Enter);
        j.campo->setText("");
        QTest::keyClicks(j.campo, "1a");
        QTest::keyClick(j.campo, Qt::Key_Backspace);
        EXPECT_EQ(j.campo->text(), "1");
        QTest::keyClick(j.campo, Qt::Key_Return);
        EXPECT_EQ(j.janela.focusWidget(), j.imprimir);
    }
}

}  // namespace
