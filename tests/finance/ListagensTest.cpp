/*
 * Checks the lists of payable titles: first the query behind them, over a table of filters, then
 * three report windows. The fixture stores three titles that differ in issue date, settlement
 * date, type and supplier, so each filter picks out a different set. The window tests build the
 * form directly, fill it in and queue a preview handler before the click that prints. They then
 * compare the texts of the captured page model. The supplier ledger test replaces the stored
 * titles with ones made through the title functions.
 */
#include "finance/RelatorioFinanceiro.h"
#include "finance/Titulos.h"
#include "finance/UnitFicMovX.h"
#include "finance/UnitRelTitulosX.h"
#include "foundation/Busca.h"
#include "foundation/Globais.h"
#include "foundation/UnitLogon.h"
#include "platform/report/Visualizacao.h"
#include "tests/support/Janela.h"

#include <QComboBox>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>

namespace {

std::string Texto(const QStringList& l) {
    return l.join(" / ").toStdString();
}

class ListagensTest : public teste::JanelaTest {
  protected:
    void SetUp() override {
        JanelaTest::SetUp();
        NomeEmpresa = "BAR DO PORTO";
        auto& c = Logon();
        // Only supplier 7 and type 3 are registered. Title 102 names supplier 9 and title 101 has
        // type 1, so the lists must not depend on a matching row in these tables.
        c.executa("insert into FORNECEDOR (CODIGO, NOME) values (7, 'ADEGA SUL')");
        c.executa("insert into TIPBAIXA (CODIGO, NOME) values (3, 'CHEQUE')");
        // Settled on the last day of March, the only title with interest and the only one of type
        // 3.
        titulo("100", 7, "ADEGA SUL", QDate(2024, 3, 1), QDate(2024, 3, 10), QDate(2024, 3, 31), 3,
               100, 1);
        titulo("101", 7, "ADEGA SUL", {}, QDate(2024, 3, 10), QDate(2024, 4, 1), 1, 50, 0);
        // The open title: it has neither a settlement date nor a type.
        titulo("102", 9, "BEBIDAS NORTE", QDate(2024, 3, 5), QDate(2024, 3, 20), {}, {}, 30, 0);
    }
    void titulo(const QString& n, int codigo, const QString& nome, const QDate& emissao,
                const QDate& vencimento, const QDate& baixa, const QVariant& tipo, double valor,
                double juros) {
        // An invalid date, which is what {} gives, is stored as NULL, so the title has no such
        // date at all.
        const auto d = [](const QDate& x) { return x.isValid() ? QVariant(x) : QVariant(); };
        Logon().executa(
            "insert into PAGARQ (DUPLICATA, CODIGO, NOME, EMISSAO, VENCIMENTO, BAIXA, TIPO, "
            "VALOR, JUROS) values (?, ?, ?, ?, ?, ?, ?, ?, ?)",
            {n, codigo, nome, d(emissao), d(vencimento), d(baixa), tipo, valor, juros});
    }
    void guarda(plat::report::Modelo& m, const QString& pdf = {}) {
        // Has to be queued before the click that prints, and the model it fills by reference must
        // outlive the preview. Rejecting the preview lets that click return.
        quando<plat::report::Visualizacao>([&m, pdf](plat::report::Visualizacao& v) {
            m = v.modelo();
            if (!pdf.isEmpty()) v.exporta(plat::report::Exporta::Pdf, pdf);
            v.reject();
        });
    }
};

TEST_F(ListagensTest, PeriodoTipoESituacao) {
    // A supplier or type of 0 means no filter. The period applies only to the chosen date: title
    // 101, settled on 1 April, still counts as settled when the period is tested against its due
    // date of 10 March. A title without the chosen date is left out, as 101 is when listing by
    // issue date.
    const struct {
        DataTitulo data;
        int fornecedor, tipo;
        Situacao situacao;
        const char* esperado;
    } casos[] = {
        // Settled on the last day is in, the day after is out.
        {DataTitulo::Baixa, 0, 0, Situacao::Todos, "100"},
        {DataTitulo::Baixa, 0, 3, Situacao::Todos, "100"},
        {DataTitulo::Baixa, 0, 1, Situacao::Todos, ""},
        {DataTitulo::Vencimento, 0, 0, Situacao::Abertos, "102"},
        {DataTitulo::Vencimento, 0, 0, Situacao::Baixados, "100 101"},
        {DataTitulo::Vencimento, 0, 0, Situacao::Todos, "100 101 102"},
        {DataTitulo::Vencimento, 9, 0, Situacao::Todos, "102"},
        {DataTitulo::Emissao, 0, 0, Situacao::Todos, "100 102"},
        {DataTitulo::Emissao, 7, 0, Situacao::Todos, "100"},
    };
    for (const auto& c : casos) {
        FiltroTitulos f;
        f.data = c.data;
        f.inicio = QDate(2024, 3, 1);
        f.fim = QDate(2024, 3, 31);
        f.fornecedor = c.fornecedor;
        f.tipo = c.tipo;
        f.situacao = c.situacao;
        QStringList numeros;
        // The numbers are joined in the order returned, so each case checks the sorting as well as
        // the selection.
        for (const auto& l : TitulosDoPeriodo(Logon(), f)) numeros << l.duplicata;
        EXPECT_EQ(numeros.join(' ').toStdString(), c.esperado)
            << int(c.data) << " " << c.fornecedor << " " << c.tipo << " " << int(c.situacao);
    }
    // Text that is not a number as a whole gives 0, which the filter takes as every supplier, and
    // blanks around a number are ignored.
    EXPECT_EQ(CodigoDaCaixa("1' or '1'='1"), 0);
    EXPECT_EQ(CodigoDaCaixa(" 9 "), 9);
}

TEST_F(ListagensTest, TitulosPorPeriodoAgrupadosPorVencimento) {
    QTemporaryDir dir;
    const QString pdf = dir.filePath("periodo.pdf");
    plat::report::Modelo m;
    TFormRelPeriodoX f;
    EXPECT_EQ(f.Edit1->text(), "0");
    // The starting choice is left alone, and the report printed below comes out grouped by due
    // date.
    EXPECT_EQ(f.RadioGroup1->ItemIndex(), 1);
    // An invalid date fails and leaves "&Imprimir" enabled for another try.
    f.MaskEdit1->setText("32/03/24");
    f.MaskEdit2->setText("31/03/24");
    f.BitBtn1->click();
    EXPECT_EQ(mensagens().size(), 1);
    EXPECT_TRUE(f.BitBtn1->isEnabled());

    f.MaskEdit1->setText("01/03/24");
    f.Edit1->setText("1' or '1'='1");
    // With this choice the report has to list open and settled titles together: 102 is open, 100
    // and 101 are settled.
    f.RadioGroup2->DefineItemIndex(2);
    guarda(m, pdf);
    f.BitBtn1->click();
    // The box is rewritten with the code actually used. As that is 0, titles of suppliers 7 and 9
    // both appear.
    EXPECT_EQ(f.Edit1->text(), "0");
    EXPECT_EQ(Texto(m.textos("duplicata")), "100 / 101 / 102");
    EXPECT_EQ(Texto(m.textos("grupo")), "10/03/24 / 20/03/24");
    // Two titles of one day: one "TOTAL DO DIA" with their sums.
    EXPECT_EQ(Texto(m.textos("diaValor")), "150,00 / 30,00");
    EXPECT_EQ(Texto(m.textos("diaJuros")), "1,00 / 0,00");
    EXPECT_EQ(Texto(m.textos("geralValor")), "180,00");
    // Title 101 has no issue date, so its place shows the separators of an empty date instead of
    // an empty text.
    EXPECT_EQ(Texto(m.textos("emissao")), "01/03/24 / " + std::string("  /  /") + " / 05/03/24");
    EXPECT_EQ(Texto(m.textos("periodo")), "01/03/24 A 31/03/24");
    EXPECT_EQ(Texto(m.textos("empresa")), "BAR DO PORTO");

    QProcess p;
    p.start("pdftotext", {"-layout", pdf, "-"});
    ASSERT_TRUE(p.waitForFinished(30000));
    const QString texto = QString::fromUtf8(p.readAllStandardOutput());
    for (const char* s : {"Contas a Pagar - Relatório de Titulos por Periodo", "DATA DO VENCIMENTO",
                          "TOTAL DO DIA", "TOTAL GERAL", "BEBIDAS NORTE", "150,00"})
        EXPECT_TRUE(texto.contains(QString::fromUtf8(s))) << s;
}

TEST_F(ListagensTest, BaixadosPorTipoEFaltaDeTipo) {
    TFormRelBaixaX f;
    ASSERT_EQ(f.ComboBox1->count(), 2);
    EXPECT_EQ(f.ComboBox1->itemText(1), "003 CHEQUE");
    f.MaskEdit1->setText("01/03/24");
    f.MaskEdit2->setText("31/03/24");
    // Clears the selection so that the missing type is what gets refused. The dates are already
    // valid, and the second click changes only the type.
    f.ComboBox1->setCurrentIndex(-1);
    f.BitBtn1->click();
    EXPECT_EQ(mensagens(), QStringList{"      Falta Escolher o Tipo      "});
    plat::report::Modelo m;
    f.ComboBox1->setCurrentIndex(1);
    guarda(m);
    f.BitBtn1->click();
    // Title 100 is the only match: 101 has type 1 and was settled on 1 April, and 102 is not
    // settled.
    EXPECT_EQ(Texto(m.textos("duplicata")), "100");
    EXPECT_EQ(Texto(m.textos("tipo")), "3");
    // This one stays open and ready.
    EXPECT_TRUE(f.BitBtn1->isEnabled());
}

TEST_F(ListagensTest, FichaDoFornecedor) {
    auto& c = Logon();
    // Removes the fixture's titles, two of which belong to supplier 7, so that the ledger can only
    // show what is created here.
    c.executa("delete from PAGARQ");
    DadosTitulo t{"NF-9", "ADEGA SUL", {}, 7, {}, 80.0, {}, QDate(2024, 3, 1), {}, {}};
    const int id = CriaTitulo(c, t);
    t.baixa = QDate(2024, 3, 9);
    // Settles the title just created, found by the id that CriaTitulo returned, on a day inside
    // the period.
    BaixaTitulo(c, id, t);
    // Same supplier but dated 2 April, so it must not appear in the March ledger.
    CriaTitulo(c, {"NF-10", "ADEGA SUL", {}, 7, {}, 5.0, {}, QDate(2024, 4, 2), {}, {}});

    TFormFicMovX f;
    f.Edit1->setText("7");
    f.MaskEdit1->setText("01/03/24");
    f.MaskEdit2->setText("31/03/24");
    plat::report::Modelo m;
    guarda(m);
    f.BitBtn1->click();
    EXPECT_EQ(Texto(m.textos("fornecedor")), "      7  -  ADEGA SUL");
    // One title gives two lines: its creation as a debit of 80 and its settlement as a credit of
    // 80, each with 0,00 in the other column.
    EXPECT_EQ(Texto(m.textos("historico")), "NF-9 / NF-9");
    EXPECT_EQ(Texto(m.textos("debito")), "80,00 / 0,00");
    EXPECT_EQ(Texto(m.textos("credito")), "0,00 / 80,00");
}

}  // namespace
