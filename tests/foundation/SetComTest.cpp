/*
 * Checks the window that edits the printing setup: what it loads, how it corrects its fields and
 * what it writes to junta.INI, fonte.INI, portas.INI and setup.INI. The lines of these files are
 * known by position only, so the tests compare whole files or read a line by its index. Values are
 * put right at two moments, on opening the window and on leaving a field, and saved by BitBtn1.
 * Messages are recorded during each test instead of waiting for an answer.
 */
#include "foundation/UnitSetCom.h"

#include "foundation/Config.h"
#include "foundation/Impressao.h"
#include "platform/ui/Mensagem.h"
#include "tests/support/Raiz.h"

#include <QtTest/qtestspontaneevent.h>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFocusEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <QWheelEvent>

#include <gtest/gtest.h>

namespace {

// A file that cannot be opened gives an empty array, so a file that was never written fails the
// comparison instead of stopping the test.
QByteArray Bruto(const QString& arquivo) {
    QFile f(CaminhoConfig(arquivo));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The exact bytes expected on disk: Latin-1 text with CR LF after every line, the last one
// included.
QByteArray Linhas(const QStringList& l) {
    return (l.join("\r\n") + "\r\n").toLatin1();
}

// The Exit of a field, as a click elsewhere in the window gives it.
void Sai(QWidget* w) {
    // The event is sent straight to the field, so its exit code runs at once and the window needs
    // no real focus.
    QFocusEvent e(QEvent::FocusOut, Qt::MouseFocusReason);
    QApplication::sendEvent(w, &e);
}

// Each test gets a temporary root of its own, so no setting saved by one is seen by another.
class SetComTest : public ::testing::Test {
  protected:
    void SetUp() override { plat::ui::Respostas::liga(); }
    void TearDown() override { plat::ui::Respostas::desliga(); }
    teste::RaizTemporaria raiz;
};

TEST_F(SetComTest, ConfirmarSemArquivosGravaOsQuatroComOsPadroes) {
    QDir().mkpath(PastaDorvel());
    TFormSetCom f;
    // The defaults keep their case; only what is typed turns upper case.
    EXPECT_EQ(f.Edit1->text(), "Tx Opcional");
    EXPECT_EQ(f.ComboBox1->currentText(), "VI - Video (Visualiza)");
    EXPECT_EQ(f.ComboBox8->currentText(), "7");
    f.BitBtn1->click();
    EXPECT_EQ(f.result(), QDialog::Accepted);
    EXPECT_EQ(Bruto("junta.INI"), Linhas({"S"}));
    EXPECT_EQ(Bruto("fonte.INI"), Linhas({"7", "7"}));
    EXPECT_EQ(Bruto("portas.INI"), Linhas(QStringList(6, "LPT1")));
    const QString vi = "VI - Video (Visualiza)";
    // The 23 lines are positions 0 to 22, the indexes used by LeLinhaConfig in the next test.
    // Moving a line here would change the meaning of files already saved.
    EXPECT_EQ(Bruto("setup.INI"), Linhas({"Tx Opcional",
                                          "10",
                                          "5,00",
                                          "S",
                                          "S",
                                          "S",
                                          "S",
                                          "S",
                                          "0",
                                          "7",
                                          "    OBRIGADO",
                                          "  VOLTE SEMPRE.. ",
                                          vi,
                                          vi,
                                          vi,
                                          vi,
                                          "N",
                                          "#27 + #118 + #140",
                                          vi,
                                          vi,
                                          "N",
                                          "N",
                                          "Couver/Outros"}));
}

TEST_F(SetComTest, ValoresGravadosVoltamAoAbrirDeNovo) {
    {
        // The first window is destroyed at the end of this block, so the second one can only get
        // these values from the files.
        TFormSetCom f;
        f.ComboBox9->setCurrentText("16");
        f.ComboBox6->setCurrentIndex(2);
        f.ComboBox4->setEditText("Monitor Cozinha");
        f.ComboBox7->setEditText("Informa porta");
        f.Edit7->setText("COM2");
        f.Edit16->setText("abc");
        f.Edit2->setText("1x");
        f.Edit21->setText("Z");
        f.BitBtn1->click();
    }
    EXPECT_EQ(LeLinhaConfig("fonte.INI", 1), "16");
    EXPECT_EQ(LeLinhaConfig("setup.INI", 8), "2");
    EXPECT_EQ(LeLinhaConfig("setup.INI", 9), "7");
    // "1x" is no number, so the percentage is saved as 0.
    EXPECT_EQ(LeLinhaConfig("setup.INI", 1), "0");
    EXPECT_EQ(DestinoImpressao(ImpressoraCozinha3), "Monitor Cozinha");
    EXPECT_EQ(DestinoImpressao(ImpressoraPagamento), "Informa porta");
    EXPECT_EQ(LeLinhaConfig("portas.INI", 1), "COM2");

    // A blank couvert label and a bad delivery lock are put right on opening.
    QStringList setup;
    // Reads all 23 lines and changes just three, since GravaConfig is given the complete list and
    // the positions must be kept.
    for (int i = 0; i < 23; ++i) setup << LeLinhaConfig("setup.INI", i);
    setup[22] = " ";
    setup[20] = "X";
    setup[8] = "9";
    GravaConfig("setup.INI", setup);
    TFormSetCom f;
    EXPECT_EQ(f.ComboBox9->currentText(), "16");
    EXPECT_EQ(f.ComboBox8->currentText(), "7");
    EXPECT_EQ(f.ComboBox4->currentText(), "Monitor Cozinha");
    // The saved index 9 is not in the list, so the window opens on the first entry.
    EXPECT_EQ(f.ComboBox6->currentText(), "0");
    EXPECT_EQ(f.Edit3->text(), "Couver/Outros");
    f.Edit3->clear();
    // Typed text turns to upper case, while the default loaded just before keeps its own.
    QTest::keyClicks(f.Edit3, "couvert");
    EXPECT_EQ(f.Edit3->text(), "COUVERT");
    EXPECT_EQ(f.Edit21->text(), "N");
    EXPECT_EQ(f.Edit7->text(), "COM2");
    // Edit7 follows ComboBox7, which was saved as "Informa porta". The other port field stays
    // disabled because its printer is set to something else.
    EXPECT_TRUE(f.Edit7->isEnabled());
    EXPECT_FALSE(f.Edit6->isEnabled());
}

TEST_F(SetComTest, ArquivoQueNaoGravaDeixaAJanelaAberta) {
    QDir().mkpath(CaminhoConfig("setup.INI"));  // a folder in the file's place
    TFormSetCom f;
    f.BitBtn1->click();
    // The window must not report success, so that the user can try again without typing everything
    // anew.
    EXPECT_NE(f.result(), QDialog::Accepted);
    EXPECT_EQ(plat::ui::Respostas::mostradas().size(), 1u);
    // What was written before it keeps its new content.
    EXPECT_EQ(Bruto("portas.INI"), Linhas(QStringList(6, "LPT1")));
}

TEST_F(SetComTest, ListasEPortas) {
    TFormSetCom f;
    EXPECT_EQ(f.Timer1->interval(), 1000);
    EXPECT_TRUE(f.Timer1->isActive());
    // Only the kitchen lists offer the kitchen monitor.
    EXPECT_EQ(f.ComboBox1->findText("Monitor Cozinha"), -1);
    EXPECT_EQ(f.ComboBox7->findText("Monitor Cozinha"), -1);
    for (QComboBox* c : {f.ComboBox2, f.ComboBox3, f.ComboBox4, f.ComboBox5})
        EXPECT_EQ(c->findText("Monitor Cozinha"), c->findText("Informa porta") + 1);
    EXPECT_EQ(f.ComboBox1->itemText(f.ComboBox1->count() - 1), "Visualizar");

    EXPECT_FALSE(f.Edit7->isEnabled());
    f.ComboBox7->setCurrentIndex(f.ComboBox7->findText("Informa porta"));
    // The port field is updated by the timer and not by the change of the list, so the wait is a
    // little longer than its 1000 ms.
    QTest::qWait(1100);
    EXPECT_TRUE(f.Edit7->isEnabled());
    EXPECT_FALSE(f.Edit8->isEnabled());
    f.ComboBox7->setEditText("Nao Imprimir");
    // Calls the timer's code directly, which spares a second wait.
    f.Timer1Timer();
    EXPECT_FALSE(f.Edit7->isEnabled());

    // The matrix list ignores typed characters.
    QTest::keyClicks(f.ComboBox6, "3");
    EXPECT_EQ(f.ComboBox6->currentIndex(), 0);
}

TEST_F(SetComTest, CamposSoSeCorrigemAoSair) {
    TFormSetCom f;
    // Typing a percentage key by key keeps every character.
    f.Edit2->clear();
    QTest::keyClicks(f.Edit2, "12,5");
    EXPECT_EQ(f.Edit2->text(), "12,5");
    f.Edit4->clear();
    // A lone minus is not yet a number but may start one, so it has to survive until the field is
    // left.
    QTest::keyClicks(f.Edit4, "-");
    EXPECT_EQ(f.Edit4->text(), "-");
    Sai(f.Edit4);
    EXPECT_EQ(f.Edit4->text(), "0");
    Sai(f.Edit2);
    EXPECT_EQ(f.Edit2->text(), "12,5");

    const struct {
        QLineEdit* campo;
        const char* digitado;
        const char* fica;
    } casos[] = {{f.Edit5, "x", "S"},      {f.Edit12, "n", "N"},         {f.Edit14, "", "S"},
                 {f.Edit23, "Q", "S"},     {f.Edit21, "q", "N"},         {f.Edit21, "s", "S"},
                 {f.Edit2, "-10", "0"},    {f.Edit2, "1e308", "0"},      {f.Edit2, "100000", "0"},
                 {f.Edit4, "-50", "0"},    {f.Edit4, "1000000000", "0"}, {f.Edit4, "nan", "0"},
                 {f.Edit4, "2,50", "2,50"}};
    for (const auto& c : casos) {
        c.campo->clear();
        // The text is typed key by key, so whatever the field does while typing also takes part.
        QTest::keyClicks(c.campo, c.digitado);
        Sai(c.campo);
        EXPECT_EQ(c.campo->text(), c.fica) << c.digitado;
    }
}

// The wheel over the page scrolls it past the lists that have no focus, the matrix command and
// a printer list alike; the list with the focus takes it.
TEST_F(SetComTest, RodaSoMudaAListaComFoco) {
    TFormSetCom f;
    f.show();
    f.activateWindow();
    // A widget has the focus only in an active window, and the whole test depends on which field
    // has it.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
    QScrollBar* barra = f.findChild<QScrollArea*>()->verticalScrollBar();
    // With the whole page visible there would be nothing to scroll and the checks on the bar would
    // mean nothing.
    ASSERT_GT(barra->maximum(), 0) << "a pagina cabe na tela";
    auto roda = [](QWidget* w, int entalhes) {
        for (int i = 0; i < entalhes; ++i) {
            const QPointF meio = QRectF(w->rect()).center();
            // An angle of -120 is one notch of an ordinary wheel, turned towards the user, which
            // moves the page down and a list to its next entry.
            QWheelEvent e(meio, w->mapToGlobal(meio), QPoint(), QPoint(0, -120), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
            // As the window system gives it: it goes on to the parents while refused (sendEvent
            // would make it the program's own, which stops at its receiver).
            QSpontaneKeyEvent::setSpontaneous(&e);
            qApp->notify(w, &e);
        }
    };
    // An index in the middle can move either way, so a wheel taken by mistake would show.
    f.ComboBox6->setCurrentIndex(2);
    const QString destino = f.ComboBox7->currentText();
    f.Edit1->setFocus();
    // An editable list is covered by its line edit, which is the widget under the pointer there,
    // so the wheel is sent to that one.
    for (QWidget* sob : std::initializer_list<QWidget*>{f.ComboBox6, f.ComboBox7->lineEdit()}) {
        barra->setValue(0);
        roda(sob, 5);
        EXPECT_GT(barra->value(), 0);
    }
    EXPECT_EQ(f.ComboBox6->currentIndex(), 2);
    EXPECT_EQ(f.ComboBox7->currentText(), destino);
    EXPECT_TRUE(f.Edit1->hasFocus());

    f.ComboBox6->setFocus();
    roda(f.ComboBox6, 1);
    // One notch moves the focused list one entry, from 2 to 3.
    EXPECT_EQ(f.ComboBox6->currentIndex(), 3);
}

}  // namespace
