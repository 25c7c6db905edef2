/*
 * Drives one counter sale from typed code to printed paper through a real CUPS queue, checking the
 * bytes that arrive. The configuration files are written before the form is created, then the keys
 * enter the item, open payment and close the sale. Jobs are read back in the order they were
 * printed.
 */
#include "foundation/Config.h"
#include "foundation/Globais.h"
#include "foundation/UnitAbrFec.h"
#include "foundation/UnitTabela.h"
#include "ordering/UnitBalcao.h"
#include "tests/support/Cups.h"
#include "tests/support/Janela.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

namespace {

class VendaBalcaoCupsTest : public teste::JanelaTest {};

// A counter sale whose kitchen and receipt printers are one raw queue of the private CUPS
// daemon: the kitchen ticket, its pulse-only job, then the receipt, bytes unchanged.
TEST_F(VendaBalcaoCupsTest, CozinhaEPulsoECupomNaFilaBruta) {
    EXIGE_CUPS();
    teste::FilaBruta impressora(QStringLiteral("Balcao"));
    ASSERT_TRUE(impressora.criada());
    const QString fila = impressora.nome();

    OperadorAtual = "MARIA";
    DireitosUsuario = 767;
    NomeEmpresa = "BAR";
    AbreCaixa(Logon(), QDate(2026, 3, 5), 10, "MARIA");
    Logon().executa(
        "insert into PRODUTOS (CODIGO, NOME, VALOR, CLAS) values ('000010', 'CAFÉ', 4.5, '1')");
    QStringList setup(23);
    setup[6] = "S";
    setup[8] = "2";
    setup[9] = "0";
    // Kitchen and receipt share one queue, so the order between their jobs can be checked too.
    setup[13] = fila;
    setup[15] = fila;
    GravaConfig("setup.INI", setup);
    // The ticket takes the number after the stored one: 6 here prints as SENHA 7.
    GravaConfig("Senha.INI", {"6"});

    TFormBalcao f;
    f.PageControl1->setCurrentIndex(1);
    const auto tecla = [&f](int k) {
        QKeyEvent e(QEvent::KeyPress, k, Qt::NoModifier);
        f.TeclaBalcao(e);
    };
    f.Edit16Enter();
    f.Edit16->setText("10");
    f.Edit17->setText("2");
    // The code field's exit is not run here, so F4 itself has to look up product 10 as 000010.
    tecla(Qt::Key_F4);
    tecla(Qt::Key_F9);
    // Two at 4,50 come to 9,00, so 10 covers the sale and F7 is not refused for a short payment.
    f.Edit46->setText("10");
    f.BitBtn6->click();
    tecla(Qt::Key_F7);
    EXPECT_TRUE(mensagens().isEmpty()) << mensagens().join("\n").toStdString();

    const QByteArray cozinha = impressora.proximoTrabalho();
    EXPECT_TRUE(cozinha.startsWith("*******  Controle Cozinha  ********\r\n")) << cozinha.data();
    EXPECT_TRUE(cozinha.contains("\r\nSENHA.:7\r\n"));
    // The accented letter must arrive as the single byte C9, not as the two bytes of UTF-8.
    EXPECT_TRUE(cozinha.contains("\r\n2 CAF\xC9\r\n"));
    EXPECT_EQ(impressora.proximoTrabalho(), QByteArray("\x1B\x76\x64\r\n"));
    const QByteArray cupom = impressora.proximoTrabalho();
    EXPECT_TRUE(cupom.startsWith("\x0E\r\n        FECHAMENTO DA CONTA\r\n")) << cupom.data();
    EXPECT_TRUE(cupom.contains("\r\nCAF\xC9                     2x4,50=9,00\r\n")) << cupom.data();
    // The receipt carries the pulse bytes at its own end, unlike the kitchen ticket, whose pulse
    // is a separate job.
    EXPECT_TRUE(cupom.endsWith("------------------------------------\r\n\x1B\x76\x64\r\n"));
    Tabela().FechaTodos();
}

}  // namespace
