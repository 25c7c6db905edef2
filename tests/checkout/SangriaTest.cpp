/*
 * Checks a cash withdrawal or reinforcement from the typed fields to the stored row and the
 * printed slip. LinhasSangria and TipoSangria are called directly, while TFormSangria is driven
 * through its widgets: confirming stores a row in SANGRIA and then prints. The fixture opens
 * register period 1 and captures printer jobs; destino() writes the two INI files and must run
 * before a confirm whose output is inspected. Results are read back from the table, from the file
 * that serves as the port and from the list of captured jobs.
 */
#include "checkout/UnitSangria.h"

#include "checkout/RegistroCaixa.h"
#include "foundation/Config.h"
#include "foundation/Globais.h"
#include "foundation/Janelas.h"
#include "foundation/UnitAbrFec.h"
#include "foundation/UnitLogon.h"
#include "platform/print/Impressora.h"
#include "platform/text/Cp1252.h"
#include "tests/support/Janela.h"

#include <QApplication>
#include <QFile>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {

namespace grav = plat::print::Gravacao;

const QDateTime kMomento{QDate(2026, 12, 15), QTime(9, 5, 7)};

// The slip of a withdrawal of 50,5 at terminal 01, line by line.
const QStringList kSlip = {
    "\x12MOVIMENTO DO CAIXA",
    "REGISTRO DE SANGRIA",
    "BAR E RESTAURANTE DO PORTO DE SANTOS",  // cut to 36
    "RUA DA PRAIA, 12",
    "SANTOS  -  SP",
    "15/12/26 - 09:05:07",
    "Terminal :01",
    "=================================",
    " Valor .:50,50",
    "",
    " Historico.:TROCO",
    "",
    "=================================",
    "Op.: MARIA",
    "",
    "",
    "",
    "",
    "",
    "",
    "",
    "",
};

class SangriaTest : public teste::JanelaTest {
  protected:
    void SetUp() override {
        JanelaTest::SetUp();
        // The leading blanks are dropped before the cut to 36, which leaves exactly BAR E
        // RESTAURANTE DO PORTO DE SANTOS. Cutting first would cost the name its last two letters.
        NomeEmpresa = "  BAR E RESTAURANTE DO PORTO DE SANTOS LTDA";
        EnderecoEmpresa = "RUA DA PRAIA, 12 ";
        CidadeEmpresa = "SANTOS";
        EstadoEmpresa = "SP";
        NumTerminal = "01";
        OperadorAtual = "MARIA";
        CodigoImpNormal = QByteArray(1, '\x12');
        // The tests count on this being period 1, the number the window shows and the CAIXA its
        // row must carry.
        ASSERT_EQ(AbreCaixa(Logon(), QDate(2026, 12, 15), 100, "MARIA"), 1);
        grav::liga({{"Balcao", true}}, "Balcao");
    }
    void TearDown() override {
        grav::desliga();
        JanelaTest::TearDown();
    }
    // The payment slot's destination (setup.INI line 15) and pitch choice (line 8); the port
    // of the slot (portas.INI line 1) is a file of the root.
    void destino(const QString& d, const QString& comando = QString()) {
        QStringList setup(23);
        setup[8] = comando;
        setup[15] = d;
        GravaConfig("setup.INI", setup);
        GravaConfig("portas.INI", {raiz.caminho() + "/lpt0.txt", porta()});
    }
    QString porta() const { return raiz.caminho() + "/lpt1.txt"; }
    QByteArray lido() const {
        QFile f(porta());
        // The marker keeps a port that was never written apart from one written with nothing.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<ausente>");
    }
    static QByteArray Bytes(const QStringList& linhas) {
        QByteArray b;
        // Each line ends in CR LF, the last one too, so the blank lines that close the slip count
        // in the comparison.
        for (const QString& l : linhas) b += plat::text::paraCp1252(l) + "\r\n";
        return b;
    }
    int linhas() { return conta("select count(*) from SANGRIA"); }
};

