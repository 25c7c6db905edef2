/*
 * Checks two small settings windows and the functions that read their values back: the minimum
 * consumption and the forced check before closing. Each setting is a one-line file in the
 * configuration folder. The tests type a value, confirm, and then compare the file, the reading
 * function and a newly opened window, so that the three cannot drift apart.
 */
#include "checkout/UnitConsumacao.h"

#include "checkout/RegistroCaixa.h"
#include "checkout/UnitFechasim.h"
#include "foundation/Config.h"
#include "foundation/Janelas.h"
#include "foundation/OpcoesVenda.h"
#include "platform/text/ArquivoLinhas.h"
#include "tests/support/Janela.h"

#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {

using ConsumacaoTest = teste::JanelaTest;

TEST_F(ConsumacaoTest, ValorDigitadoGravadoComVirgulaOuZero) {
    EXPECT_EQ(ConsumacaoMinima(), 0);
    const struct {
        const char* digitado;
        const char* gravado;
        // A typed point is stored as a comma. Text that is no number, negative amounts and amounts
        // from 1000000000 up are stored as "0", with the window still accepted. The file stays
        // from one case to the next, so "abc" also proves that the earlier "12,5" is overwritten.
        double minimo;
    } casos[] = {{"12.5", "12,5", 12.5}, {"abc", "0", 0}, {"25,50", "25,50", 25.5},
                 {"", "0", 0},           {"-50", "0", 0}, {"1e308", "0", 0},
                 {"1000000000", "0", 0}, {"nan", "0", 0}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.digitado);
        TFormConsumacao f;
        f.show();
        f.Edit1->clear();
        QTest::keyClicks(f.Edit1, c.digitado);
        QTest::keyClick(f.Edit1, Qt::Key_Return);
        QTest::keyClick(f.BitBtn1, Qt::Key_Return);
        EXPECT_EQ(f.result(), QDialog::Accepted);
        EXPECT_EQ(plat::text::leLinhas(CaminhoConfig("Consumacao.INI")), QStringList{c.gravado});
        EXPECT_DOUBLE_EQ(ConsumacaoMinima(), c.minimo);
        EXPECT_EQ(TFormConsumacao().Edit1->text(), c.gravado);
    }
    // A file edited by hand may hold anything; what is no number reads as 0.
    GravaConfig("Consumacao.INI", {"dez"});
    EXPECT_EQ(TFormConsumacao().Edit1->text(), "0");
    EXPECT_EQ(ConsumacaoMinima(), 0);
}

TEST_F(ConsumacaoTest, FechamentoForcadoLidoEGravado) {
    // With no file at all the check is required.
    EXPECT_TRUE(ExigeConferenciaAntesDeFechar());
    EXPECT_EQ(TFormFechasim().Edit1->text(), "S");
    const struct {
        const char* arquivo;
        const char* mostra;
    } abertura[] = {{" N ", "N"}, {" S", "S"}, {"", "N"}, {"x", "N"}};
    for (const auto& c : abertura) {
        GravaConfig("fechasim.ini", {c.arquivo});
        EXPECT_EQ(TFormFechasim().Edit1->text(), c.mostra) << c.arquivo;
        EXPECT_EQ(ExigeConferenciaAntesDeFechar(), QString(c.mostra) == "S") << c.arquivo;
    }

    const struct {
        const char* digitado;
        const char* gravado;
    } casos[] = {{"", "S"}, {"n", "N"}, {"x", "S"}, {"s", "S"}};
    for (const auto& c : casos) {
        TFormFechasim f;
        f.show();
        f.Edit1->clear();
        QTest::keyClicks(f.Edit1, c.digitado);
        f.Button1->click();
        EXPECT_EQ(f.result(), QDialog::Accepted);
        EXPECT_EQ(plat::text::leLinhas(CaminhoConfig("fechasim.ini")), QStringList{c.gravado})
            << c.digitado;
    }
}

TEST_F(ConsumacaoTest, FecharPelaCaixaNaoGravaEOMenuAbreAsJanelas) {
    Janelas::Limpa();
    RegistraJanelasCaixa();
    quando<TFormConsumacao>([](TFormConsumacao& f) {
        f.Edit1->setText("30");
        f.reject();
    });
    quando<TFormFechasim>([](TFormFechasim& f) {
        f.Edit1->setText("N");
        f.reject();
    });
    Janelas::Abre("TFormConsumacao");
    Janelas::Abre("TFormFechasim");
    Janelas::Limpa();
    EXPECT_EQ(plat::ui::Roteiro::abertas(), (QStringList{"TFormConsumacao", "TFormFechasim"}));
    EXPECT_FALSE(QFile::exists(CaminhoConfig("Consumacao.INI")));
    // Had the rejected window saved its "N", this would be false.
    EXPECT_TRUE(ExigeConferenciaAntesDeFechar());
}

}  // namespace
