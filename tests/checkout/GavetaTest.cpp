/*
 * Checks the drawer command parser on its own, then drives the drawer setup form through its
 * widgets. The command goes out at one end of a serial pair and is read back at the other. The INI
 * written on closing is compared line by line and then reloaded by a second form. Refusals are
 * checked through the messages raised.
 */
#include "checkout/GAVTeste1.h"

#include "foundation/Config.h"
#include "platform/device/Gaveta.h"
#include "tests/support/Janela.h"
#include "tests/support/ParSerial.h"

#include <QComboBox>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QSerialPort>
#include <QTimer>

namespace {

using plat::device::ComandoGaveta;

TEST(ComandoGavetaTest, TokensViramBytes) {
    const struct {
        const char* texto;
        // The explicit lengths matter: built from the literal alone, the Schalter bytes would end
        // before the \x00, two bytes long.
        QByteArray bytes;
    } casos[] = {
        {"#027,v,#140 | Bematech", QByteArray("\x1b\x76\x8c", 3)},
        {"#027,#112,#048,#050 | Zantus", QByteArray("\x1b\x70\x30\x32", 4)},
        {"#027,p,0,#050,#200 | Mecaf", QByteArray("\x1bp0\x32\xc8", 5)},
        {"#027,p,#000,#050,#200 | Schalter", QByteArray("\x1bp\x00\x32\xc8", 5)},
        {"#254 | Daruma", QByteArray("\xfe", 1)},
        {"#027,v,#140", QByteArray("\x1b\x76\x8c", 3)},
        {"AB,#300", QByteArray("AB#300")},
    };
    // The digits after # are decimal, so #027 gives 0x1b, while a bare p or 0 goes out as its own
    // character. #300 does not fit a byte and stays as text; only the comma before it is dropped.
    for (const auto& c : casos) EXPECT_EQ(ComandoGaveta(c.texto), c.bytes) << c.texto;
}

class GavetaTest : public teste::JanelaTest {};

TEST_F(GavetaTest, AbreNoTerminalSerialEGuardaAsSeisLinhas) {
    teste::ParSerial par;
    ASSERT_TRUE(par.pronto());
    QSerialPort leitor;
    leitor.setPortName(par.aparelho());
    ASSERT_TRUE(leitor.open(QIODevice::ReadOnly));
    {
        TForm1 w;
        EXPECT_EQ(w.cbxModelo->currentText(), "gavSerialGerbo");
        w.cbxPorta->setCurrentText(par.programa());
        w.ComboBox1->setCurrentText("#027,v,#140 | Bematech");
        w.btAbrir->click();
        EXPECT_TRUE(mensagens().isEmpty()) << mensagens().join("|").toStdString();
        // Changed after the click, so it must reach the INI but not the port: the reader still
        // expects 0x8c, which is #140.
        w.ComboBox1->setCurrentText("#027,v,#100");
        w.FormClose();
    }
    QByteArray lido;
    QElapsedTimer t;
    t.start();
    // The three bytes may arrive in pieces, so reads add up until they are all in or about five
    // seconds pass.
    while (lido.size() < 3 && t.elapsed() < 5000)
        if (leitor.waitForReadyRead(200)) lido += leitor.readAll();
    EXPECT_EQ(lido, QByteArray("\x1b\x76\x8c", 3));

    QFile f(PastaTessmor() + "/gaveta.INI");
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromLatin1(f.readAll()).split("\r\n").mid(0, 6),
              (QStringList{"2", "-1", "gavSerialGerbo", par.programa(), "-1", "#027,v,#100"}));
    // A typed port and a typed command come back.
    TForm1 w;
    EXPECT_EQ(w.Edit2->text(), par.programa());
    EXPECT_EQ(w.ComboBox1->currentText(), "#027,v,#100");
}

TEST_F(GavetaTest, PortaInexistenteEModeloFiscalRecusados) {
    TForm1 w;
    w.cbxPorta->setCurrentText(raiz.caminho() + "/nova");
    w.btAbrir->click();
    // Trying a path that does not exist must not create it as a plain file.
    EXPECT_FALSE(QFile::exists(raiz.caminho() + "/nova"));
    w.cbxModelo->setCurrentIndex(int(plat::device::ModeloGaveta::ImpressoraECF));
    w.btAbrir->click();
    const QStringList m = mensagens();
    ASSERT_EQ(m.size(), 2);
    EXPECT_TRUE(m[0].startsWith("Porta inválida"));
    EXPECT_EQ(m[1], "Gaveta ligada a impressora fiscal não é suportada");
    EXPECT_TRUE(w.btAbrir->isEnabled());
}

}  // namespace
