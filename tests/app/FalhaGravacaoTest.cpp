// A write the engine refuses, in every window that writes the history or the registers outside
// the sale: the program's words lead the message, the engine's text follows below them, and
// nothing of the write is left in the database.
#include "backoffice/Estoque.h"
#include "backoffice/UnitAltLan2.h"
#include "backoffice/UnitAtuPreco.h"
#include "backoffice/UnitCompras.h"
#include "backoffice/UnitImpRap.h"
#include "backoffice/UnitKit.h"
#include "backoffice/UnitMovEst.h"
#include "backoffice/UnitNFEntrada.h"
#include "backoffice/UnitProd.h"
#include "checkout/UnitCancel.h"
#include "finance/Titulos.h"
#include "finance/UnitBaiTodos.h"
#include "finance/UnitBan.h"
#include "finance/UnitBusDupX.h"
#include "finance/UnitCadDup.h"
#include "finance/UnitCadDupX.h"
#include "finance/UnitLancamentos.h"
#include "foundation/UnitAbrFec.h"
#include "foundation/UnitLogon.h"
#include "foundation/UnitTabela.h"
#include "platform/db/FalhaGravacao.h"
#include "platform/ui/Campos.h"
#include "tests/support/Janela.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <ostream>

namespace {

using plat::ui::Respostas::enfileira;
using teste::Clica;

// Caso points to members of the fixture and the fixture takes Caso as its parameter, so one of
// them has to be declared ahead.
class FalhaGravacaoTest;

// One refused write: `tabela` and `evento` shape the trigger that refuses it, and `aciona` drives
// the window into it. `nome` becomes part of the test's name, so it must be unique and hold only
// letters, digits and underscores.
struct Caso {
    const char* nome;
    const char* tabela;  // where the engine refuses the write
    const char* evento;  // insert, update or delete
    void (FalhaGravacaoTest::*aciona)();
};

// The case's name in the test's name.
void PrintTo(const Caso& k, std::ostream* os) {
    *os << k.nome;
}

// Seeds enough rows for each window to have something to write, and holds one method per window
// action. Those methods are public because the table of cases takes their addresses from outside
// the class. They check what the window shows after the refusal; the test body checks the message
// and the database.
class FalhaGravacaoTest : public teste::JanelaTest, public ::testing::WithParamInterface<Caso> {
  protected:
    void SetUp() override {
        // Read before the base SetUp, so that TearDown gives back the name the process had on
        // entry.
        nome_ = QCoreApplication::applicationName();
        JanelaTest::SetUp();
        auto& c = Logon();
        criaUsuario("GERENTE", "777", "S", 0);
        c.executa("insert into FORNECEDOR (CODIGO, NOME) values (7, 'ADEGA SUL')");
        c.executa(
            "insert into PRODUTOS (ID, CODIGO, NOME, CUSTO, VALOR, MEDIO, ESTGERAL) values "
            "(?, '000001', 'CERVEJA', 2, 5, 2, 10)",
            {NovoId("PRODUTOS")});
        // This entry lies inside the 1 to 31 May 2024 range that the correction and deletion cases
        // open; the line of sale 8, from March 2026, lies outside it.
        GravaLancamento(
            c,
            {.codigo = "000001", .data = QDate(2024, 5, 1), .historico = "COMPRA", .entrada = 10});
        // Sale 8: its line, its receipt and its header.
        c.executa(
            "insert into ESTFIC (CODIGO, HISTORICO, DATA, SAIDA, VALOR, NFISCAL, PEDIDO, CAIXA) "
            "values ('000001', 'x', '2026-03-05', 2, 5, 8, 8, 1)");
        // The three rows of the sale agree with each other: 2 units at 5 make the 10 of the
        // receipt and of the header, all under number 8 and register 1.
        c.executa(
            "insert into RECARQ (DUPLICATA, VALOR, NFISCAL, CAIXA, EMISSAO) values ('01-000008', "
            "10, 8, 1, '2026-03-05')");
        c.executa("insert into FATURA (NOTA, CAIXA, DATA, VALOR) values (8, 1, '2026-03-05', 10)");
        CriaTitulo(c, {"NF-12", "ADEGA SUL", {}, 7, {}, 80.0, {}, QDate(2024, 3, 1), {}, {}});
        c.executa("insert into CONTA (ID, CONTA, NOME) values (?, 1, 'CAIXA')", {NovoId("CONTA")});
        c.executa(
            "insert into CAIXA (ID, CONTA, DATA, HISTORICO, DEBITO, CREDITO) values (?, 1, "
            "'2024-03-02', 'VENDA', 0, 25)",
            {NovoId("CAIXA")});
        // A customer's open debit, in an open register; an order and a composition.
        c.executa("insert into CLIENTES (CODIGO, NOME) values (7, 'ANA PAULA')");
        // The sale's receipt above has no CODIGO, so this is the one RECARQ row of customer 7 that
        // exclusaoNaConta finds by that code.
        c.executa(
            "insert into RECARQ (DUPLICATA, CODIGO, NOME, EMISSAO, VENCIMENTO, VALOR, VALOR1) "
            "values ('02000012', 7, 'ANA PAULA', '2024-03-01', '2024-03-31', 80, 80)");
        // Opened on 1 March 2024, ahead of the 10 March date typed in the customer account cases.
        AbreCaixa(c, QDate(2024, 3, 1), 100, "GERENTE");
        c.executa("insert into COMPRAS (CODIGO) values (9)");
        c.executa("insert into KITMASTER (CODIGO, NOME, VALOT) values ('P01', 'PIZZA', 30)");
    }
    void TearDown() override {
        Tabela().FechaTodos();
        JanelaTest::TearDown();
        // The cash book renames the application, and temporary folders are named after it.
        QCoreApplication::setApplicationName(nome_);
    }

