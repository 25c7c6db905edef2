/*
 * Checks the account statement and the totals by expense code, from the menu items that open them
 * down to the printed page. The fixture posts a small set of movements, and its helpers queue a
 * handler for each window before triggering the menu item. The handlers fill in the form, then
 * keep the preview's page model and close it. Tests compare the model's texts, and on some runs
 * also the words extracted from the exported PDF. The last test leaves the windows out and calls
 * the totals function from two threads, each with its own connection to one server database.
 */
#include "finance/LivroCaixa.h"
#include "finance/UnitBan.h"
#include "finance/UnitDespQui2.h"
#include "finance/UnitImp.h"
#include "finance/UnitImpQui.h"
#include "finance/UnitMedia.h"
#include "foundation/Config.h"
#include "foundation/Esquema.h"
#include "foundation/Globais.h"
#include "foundation/UnitLogon.h"
#include "platform/report/Visualizacao.h"
#include "tests/support/Janela.h"
#include "tests/support/Servidor.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>

#include <latch>
#include <thread>

namespace {

// The description is built from the id (id 4 gives "L4"), so a list of descriptions shows which
// postings came out and in what order. The code is a variant and is not checked against DESPESA,
// which lets a test post to an unregistered code.
void Lanca(plat::db::Conexao& c, int id, int conta, const QDate& d, double debito, double credito,
           const QVariant& desp) {
    c.executa(
        "insert into CAIXA (ID, CONTA, DATA, HISTORICO, DEBITO, CREDITO, DESP) "
        "values (?, ?, ?, ?, ?, ?, ?)",
        {id, conta, d, QString("L%1").arg(id), debito, credito, desp});
}

void Codigo(plat::db::Conexao& c, int id, int codigo, const QString& nome) {
    c.executa("insert into DESPESA (ID, CODIGO, NOME) values (?, ?, ?)", {id, codigo, nome});
}

// Gives an empty string when pdftotext cannot start, runs past 30 seconds or exits with an error,
// so the caller's word checks then fail instead of reading partial output. The final "-" sends the
// text to standard output.
QString PdfTexto(const QString& pdf) {
    QProcess p;
    p.start("pdftotext", {"-layout", pdf, "-"});
    if (!p.waitForFinished(30000) || p.exitCode() != 0) return {};
    return QString::fromUtf8(p.readAllStandardOutput());
}

std::string Texto(const QStringList& l) {
    return l.join(" / ").toStdString();
}

class ExtratoTest : public teste::JanelaTest {
  protected:
    void SetUp() override {
        JanelaTest::SetUp();
        auto& c = Logon();
        // An update without a filter changes only rows already present, so EMPRESA must hold its
        // row by now for the heading to show this name.
        c.executa("update EMPRESA set EMPRESA = ?, ENDERECO = ?, CIDADE = ?, ESTADO = ?",
                  {"BAR DO PORTO", "RUA DA PRAIA, 12", "SANTOS", "SP"});
        c.executa("insert into CONTA (ID, CONTA, NOME) values (1, 1, 'CAIXA')");
        c.executa("insert into CONTA (ID, CONTA, NOME) values (2, 2, 'BANCO')");
        Codigo(c, 1, 5, "LUZ");
        Codigo(c, 2, 6, "AGUA");
        // Carried in: 50 before the period; another account's posting is not counted.
        Lanca(c, 1, 1, QDate(2024, 2, 29), 0, 50, 5);
        Lanca(c, 2, 2, QDate(2024, 2, 10), 0, 999, 5);
        // On the first day: a debit of 30 and a credit of 100.
        Lanca(c, 3, 1, QDate(2024, 3, 1), 30, 0, 5);
        // Code 9 has no row in DESPESA: this credit counts in the account statement but must stay
        // out of the totals by code.
        Lanca(c, 4, 1, QDate(2024, 3, 1), 0, 100, 9);
        // On the last day, and after it.
        Lanca(c, 5, 1, QDate(2024, 3, 31), 10, 0, 6);
        Lanca(c, 6, 1, QDate(2024, 4, 1), 7, 0, 6);
    }
    // The next preview's page model, exported as PDF when a path is given.
    void guardaVisualizacao(plat::report::Modelo& m, const QString& pdf) {
        // The model is captured by reference, so it must still exist when the preview opens, while
        // the path is copied. The model and the PDF are taken before reject, which closes the
        // preview and lets the click that opened it return.
        quando<plat::report::Visualizacao>([&m, pdf](plat::report::Visualizacao& v) {
            m = v.modelo();
            if (!pdf.isEmpty()) v.exporta(plat::report::Exporta::Pdf, pdf);
            v.reject();
        });
    }
    // The statement through the cash-book menu; answers the page model.
    plat::report::Modelo extrato(const QString& de, const QString& ate, int item,
                                 const QString& pdf = {}) {
        plat::report::Modelo m;
        // Handlers are queued from the outside in: this one before the menu item is triggered, the
        // preview's just before the click that opens it. Each window is dealt with inside the call
        // that opens it, so m is filled by the time trigger returns.
        quando<TFormImp>([&](TFormImp& f) {
            EXPECT_EQ(f.ComboBox1->itemText(1), "00002 - BANCO");
            f.ComboBox1->setCurrentIndex(item);
            f.MaskEdit1->setText(de);
            f.MaskEdit2->setText(ate);
            guardaVisualizacao(m, pdf);
            f.BitBtn1->click();
        });
        TFormBan ban;
        ban.N1ExtratoContaCorrente1->trigger();
        EXPECT_EQ(ban.Label1->text(), "CONTA : 00001 - CAIXA");
        return m;
    }
    plat::report::Modelo totais(bool somenteComMovimento, const QString& pdf = {}) {
        plat::report::Modelo m;
        // The form has no account to choose here, as the totals run over the postings of every
        // account. The box is checked for its initial ticked state before the argument replaces
        // it.
        quando<TFormMedia>([&](TFormMedia& f) {
            EXPECT_TRUE(f.CheckBox1->isChecked());
            f.CheckBox1->setChecked(somenteComMovimento);
            f.MaskEdit1->setText("01/03/24");
            f.MaskEdit2->setText("31/03/24");
            guardaVisualizacao(m, pdf);
            f.BitBtn1->click();
        });
        TFormBan ban;
        ban.N2RelatoriodeDespesas1->trigger();
        return m;
    }
    // Removed together with the fixture, so an exported PDF has to be read within the test that
    // made it.
    QTemporaryDir dir;
};

TEST_F(ExtratoTest, SaldoAnteriorSaldoCorrenteETotais) {
    const QString pdf = dir.filePath("extrato.pdf");
    const auto m = extrato("01/03/24", "31/03/24", 0, pdf);
    ASSERT_EQ(m.quantas(), 1);
    // The credit (debit 0) comes first on the day.
    EXPECT_EQ(Texto(m.textos("historico")), "L4 / L3 / L5");
    // The balance starts from the 50 carried in: 50 + 100 = 150, then 150 - 30 = 120, then 120 -
    // 10 = 110.
    EXPECT_EQ(Texto(m.textos("saldo")), "150,00 / 120,00 / 110,00");
    // The totals cover the period alone, with a debit of 30 + 10 = 40, while the final balance
    // includes the amount carried in: 50 + 100 - 40 = 110.
    EXPECT_EQ(Texto(m.textos("totalCredito") + m.textos("totalDebito") + m.textos("saldoFinal")),
              "100,00 / 40,00 / 110,00");
    EXPECT_EQ(Texto(m.textos("conta")), "CONTA : 00001 - CAIXA");
    EXPECT_EQ(Texto(m.textos("periodo")), "PERIODO DE 01/03/24 A 31/03/24");
    EXPECT_EQ(Texto(m.textos("empresa")), "BAR DO PORTO");

    const QString texto = PdfTexto(pdf);
    for (const char* s : {"Extrato do Caixa", "BAR DO PORTO", "ENDEREÇO", "RUA DA PRAIA, 12",
                          "150,00", "120,00", "Histórico"})
        EXPECT_TRUE(texto.contains(QString::fromUtf8(s))) << s;
}

TEST_F(ExtratoTest, PeriodoDepoisDeTudoENenhumaConta) {
    // With no posting in the period there are no lines, yet the final balance still carries
    // everything earlier in the account: 50 + 100 - 30 - 10 - 7 = 103.
    const auto m = extrato("01/05/24", "31/05/24", 0);
    EXPECT_TRUE(m.textos("saldo").isEmpty());
    EXPECT_EQ(Texto(m.textos("totalCredito") + m.textos("totalDebito") + m.textos("saldoFinal")),
              "0,00 / 0,00 / 103,00");

    // An invalid date, or no account at all, only gets the message.
    quando<TFormImp>([&](TFormImp& f) {
        f.MaskEdit1->setText("31/02/24");
        f.MaskEdit2->setText("31/03/24");
        f.BitBtn1->click();
        // The accounts are deleted before the second form is built, because its list is expected
        // to be empty from construction. Its dates are valid, so the missing account is the only
        // thing left to refuse.
        Logon().executa("delete from CONTA");
        TFormImp vazio;
        EXPECT_EQ(vazio.ComboBox1->count(), 0);
        vazio.MaskEdit1->setText("01/03/24");
        vazio.MaskEdit2->setText("31/03/24");
        vazio.BitBtn1->click();
        EXPECT_TRUE(vazio.BitBtn1->isEnabled());
        f.reject();
    });
    TFormBan ban;
    ban.N1ExtratoContaCorrente1->trigger();
    // One message comes from the invalid date and one from the empty account list.
    EXPECT_EQ(mensagens(), QStringList(2, "   erro no preenchimento...      "));
}

TEST_F(ExtratoTest, TotaisPorCodigo) {
    // The totals heading is compared with this global, whereas the statement test relies on the
    // EMPRESA row alone.
    NomeEmpresa = "BAR DO PORTO";
    const QString pdf = dir.filePath("totais.pdf");
    auto m = totais(true, pdf);
    // Code 5: debit 30 (credit 50 is before the period) ; code 9 is not registered.
    EXPECT_EQ(Texto(m.textos("codigo")), "5 / 6");
    // Values are padded on the left to twelve characters, and the comparison includes the blanks.
    // Code 6 shows 10,00 because its debit of 7 falls on 1 April, after the period.
    EXPECT_EQ(Texto(m.textos("valor")), "       30,00 /        10,00");
    EXPECT_EQ(Texto(m.textos("total")), "       40,00");
    EXPECT_EQ(Texto(m.textos("empresa")), "EMPRESA : BAR DO PORTO");
    EXPECT_EQ(Texto(m.textos("periodo")), "PERIODO DE  : 01/03/24  A  31/03/24");
    const QString texto = PdfTexto(pdf);
    for (const char* s : {"CAIXA/RAZAO - Por Codigo Desp/Créditos", "VALORES", "TOTAL", "40,00"})
        EXPECT_TRUE(texto.contains(QString::fromUtf8(s))) << s;

    // A debit of 40 and a credit of 10 of one code show 50,00; a code without postings shows
    // only with the box off. Nothing is written to the codes.
    Codigo(Logon(), 3, 8, "GAS");
    Lanca(Logon(), 7, 2, QDate(2024, 3, 15), 0, 10, 6);
    // Both new postings are in account 2, while the earlier debit of 10 for code 6 is in account
    // 1. The 50,00 expected below is reached only if accounts are added together and credits are
    // added to debits, not subtracted.
    Lanca(Logon(), 8, 2, QDate(2024, 3, 15), 30, 0, 6);
    m = totais(true);
    EXPECT_EQ(Texto(m.textos("codigo")), "5 / 6");
    EXPECT_EQ(m.textos("valor").last().trimmed(), "50,00");
    m = totais(false);
    EXPECT_EQ(Texto(m.textos("codigo")), "5 / 6 / 8");
    EXPECT_EQ(m.textos("valor").last().trimmed(), "0,00");
    EXPECT_EQ(conta("select count(*) from DESPESA where VALOR is not null"), 0);
}

// Two workstations on the server run the totals of different periods at once: each gets its
// own, as nothing is kept in the shared rows.
TEST(ExtratoRede, DuasEstacoesTotaisAoMesmoTempo) {
    const auto s = teste::servidorTeste();
    EXIGE_SERVIDOR(s);
    teste::RaizTemporaria raiz;
    Instalacao::grava("SenhaAdministrador", s.senha);
    // The process id in the name keeps two test runs on the same server from using one database.
    const QString banco = s.banco("totais-" + QString::number(qApp->applicationPid()) + ".fdb");
    CriaBancoNovo(*plat::db::Conexao::cria(OpcoesLogon(banco)));
    // Each thread gets a connection of its own. The postings are written through the first, and
    // the second must see them too, since the February total is read through it.
    auto a = plat::db::Conexao::conecta(OpcoesLogon(banco));
    auto b = plat::db::Conexao::conecta(OpcoesLogon(banco));
    Codigo(*a, 1, 5, "LUZ");
    int id = 0;
    // Stopping at 28 keeps each day valid in both months. January adds up to 28 x 1 = 28 and
    // February to 28 x 2 = 56, so a total taken from the other period could not pass unnoticed.
    for (int dia = 1; dia <= 28; ++dia) {
        Lanca(*a, ++id, 1, QDate(2024, 1, dia), 1, 0, 5);
        Lanca(*a, ++id, 1, QDate(2024, 2, dia), 0, 2, 5);
    }
    for (int rodada = 0; rodada < 5; ++rodada) {
        std::vector<TotalCodigo> ta, tb;
        // A latch cannot be reset, so each round makes a new one. It holds both threads until the
        // two have arrived, which makes the queries likely to overlap, and the rounds repeat that
        // chance.
        std::latch largada(2);
        std::thread x([&] {
            largada.arrive_and_wait();
            ta = TotaisPorCodigo(*a, QDate(2024, 1, 1), QDate(2024, 1, 31), true);
        });
        std::thread y([&] {
            largada.arrive_and_wait();
            tb = TotaisPorCodigo(*b, QDate(2024, 2, 1), QDate(2024, 2, 29), true);
        });
        // The result vectors are written by the threads and may be read only after both joins.
        x.join();
        y.join();
        ASSERT_EQ(ta.size(), 1u);
        ASSERT_EQ(tb.size(), 1u);
        EXPECT_DOUBLE_EQ(ta[0].valor, 28);
        EXPECT_DOUBLE_EQ(tb[0].valor, 56);
    }
}

}  // namespace