TEST_F(SangriaTest, ComprovanteDaRetiradaEDoReforco) {
    MovimentoSangria m{.caixa = 1, .terminal = 1, .valor = 50.5, .dc = "1", .historico = "TROCO"};
    EXPECT_EQ(LinhasSangria(m, kMomento), kSlip);
    // Only "1" is a withdrawal.
    for (const char* dc : {"2", "3", ""}) {
        m.dc = dc;
        EXPECT_EQ(LinhasSangria(m, kMomento).at(1), "REGISTRO DE REFORCO") << dc;
    }
}

TEST_F(SangriaTest, TipoDeixadoVaziOuDesconhecidoViraSangria) {
    // Blanks around the digit are ignored, and whatever is not exactly 1 or 2 becomes 1. "12"
    // shows that the whole text is compared, not its first character.
    const struct {
        const char* digitado;
        const char* fica;
    } casos[] = {{"3", "1"}, {" 2 ", "2"}, {"", "1"}, {"1", "1"}, {"12", "1"}};
    for (const auto& c : casos) EXPECT_EQ(TipoSangria(c.digitado), c.fica) << c.digitado;

    TFormSangria f;
    f.Edit2->setText(" 3");
    // The window is not shown here, so the loss of focus is sent by hand; that event is what makes
    // the field correct itself.
    QFocusEvent sai(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(f.Edit2, &sai);
    EXPECT_EQ(f.Edit2->text(), "1");
}

TEST_F(SangriaTest, ConfirmaGravaNoCaixaDaAberturaEImprimeNaPorta) {
    destino("Informa porta");
    TFormSangria f;
    EXPECT_EQ(f.windowTitle(), "Sangria e Reforço");
    EXPECT_EQ(f.Label5->text(), "1");
    EXPECT_EQ(f.Edit1->text(), "0");
    EXPECT_EQ(f.Edit2->text(), "1");
    // Closed and reopened as another period elsewhere: the window keeps the one it showed.
    ASSERT_TRUE(FechaCaixa(Logon(), "JOAO"));
    // Period 2 is now the open one, while f was built under period 1. The CAIXA checked below
    // tells which of the two the window used.
    ASSERT_EQ(AbreCaixa(Logon(), QDate(2026, 12, 16), 0, "JOAO"), 2);

    // The keyboard road: Enter from field to field and on the confirm button.
    f.show();
    f.Edit1->clear();
    // The field turns the typed point into a comma, yet the stored number must still be 50.5.
    QTest::keyClicks(f.Edit1, "50.5");
    EXPECT_EQ(f.Edit1->text(), "50,5");
    QTest::keyClick(f.Edit1, Qt::Key_Return);
    f.Edit2->clear();
    QTest::keyClicks(f.Edit2, "2");
    QTest::keyClick(f.Edit2, Qt::Key_Return);
    QTest::keyClicks(f.Edit3, "reforco da manha");
    QTest::keyClick(f.Edit3, Qt::Key_Return);
    QTest::keyClick(f.BitBtn1, Qt::Key_Return);

    EXPECT_TRUE(mensagens().isEmpty());
    EXPECT_EQ(f.result(), QDialog::Accepted);
    const auto r = Logon().executa("select ID, CAIXA, VALOR, DC, HISTORICO, TERMINAL from SANGRIA");
    ASSERT_EQ(r.tamanho(), 1u);
    EXPECT_FALSE(r.primeiro("ID").isNull());
    EXPECT_EQ(r.primeiro("CAIXA").toInt(), 1);
    EXPECT_DOUBLE_EQ(r.primeiro("VALOR").toDouble(), 50.5);
    EXPECT_EQ(r.primeiro("DC").toString(), "2");
    EXPECT_EQ(r.primeiro("HISTORICO").toString(), "REFORCO DA MANHA");
    EXPECT_EQ(r.primeiro("TERMINAL").toInt(), 1);

    // No pitch byte on a port; the slip's own date and time are now's.
    const QByteArray porta = lido();
    QStringList esperado = kSlip;
    esperado[1] = "REGISTRO DE REFORCO";
    esperado[10] = " Historico.:REFORCO DA MANHA";
    // Splitting at LF leaves a CR at the end of each piece, which chopped(1) removes below. The
    // size check must come before index 5 is read.
    const QList<QByteArray> lidas = porta.split('\n');
    ASSERT_GT(lidas.size(), 6);
    esperado[5] = QString::fromLatin1(lidas[5]).chopped(1);
    EXPECT_EQ(porta, Bytes(esperado));
    EXPECT_TRUE(grav::trabalhos().empty());
}

TEST_F(SangriaTest, ImpressoraRecebePrimeiroOByteDoComandoMatricial) {
    // The chosen byte goes out on a line of its own ahead of the slip, and "0" sends nothing
    // extra. The slip's own first byte, from CodigoImpNormal, follows in all four cases.
    const struct {
        const char* comando;
        QByteArray antes;
    } casos[] = {{"1", "\x0F\r\n"}, {"2", "\x0E\r\n"}, {"3", "\x12\r\n"}, {"0", ""}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.comando);
        destino("Balcao", c.comando);
        // Without this the jobs of earlier rounds would pile up and the count of one would fail
        // from the second round on.
        grav::limpa();
        TFormSangria f;
        f.Edit1->setText("10");
        f.BitBtn1->click();
        ASSERT_EQ(grav::trabalhos().size(), 1u);
        const auto& t = grav::trabalhos()[0];
        EXPECT_EQ(t.fila, "Balcao");
        EXPECT_TRUE(t.bytes.startsWith(c.antes + "\x12MOVIMENTO DO CAIXA\r\n"));
        EXPECT_EQ(t.tamanhoFonte, 7);
    }
    // The database lasts for the whole test, so the four rounds leave four rows.
    EXPECT_EQ(linhas(), 4);
}

