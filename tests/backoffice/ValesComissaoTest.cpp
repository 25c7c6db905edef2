/*
 * Checks employee vouchers and the service fee report through their windows. One window posts a
 * debit or credit to VALES, another prints an employee's ledger for a period, and the third totals
 * the fees in SERVICO by sale. Reports are caught as a Modelo through GuardaPrevia, as viewer
 * text, or as bytes in the file set as printer port. Catchers, window openers and queued answers
 * must be in place before the click that needs them.
 */
#include "backoffice/RegistroCadastros.h"
#include "backoffice/RelatoriosFuncionarios.h"
#include "backoffice/UnitComissao.h"
#include "backoffice/UnitDebCreFunc.h"
#include "backoffice/UnitValeFic.h"
#include "foundation/Busca.h"
#include "foundation/Config.h"
#include "foundation/Globais.h"
#include "foundation/Janelas.h"
#include "foundation/UnitLogon.h"
#include "platform/text/Cp1252.h"
#include "tests/checkout/EmpresaTeste.h"
#include "tests/support/Janela.h"
#include "tests/support/Previas.h"

#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

namespace {

using plat::report::Modelo;

class ValesTest : public teste::JanelaTest {
  protected:
    void SetUp() override {
        JanelaTest::SetUp();
        teste::EmpresaDoPorto();
        // Keeps the name in the company row equal to the global NomeEmpresa.
        Logon().executa("update EMPRESA set EMPRESA = ?", {NomeEmpresa});
        // Leaves 7 and 8 as the whole staff, so a test can count on 99 being unknown.
        sql("delete from VENDEDOR");
        sql("insert into VENDEDOR (CODIGO, NOME) values (7, 'MARIA')");
        sql("insert into VENDEDOR (CODIGO, NOME) values (8, 'PEDRO')");
    }
    void TearDown() override {
        // Openers registered by a test are dropped here, so they do not reach the next one.
        Janelas::Limpa();
        JanelaTest::TearDown();
    }
    void sql(const QString& s, const plat::db::Parametros& p = {}) { Logon().executa(s, p); }
    // Callers pass an empty QVariant for the side that does not apply, which stores a null there
    // and not a zero.
    void vale(int codigo, const QDate& d, const QVariant& debito, const QVariant& credito) {
        sql("insert into VALES (CODIGO, DATA, HISTORICO, DEBITO, CREDITO) values (?, ?, 'X', ?, ?)",
            {codigo, d, debito, credito});
    }
    int vales() { return conta("select count(*) from VALES"); }
};

TEST_F(ValesTest, SaldoELancamentoDeCreditoEDebito) {
    vale(7, QDate(2026, 3, 1), 50.0, QVariant());
    vale(7, QDate(2026, 3, 2), 30.0, QVariant());
    vale(7, QDate(2026, 3, 3), QVariant(), 20.0);
    vale(8, QDate(2026, 3, 3), 99.0, QVariant());
    TFormDebCreFunc f;
    f.Edit1->setText("7");
    f.Edit1Exit();
    EXPECT_EQ(f.Label4->text(), "MARIA");
    // Debits less credits of employee 7: 50 + 30 - 20 = 60. The 99 belongs to employee 8 and stays
    // out. The text is right-aligned in twelve characters.
    EXPECT_EQ(f.Label9->text(), "       60,00");

    // Real key presses, because the box changes what is typed: an x comes out as D and a c as C.
    // The C left at the end makes the voucher below a credit.
    QTest::keyClicks(f.Edit4, "x");
    EXPECT_EQ(f.Edit4->text(), "D");
    f.Edit4->clear();
    QTest::keyClicks(f.Edit4, "c");
    EXPECT_EQ(f.Edit4->text(), "C");
    f.MaskEdit1->setText("05/03/26");
    QTest::keyClicks(f.Edit2, "devolucao");
    f.Edit3->setText("15,5");
    // Refuses the receipt; the voucher must be stored all the same.
    plat::ui::Respostas::enfileira(plat::ui::Nao);
    f.BitBtn1->click();
    EXPECT_EQ(mensagens(), QStringList({"Deseja Imprimir recibo?"}));
    const auto r = Logon().executa(
        "select DATA, HISTORICO, DEBITO, CREDITO from VALES where CODIGO = 7 order by ID");
    // Three vouchers came from the setup, so in ID order the new one is at index 3. Stopping here
    // on a wrong size keeps the reads below within range.
    ASSERT_EQ(r.tamanho(), 4);
    EXPECT_EQ(r.valor(3, "DATA").toDate(), QDate(2026, 3, 5));
    EXPECT_EQ(r.valor(3, "HISTORICO").toString(), "DEVOLUCAO");
    EXPECT_TRUE(r.valor(3, "DEBITO").isNull());
    EXPECT_DOUBLE_EQ(r.valor(3, "CREDITO").toDouble(), 15.5);
    // The new credit lowers the balance: 60 - 15.5 = 44.5.
    EXPECT_DOUBLE_EQ(SaldoVales(Logon(), 7), 44.5);
    for (QLineEdit* e : {f.Edit1, f.Edit2, f.Edit3}) EXPECT_TRUE(e->text().isEmpty());
    // An emptied date still reads as its two separators, because the input mask keeps them in
    // text().
    EXPECT_EQ(f.MaskEdit1->text(), "//");
    EXPECT_TRUE(f.Label9->text().isEmpty());
    // Unlike the other boxes, the debit or credit letter survives for the next voucher.
    EXPECT_EQ(f.Edit4->text(), "C");
}

TEST_F(ValesTest, LancamentoRecusadoNaoGravaNada) {
    // Each case spoils one field and keeps the others acceptable, so the message can be traced to
    // that field. An amount may be a valid number and still be refused, as one thousand million
    // is.
    const struct {
        const char* codigo;
        const char* data;
        const char* valor;
        const char* mensagem;
    } casos[] = {
        {"7", "32/13/26", "10", "|   Erro no preenchimento...    |"},
        {"7", "05/03/26", "-10", "|   Erro no preenchimento...    |"},
        {"7", "05/03/26", "1e308", "|   Erro no preenchimento...    |"},
        {"7", "05/03/26", "1000000000", "|   Erro no preenchimento...    |"},
        // A code nobody has would be a voucher nobody owes.
        {"99", "05/03/26", "10", "|      Funcionario Não Localizado...        |"},
    };
    for (const auto& c : casos) {
        // Empties the message list, so the comparison below sees what this case alone produced.
        plat::ui::Respostas::limpa();
        TFormDebCreFunc f;
        f.Edit1->setText(c.codigo);
        f.MaskEdit1->setText(c.data);
        f.Edit3->setText(c.valor);
        f.BitBtn1->click();
        EXPECT_EQ(mensagens(), QStringList({c.mensagem}))
            << c.codigo << " " << c.data << " " << c.valor;
        EXPECT_EQ(vales(), 0);
    }
}

TEST_F(ValesTest, ReciboDoLancamentoEPesquisaDeFuncionario) {
    // Replaces the employee search window with an opener that just leaves 8 in the global
    // CodigoEscolhido, as a user's choice would.
    Janelas::Registra("TFormVerVend", [] { CodigoEscolhido = "8"; });
    TFormDebCreFunc f;
    f.Edit1->setText("1");
    f.SpeedButton2->click();
    EXPECT_EQ(f.Edit1->text(), "8");
    Janelas::Registra("TFormVerVend", [] {});  // closed without a choice
    f.SpeedButton2->click();
    EXPECT_EQ(f.Edit1->text(), "8");

    f.MaskEdit1->setText("05/03/26");
    f.Edit2->setText("ADIANTAMENTO");
    f.Edit3->setText("25");
    plat::ui::Respostas::enfileira(plat::ui::Sim);
    Modelo m;
    // The catcher has to be set before the click, since the Yes queued above makes the same click
    // produce the receipt.
    teste::GuardaPrevia(m);
    f.BitBtn1->click();
    EXPECT_EQ(vales(), 1);
    EXPECT_EQ(m.textos("titulo"), QStringList({"R E C I B O"}));
    EXPECT_EQ(m.textos("valor"), QStringList({"R$ 25,00"}));
    EXPECT_EQ(m.textos("empresa"), QStringList({"BAR DO PORTO"}));
    EXPECT_EQ(m.textos("historico"), QStringList({"ADIANTAMENTO"}));
    EXPECT_EQ(m.textos("local"), QStringList({"SANTOS-SP 05/03/26"}));
    EXPECT_EQ(m.textos("funcionario"), QStringList({"PEDRO"}));
}

// The February debit of 40 falls before the period, so it is no line of its own but the opening
// balance. The March credit brings it to 40 - 10 = 30. The April voucher and the one of employee 8
// must not count.
TEST_F(ValesTest, FichaDoPeriodoComSaldoAnterior) {
    vale(7, QDate(2026, 2, 15), 40.0, QVariant());
    vale(7, QDate(2026, 3, 10), QVariant(), 10.0);
    vale(7, QDate(2026, 4, 1), 99.0, QVariant());  // after the period
    vale(8, QDate(2026, 3, 10), 5.0, QVariant());
    TFormValeFic f;
    f.Edit1->setText("7");
    f.Edit1Exit();
    f.MaskEdit1->setText("01/03/26");
    f.MaskEdit2->setText("31/03/26");
    Modelo m;
    teste::GuardaPrevia(m);
    f.BitBtn1->click();
    EXPECT_EQ(m.textos("data"), QStringList({"10/03/26"}));
    EXPECT_EQ(m.textos("credito"), QStringList({"10,00"}));
    EXPECT_EQ(m.textos("saldo"), QStringList({"30,00"}));
    EXPECT_EQ(m.textos("total"), QStringList({"30,00"}));
    EXPECT_EQ(m.textos("funcionario"), QStringList({"7 - MARIA"}));

    // Printed again from the preview: the same figures.
    FichaVales ficha = FichaDeVales(Logon(), 7, QDate(2026, 3, 1), QDate(2026, 3, 31));
    // The rows are moved into the form; saldoAnterior is a separate member and is still good to
    // read in the same call.
    TFormValeFicQui form(std::move(ficha.linhas), ficha.saldoAnterior, "7 - MARIA");
    // Run once and then again on purpose: each run must start from the opening 40. A balance
    // carried over would start the second at 30 and end at 20.
    form.QuickRep1.gera();
    EXPECT_EQ(form.QuickRep1.gera().textos("total"), QStringList({"30,00"}));

    // An unfinished date must end in one message about the date, so the earlier messages are
    // cleared before the click.
    f.MaskEdit2->setText("31/");
    plat::ui::Respostas::limpa();
    f.BitBtn1->click();
    ASSERT_EQ(mensagens().size(), 1);
    EXPECT_TRUE(mensagens().first().contains("não é uma data válida"));
}

class TaxaServicoTest : public ValesTest {
  protected:
    // Code 3 is also the beginning of 33, so a match on part of the code would mix the two
    // employees' fees.
    void SetUp() override {
        ValesTest::SetUp();
        sql("delete from VENDEDOR");
        sql("insert into VENDEDOR (CODIGO, NOME) values (3, 'JOAO')");
        sql("insert into VENDEDOR (CODIGO, NOME) values (33, 'ANA')");
        const char* s =
            "insert into SERVICO (CODIGO, DATA, VALOR, TIPO, CAIXA, CONTROLE) values (?, ?, ?, ?, "
            "?, ?)";
        const QDate d(2026, 3, 10);
        // Register 9 goes in before register 5, while the report is expected to list 5 first.
        sql(s, {"3", d, 4.0, 1, 9, 50});
        sql(s, {"3", d, 4.0, 1, 5, 41});
        sql(s, {"3", d, 1.5, 1, 5, 41});  // the same sale and waiter: one line
        sql(s, {"3", d, 7.0, 1, 4, 40});  // out of the range
        sql(s, {"33", d, 8.0, 1, 5, 41});
        sql(s, {"3", d, 9.0, 2, 5, 41});  // a couvert
    }
    // Writes the output choice at index 15 of setup.INI and the port path as the second entry of
    // portas.INI. A test may call it again with the window already open, so the choice has to be
    // read at the click.
    void destino(const QString& d) {
        QStringList s(23);
        s[15] = d;
        GravaConfig("setup.INI", s);
        GravaConfig("portas.INI", {"", porta()});
    }
    QString porta() const { return raiz.caminho() + "/lpt1.txt"; }
};

TEST_F(TaxaServicoTest, QuarentaColunasUmaLinhaPorVenda) {
    destino("Informa porta");
    TFormComissao f;
    ASSERT_EQ(f.ComboBox1->currentText(), "00003 JOAO");
    f.Edit1->setText("5");
    f.Edit2->setText("9");
    f.BitBtn2->click();
    QFile arq(porta());
    ASSERT_TRUE(arq.open(QIODevice::ReadOnly));
    const QString regra(38, u'=');
    // Two lines survive the range 5 to 9: 4,00 + 1,50 = 5,50 for sale 41 and 4,00 for sale 50,
    // together 9,50. The port receives Cp1252 text with CR LF endings, and the empty last item
    // stands for the final line break. Both sides become std::string so that a failure prints
    // readable text.
    EXPECT_EQ(plat::text::deCp1252(arq.readAll()).toStdString(),
              QStringList({"RELATORIO DE TAXA SERVICO", "=========================", "BAR DO PORTO",
                           "RUA DA PRAIA, 12", "SANTOS Estado.:SP", "Func.:00003 JOAO", regra,
                           "Data       Caixa     Nota      Taxa", regra,
                           "10/03/26  5            00041      5,50",
                           "10/03/26  9            00050      4,00", regra,
                           "                                9,50", ""})
                  .join("\r\n")
                  .toStdString());

    // The viewer, or nothing at all.
    destino("Visualizar");
    QStringList visto;
    teste::GuardaVisao(visto);
    f.BitBtn2->click();
    // The sixth line is the employee's in the printed layout too. value() gives an empty string if
    // the viewer showed fewer lines, so the test fails without a crash.
    EXPECT_EQ(visto.value(5), "Func.:00003 JOAO");
    destino("Nao Imprimir");
    // The file of the first run is still there and has to go, or the check below would find it.
    QFile::remove(porta());
    f.BitBtn2->click();
    EXPECT_FALSE(QFile::exists(porta()));
    EXPECT_TRUE(mensagens().isEmpty());
}

TEST_F(TaxaServicoTest, OitentaColunasSempreVisualiza) {
    // The setting says not to print, yet the preview is expected: the 80-column layout does not
    // obey it.
    destino("Nao Imprimir");
    TFormComissao f;
    f.ComboBox1->setCurrentIndex(1);  // 33, beside 3
    f.RadioGroup1->DefineItemIndex(1);
    // The range 1 to 9 takes in all the rows of SERVICO, so it is the choice of employee that
    // leaves a single line.
    f.Edit1->setText("1");
    f.Edit2->setText("9");
    Modelo m;
    teste::GuardaPrevia(m);
    f.BitBtn2->click();
    const QStringList l = m.linhas(0);
    EXPECT_EQ(l.first(), "RELATÓRIO DE VENDA - TAXA DE SERVIÇO");
    // Compares from the column headings on, skipping whatever stands between the title and the
    // table.
    EXPECT_EQ(l.mid(l.indexOf("CAIXA | DATA | NOTA | GARCON | TAXA")),
              QStringList({"CAIXA | DATA | NOTA | GARCON | TAXA",
                           "5 | 10/03/26 | 41 | 00033 ANA | 8,00", "Total | 8,00"}));
}

}  // namespace
