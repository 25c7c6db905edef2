/*
 * Checks the takings per register at three levels: the rows read from the database, the text lines
 * built from them, and the window that shows or prints that text. The fixture seeds registers 9 to
 * 12 and both tests work on those rows, so changing an amount there moves expected figures in
 * both. The window test drives the form from a handler set before the window opens, and compares
 * the printed job with the viewed text instead of a second literal.
 */
#include "checkout/UnitFecMes.h"

#include "checkout/RegistroCaixa.h"
#include "foundation/Config.h"
#include "foundation/Globais.h"
#include "foundation/Janelas.h"
#include "foundation/UnitLogon.h"
#include "platform/print/Impressora.h"
#include "tests/checkout/EmpresaTeste.h"
#include "tests/support/Janela.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTextEdit>

namespace {

namespace grav = plat::print::Gravacao;

class FecMesTest : public teste::JanelaTest {
  protected:
    // Register 9 comes to 50 - 7,50 in cash plus 20 + 1 of JUROS on the card, 63,50 together. Its
    // SERVICO row of TIPO 6 must leave that sum alone.
    void SetUp() override {
        JanelaTest::SetUp();
        teste::EmpresaDoPorto();
        for (const char* sql : {
                 "insert into FORMAPAGA (CD, NOME) values (3, 'CARTAO DE CREDITO VI')",
                 // Register 9: cash with its change row and a card; register 10: fees only;
                 // register 11: what adds up to nothing; register 12: a card.
                 "insert into RECARQ (DUPLICATA, VALOR, JUROS, CAIXA, EMISSAO) values "
                 "('01-000001', 50, 0, 9, '2026-03-05')",
                 "insert into RECARQ (DUPLICATA, VALOR, JUROS, CAIXA, EMISSAO) values "
                 "('01-000001', -7.5, 0, 9, '2026-03-05')",
                 "insert into RECARQ (DUPLICATA, VALOR, JUROS, CAIXA, EMISSAO) values "
                 "('03-000002', 20, 1, 9, '2026-03-06')",
                 "insert into SERVICO (TIPO, VALOR, CAIXA) values (1, 4, 10)",
                 "insert into SERVICO (TIPO, VALOR, CAIXA) values (2, 6, 10)",
                 "insert into SERVICO (TIPO, VALOR, CAIXA) values (6, 3, 9)",
                 "insert into RECARQ (DUPLICATA, VALOR, JUROS, CAIXA, EMISSAO) values "
                 "('01-000003', 5, 0, 11, '2026-03-07')",
                 "insert into RECARQ (DUPLICATA, VALOR, JUROS, CAIXA, EMISSAO) values "
                 "('01-000003', -5, 0, 11, '2026-03-07')",
                 "insert into RECARQ (DUPLICATA, VALOR, JUROS, CAIXA, EMISSAO) values "
                 "('03-000004', 12, 0, 12, '2026-03-08')",
             })
            Logon().executa(sql);
    }
};

TEST_F(FecMesTest, LinhasPorCaixa) {
    // The last argument picks the payment form summed in valor, here 1 for cash, while custo takes
    // the forms together. Register 11 comes to 5 - 5 = 0 and is left out, so the range gives three
    // rows.
    const auto l = Balancete(Logon(), 9, 12, 1);
    ASSERT_EQ(l.size(), 3u);
    EXPECT_EQ(l[0].caixa, 9);
    EXPECT_DOUBLE_EQ(l[0].valor, 42.5);  // change lowers the cash
    EXPECT_DOUBLE_EQ(l[0].custo, 63.5);
    // The receipts are of 5 and 6 March; the later date wins.
    EXPECT_EQ(l[0].data, QDate(2026, 3, 6));
    // Fees only: the previous register's date.
    EXPECT_EQ(l[1].caixa, 10);
    // Register 10 has no receipt to take a date from, so it repeats the one of register 9.
    EXPECT_EQ(l[1].data, QDate(2026, 3, 6));
    EXPECT_DOUBLE_EQ(l[1].servico, 4);
    EXPECT_DOUBLE_EQ(l[1].couvert, 6);
    EXPECT_EQ(l[2].caixa, 12);
    EXPECT_DOUBLE_EQ(l[2].valor, 0);
    // One register; a reversed range gives headers and zero totals.
    EXPECT_EQ(Balancete(Logon(), 10, 10, 1).size(), 1u);
    EXPECT_TRUE(Balancete(Logon(), 12, 9, 1).empty());

    // The limits come with blanks, which the text trims, and the form's name is cut to fit its
    // column heading.
    TextoBalancete t{" 9", "12 ", "CARTAO DE CRED", true};
    const QStringList texto = LinhasBalancete(Balancete(Logon(), 9, 12, 3), t);
    EXPECT_EQ(
        texto.mid(0, 12).join('\n').toStdString(),
        QStringList(
            {"FATURAMENTO POR PERIODO", "BAR DO PORTO", "RUA DA PRAIA, 12", "SANTOS  -  SP",
             "Caixas de :9 a 12", "--------------------------------------",
             "Caixa  Data  CARTAO DE    Total ", "--------------------------------------",
             "9     06/03/26       21,00       63,50", "10    06/03/26        0,00        0,00",
             "12    08/03/26       12,00       12,00", "--------------------------------------"})
            .join('\n')
            .toStdString());
    // Column sums: 21 + 0 + 12 for the card and 63,50 + 0 + 12 for the total.
    EXPECT_EQ(texto.at(12), "                     33,00       75,50");
    EXPECT_EQ(texto.at(15), "COUVER / TX SERVICO PERIODO");
    // The fees section puts couvert before service: 6,00 and then 4,00.
    EXPECT_EQ(texto.at(21), "10    06/03/26        6,00        4,00");
}

TEST_F(FecMesTest, JanelaVisualizaOuImprimePelaRotaLegada) {
    Janelas::Limpa();
    RegistraJanelasCaixa();
    grav::liga({{"Laser", false}}, "Laser");
    QStringList textos;
    // The handler has to be set before Janelas::Abre, and texts are kept outside it so they can be
    // compared after the window has closed.
    quando<TFormFecMes>([&](TFormFecMes& f) {
        EXPECT_EQ(f.windowTitle(), "Faturamento por Periodo");
        ASSERT_EQ(f.ComboBox1->count(), 2);
        EXPECT_EQ(f.ComboBox1->itemText(1), "03 CARTAO DE CREDITO VI");
        EXPECT_EQ(f.ComboBox1->itemData(1).toInt(), 3);
        f.Edit1->setText("9");
        f.Edit2->setText("12");
        f.ComboBox1->setCurrentIndex(1);
        const auto viewer = [&](QDialog& v) {
            textos << v.findChild<QTextEdit*>()->toPlainText();
            v.accept();
        };
        // Set before the click, because the viewer opens and is accepted during it.
        quando<QDialog>(viewer);
        f.BitBtn2->click();
        EXPECT_EQ(f.ProgressBar1->value(), 100);
        // Without the box: no setup.INI line 15 goes to the viewer too.
        f.CheckBox2->setChecked(false);
        quando<QDialog>(viewer);
        f.BitBtn2->click();
        // A "J" code prints the text as pages on the current printer.
        QStringList setup(23);
        // Written while the window is open and obeyed by the next click, so the destination is
        // read at printing time.
        setup[15] = "10";
        GravaConfig("setup.INI", setup);
        f.BitBtn2->click();
        f.BitBtn3->click();
    });
    Janelas::Abre("TFormFecMes");
    ASSERT_EQ(textos.size(), 2);
    EXPECT_TRUE(textos[0].contains("12    08/03/26       12,00       12,00"));
    EXPECT_EQ(textos[1], textos[0]);
    // Three clicks on BitBtn2 leave one job: the two viewed texts must not reach the printer.
    ASSERT_EQ(grav::trabalhos().size(), 1u);
    EXPECT_EQ(grav::trabalhos()[0].fila, "Laser");
    EXPECT_EQ(grav::trabalhos()[0].linhas.join('\n'), textos[0]);
    EXPECT_TRUE(mensagens().isEmpty()) << mensagens().join('|').toStdString();
    grav::desliga();
    Janelas::Limpa();
}

}  // namespace
