/*
 * Drives the payment-form register through its widgets and compares its boxes and grid with what
 * the FORMAPAGA table then holds. Tests start from three rows, one from the new database and two
 * from SetUp, and read the table by direct query, so a value that only reached the screen does not
 * pass as saved. The window works on the dataset shared through Tabela(), which is closed after
 * each test. The last test opens this register and two others by class name through Janelas, and
 * checks that closing a window closes its dataset.
 */
#include "backoffice/UnitFPaga.h"

#include "backoffice/RegistroCadastros.h"
#include "backoffice/UnitTipos.h"
#include "backoffice/UnitVendedor.h"
#include "foundation/Janelas.h"

#include "foundation/UnitLogon.h"
#include "foundation/UnitTabela.h"
#include "tests/support/Janela.h"

#include <QAbstractItemModelTester>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QToolButton>

namespace {

class FPagaTest : public teste::JanelaTest {
  protected:
    void SetUp() override {
        JanelaTest::SetUp();
        // A new database holds 01 DINHEIRO.
        forma(3, "CARTAO", "S");
        // Code 2 goes in after 3, so the order 01, 02, 03 seen by the tests comes from the code
        // and not from the order of insertion.
        forma(2, "CONTA CLIENTE", "N");
    }
    void TearDown() override {
        // The dataset belongs to Tabela() and not to the window, so it is closed here, before the
        // base fixture tears down.
        Tabela().TabForma.fecha();
        JanelaTest::TearDown();
    }
    void forma(int cd, const QString& nome, const QString& bx) {
        Logon().executa("insert into FORMAPAGA (CD, NOME, BX) values (?, ?, ?)", {cd, nome, bx});
    }
    // NOME and BX of a code, "|" between; empty when absent.
    QString gravada(int cd) {
        // A row with blank NOME and BX still gives "|", so an empty text can only mean that the
        // code has no row.
        const auto r = Logon().executa("select NOME, BX from FORMAPAGA where CD = ?", {cd});
        return r.vazio() ? QString()
                         : r.valor(0, "NOME").toString() + "|" + r.valor(0, "BX").toString();
    }
    static QStringList caixas(const TFormFPaga& f) {
        return {f.Edit1->text(), f.Edit2->text(), f.Edit3->text()};
    }
};

TEST_F(FPagaTest, AbreNoPrimeiroCodigoComDoisDigitosENavega) {
    TFormFPaga f;
    // Stays alive to the end of the test, so the model is also checked during the moves and the
    // click below.
    QAbstractItemModelTester tester(f.DBGrid1->model());
    EXPECT_EQ(f.windowTitle(), ":: Formas de Pagamentos ::");
    EXPECT_EQ(f.SpeedButton1->text(), "Novo");
    EXPECT_EQ(f.SpeedButton3->text(), "Excluir");
    EXPECT_EQ(f.SpeedButton7->text(), "Retornar");
    EXPECT_EQ(f.DBGrid1->model()->columnCount(), 3);
    EXPECT_EQ(f.DBGrid1->model()->rowCount(), 3);
    EXPECT_EQ(f.DBGrid1->model()->index(1, 0).data().toString(), "02");
    EXPECT_EQ(caixas(f), QStringList({"01", "DINHEIRO", "S"}));
    const QStringList notas = f.Memo1->toPlainText().split('\n');
    // Stops the test here on a shorter text, since notas[22] below would read past the end of the
    // list.
    ASSERT_EQ(notas.size(), 23);
    EXPECT_EQ(notas[0], "Considerações:");
    EXPECT_EQ(notas[7], "cartão e outras formas de pagamenos, ");
    EXPECT_EQ(notas[22], "pode ultrapassar 2 digitos");

    // The four moves start on 01 and go to 03, 02, 01 and 02, so each one has to change the code
    // shown.
    f.SpeedButton4->click();
    EXPECT_EQ(caixas(f), QStringList({"03", "CARTAO", "S"}));
    f.SpeedButton8->click();
    EXPECT_EQ(caixas(f), QStringList({"02", "CONTA CLIENTE", "N"}));
    f.SpeedButton9->click();
    EXPECT_EQ(f.Edit1->text(), "01");
    f.SpeedButton2->click();
    EXPECT_EQ(f.Edit1->text(), "02");

    // The grid shows its row with the code as a plain number.
    const QModelIndex ultima = f.DBGrid1->model()->index(2, 1);
    // An item view takes its mouse events on the viewport, and visualRect gives its rectangle in
    // the viewport's coordinates.
    QTest::mouseClick(f.DBGrid1->viewport(), Qt::LeftButton, {},
                      f.DBGrid1->visualRect(ultima).center());
    EXPECT_EQ(caixas(f), QStringList({"3", "CARTAO", "S"}));
}

TEST_F(FPagaTest, SairDoCodigoProcuraPeloCodigoComDoisDigitos) {
    TFormFPaga f;
    struct Caso {
        QString digitado;
        QStringList depois;
    };
    // The order matters: 7 has no row and comes right after CARTAO, so its blank boxes show that
    // the earlier name and flag were cleared. Its code is still padded to 07, while X, not being a
    // number, stays as typed.
    const Caso casos[] = {
        {"3", {"03", "CARTAO", "S"}},
        {"7", {"07", "", ""}},
        {"X", {"X", "", ""}},
        {"02", {"02", "CONTA CLIENTE", "N"}},
    };
    for (const Caso& c : casos) {
        f.Edit1->setText(c.digitado);
        // The exit handler is called directly, so the window needs neither to be shown nor to have
        // the focus.
        f.Edit1Exit();
        EXPECT_EQ(caixas(f), c.depois) << c.digitado.toStdString();
    }
}

TEST_F(FPagaTest, NovoPropoeOSeguinteEMantemABaixa) {
    {
        TFormFPaga f;
        f.SpeedButton4->click();  // 03 CARTAO S
        f.SpeedButton1->click();
        // The highest code is 3, so 04 is proposed; the name is emptied, but the S of the row that
        // was on show stays in the flag box.
        EXPECT_EQ(caixas(f), QStringList({"04", "", "S"}));
        f.Edit2->setText("VALE");
        f.BitBtn1Click();
        EXPECT_EQ(gravada(4), "VALE|S");
    }
    // The first window is gone by now, so the new one opens on an empty table: blank boxes, and 01
    // as the first code proposed.
    Logon().executa("delete from FORMAPAGA");
    TFormFPaga f;
    EXPECT_EQ(caixas(f), QStringList({"", "", ""}));
    f.SpeedButton1->click();
    EXPECT_EQ(f.Edit1->text(), "01");
}

TEST_F(FPagaTest, ConfirmarAlteraOuIncluiPeloCodigo) {
    TFormFPaga f;
    f.show();
    // A typed flag turns to capitals.
    f.Edit1->setText("03");
    f.Edit2->setText("CARTAO DEBITO");
    f.Edit3->clear();
    // Sends key events, which setText would not do; the small n has to reach the table as N.
    QTest::keyClicks(f.Edit3, "n");
    f.BitBtn1->click();
    EXPECT_EQ(gravada(3), "CARTAO DEBITO|N");

    f.Edit1->setText("07");
    f.Edit2->setText("CHEQUE");
    f.Edit3->clear();
    QTest::keyClicks(f.Edit3, "s");
    f.BitBtn1->click();
    EXPECT_EQ(gravada(7), "CHEQUE|S");
    // 07 was not in the table, so the confirm inserts it, once, and the grid goes from three rows
    // to four.
    EXPECT_EQ(conta("select count(*) from FORMAPAGA where CD = 7"), 1);
    EXPECT_EQ(f.DBGrid1->model()->rowCount(), 4);

    // Code 0, however written, and a code that is not a number save nothing.
    for (const QString codigo : {"0", "00", "X", ""}) {
        // X and the empty text come back as "0" in the box, while "0" and "00" stay as written;
        // the row count after the loop is still four.
        f.Edit1->setText(codigo);
        f.Edit2->setText("NADA");
        f.BitBtn1->click();
        EXPECT_EQ(f.Edit1->text(), codigo == "X" || codigo.isEmpty() ? "0" : codigo);
    }
    EXPECT_EQ(conta("select count(*) from FORMAPAGA"), 4);
    EXPECT_TRUE(mensagens().isEmpty());
}

TEST_F(FPagaTest, ExcluirPerguntaComNaoPadraoEMostraALinhaSeguinte) {
    TFormFPaga f;
    f.SpeedButton2->click();  // 02
    // The answer is queued before the click, because the question is asked and answered inside it.
    plat::ui::Respostas::enfileira(plat::ui::Nao);
    f.SpeedButton3->click();
    ASSERT_EQ(plat::ui::Respostas::mostradas().size(), 1u);
    const auto& pergunta = plat::ui::Respostas::mostradas().front();
    EXPECT_EQ(pergunta.texto, "Deseja Excluir Este Registro ?");
    EXPECT_EQ(pergunta.titulo, "Excluir");
    EXPECT_EQ(pergunta.icone, plat::ui::Icone::Pergunta);
    EXPECT_EQ(pergunta.botoes, plat::ui::Sim | plat::ui::Nao);
    EXPECT_EQ(pergunta.padrao, plat::ui::Nao);
    EXPECT_EQ(gravada(2), "CONTA CLIENTE|N");
    // After a No the boxes are filled from the grid's row, so the code reads 2 and no longer 02.
    EXPECT_EQ(caixas(f), QStringList({"2", "CONTA CLIENTE", "N"}));

    // The grid's row goes, whatever the code box shows.
    f.Edit1->setText("01");
    plat::ui::Respostas::enfileira(plat::ui::Sim);
    f.SpeedButton3->click();
    EXPECT_TRUE(gravada(2).isEmpty());
    // With row 2 deleted, the boxes move to the row after it, 3, and not to the 01 typed in the
    // code box.
    EXPECT_EQ(caixas(f), QStringList({"3", "CARTAO", "S"}));
}

// The menus reach the three registers by class name; each one leaves its dataset closed.
TEST_F(FPagaTest, OsCadastrosAbremPeloRegistroDeJanelas) {
    RegistraJanelasCadastros();
    for (const char* classe : {"TFormFPaga", "TFormTipos", "TFormVendedor"})
        EXPECT_TRUE(Janelas::Existe(classe)) << classe;
    // The handlers are set before the windows open; each one presses SpeedButton7 on its window.
    quando<TFormFPaga>([](TFormFPaga& f) { f.SpeedButton7->click(); });
    quando<TFormTipos>([](TFormTipos& f) { f.SpeedButton7->click(); });
    quando<TFormVendedor>([](TFormVendedor& f) { f.SpeedButton7->click(); });
    for (const char* classe : {"TFormFPaga", "TFormTipos", "TFormVendedor"}) Janelas::Abre(classe);
    EXPECT_EQ(plat::ui::Roteiro::abertas(),
              QStringList({"TFormFPaga", "TFormTipos", "TFormVendedor"}));
    // Checked before TearDown runs, so a closed TabForma here is the window's doing and not the
    // fixture's.
    EXPECT_FALSE(Tabela().TabForma.ativo());
    EXPECT_FALSE(Tabela().TabTipos.ativo());
    EXPECT_FALSE(Tabela().TabVendedor.ativo());
}

}  // namespace