    // Every row of the tables these windows write.
    QStringList retrato() {
        // Rows are compared as text, so the order by ID matters: without it the engine may return
        // the same rows in another order and the two pictures would differ. The table name in
        // front shows where a difference lies.
        QStringList r;
        // A leftover in a table that is not listed here goes unnoticed by the final comparison, so
        // a new case must add the tables its window writes.
        for (const char* t : {"ESTFIC", "PRODUTOS", "FATURA", "RECARQ", "PAGARQ", "PAGFIC", "CAIXA",
                              "COMPRAS", "KITMASTER"}) {
            const auto linhas = Logon().executa(QString("select * from %1 order by ID").arg(t));
            for (const auto& l : linhas.linhas()) {
                QStringList v;
                for (const QVariant& x : l) v << x.toString();
                r << QString(t) + ": " + v.join(" | ");
            }
        }
        return r;
    }

    // For the cases that need a laid-out grid or real keyboard focus; the others work on the
    // controls without showing the window. A failed ASSERT here leaves only this function, and the
    // calling case carries on.
    void mostra(QDialog& f) {
        f.show();
        f.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
    }

    QString nome_;

  public:
    // The windows' writes, each through its own controls.
    void cancela() {
        TFormCancel f;
        mostra(f);
        QTableView* g = f.DBGrid1;
        ASSERT_EQ(g->model()->rowCount(), 1);
        // visualRect answers in viewport coordinates, so the click goes to the viewport and not to
        // the table itself.
        QTest::mouseClick(g->viewport(), Qt::LeftButton, {},
                          g->visualRect(g->model()->index(0, 1)).center());
        ASSERT_EQ(f.Edit1->text(), "8");
        Clica(f.BitBtn1);
        // The number picked in the grid stays in the field, as it does before the refused
        // cancellation.
        EXPECT_EQ(f.Edit1->text(), "8");
    }
    void notaEntrada() {
        TFormNFEntrada f;
        f.Edit7->setText("123");
        f.MaskEdit1->setText("01/03/24");
        f.Edit1->setText("1");
        // setText moves no focus, so the exit step that leaving the field would trigger is called
        // by hand. The other cases that call an Exit method do it for the same reason.
        f.Edit1Exit();
        f.Edit3->setText("10");
        f.Edit5->setText("3");
        Clica(f.BitBtn1);
        Clica(f.BitBtn3);
        // The typed line is still in the window's list after the refusal, so the user does not
        // lose the note.
        EXPECT_EQ(f.TabPedido.contaLinhas(), 1);
    }
    void movimento() {
        TFormMovEst f;
        f.Edit1->setText("1");
        f.Edit1Exit();
        f.MaskEdit1->setText("05/03/26");
        f.MaskEdit2->setText("1");
        f.Edit3->setText("5");
        f.Edit4->setText("1");
        Clica(f.BitBtn1);
        // The typed value survives, which shows the form was not cleared as if the movement had
        // been written.
        EXPECT_EQ(f.Edit3->text(), "5");
    }
    void corrigeLancamento() {
        TFormAltLan2 f("000001", QDate(2024, 5, 1), QDate(2024, 5, 31));
        // This click comes before the field is changed, and the second button then tries to write
        // the 8. The refusal comes from PRODUTOS, after the ledger line has already been
        // corrected.
        Clica(f.BitBtn1);
        f.DBEdit4->setText("8");
        Clica(f.BitBtn2);
        EXPECT_EQ(f.DBEdit4->text(), "8");
    }
    void excluiLancamento() {
        TFormAltLan2 f("000001", QDate(2024, 5, 1), QDate(2024, 5, 31));
        // The answer is queued before the click because the question is asked while the click is
        // still being handled; the same order holds wherever an answer is queued.
        enfileira(plat::ui::Sim);
        Clica(f.BitBtn3);
    }
    void tituloNovo() {
        TFormCadDupX f;
        mostra(f);
        enfileira(plat::ui::Sim);
        plat::ui::Foca(f.Edit1);
        // No seeded title has the number 5501, so Return has to lead to a new title.
        f.Edit1->setText("5501");
        QTest::keyClick(f.Edit1, Qt::Key_Return);
        QApplication::processEvents();
        // Checked before the remaining fields are filled: outside the new mode, the last click
        // would not exercise the insert this case is about.
        ASSERT_TRUE(f.modoNovo());
        f.Edit2->setText("7");
        f.Edit3->setText("ADEGA SUL");
        f.MaskEdit1->setText("01/03/24");
        f.MaskEdit2->setText("31/03/24");
        f.Edit4->setText("150,00");
        Clica(f.BitBtn3);
        EXPECT_EQ(f.Edit1->text(), "5501");
    }
    void excluiTitulo() {
        TFormCadDupX f;
        mostra(f);
        // Registered before the click that opens the search, since that click does not return
        // until the search window closes. The callback finds the seeded title NF-12 and accepts
        // it.
        quando<TFormBusDupX>([](TFormBusDupX& b) {
            b.Edit1->setText("NF-12");
            b.BitBtn1->click();
            b.accept();
        });
        Clica(f.SpeedButton1);
        // Supplier 7 in the field proves the title was loaded; without it the deletion would have
        // nothing to act on.
        ASSERT_EQ(f.Edit2->text(), "7");
        // The authorisation and the answer must both be in place before the delete button is
        // clicked.
        autoriza("GERENTE", "777");
        enfileira(plat::ui::Sim);
        Clica(f.BitBtn5);
        EXPECT_EQ(f.Edit2->text(), "7");
    }
    void atualizaPrecos() {
        TFormAtuPreco f;
        f.Edit1->setText("10");
        Clica(f.BitBtn1);
        // The refusal must not be followed by the message that announces success.
        EXPECT_FALSE(mensagens().contains("|      Preços de Vendas Atualizados         |"));
    }
    void recontagem() {
        TFormImpRap f;
        Clica(f.BitBtn1);
    }
    void pedidoNovo() {
        TFormCompras f;
        enfileira(plat::ui::Sim);
        Clica(f.BitBtn1);
    }
    // No row is picked here or in exclusaoDeComposicao: SetUp leaves a single order and a single
    // composition for the window to act on.
    void exclusaoDePedido() {
        TFormCompras f;
        enfileira(plat::ui::Sim);
        Clica(f.BitBtn3);
    }
    void exclusaoDeComposicao() {
        TFormKit f;
        enfileira(plat::ui::Sim);
        Clica(f.BitBtn2);
    }
    void lancamentoNaConta() {
        TFormCadDup f;
        f.Edit2->setText("7");
        f.Edit2Exit();
        f.MaskEdit1->setText("10/03/24");
        f.Edit3->setText("COMPRA");
        f.ComboBox2->setCurrentText("D");
        f.Edit4->setText("50");
        Clica(f.BitBtn3);
        EXPECT_EQ(f.Edit4->text(), "50");
    }
    void exclusaoNaConta() {
        TFormExcLan f(7);
        // The ID is generated when the row is made, so it is looked up instead of written down.
        f.Edit1->setText(QString::number(conta("select ID from RECARQ where CODIGO = 7")));
        Clica(f.BitBtn1);
        // A QDialog's result starts as Rejected, so this fails only if the click accepts the
        // window despite the refusal.
        EXPECT_NE(f.result(), QDialog::Accepted);
    }
    void baixaDeTodos() {
        TFormBaiTodos f;
        f.Edit2->setText("7");
        f.Edit2Exit();
        f.MaskEdit3->setText("10/03/24");
        enfileira(plat::ui::Sim);
        Clica(f.BitBtn3);
        // The button stays enabled, so the settlement can be tried again.
        EXPECT_TRUE(f.BitBtn3->isEnabled());
    }
    // The product register: the row and the size names are saved together.
    void cadastroDeProduto() {
        // Serves two cases. With the trigger on PRODUTOS the product's row itself is refused; with
        // it on MOEDA the row has already been written when the size name is refused, and must be
        // undone with it.
        TFormProd f;
        ASSERT_EQ(f.Edit1->text(), "000001");
        f.DBEdit2->setText("CERVEJA PILSEN");
        f.EditTamanho[0]->setText("GIGANTE");
        Clica(f.BitBtn7);
        EXPECT_EQ(f.DBEdit2->text(), "CERVEJA PILSEN");
        // MOEDA is not among the tables retrato reads, so the size name is checked here.
        EXPECT_NE(Logon().executa("select LOCAL from MOEDA where MOEDA = '1'").primeiro("LOCAL"),
                  "GIGANTE");
    }
    void produtoNovo() {
        TFormProd f;
        enfileira(plat::ui::Sim);
        // No seeded product has this code. The insert is reached from the field's exit step alone,
        // with no save button clicked.
        f.Edit1->setText("7");
        f.Edit1Exit();
    }
    void exclusaoDeProduto() {
        TFormProd f;
        ASSERT_EQ(f.Edit1->text(), "000001");
        enfileira(plat::ui::Sim);
        Clica(f.BitBtn5);
    }
    // A register's row posted through its dataset.
    void alteracaoDeComposicao() {
        TFormKit f;
        mostra(f);
        // The name is typed with real key events, because setText does not emit textEdited as a
        // user's typing does. Selecting everything first makes CALZONE replace PIZZA instead of
        // joining it.
        f.DBEdit2->setFocus();
        f.DBEdit2->selectAll();
        QTest::keyClicks(f.DBEdit2, "CALZONE");
        Clica(f.BitBtn6);
        EXPECT_EQ(f.DBEdit2->text(), "CALZONE");
    }
    void lancamentoNovo() {
        TFormBan f;
        quando<TFormEntradax>([](TFormEntradax& e) {
            e.MaskEdit1->setText("10/03/24");
            e.Edit1->setText("GELO");
            e.Edit3->setText("12");
            Clica(e.BitBtn1);
            EXPECT_EQ(e.Edit1->text(), "GELO");
            EXPECT_EQ(e.Edit3->text(), "12");
            // After the refusal the entry window is still open with what was typed. This click
            // closes it, letting the outer click on the cash book return.
            Clica(e.BitBtn2);
        });
        Clica(f.BitBtn1);
    }
    void alteraLancamento() {
        TFormBan f;
        quando<TFormAlterarx>([](TFormAlterarx& a) {
            // The seeded movement has a credit of 25, so 30 is a real change for the engine to
            // refuse.
            a.Edit3->setText("30");
            Clica(a.BitBtn1);
            // Still open with the typed amount.
            EXPECT_EQ(a.Edit3->text(), "30");
            Clica(a.BitBtn2);
        });
        Clica(f.BitBtn2);
    }
};

TEST_P(FalhaGravacaoTest, AvisoDoProgramaPrimeiroETextoDoMotorAbaixo) {
    const Caso& k = GetParam();
    // Created only now, after SetUp has seeded the tables, or the trigger would refuse the
    // fixture's own inserts. For the Cancelamento case the text becomes "for FATURA before
    // delete", which fails the window's first delete on that table.
    Logon().executa("create exception ACC_FALHA 'gravacao recusada'");
    Logon().executa(QString("create trigger ACC_FALHA_GATILHO for %1 before %2 as begin "
                            "exception ACC_FALHA; end")
                        .arg(k.tabela, k.evento));
    // Taken before the window is even built, so a write made while it opens would count as a
    // difference too.
    const QStringList antes = retrato();
    (this->*k.aciona)();
    // Questions and other notices may also be in the list, so only messages that carry the
    // exception's name are kept. Exactly one is accepted: a failure reported twice is an error,
    // and so is one that is swallowed.
    QStringList falhas;
    for (const QString& m : mensagens())
        if (m.contains("ACC_FALHA")) falhas << m;
    ASSERT_EQ(falhas.size(), 1) << mensagens().join("\n---\n").toStdString();
    const QString lead = plat::db::MsgFalhaGravacao + "\n\n";
    EXPECT_TRUE(falhas.first().startsWith(lead)) << falhas.first().toStdString();
    // Only what follows the program's words and the blank line is searched, so the engine's text
    // cannot pass by being mixed into the lead.
    const QString motor = falhas.first().mid(lead.size());
    EXPECT_TRUE(motor.contains("ACC_FALHA") && motor.contains("gravacao recusada"))
        << motor.toStdString();
    // Equal pictures also cover the writes that succeeded before the refused one: they must have
    // been rolled back with it.
    EXPECT_EQ(retrato(), antes);
}

// To cover another write, add a method to the fixture and a row here. Where a window writes
// several tables, refusing a later one is the stronger case, since it proves the earlier writes
// are undone.
INSTANTIATE_TEST_SUITE_P(
    Janelas, FalhaGravacaoTest,
    ::testing::Values(
        Caso{"Cancelamento", "FATURA", "delete", &FalhaGravacaoTest::cancela},
        // The product's cost is written first: it goes back with the refused line.
        Caso{"NotaDeEntrada", "ESTFIC", "insert", &FalhaGravacaoTest::notaEntrada},
        Caso{"MovimentoManual", "ESTFIC", "insert", &FalhaGravacaoTest::movimento},
        // The corrected line is written first: it goes back with the refused counter.
        Caso{"CorrecaoDeLancamento", "PRODUTOS", "update", &FalhaGravacaoTest::corrigeLancamento},
        Caso{"ExclusaoDeLancamento", "ESTFIC", "delete", &FalhaGravacaoTest::excluiLancamento},
        // The title is written first: it goes back with its refused movement.
        Caso{"TituloNovo", "PAGFIC", "insert", &FalhaGravacaoTest::tituloNovo},
        Caso{"ExclusaoDeTitulo", "PAGARQ", "delete", &FalhaGravacaoTest::excluiTitulo},
        Caso{"AtualizacaoDePrecos", "PRODUTOS", "update", &FalhaGravacaoTest::atualizaPrecos},
        Caso{"Recontagem", "PRODUTOS", "update", &FalhaGravacaoTest::recontagem},
        Caso{"PedidoNovo", "COMPRAS", "insert", &FalhaGravacaoTest::pedidoNovo},
        Caso{"ExclusaoDePedido", "COMPRAS", "delete", &FalhaGravacaoTest::exclusaoDePedido},
        Caso{"ExclusaoDeComposicao", "KITMASTER", "delete",
             &FalhaGravacaoTest::exclusaoDeComposicao},
        Caso{"LancamentoNaConta", "RECARQ", "insert", &FalhaGravacaoTest::lancamentoNaConta},
        Caso{"ExclusaoNaConta", "RECARQ", "delete", &FalhaGravacaoTest::exclusaoNaConta},
        Caso{"BaixaDeTodos", "RECARQ", "update", &FalhaGravacaoTest::baixaDeTodos},
        Caso{"AlteracaoDeComposicao", "KITMASTER", "update",
             &FalhaGravacaoTest::alteracaoDeComposicao},
        Caso{"LancamentoNovo", "CAIXA", "insert", &FalhaGravacaoTest::lancamentoNovo},
        Caso{"CadastroDeProduto", "PRODUTOS", "update", &FalhaGravacaoTest::cadastroDeProduto},
        // The product's row is written first: it goes back with the refused size name.
        Caso{"NomeDeTamanho", "MOEDA", "update", &FalhaGravacaoTest::cadastroDeProduto},
        Caso{"ProdutoNovo", "PRODUTOS", "insert", &FalhaGravacaoTest::produtoNovo},
        // The product goes first: it comes back with its refused ledger rows.
        Caso{"ExclusaoDeProduto", "ESTFIC", "delete", &FalhaGravacaoTest::exclusaoDeProduto},
        Caso{"AlteracaoDeLancamento", "CAIXA", "update", &FalhaGravacaoTest::alteraLancamento}),
    [](const ::testing::TestParamInfo<Caso>& i) { return std::string(i.param.nome); });

}  // namespace
