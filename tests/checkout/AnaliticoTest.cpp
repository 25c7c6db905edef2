/*
 * Checks the detailed sales report of a cash register, first as the lines LinhasAnalitico returns
 * and then through the window that asks for register and terminal. A sale is a FATURA row; its
 * items in ESTFIC and its receipts in RECARQ are tied to it by note, register and terminal. The
 * window is opened by name through Janelas, so the handler that works it has to be queued before
 * Abre.
 */
#include "checkout/UnitFecAnalitico.h"

#include "checkout/RegistroCaixa.h"
#include "foundation/Globais.h"
#include "foundation/Janelas.h"
#include "foundation/UnitLogon.h"
#include "tests/checkout/EmpresaTeste.h"
#include "tests/support/Janela.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTextEdit>

namespace {

class AnaliticoTest : public teste::JanelaTest {
  protected:
    void SetUp() override {
        JanelaTest::SetUp();
        teste::EmpresaDoPorto();
        // The window takes its initial terminal from this global, which is why Edit17 is expected
        // to show 1.
        NumTerminal = "1";
        // Sale 9 shares register 4 with the others but belongs to terminal 2, so it tells whether
        // the terminal is honoured. The first two digits of DUPLICATA pick the payment name: 03 is
        // the CARTAO added here, while 77 has no entry and prints as Outros.
        for (const char* sql : {
                 "insert into FORMAPAGA (CD, NOME) values (3, 'CARTAO')",
                 "insert into PRODUTOS (CODIGO, NOME) values ('000010', 'CERVEJA')",
                 // Sale 8 written before sale 7: the report goes by the order written.
                 "insert into FATURA (NOTA, DATA, CAIXA, TERMINAL, VALOR) values (8, "
                 "'2026-03-05', 4, 1, 10)",
                 "insert into FATURA (NOTA, DATA, CAIXA, TERMINAL, VALOR) values (7, "
                 "'2026-03-05', 4, 1, 35)",
                 "insert into FATURA (NOTA, DATA, CAIXA, TERMINAL, VALOR) values (9, "
                 "'2026-03-05', 4, 2, 99)",
                 "insert into ESTFIC (CODIGO, SAIDA, VALOR, NFISCAL, CAIXA, TERMINAL) values "
                 "('000010', 2, 5, 8, 4, 1)",
                 "insert into ESTFIC (CODIGO, HISTORICO, SAIDA, VALOR, NFISCAL, CAIXA, TERMINAL) "
                 "values ('', 'PIZZA', 1, 35, 7, 4, 1)",
                 "insert into RECARQ (DUPLICATA, VALOR, NFISCAL, CAIXA, TERMINAL) values "
                 "('01-000008', 10, 8, 4, 1)",
                 "insert into RECARQ (DUPLICATA, VALOR, NFISCAL, CAIXA, TERMINAL) values "
                 "('03-000007', 20, 7, 4, 1)",
                 "insert into RECARQ (DUPLICATA, VALOR, NFISCAL, CAIXA, TERMINAL) values "
                 "('01-000007', 20, 7, 4, 1)",
                 "insert into RECARQ (DUPLICATA, VALOR, NFISCAL, CAIXA, TERMINAL) values "
                 "('01-000007', -5, 7, 4, 1)",
                 "insert into RECARQ (DUPLICATA, VALOR, NFISCAL, CAIXA, TERMINAL) values "
                 "('77-000007', 0.5, 7, 4, 1)",
             })
            Logon().executa(sql);
    }
};

TEST_F(AnaliticoTest, VendasNaOrdemGravadaComItensERecebimentos) {
    // Sale 8 shows its item as quantity 2, unit price 5,00 and total 10,00. The item of sale 7 has
    // a blank product code and prints no line. Receipts come in the order written, 03 before 01,
    // and the negative one keeps its own line instead of being netted. Joining the lines into one
    // std::string makes a failure readable.
    EXPECT_EQ(LinhasAnalitico(Logon(), 4, 1, "01").join('\n').toStdString(),
              QStringList({
                              "MOVIMENTO DO CAIXA",
                              "================================",
                              "BAR DO PORTO",
                              "RUA DA PRAIA, 12",
                              "SANTOS Estado.:SP  term:01",
                              "Cx.:0000004",
                              "------------------------------------",
                              "Qtd   Produto           Valor Total",
                              "------------------------------------",
                              "Data:05/03/26 Nota :8 R$ 10,00",
                              "00002 CERVEJA              5,00  10,00",
                              "DINHEIRO 01-000008    R$ 10,00",
                              "- - - - - - - - - - - - - - - - - - -",
                              "",
                              "Data:05/03/26 Nota :7 R$ 35,00",
                              "CARTAO 03-000007    R$ 20,00",
                              "DINHEIRO 01-000007    R$ 20,00",
                              "DINHEIRO 01-000007    R$ -5,00",
                              "Outros 77-000007    R$ 0,50",
                              "- - - - - - - - - - - - - - - - - - -",
                              "",
                              "",
                          })
                  .join('\n')
                  .toStdString());
}

TEST_F(AnaliticoTest, CaixaQueNaoENumeroEVisualizador) {
    // Starts from an empty registry and adds the checkout windows, so that Abre finds the window
    // by its name.
    Janelas::Limpa();
    RegistraJanelasCaixa();
    QString texto;
    // Runs once the window is open. It fills texto by reference, so that variable must be declared
    // outside and outlive the handler.
    quando<TFormFecAnalitico>([&](TFormFecAnalitico& f) {
        EXPECT_EQ(f.windowTitle(), "Relatório Analitico Diario");
        EXPECT_EQ(f.Edit17->text(), "1");
        // An empty register must give a message and leave the window open, since the steps after
        // it go on using the same form.
        f.Edit1->setText("");
        f.BitBtn1->click();
        f.Edit1->setText("4");
        f.Edit17->setText("2");
        // Queued after the refused click and before the valid one, because only the latter is
        // expected to open a viewer.
        quando<QDialog>([&](QDialog& v) {
            // Without a text field in the dialog texto stays empty, and the check on sale 9 fails.
            if (auto* m = v.findChild<QTextEdit*>()) texto = m->toPlainText();
            v.accept();
        });
        f.BitBtn1->click();
        f.BitBtn2->click();
    });
    Janelas::Abre("TFormFecAnalitico");
    // Exactly one message: the valid click must add none.
    EXPECT_EQ(mensagens(), QStringList{"'' não é um valor inteiro válido"});
    // The typed terminal 2 replaces the initial 1, so sale 9 is listed and sale 8, of terminal 1,
    // is not.
    EXPECT_TRUE(texto.contains("Nota :9 R$ 99,00")) << texto.toStdString();
    EXPECT_FALSE(texto.contains("Nota :8"));
    // This fixture has no TearDown of its own, so the test itself removes the windows it
    // registered.
    Janelas::Limpa();
}

}  // namespace
