/*
 * Drives the picker dialogs against a test database: a test inserts rows, types a filter into a
 * form, and checks what the grid or list shows. It then closes the form by key, click or direct
 * call and checks the choice handed back. Most choices arrive in the global CodigoEscolhido, which
 * the forms share, so it is compared before another form closes. The client choice by list instead
 * moves the current row of a shared table, and the register choice is read from a label on the
 * form.
 */
#include "foundation/Busca.h"
#include "foundation/Globais.h"
#include "foundation/UnitBusca.h"
#include "foundation/UnitBuscaFor.h"
#include "foundation/UnitLcPro.h"
#include "foundation/UnitLocaliza.h"
#include "foundation/UnitSelec.h"
#include "foundation/UnitTabela.h"
#include "foundation/UnitVerCaixa.h"
#include "tests/support/Janela.h"

#include <QAbstractItemModelTester>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTableView>
#include <QTest>

namespace {

class PickersTest : public teste::JanelaTest {
  protected:
    void SetUp() override {
        JanelaTest::SetUp();
        // The rows overlap on purpose: "silva" is in two names, while "fra" is in one client's
        // name and in another's address. The codes 10 and 11987654 fall on either side of the
        // six-digit padding checked below.
        for (const auto& [codigo, nome, endereco, cidade] :
             {std::tuple{10, "FRANCISCO D'AVILA", "RUA DAS FLORES 1", "Santos"},
              std::tuple{20, "MARIA SILVA", "AV BRASIL 200", "Campinas"},
              std::tuple{11987654, "JOSE SILVA", "RUA FRANCA 3", "Santos"}})
            Logon().executa(
                "insert into CLIENTES (CODIGO, NOME, ENDERECO, CIDADE, CNPJ) values (?, ?, ?, ?, "
                "?)",
                {codigo, nome, endereco, cidade, QString::number(codigo) + "/0001"});
    }
    void TearDown() override {
        // Tests open tables on the shared Tabela() object, so they are closed before the base
        // class tears down.
        Tabela().FechaTodos();
        JanelaTest::TearDown();
    }
    static int linhas(QTableView* g) { return g->model()->rowCount(); }
};

TEST_F(PickersTest, BuscaDeClientePorNomeOuEndereco) {
    TFormBusca f;
    // The tester stays attached to the model while the filter changes, so every refill below is
    // also checked for consistent model signals.
    QAbstractItemModelTester tester(f.DBGrid1->model());
    EXPECT_EQ(linhas(f.DBGrid1), 0);
    // The typed text is a bound pattern: an apostrophe is just a character.
    f.Edit1->setText("d'a");
    EXPECT_EQ(linhas(f.DBGrid1), 1);
    // Lower case finds upper-case names, and the match may fall anywhere in the name, not just at
    // its start.
    f.Edit1->setText("silva");
    EXPECT_EQ(linhas(f.DBGrid1), 2);
    // Index 1 searches the address. By name "fra" would find FRANCISCO; by address it finds RUA
    // FRANCA 3.
    f.RadioGroup1->DefineItemIndex(1);
    f.Edit1->setText("fra");
    EXPECT_EQ(linhas(f.DBGrid1), 1);
    EXPECT_EQ(f.Query1.valor("NOME").toString(), "JOSE SILVA");
    // A text as long as the field allows, in either column, finds nothing and says nothing.
    for (int tipo : {0, 1}) {
        f.RadioGroup1->DefineItemIndex(tipo);
        f.Edit1->setText(QString(80, u'X'));
        EXPECT_EQ(f.Edit1->text().size(), 50);
        EXPECT_EQ(linhas(f.DBGrid1), 0);
    }
    EXPECT_EQ(mensagens(), QStringList{});
    // The loop left the address search selected, so "fra" lands on JOSE SILVA again.
    f.Edit1->setText("fra");
    // The close box still hands back the current row.
    f.reject();
    EXPECT_EQ(CodigoEscolhido, "11987654");
    EXPECT_FALSE(f.Query1.ativo());

    TFormBusca vazio;
    // With no row to choose, Enter still accepts, and the code left by the previous form is
    // replaced with an empty one.
    vazio.Edit1->setText("ninguem");
    QTest::keyClick(vazio.DBGrid1, Qt::Key_Return);
    EXPECT_EQ(vazio.result(), QDialog::Accepted);
    EXPECT_EQ(CodigoEscolhido, "");
}

TEST_F(PickersTest, EscolhaDeClienteDevolveOCodigoDaLinha) {
    auto& clientes = Tabela().TabCliente;
    clientes.abre();
    // Parks the table on a known row, so that both an unwanted move and a missing one show up.
    clientes.localiza("CODIGO", 20);
    {
        // A blank text closes at once and leaves the table where it was.
        TFormSelec f;
        f.Edit1->setText("   ");
        f.BitBtn1->click();
        EXPECT_EQ(f.result(), QDialog::Rejected);
        EXPECT_EQ(clientes.valor("CODIGO").toInt(), 20);
    }
    TFormSelec f;
    f.RadioGroup1->DefineItemIndex(2);
    f.Edit1->setText("Santos");
    f.BitBtn1->click();
    ASSERT_EQ(f.ListBox1->count(), 2);
    // Codes are padded to six digits and longer ones are kept whole: 10 becomes 000010, 11987654
    // stays as it is.
    EXPECT_EQ(f.ListBox1->item(0)->text(), "000010-FRANCISCO D'AVILA-Santos");
    EXPECT_EQ(f.ListBox1->item(1)->text(), "11987654-JOSE SILVA-Santos");
    // Case as typed.
    f.Edit1->setText("santos");
    f.BitBtn1->click();
    EXPECT_EQ(f.ListBox1->count(), 0);

    f.RadioGroup1->DefineItemIndex(0);
    f.Edit1->setText("SILVA");
    f.BitBtn1->click();
    ASSERT_EQ(f.ListBox1->count(), 2);
    // Row 0 is MARIA SILVA, code 20, where the table already stands. Picking row 1 proves that the
    // choice moves it.
    f.ListBox1->setCurrentRow(1);
    QTest::keyClick(f.ListBox1, Qt::Key_Return);
    EXPECT_EQ(f.result(), QDialog::Accepted);
    EXPECT_EQ(clientes.valor("CODIGO").toInt(), 11987654);
    EXPECT_EQ(clientes.valor("NOME").toString(), "JOSE SILVA");
}

TEST_F(PickersTest, ProdutoOuComposicao) {
    Logon().executa("insert into PRODUTOS (CODIGO, NOME, CLASSE, VALOR) values (?, ?, ?, ?)",
                    {"12", "FRANGO ASSADO", 3, 25.5});
    Logon().executa("insert into PRODUTOS (CODIGO, NOME, CLASSE, VALOR) values (?, ?, ?, ?)",
                    {"7", "REFRIGERANTE", 1, 6.0});
    // The kit shares code 12 with a product, so the code alone cannot tell them apart.
    Logon().executa("insert into KITMASTER (CODIGO, NOME, CLASSE, VALOT) values (?, ?, ?, ?)",
                    {"12", "PRATO FEITO", 2, 30.0});
    // Opened beforehand to show that constructing the form closes it.
    Tabela().TabProd.abre();

    TFormLcPro f;
    EXPECT_FALSE(Tabela().TabProd.ativo());
    QAbstractItemModelTester tester(f.DBGrid1->model());
    EXPECT_EQ(f.DBGrid1->model()->headerData(2, Qt::Horizontal).toString(), "GRUPO");
    f.Edit1->setText("fra");
    ASSERT_EQ(linhas(f.DBGrid1), 1);
    EXPECT_EQ(f.Label1->text(), "12");
    EXPECT_EQ(f.Label2->text(), "FRANGO ASSADO");
    EXPECT_EQ(f.DBGrid1->model()->index(0, 3).data().toString(), "25,50");
    f.RadioGroup1->DefineItemIndex(1);
    f.Edit1->setText("7");
    EXPECT_EQ(f.Label2->text(), "REFRIGERANTE");
    f.accept();
    EXPECT_EQ(CodigoEscolhido, "7");
    EXPECT_EQ(ProdutoEscolhido, "7");

    TFormLcPro k;
    // Index 2 searches the kits, whose codes come back with a leading asterisk: 12 becomes *12.
    k.RadioGroup1->DefineItemIndex(2);
    k.Edit1->setText("prato");
    QTest::keyClick(k.DBGrid1, Qt::Key_Return);
    EXPECT_EQ(CodigoEscolhido, "*12");
    EXPECT_EQ(ProdutoEscolhido, "*12");

    TFormLcPro n;
    n.RadioGroup1->DefineItemIndex(2);
    n.Edit1->setText("nada");
    n.reject();
    // An empty kit search gives the bare asterisk, not an empty string as the client picker does.
    EXPECT_EQ(CodigoEscolhido, "*");
}

TEST_F(PickersTest, FornecedorCategoriaECaixa) {
    for (const auto& [codigo, nome] : {std::pair{1, "GAMA"}, {2, "ALFA"}, {3, "BETA"}})
        Logon().executa("insert into FORNECEDOR (CODIGO, NOME) values (?, ?)", {codigo, nome});
    {
        TFormBuscaFor f;
        // The list is filled before anything is typed and is sorted by name: ALFA comes first
        // though it was inserted second.
        EXPECT_EQ(f.DBGrid1->model()->index(0, 1).data().toString(), "ALFA");
        f.Edit1->setText("be");
        QTest::keyClick(f.Edit1, Qt::Key_Return);
        EXPECT_EQ(f.result(), QDialog::Accepted);
        EXPECT_EQ(CodigoEscolhido, "3");
    }

    Logon().executa("insert into TIPOS (CODIGO, NOME) values (?, ?)", {4, "BEBIDAS"});
    Logon().executa("insert into TIPOS (CODIGO, NOME) values (?, ?)", {5, "LANCHES"});
    // Registered before the modal call, which returns once the dialog closes; these checks run
    // while it is open.
    quando<TFormLocaliza>([](TFormLocaliza& f) {
        EXPECT_EQ(f.windowTitle(), "Categorias de Produtos");
        EXPECT_EQ(f.DBGrid1->model()->rowCount(), 2);
        f.Edit1->setText("lan");
        EXPECT_EQ(f.DBGrid1->model()->rowCount(), 1);
        // An arrow moves; a character closes.
        QTest::keyClick(f.DBGrid1, Qt::Key_Down);
        EXPECT_TRUE(f.isVisible());
        QTest::keyClick(f.DBGrid1, Qt::Key_A);
    });
    {
        TFormLocaliza f;
        // This text becomes the window title and selects the rows listed; the unknown text used
        // further down lists none.
        f.Recebe->setText("Categorias de Produtos");
        plat::ui::ExecutaModal(f);
        EXPECT_EQ(CodigoEscolhido, "5");
    }
    quando<TFormLocaliza>([](TFormLocaliza& f) {
        EXPECT_EQ(f.DBGrid1->model()->rowCount(), 0);
        f.BitBtn1->click();
    });
    {
        TFormLocaliza f;
        f.Recebe->setText("Outra coisa");
        plat::ui::ExecutaModal(f);
        EXPECT_EQ(CodigoEscolhido, "");
    }

    // Registers by their opening date; sale rows of later days do not repeat a register, and
    // a register without sale rows is not listed.
    for (const auto& [caixa, dia] : {std::pair{12, QDate(2026, 3, 5)},
                                     {12, QDate(2026, 3, 6)},
                                     {0, QDate(2026, 3, 9)},
                                     {3, QDate(2026, 2, 1)}})
        Logon().executa("insert into ESTFIC (CODIGO, DATA, CAIXA) values ('1', ?, ?)",
                        {dia, caixa});
    // Register 13 has no sale rows, and register 0 stays out although it has both kinds of row.
    // That leaves 12 and 3, latest opening first.
    for (const auto& [caixa, dia] : {std::pair{12, QDate(2026, 3, 5)},
                                     {3, QDate(2026, 2, 1)},
                                     {13, QDate(2026, 3, 7)},
                                     {0, QDate(2026, 3, 9)}})
        Logon().executa("insert into CONTDATA (CAIXA, DATA) values (?, ?)", {caixa, dia});
    TFormVerCaixa v;
    ASSERT_EQ(v.ListBox1->count(), 2);
    EXPECT_EQ(v.ListBox1->item(0)->text(), "00012 - 05/03/26");
    EXPECT_EQ(v.ListBox1->item(1)->text(), "00003 - 01/02/26");
    v.ListBox1->setCurrentRow(1);
    QTest::keyClick(v.ListBox1, Qt::Key_Space);
    EXPECT_EQ(v.result(), QDialog::Accepted);
    EXPECT_EQ(v.Label1->text().left(5), "00003");
}

}  // namespace
