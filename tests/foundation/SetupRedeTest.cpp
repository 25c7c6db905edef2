/*
 * Drives the form that edits the single line of SetupRede.Ini and checks what it loads, what
 * reaches the disk and when the program is told to end. Each case runs with recorded message boxes
 * and with the shutdown flag cleared on both sides, because a successful save raises that flag
 * outside the form and it would otherwise carry into the next case.
 */
#include "foundation/UnitSetupRede.h"

#include "foundation/Config.h"
#include "platform/ui/Mensagem.h"
#include "platform/ui/Modal.h"
#include "tests/support/Raiz.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>

#include <gtest/gtest.h>

namespace {

namespace ui = plat::ui;

class SetupRedeTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ui::Respostas::liga();
        ui::CancelaEncerramento();
        QDir().mkpath(PastaDorvel());
    }
    void TearDown() override {
        ui::Respostas::desliga();
        ui::CancelaEncerramento();
    }
    // A file that cannot be opened gives "ausente", so it can't be mistaken for one saved empty.
    static QByteArray arquivo() {
        QFile f(CaminhoConfig("SetupRede.Ini"));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("ausente");
    }
    teste::RaizTemporaria raiz;
};

// Spaces alone count as blank, but a line with content is shown untrimmed. BitBtn2 must leave
// "outro" out of the file.
TEST_F(SetupRedeTest, AbreComALinhaGravadaSoQuandoNaoEmBranco) {
    EXPECT_EQ(TFormSetupRede().Edit1->text(), "");
    GravaConfig("SetupRede.Ini", {"   "});
    EXPECT_EQ(TFormSetupRede().Edit1->text(), "");
    GravaConfig("SetupRede.Ini", {" 10.0.0.1 "});
    EXPECT_EQ(TFormSetupRede().Edit1->text(), " 10.0.0.1 ");

    TFormSetupRede f;
    f.Edit1->setText("outro");
    f.BitBtn2->click();
    EXPECT_EQ(arquivo(), " 10.0.0.1 \r\n");
    EXPECT_FALSE(ui::ProgramaEncerrando());
}

TEST_F(SetupRedeTest, ConfirmarGravaAvisaEEncerra) {
    // An empty address is saved too, as a bare CR LF. The flag is cleared on each pass, or the
    // first save would satisfy the second check.
    for (const char* ip : {"10.0.0.1", ""}) {
        SCOPED_TRACE(ip);
        ui::Respostas::limpa();
        ui::CancelaEncerramento();
        TFormSetupRede f;
        f.Edit1->setText(ip);
        f.BitBtn1->click();
        EXPECT_EQ(arquivo(), QByteArray(ip) + "\r\n");
        EXPECT_EQ(ui::Respostas::textos(),
                  QStringList{"** IP do Servidor Gravado com sucesso...\n"
                              "** O sistema precisa ser reiniciado para reconhecer o novo IP"});
        EXPECT_TRUE(ui::ProgramaEncerrando());
    }
}

TEST_F(SetupRedeTest, ArquivoQueNaoGravaNaoEncerra) {
    // A folder with the file's name makes opening it for writing fail whatever the user's
    // permissions.
    QDir().mkpath(CaminhoConfig("SetupRede.Ini"));
    TFormSetupRede f;
    f.Edit1->setText("10.0.0.1");
    f.BitBtn1->click();
    EXPECT_EQ(ui::Respostas::mostradas().size(), 1u);
    EXPECT_FALSE(ui::ProgramaEncerrando());
}

}  // namespace
