/*
 * Checks the customer listings from the query up to the printed page. The birthday and wedding
 * search is called directly with a fixed "today", then through its window, whose preview is caught
 * and read as a report model. The customer and supplier listings are exported from the preview to
 * PDF and read back as text. The tests share the customers inserted by the fixture, and a preview
 * handler has to be set before the click that opens the preview.
 */
#include "backoffice/UnitRelAniCas.h"
#include "backoffice/UnitRelCli.h"

#include "foundation/Busca.h"
#include "foundation/UnitLogon.h"
#include "platform/report/Visualizacao.h"
#include "tests/support/Janela.h"

#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>

namespace {

using plat::report::Visualizacao;

class ListagensCadastroTest : public teste::JanelaTest {
  protected:
    // Customers go in out of code order (3, 1, 2, 4), so a listing that comes out 1, 2, 3, 4 was
    // sorted by the program and not by insertion. DINO has no birth date and CARLA and BETO no
    // wedding date, so null dates are covered too.
    void SetUp() override {
        JanelaTest::SetUp();
        auto& c = Logon();
        c.executa("delete from CLIENTES");
        c.executa("update EMPRESA set EMPRESA = 'BAR DO PORTO'");
        const int ano = QDate::currentDate().year();
        cliente(3, "CARLA", QDate(1990, 3, 15), {});
        cliente(1, "ANA", QDate(1980, 3, 31), QDate(2010, 3, 20));
        cliente(2, "BETO", QDate(2000, 2, 29), {});
        cliente(4, "DINO", {}, QDate(ano - 1, 3, 2));
    }
    void cliente(int codigo, const QString& nome, const QVariant& nasc, const QVariant& casamento) {
        Logon().executa(
            "insert into CLIENTES (CODIGO, NOME, FONE, CIDADE, NASC, CASAMENTO) values (?, ?, "
            "'3333-0000', 'SANTOS', ?, ?)",
            {codigo, nome, nasc, casamento});
    }
    // Flattens the result to one string, such as "1 Dia:31 Mes: 03 / 3 Dia:15 Mes: 03"; no rows
    // give an empty string, which is what the cases that find nobody compare with.
    static QString lista(const std::vector<LinhaAniversario>& l) {
        QStringList s;
        for (const auto& a : l) s << QString::number(a.codigo) + " " + a.historico;
        return s.join(" / ");
    }
    // The "-" sends the text to standard output and -layout keeps the columns in place. If
    // pdftotext does not run, the result is empty and the checks on its contents fail.
    static QString pdfTexto(const QString& pdf) {
        QProcess p;
        p.start("pdftotext", {"-layout", pdf, "-"});
        p.waitForFinished();
        return QString::fromUtf8(p.readAllStandardOutput());
    }
    // Call before the click that opens the preview. The model is filled through the reference when
    // the preview appears, so it must still exist then; the preview is rejected at the end so that
    // the click can return.
    void guarda(plat::report::Modelo& m, const QString& pdf = {}) {
        quando<Visualizacao>([&m, pdf](Visualizacao& v) {
            m = v.modelo();
            if (!pdf.isEmpty()) v.exporta(plat::report::Exporta::Pdf, pdf);
            v.reject();
        });
    }
};

TEST_F(ListagensCadastroTest, AniversariosDoPeriodoNoAnoCorrente) {
    // A fixed day in a year without 29 February keeps the cases independent of the day the test
    // runs.
    const QDate hoje(2025, 6, 1);
    const struct {
        Comemoracao qual;
        QDate de, ate;
        const char* esperado;
    } casos[] = {
        // Code order, not date order.
        {Comemoracao::Aniversario,
         {2025, 3, 1},
         {2025, 3, 31},
         "1 Dia:31 Mes: 03 / 3 Dia:15 Mes: 03"},
        {Comemoracao::Aniversario, {2025, 3, 15}, {2025, 3, 15}, "3 Dia:15 Mes: 03"},
        // 29 February in a year without it is the 28th.
        {Comemoracao::Aniversario, {2025, 2, 28}, {2025, 2, 28}, "2 Dia:29 Mes: 02"},
        {Comemoracao::Aniversario, {2025, 3, 1}, {2025, 3, 1}, ""},
        // Another year, or its part running into the next, finds nothing.
        {Comemoracao::Aniversario, {2024, 3, 1}, {2024, 3, 31}, ""},
        {Comemoracao::Aniversario, {2025, 12, 1}, {2026, 3, 31}, ""},
        {Comemoracao::Casamento,
         {2025, 3, 1},
         {2025, 3, 31},
         "1 Dia:20 Mes: 03 / 4 Dia:02 Mes: 03"},
    };
    for (const auto& c : casos)
        EXPECT_EQ(lista(Aniversariantes(Logon(), c.qual, c.de, c.ate, hoje)).toStdString(),
                  c.esperado)
            << c.de.toString().toStdString();
    // In a leap year the same birthday, 29/02/2000, stays on the 29th.
    EXPECT_EQ(lista(Aniversariantes(Logon(), Comemoracao::Aniversario, {2024, 2, 29}, {2024, 2, 29},
                                    QDate(2024, 1, 1)))
                  .toStdString(),
              "2 Dia:29 Mes: 02");
}

TEST_F(ListagensCadastroTest, JanelaDeAniversarios) {
    // The window takes no "today" from the test, so the period is built from the clock: a fixed
    // year would find nobody once that year had passed.
    const QString aa = QDate::currentDate().toString("yy");
    TFormRelAniCas w;
    w.MaskEdit1->setText("01/03/" + aa);
    w.MaskEdit2->setText("31/03/" + aa);
    plat::report::Modelo m;
    guarda(m);
    w.BitBtn1->click();
    ASSERT_EQ(m.quantas(), 1);
    EXPECT_EQ(m.textos("titulo"), QStringList{"Listagem Aniversariantes no Periodo"});
    EXPECT_EQ(m.textos("colunaData"), QStringList{"ANIVERSARIO"});
    EXPECT_EQ(m.textos("periodo"), QStringList{"Periodo de 01/03/" + aa + " a 31/03/" + aa});
    EXPECT_EQ(m.textos("codigo"), QStringList({"1", "3"}));
    EXPECT_EQ(m.textos("historico"), QStringList({"Dia:31 Mes: 03", "Dia:15 Mes: 03"}));
    EXPECT_EQ(m.textos("empresa.EMPRESA"), QStringList{"BAR DO PORTO"});

    w.RadioGroup1->DefineItemIndex(1);
    guarda(m);
    w.BitBtn1->click();
    EXPECT_EQ(m.textos("titulo"), QStringList{"Listagem Casamentos no Periodo"});
    EXPECT_EQ(m.textos("colunaData"), QStringList{"CASAMENTO"});
    EXPECT_EQ(m.textos("codigo"), QStringList({"1", "4"}));

    // The choice still stands at weddings and none falls on these two days, so the message comes
    // instead of a preview, with the birthday wording. The second click then meets 31 February,
    // which is no date.
    w.MaskEdit1->setText("01/01/" + aa);
    w.MaskEdit2->setText("02/01/" + aa);
    w.BitBtn1->click();
    w.MaskEdit2->setText("31/02/" + aa);
    w.BitBtn1->click();
    ASSERT_EQ(mensagens().size(), 2);
    EXPECT_EQ(mensagens()[0], "       Não Existe Aniversariante neste dia       ");
    EXPECT_TRUE(mensagens()[1].startsWith("Erro em uma das datas"));
}

TEST_F(ListagensCadastroTest, ListagensDeClientesEFornecedoresEmPdf) {
    Logon().executa(
        "insert into FORNECEDOR (CODIGO, NOME, CNPJ, ESTADUAL) values (45, 'DISTRIB', "
        "'12.345.678/0001-90', 'ISENTO')");
    QTemporaryDir dir;
    plat::report::Modelo m;
    {
        TFormRelCli w;
        w.show();
        guarda(m, dir.filePath("cli.pdf"));
        w.BitBtn2->click();
        EXPECT_EQ(w.result(), QDialog::Accepted);  // closes after its preview
    }
    EXPECT_EQ(m.textos("codigo"), QStringList({"1", "2", "3", "4"}));
    const QString cli = pdfTexto(dir.filePath("cli.pdf"));
    for (const char* t : {"Listegem de Clientes", "BAR DO PORTO", "NOME DO CLIENTE", "CPF/CNPJ",
                          "RG/I.ESTADUAL", "ANA", "SANTOS", "3333-0000"})
        EXPECT_TRUE(cli.contains(QString::fromUtf8(t))) << t;

    TFormRelFor w;
    w.show();
    // Unlike the customer window, this one stays open after its preview; the second round proves
    // that its button works again.
    for (int i = 0; i < 2; ++i) {
        guarda(m, dir.filePath("for.pdf"));
        w.BitBtn2->click();
        EXPECT_TRUE(w.isVisible());
        EXPECT_TRUE(w.BitBtn2->isEnabled());
    }
    const QString forn = pdfTexto(dir.filePath("for.pdf"));
    for (const char* t : {"Listegem de Fornecedores", "BAR DO PORTO", "NOME DO FORNECEDOR",
                          "I.ESTADUAL", "DISTRIB", "12.345.678/0001-90", "ISENTO", "45"})
        EXPECT_TRUE(forn.contains(QString::fromUtf8(t))) << t;
    // The "CPF/CNPJ" heading belongs to the customer listing, so its absence shows that the
    // supplier layout was printed.
    EXPECT_FALSE(forn.contains("CPF/CNPJ"));
}

}  // namespace
