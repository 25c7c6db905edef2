/*
 * Drives the supplier register through its widgets and compares the boxes with the FORNECEDOR
 * table. Much of it turns on leaving the code box: a known code is shown, an unknown one asks
 * whether to create it, zero or text that is no number becomes 0, and a negative one is refused.
 * The other tests cover proposing a code, moving, deleting, searching, and a confirm whose row has
 * gone or whose update the database refuses. Answers to questions are queued before the action
 * that asks them, and the shared TabForne is closed after each test.
 */
#include "backoffice/UnitForne.h"

#include "backoffice/CadastroCodigo.h"
#include "backoffice/PadraoCadastro.h"
#include "foundation/Globais.h"
#include "foundation/UnitLocaliza.h"
#include "foundation/UnitLogon.h"
#include "foundation/UnitTabela.h"
#include "platform/data/TabelaBanco.h"
#include "platform/text/Numeros.h"
#include "tests/support/Janela.h"

#include <QApplication>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

namespace {

namespace ui = plat::ui;
using teste::JanelaTest;

class ForneTest : public JanelaTest {
  protected:
    void TearDown() override {
        Tabela().TabForne.fecha();
        JanelaTest::TearDown();
    }
    // Leaves a field by sending it the focus event directly, which works on a window that is not
    // shown or active; events the handler has posted are processed before returning. Tests that
    // check where the cursor is show the window and use real keys instead.
    static void sai(QWidget* campo) {
        QFocusEvent e(QEvent::FocusOut, Qt::TabFocusReason);
        QApplication::sendEvent(campo, &e);
        QApplication::processEvents();
    }
    static void insere(int codigo, const QString& nome) {
        Logon().executa("insert into FORNECEDOR (CODIGO, NOME) values (?, ?)", {codigo, nome});
    }
    // Reads by query and not through TabForne, so an edit still pending in the dataset does not
    // look saved.
    plat::db::Resultado fornecedor(int codigo) {
        return Logon().executa(
            "select NOME, EMAIL, PAGINA, CONTATO from FORNECEDOR where CODIGO = ?", {codigo});
    }
};

TEST_F(ForneTest, VazioPropoePrimeiroCodigoECadastraAoSair) {
    TFormForne f;
    EXPECT_EQ(f.windowTitle(), ".:  Cadastro de Fornecedor  :.");
    EXPECT_TRUE(f.Edit1->text().isEmpty());
    f.SpeedButton1->click();
    EXPECT_EQ(f.Edit1->text(), "000001");

    ui::Respostas::enfileira(ui::Sim);
    f.Edit1->setText("12");
    sai(f.Edit1);
    ASSERT_EQ(ui::Respostas::mostradas().size(), 1u);
    const auto& m = ui::Respostas::mostradas().front();
    EXPECT_EQ(m.texto, "Fornecedor Nao Cadastrado");
    EXPECT_EQ(m.titulo, "Cadastra?");
    EXPECT_EQ(m.padrao, ui::Nao);
    // Yes inserts the row at once with its code and a null name, and leaves the dataset in edit,
    // ready for the boxes to be typed in.
    ASSERT_EQ(fornecedor(12).tamanho(), 1u);
    EXPECT_TRUE(fornecedor(12).valor(0, "NOME").isNull());
    EXPECT_TRUE(Tabela().TabForne.editando());

    // Typed in the given cases, saved by the confirm without a word.
    QTest::keyClicks(f.DBEdit1, "casa do pao");
    QTest::keyClicks(f.DBEdit10, "Vendas@Pao.COM");
    QTest::keyClicks(f.DBEdit11, "WWW.Pao.com");
    QTest::keyClicks(f.DBEdit12, "jose");
    f.BitBtn2->click();
    const auto r = fornecedor(12);
    EXPECT_EQ(r.valor(0, "NOME").toString(), "CASA DO PAO");
    EXPECT_EQ(r.valor(0, "EMAIL").toString(), "vendas@pao.com");
    EXPECT_EQ(r.valor(0, "PAGINA").toString(), "www.pao.com");
    EXPECT_EQ(r.valor(0, "CONTATO").toString(), "JOSE");
    // The one message is still the question asked above, so the confirm added none.
    EXPECT_EQ(ui::Respostas::mostradas().size(), 1u);

    // No: nothing is created and the box is emptied.
    ui::Respostas::enfileira(ui::Nao);
    f.Edit1->setText("13");
    sai(f.Edit1);
    EXPECT_TRUE(f.Edit1->text().isEmpty());
    EXPECT_EQ(fornecedor(13).tamanho(), 0u);
}

TEST_F(ForneTest, CodigoZeroOuNaoNumeroViraZeroEFica) {
    insere(12, "CASA DO PAO");
    TFormForne f;
    f.show();
    f.activateWindow();
    // hasFocus is true only in the active window, so the focus checks below need this wait.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
    EXPECT_EQ(f.Edit1->text(), "000012");
    for (const char* texto : {"", "ABC", "0", "000"}) {
        SCOPED_TRACE(texto);
        f.Edit1->setText(texto);
        QTest::keyClick(f.Edit1, Qt::Key_Return);
        QApplication::processEvents();
        EXPECT_EQ(f.Edit1->text(), "0");
        EXPECT_TRUE(f.Edit1->hasFocus());
        // Enter on a refused code must neither move the cursor nor close the window.
        EXPECT_TRUE(f.isVisible());
    }
    EXPECT_TRUE(mensagens().isEmpty());
    // Enter on a known code shows it and goes on to the name.
    f.Edit1->setText("12");
    QTest::keyClick(f.Edit1, Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_EQ(f.Edit1->text(), "000012");
    EXPECT_TRUE(f.DBEdit1->hasFocus());
    EXPECT_EQ(f.DBEdit1->text(), "CASA DO PAO");
}

// No supplier has a negative code: it is refused with the negative text before the
// question, nothing is created and the box keeps the cursor.
TEST_F(ForneTest, CodigoNegativoRecusadoSemCadastrar) {
    insere(12, "CASA DO PAO");
    TFormForne f;
    f.show();
    f.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
    for (const char* texto : {"-5", "-12"}) {
        SCOPED_TRACE(texto);
        ui::Respostas::limpa();
        // Yes is queued on purpose: if the question were asked, it would create the supplier and
        // the count below would be 2.
        ui::Respostas::enfileira(ui::Sim);
        f.Edit1->setFocus();
        f.Edit1->selectAll();
        QTest::keyClicks(f.Edit1, texto);
        QTest::keyClick(f.Edit1, Qt::Key_Tab);
        QApplication::processEvents();
        EXPECT_EQ(mensagens(), QStringList{plat::text::textoErroNegativo(texto)});
        EXPECT_EQ(conta("select count(*) from FORNECEDOR"), 1);
        EXPECT_TRUE(f.Edit1->hasFocus());
    }
}

TEST_F(ForneTest, NovoExcluirMoverELocalizar) {
    // Inserted out of order, so that opening on 3 and moving through 12 and 40 shows the order of
    // the codes.
    for (const auto& [codigo, nome] :
         {std::pair{12, "CASA DO PAO"}, {40, "BEBIDAS SA"}, {3, "ACME"}})
        insere(codigo, nome);
    Logon().executa("insert into PRODUTOS (CODIGO, NOME, FORNECEDOR) values (?, ?, ?)",
                    {1, "PAO", 12});
    TFormForne f;
    EXPECT_EQ(f.Edit1->text(), "000003");
    f.SpeedButton1->click();
    // The proposal follows the highest code, 40 + 1 = 41, and not the number of rows, which would
    // give 4.
    EXPECT_EQ(f.Edit1->text(), "000041");
    f.SpeedButton9->click();
    EXPECT_EQ(f.Edit1->text(), "000003");
    f.SpeedButton10->click();
    EXPECT_EQ(f.Edit1->text(), "000012");
    f.SpeedButton11->click();
    EXPECT_EQ(f.Edit1->text(), "000040");
    f.SpeedButton8->click();
    EXPECT_EQ(f.Edit1->text(), "000012");

    ui::Respostas::enfileira(ui::Nao);
    f.SpeedButton3->click();
    EXPECT_EQ(fornecedor(12).tamanho(), 1u);
    ui::Respostas::enfileira(ui::Sim);
    f.SpeedButton3->click();
    // Both clicks asked the same question; the row went only after the second, answered with Yes.
    EXPECT_EQ(mensagens(), QStringList(2, "Deseja Excluir Este Registro ?"));
    EXPECT_EQ(fornecedor(12).tamanho(), 0u);
    // Compared with the row the dataset now stands on, so the test does not fix which neighbour is
    // shown after a deletion.
    EXPECT_EQ(f.Edit1->text(), CodigoDaLinha(Tabela().TabForne));
    EXPECT_FALSE(f.Edit1->text().isEmpty());
    // The product keeps the code of the deleted supplier.
    EXPECT_EQ(conta("select count(*) from PRODUTOS where FORNECEDOR = 12"), 1);

    // Set before the click that opens the search window; "bebi", in small letters, is enough to
    // find BEBIDAS SA.
    quando<TFormLocaliza>([](TFormLocaliza& l) {
        EXPECT_EQ(l.Recebe->text(), "Localiza Fornecedor");
        l.Edit1->setText("bebi");
        l.BitBtn1->click();
    });
    f.SpeedButton4->click();
    EXPECT_EQ(f.Edit1->text(), "000040");
    EXPECT_EQ(f.DBEdit1->text(), "BEBIDAS SA");
}

// A supplier another workstation deleted while it was being changed: the confirm says so, once,
// and the register shows what the database holds. Any other failure of the confirm stays
// without a word, the typed name kept.
TEST_F(ForneTest, AlteracaoDeFornecedorExcluido) {
    struct Caso {
        const char* nome;
        const char* antes;         // before the window reads the row
        const char* outraEstacao;  // after it did
        QStringList mensagens;
        const char* codigo;  // then in the box
        const char* caixa;   // then in the name box
    };
    // In the first case the row is gone when the confirm tries to update it, so the register says
    // so and shows 12. In the second the row is there but a trigger refuses the update: no
    // message, and the typed name stays in the box.
    const Caso casos[] = {
        {"excluido",
         nullptr,
         "delete from FORNECEDOR where CODIGO = 3",
         {plat::data::MsgRegistroAusente},
         "000012",
         "CASA DO PAO"},
        {"recusado",
         "create trigger FORNE_PRESO for FORNECEDOR before update as "
         "begin exception FORNE_PRESO; end",
         nullptr,
         {},
         "000003",
         "PADARIA"},
    };
    // Created once, ahead of the loop, because the trigger of the second case names it. That
    // trigger stays in the database, so a case added after it would run with updates refused.
    Logon().executa("create exception FORNE_PRESO 'fornecedor preso'");
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.nome);
        Logon().executa("delete from FORNECEDOR");
        insere(3, "ACME");
        insere(12, "CASA DO PAO");
        if (k.antes) Logon().executa(k.antes);
        ui::Respostas::limpa();
        {
            // The window lives in a block of its own, so the checks after it also cover what
            // happens when it is destroyed with an edit pending.
            TFormForne f;
            f.show();
            f.activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
            ASSERT_EQ(f.Edit1->text(), "000003");
            // Runs on a second connection after the window has read supplier 3, so the window
            // still shows a row that no longer exists.
            if (k.outraEstacao) banco->outraConexao()->executa(k.outraEstacao);
            f.DBEdit1->setFocus();
            f.DBEdit1->selectAll();
            QTest::keyClicks(f.DBEdit1, "padaria");
            f.BitBtn2->click();
            EXPECT_EQ(mensagens(), k.mensagens);
            EXPECT_EQ(f.Edit1->text(), k.codigo);
            EXPECT_EQ(f.DBEdit1->text(), k.caixa);
            // The gone row's edit is not posted again by a move.
            if (!k.mensagens.isEmpty()) f.SpeedButton9->click();
        }
        EXPECT_EQ(mensagens(), k.mensagens);
        EXPECT_EQ(conta("select count(*) from FORNECEDOR where NOME = 'PADARIA'"), 0);
        // In the first case the register falls on supplier 12 after the failed confirm; the name
        // typed for 3 must not end up there.
        EXPECT_EQ(fornecedor(12).valor(0, "NOME").toString(), "CASA DO PAO");
    }
}

}  // namespace
