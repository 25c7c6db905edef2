/*
 * Checks the daily expenses window and its printed receipt against a local database. The fixture
 * opens register 1 on terminal 02 and offers two views of the result: the rows as stored and the
 * rows as the grid shows them. The tests add, change and delete expenses by keyboard and by
 * button, and follow what happens to invalid or missing amounts, to a closed register and to an
 * empty grid. The expense and company tables are shared through Tabela(), so several tests also
 * check that closing the window closes them.
 */
#include "checkout/UnitDesp.h"

#include "checkout/RegistroCaixa.h"
#include "checkout/UnitRecQui.h"
#include "foundation/Globais.h"
#include "foundation/Janelas.h"
#include "foundation/UnitAbrFec.h"
#include "foundation/UnitLogon.h"
#include "foundation/UnitTabela.h"
#include "platform/report/Visualizacao.h"
#include "platform/text/Datas.h"
#include "tests/support/Janela.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

namespace {

// Joined into one std::string so that a failed comparison prints readable text, line by line.
std::string Texto(const QStringList& l) {
    return l.join('\n').toStdString();
}

class DespTest : public teste::JanelaTest {
  protected:
    void SetUp() override {
        JanelaTest::SetUp();
        // Stored with each new expense as the number 2, which is the "/2" in the expected rows.
        NumTerminal = "02";
        Logon().executa(
            "update EMPRESA set EMPRESA = ?, ENDERECO = ?, CIDADE = ?, ESTADO = ?, CNPJ = ?",
            {"BAR DO PORTO", "RUA DA PRAIA, 12", "SANTOS", "SP", "12.345.678/0001-90"});
        ASSERT_EQ(AbreCaixa(Logon(), QDate(2026, 12, 15), 100, "MARIA"), 1);
    }
    void despesa(int caixa, int terminal, const QString& historico, const QVariant& valor) {
        Logon().executa(
            "insert into DESPLOJA (DATA, HISTORICO, VALOR, CAIXA, TERMINAL) values (?, ?, ?, ?, ?)",
            {QDate(2026, 12, 15), historico, valor, caixa, terminal});
    }
    // One text for each row, as "register/terminal description amount", in the order of insertion.
    // The amount is the raw database value, 12.5, where the grid shows 12,50.
    QStringList gravadas() {
        QStringList l;
        const auto r =
            Logon().executa("select CAIXA, TERMINAL, HISTORICO, VALOR from DESPLOJA order by ID");
        for (const auto& v : r.linhas())
            l << QString("%1/%2 %3 %4")
                     .arg(v[0].toString(), v[1].toString(), v[2].toString(), v[3].toString());
        return l;
    }
    static QStringList grade(const TFormDesp& f) {
        QStringList l;
        const auto* m = f.DBGrid1->model();
        for (int r = 0; r < m->rowCount(); ++r) {
            QStringList c;
            for (int k = 0; k < m->columnCount(); ++k) c << m->index(r, k).data().toString();
            l << c.join(" | ");
        }
        return l;
    }
    const QString hoje = plat::text::formataData(QDate::currentDate());
};

TEST_F(DespTest, NovaDespesaPeloTecladoLevaDataCaixaETerminal) {
    TFormDesp f;
    f.show();
    EXPECT_EQ(f.windowTitle(), "Despesas Diarias");
    EXPECT_FALSE(f.DBEdit1->isEnabled());
    EXPECT_FALSE(f.DBEdit2->isEnabled());

    f.BitBtn1->click();
    EXPECT_TRUE(f.DBEdit1->isEnabled());
    EXPECT_TRUE(f.DBEdit2->isEnabled());
    // Typed in small letters and stored in capitals, as the row below shows.
    QTest::keyClicks(f.DBEdit1, "gelo e carvao");
    QTest::keyClick(f.DBEdit1, Qt::Key_Return);
    QTest::keyClicks(f.DBEdit2, "12.5");
    EXPECT_EQ(f.DBEdit2->text(), "12,5");
    // Enter in the amount field confirms the expense: the row is written and both fields are
    // locked again.
    QTest::keyClick(f.DBEdit2, Qt::Key_Return);

    EXPECT_TRUE(mensagens().isEmpty());
    EXPECT_FALSE(f.DBEdit1->isEnabled());
    EXPECT_FALSE(f.DBEdit2->isEnabled());
    EXPECT_EQ(gravadas(), QStringList{"1/2 GELO E CARVAO 12.5"});
    const auto r = Logon().executa("select DATA, CODIGO from DESPLOJA");
    // The date is the day of typing, not the day the register was opened, 15/12/2026.
    EXPECT_EQ(r.primeiro("DATA").toDate(), QDate::currentDate());
    EXPECT_TRUE(r.primeiro("CODIGO").isNull());
    EXPECT_EQ(grade(f), QStringList{hoje + " | GELO E CARVAO | 12,50"});

    // Enter on the focused buttons: a second expense, confirmed, then back.
    QTest::keyClick(f.BitBtn1, Qt::Key_Return);
    QTest::keyClicks(f.DBEdit1, "taxi");
    QTest::keyClicks(f.DBEdit2, "25");
    QTest::keyClick(f.BitBtn5, Qt::Key_Return);
    EXPECT_EQ(gravadas(), QStringList({"1/2 GELO E CARVAO 12.5", "1/2 TAXI 25"}));
    QTest::keyClick(f.BitBtn3, Qt::Key_Return);
    EXPECT_EQ(f.result(), QDialog::Accepted);
    EXPECT_EQ(gravadas().size(), 2);
    // The window object still exists here, so it is the closing that shuts the shared table, not
    // the destructor.
    EXPECT_FALSE(Tabela().TabDespesas.ativo());
}

TEST_F(DespTest, GradeListaOCaixaAbertoDeTodosOsTerminais) {
    despesa(1, 1, "PAO", 3.0);
    // Belongs to this terminal but to no open register. The grid goes by register number alone, so
    // this row stays out while the PAO of terminal 1 is listed.
    despesa(0, 2, "SEM CAIXA", 4.0);
    despesa(1, 2, "TAXI", 25.0);
    despesa(2, 2, "OUTRO CAIXA", 5.0);
    TFormDesp f;
    EXPECT_EQ(f.caixa(), 1);
    EXPECT_EQ(grade(f), QStringList({"15/12/26 | PAO | 3,00", "15/12/26 | TAXI | 25,00"}));
}

TEST_F(DespTest, DespesaSemValorNaoSobreviveAJanela) {
    // Closing the window also clears old rows without an amount, but only those of the open
    // register; the one of register 2 stays through the whole test.
    despesa(1, 1, "ANTIGA SEM VALOR", 0.0);
    despesa(2, 1, "OUTRO CAIXA", 0.0);
    {
        // New and straight back.
        TFormDesp f;
        f.BitBtn1->click();
        f.BitBtn3->click();
    }
    EXPECT_EQ(gravadas(), QStringList{"2/1 OUTRO CAIXA 0"});
    {
        // Confirmed with a description only: no row without an amount is stored, not even
        // until the window closes.
        TFormDesp f;
        f.BitBtn1->click();
        f.DBEdit1->setText("SO TEXTO");
        // Qt does not emit textEdited for setText, so it is emitted by hand for the window to take
        // the text as typed by the user.
        emit f.DBEdit1->textEdited(f.DBEdit1->text());
        f.BitBtn5->click();
        EXPECT_EQ(gravadas(), QStringList{"2/1 OUTRO CAIXA 0"});
        // The other way out, leaving the window without the back button, must clean up just the
        // same.
        f.reject();
    }
    EXPECT_EQ(gravadas(), QStringList{"2/1 OUTRO CAIXA 0"});
}

TEST_F(DespTest, AlterarExcluirEConfirmeQueNaoGrava) {
    despesa(1, 1, "PAO", 3.0);
    despesa(1, 1, "TAXI", 25.0);
    TFormDesp f;
    // The change applies to the current row, which is the first one after opening.
    f.BitBtn4->click();
    EXPECT_TRUE(f.DBEdit1->isEnabled());
    f.DBEdit2->setText("4,5");
    emit f.DBEdit2->textEdited(f.DBEdit2->text());
    f.BitBtn5->click();
    EXPECT_EQ(gravadas(), QStringList({"1/1 PAO 4.5", "1/1 TAXI 25"}));

    // An amount that is no number, or no amount paid out, is dropped without a word; what was
    // stored stays.
    for (const char* valor : {"abc", "-50", "1e308", "1000000000", "nan", ""}) {
        SCOPED_TRACE(valor);
        // Each case opens the row for editing again, because the confirm before it ended the edit
        // even though it dropped the value.
        f.BitBtn4->click();
        f.DBEdit2->setText(valor);
        emit f.DBEdit2->textEdited(f.DBEdit2->text());
        f.BitBtn5->click();
        EXPECT_TRUE(mensagens().isEmpty());
        EXPECT_FALSE(f.DBEdit2->isEnabled());
        EXPECT_FALSE(Tabela().TabDespesas.editando());
        EXPECT_EQ(gravadas(), QStringList({"1/1 PAO 4.5", "1/1 TAXI 25"}));
    }

    // Deleted at once, no question asked.
    f.BitBtn2->click();
    EXPECT_TRUE(mensagens().isEmpty());
    EXPECT_EQ(gravadas(), QStringList{"1/1 TAXI 25"});
    // After the first delete the remaining row is the current one, so a second click removes it
    // without another choice.
    f.BitBtn2->click();
    EXPECT_TRUE(gravadas().isEmpty());

    // Nothing listed: nothing to change.
    f.BitBtn4->click();
    EXPECT_FALSE(f.DBEdit1->isEnabled());
}

TEST_F(DespTest, EnterNumValorInvalidoAvisaEMantemOsCampos) {
    TFormDesp f;
    f.show();
    f.BitBtn1->click();
    QTest::keyClicks(f.DBEdit1, "gas");
    // The confirm button drops such amounts in silence; Enter in the amount field gives one
    // warning and keeps the fields open for correction.
    for (const char* valor : {"1x", "-50", "1e308", "1000000000", ""}) {
        SCOPED_TRACE(valor);
        plat::ui::Respostas::limpa();
        f.DBEdit2->clear();
        // For the empty case no key is sent, so Enter meets a blank field and has to warn as well.
        QTest::keyClicks(f.DBEdit2, valor);
        QTest::keyClick(f.DBEdit2, Qt::Key_Return);
        EXPECT_EQ(mensagens().size(), 1);
        EXPECT_TRUE(f.DBEdit2->isEnabled());
        EXPECT_TRUE(gravadas().isEmpty());
    }
}

TEST_F(DespTest, ComCaixaFechadoADespesaEhDoCaixaZero) {
    ASSERT_TRUE(FechaCaixa(Logon(), "MARIA"));
    despesa(1, 1, "DO CAIXA UM", 3.0);
    TFormDesp f;
    EXPECT_EQ(f.caixa(), 0);
    EXPECT_TRUE(grade(f).isEmpty());
    f.BitBtn1->click();
    f.DBEdit2->setText("7");
    emit f.DBEdit2->textEdited(f.DBEdit2->text());
    f.BitBtn5->click();
    // The new row goes to register 0 and keeps its terminal. The two spaces surround an empty
    // description: an amount alone is enough to store an expense, a description alone is not.
    EXPECT_EQ(gravadas(), QStringList({"1/1 DO CAIXA UM 3", "0/2  7"}));
}

TEST_F(DespTest, ComprovanteDaDespesaMostradaOuVazio) {
    const QDateTime momento{QDate(2026, 12, 15), QTime(10, 0)};
    const QStringList cabecalho = {
        "COMPROVANTE DE DESPESAS | 15/12/26",
        "EMPRESA | BAR DO PORTO",
        "ENDEREÇO | RUA DA PRAIA, 12",
        "CIDADE | SANTOS",
        "ESTADO | SP",
        "CNPJ | 12.345.678/0001-90",
    };
    // Declared outside the block because the pages are read after the form is gone. The form holds
    // the company table open while it lives.
    plat::report::Modelo m;
    {
        TFormRecQui form;
        EXPECT_TRUE(Tabela().TabEmpresa.ativo());
        form.Preenche(7, QDate(2026, 12, 15), "TAXI", "25,00");
        // A fixed moment keeps the report independent of the clock.
        form.QuickRep1.defineMomento(momento);
        m = form.QuickRep1.gera();
    }
    EXPECT_FALSE(Tabela().TabEmpresa.ativo());
    ASSERT_EQ(m.quantas(), 1);
    QStringList esperado = cabecalho;
    esperado << "Caixa | 7"
             << "Data | 15/12/26"
             << "Historico | TAXI"
             << "Valor | 25,00"
             << "Gerência";
    EXPECT_EQ(Texto(m.linhas(0)), Texto(esperado));

    // From the window: the current row, or an empty description and 0,00 on an empty grid.
    despesa(1, 1, "TAXI", 25.0);
    QStringList historicos, valores, caixas;
    const auto captura = [&](plat::report::Visualizacao& v) {
        // An empty label leaves nothing on the page.
        historicos << v.modelo().textos("historico").join("");
        valores << v.modelo().textos("valor").join("");
        caixas << v.modelo().textos("caixa").join("");
        v.reject();
    };
    // Registered twice, once for each preview opened below.
    quando<plat::report::Visualizacao>(captura);
    quando<plat::report::Visualizacao>(captura);
    TFormDesp f;
    f.BitBtn6->click();
    // Deletes the only row, so the second receipt is printed from an empty grid. It still names
    // register 1, which comes from the window and not from a row.
    f.BitBtn2->click();
    f.BitBtn6->click();
    EXPECT_EQ(historicos, QStringList({"TAXI", ""}));
    EXPECT_EQ(valores, QStringList({"25,00", "0,00"}));
    EXPECT_EQ(caixas, QStringList({"1", "1"}));
}

TEST_F(DespTest, OMenuAbreAJanela) {
    Janelas::Limpa();
    RegistraJanelasCaixa();
    quando<TFormDesp>([](TFormDesp& f) {
        // A new expense given up at once leaves no row and no open table behind, also when the
        // window is opened through the registry.
        f.BitBtn1->click();
        f.BitBtn3->click();
    });
    Janelas::Abre("TFormDesp");
    Janelas::Limpa();
    EXPECT_EQ(plat::ui::Roteiro::abertas(), QStringList{"TFormDesp"});
    EXPECT_TRUE(gravadas().isEmpty());
    EXPECT_FALSE(Tabela().TabDespesas.ativo());
}

}  // namespace
