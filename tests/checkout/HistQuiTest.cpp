/*
 * Checks the login and cash history report: its lines, its page breaks and its way from the menu
 * to a PDF. The fixture fills the company data and five history rows, and kHistorico holds the
 * page they must give. Two tests ask the report for its page model directly, with a fixed moment.
 * The last one opens the window by its registered name, reads the preview and runs the exported
 * PDF through pdftotext.
 */
#include "checkout/UnitHistQui.h"

#include "checkout/RegistroCaixa.h"
#include "foundation/Janelas.h"
#include "foundation/UnitLogon.h"
#include "foundation/UnitTabela.h"
#include "platform/report/Visualizacao.h"
#include "tests/support/Janela.h"

#include <QProcess>
#include <QTemporaryDir>

namespace {

using teste::JanelaTest;

std::string Texto(const QStringList& l) {
    return l.join('\n').toStdString();
}

// Cells of one printed line are joined by " | ". Entries 0 to 7 are the heading repeated on each
// page; the five history rows start at index 8.
const QStringList kHistorico = {
    "Histórico dos Login / Logoff /Abrir e Fechar Caixa",
    "EMPRESA | BAR DO PORTO",
    "ENDEREÇO | RUA DA PRAIA, 12",
    "CIDADE | SANTOS",
    "ESTADO | SP",
    "CNPJ | 12.345.678/0001-90",
    "DATA | 15/12/26 09:30:00",
    "DATA | OPERADOR | ACÃO",
    "01/12/26 08:00:01 | TESSMOR | Entrou Programa",
    "01/12/26 08:05:00 | TESSMOR | Abriu Caixa",
    "01/12/26 23:50:10 | MARIA | Fechou Caixa",
    "02/12/26 08:00:00 | MARIA | Reabriu Caixa",
    "02/12/26 09:00:00 | MARIA | Saiu Programa",
};

class HistQuiTest : public JanelaTest {
  protected:
    void SetUp() override {
        JanelaTest::SetUp();
        // An update, not an insert, so it relies on an EMPRESA row being there after the base
        // SetUp.
        Logon().executa(
            "update EMPRESA set EMPRESA = ?, ENDERECO = ?, CIDADE = ?, ESTADO = ?, CNPJ = ?",
            {"BAR DO PORTO", "RUA DA PRAIA, 12", "SANTOS", "SP", "12.345.678/0001-90"});
        // Written out of date order: the report keeps the order the rows were written in.
        const char* linhas[][3] = {{"01/12/26 08:00:01", "TESSMOR", "Entrou Programa"},
                                   {"01/12/26 08:05:00", "TESSMOR", "Abriu Caixa"},
                                   {"01/12/26 23:50:10", "MARIA", "Fechou Caixa"},
                                   {"02/12/26 08:00:00", "MARIA", "Reabriu Caixa"},
                                   {"02/12/26 09:00:00", "MARIA", "Saiu Programa"}};
        for (const auto& l : linhas)
            Logon().executa("insert into HISTORICO (HORA, OPERADOR, ACAO) values (?, ?, ?)",
                            {l[0], l[1], l[2]});
    }
    // Fixed so that the heading's DATA line can be compared with 15/12/26 09:30:00 on whatever day
    // the test runs.
    const QDateTime momento{QDate(2026, 12, 15), QTime(9, 30)};
};

TEST_F(HistQuiTest, ListaTodoOHistoricoNaOrdemGravada) {
    plat::report::Modelo m;
    {
        // The inner scope destroys the form, which must close TabEmpresa; the model is declared
        // outside it and stays readable.
        TFormHistQui form;
        EXPECT_TRUE(Tabela().TabEmpresa.ativo());
        form.QuickRep1.defineMomento(momento);
        m = form.QuickRep1.gera();
    }
    EXPECT_FALSE(Tabela().TabEmpresa.ativo());
    ASSERT_EQ(m.quantas(), 1);
    EXPECT_EQ(Texto(m.linhas(0)), Texto(kHistorico));
    EXPECT_EQ(m.tamanho.width(), 210);  // A4 portrait
}

TEST_F(HistQuiTest, MuitasLinhasSeguemNaProximaPaginaSemPerderNenhuma) {
    // With the five rows from SetUp this makes 100. The remainder keeps the minutes in range, so i
    // = 60 gives 10:00:00 again and times repeat.
    for (int i = 0; i < 95; ++i)
        Logon().executa("insert into HISTORICO (HORA, OPERADOR, ACAO) values (?, ?, ?)",
                        {QString("03/12/26 10:%1:00").arg(i % 60, 2, 10, QChar('0')), "JOAO",
                         "Entrou Programa"});
    TFormHistQui form;
    form.QuickRep1.defineMomento(momento);
    const auto m = form.QuickRep1.gera();
    ASSERT_GT(m.quantas(), 1);
    const QStringList operadores = m.textos("operador");
    ASSERT_EQ(operadores.size(), 100);
    EXPECT_EQ(operadores.mid(0, 3), QStringList({"TESSMOR", "TESSMOR", "MARIA"}));
    // Every page repeats the title, the company lines and the column titles.
    for (int p = 0; p < m.quantas(); ++p)
        EXPECT_EQ(Texto(m.linhas(p).mid(0, 8)), Texto(kHistorico.mid(0, 8)));
}

TEST_F(HistQuiTest, OMenuMostraAVisualizacaoEExportaPdf) {
    Janelas::Limpa();
    RegistraJanelasCaixa();
    QTemporaryDir dir;
    const QString pdf = dir.filePath("historico.pdf");
    QStringList linhas;
    // Set up before Abre, because the preview is shown and answered inside that call; the lines
    // and the PDF are ready when it returns.
    quando<plat::report::Visualizacao>([&](plat::report::Visualizacao& v) {
        linhas = v.modelo().linhas(0);
        v.exporta(plat::report::Exporta::Pdf, pdf);
        v.reject();
    });
    Janelas::Abre("TFormHistQui");
    Janelas::Limpa();
    EXPECT_FALSE(Tabela().TabEmpresa.ativo());
    ASSERT_EQ(linhas.size(), kHistorico.size());
    // No moment is fixed on this path, so the comparison skips the DATA line and starts at the
    // column titles, index 7.
    EXPECT_EQ(Texto(linhas.mid(7)), Texto(kHistorico.mid(7)));

    QProcess p;
    p.start("pdftotext", {"-layout", pdf, "-"});
    // Also false when pdftotext cannot be started, so the tool has to be installed.
    ASSERT_TRUE(p.waitForFinished(30000));
    ASSERT_EQ(p.exitCode(), 0);
    const QString texto = QString::fromUtf8(p.readAllStandardOutput());
    for (const char* s : {"Histórico dos Login / Logoff /Abrir e Fechar Caixa", "BAR DO PORTO",
                          "ACÃO", "Reabriu Caixa", "23:50:10"})
        EXPECT_TRUE(texto.contains(QString::fromUtf8(s))) << s;
}

}  // namespace