TEST_F(SangriaTest, ValorInvalidoOuFalhaDoBancoNaoGravamNemImprimem) {
    destino("Informa porta");
    // setText bypasses the keyboard, so these reach the confirm button as they stand. "1e308" and
    // "nan" are here because a plain conversion to double accepts them.
    for (const char* valor : {"abc", "-50", "1e308", "1000000000", "nan"}) {
        SCOPED_TRACE(valor);
        plat::ui::Respostas::limpa();
        TFormSangria f;
        f.Edit1->setText(valor);
        f.BitBtn1->click();
        EXPECT_EQ(mensagens(), QStringList{"    erro no preenchimento...   "});
        // The dialog ends as Accepted even when it refuses the value, so its result does not tell
        // whether a row was written.
        EXPECT_EQ(f.result(), QDialog::Accepted);
        EXPECT_EQ(linhas(), 0);
        EXPECT_EQ(lido(), "<ausente>");
    }

    plat::ui::Respostas::limpa();
    // 5000 gets past the window's own check and fails in the database. That nothing is printed
    // shows that the row is written before the slip.
    Logon().executa("alter table SANGRIA add constraint VALOR_POSITIVO check (VALOR < 1000)");
    TFormSangria f;
    f.Edit1->setText("5000");
    f.BitBtn1->click();
    EXPECT_EQ(mensagens(), QStringList{"    erro no preenchimento...   "});
    EXPECT_EQ(linhas(), 0);
    EXPECT_EQ(lido(), "<ausente>");
}

TEST_F(SangriaTest, FalhaDaImpressaoAvisaEFechaComOMovimentoGravado) {
    destino("Informa porta");
    // Replaces the port set by destino() with one in a folder that does not exist, so only the
    // printing fails. The row stays, since a failed slip does not undo the movement.
    GravaConfig("portas.INI", {"", raiz.caminho() + "/nao/existe/porta"});
    TFormSangria f;
    f.Edit1->setText("10");
    f.BitBtn1->click();
    EXPECT_EQ(mensagens().size(), 1);
    EXPECT_EQ(f.result(), QDialog::Accepted);
    EXPECT_EQ(linhas(), 1);
}

TEST_F(SangriaTest, RetornarNaoGravaEOMenuAbreAJanela) {
    Janelas::Limpa();
    RegistraJanelasCaixa();
    ASSERT_TRUE(Janelas::Existe("TFormSangria"));
    // The handler has to be registered before Abre, because it is what presses the button that
    // leaves the window.
    quando<TFormSangria>([](TFormSangria& f) {
        f.Edit1->setText("10");
        f.BitBtn2->click();
    });
    Janelas::Abre("TFormSangria");
    Janelas::Limpa();
    EXPECT_EQ(plat::ui::Roteiro::abertas(), QStringList{"TFormSangria"});
    EXPECT_EQ(linhas(), 0);
}

}  // namespace
