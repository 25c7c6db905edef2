/*
 * Exercises the employee window over a VENDEDOR table with two rows: moving between records,
 * adding, confirming, deleting and closing. The window edits through the shared
 * Tabela().TabVendedor, while linha() runs a separate query, so the tests can tell a pending edit
 * from a saved one. Tests that rely on focus or visibility must call mostra() first.
 */
#include "backoffice/UnitVendedor.h"

#include "foundation/Senha.h"
#include "foundation/UnitLogon.h"
#include "foundation/UnitTabela.h"
#include "tests/support/Janela.h"

#include <QLineEdit>
#include <QTest>
#include <QToolButton>

namespace {

class VendedorTest : public teste::JanelaTest {
  protected:
    void SetUp() override {
        JanelaTest::SetUp();
        // Code 5 goes in before 2, so opening on MARIA shows that the order is by code.
        for (const auto& [codigo, nome] : {std::pair{5, "JOAO"}, std::pair{2, "MARIA"}})
            Logon().executa("insert into VENDEDOR (CODIGO, NOME) values (?, ?)", {codigo, nome});
    }
    void TearDown() override {
        Tabela().TabVendedor.fecha();
        JanelaTest::TearDown();
    }
    // An unknown code gives an empty result, so tests that expect a deleted or refused row look at
    // tamanho().
    plat::db::Resultado linha(int codigo) {
        return Logon().executa("select * from VENDEDOR where CODIGO = ?", {codigo});
    }
    // Selecting first makes the keys replace the old text. Key presses also count as user edits,
    // which setText() does not.
    static void digita(QLineEdit* e, const QString& texto) {
        e->selectAll();
        QTest::keyClicks(e, texto);
    }
    // A field has focus only in an active window, so this waits for activation. ASSERT_TRUE needs
    // a function returning void, and its failure leaves this helper, not the test that called it.
    static void mostra(TFormVendedor& f) {
        f.show();
        f.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
    }
};

TEST_F(VendedorTest, AbreNoPrimeiroENavegaComSeisDigitos) {
    TFormVendedor f;
    EXPECT_EQ(f.windowTitle(), ".:  Cadastro de Funcionario / Vendedores :.");
    EXPECT_EQ(f.SpeedButton8->text(), "&Confirmar\nCadastro\nAlteração");
    EXPECT_EQ(f.Edit1->text(), "000002");
    EXPECT_EQ(f.DBEdit1->text(), "MARIA");
    f.SpeedButton4->click();
    EXPECT_EQ(f.Edit1->text(), "000005");
    EXPECT_EQ(f.DBEdit1->text(), "JOAO");
    f.SpeedButton10->click();
    EXPECT_EQ(f.Edit1->text(), "000002");
    // Starting from 000002, this pair of moves must end on the same record.
    f.SpeedButton9->click();
    f.SpeedButton11->click();
    EXPECT_EQ(f.DBEdit1->text(), "MARIA");

    // The highest code is 5, so 6 is proposed even though the current record is 2.
    f.SpeedButton1->click();
    EXPECT_EQ(f.Edit1->text(), "000006");
}

TEST_F(VendedorTest, NovoNumaTabelaVaziaPropoeUm) {
    Logon().executa("delete from VENDEDOR");
    TFormVendedor f;
    EXPECT_TRUE(f.Edit1->text().isEmpty());
    // With no highest code to add one to, the first proposal is 1.
    f.SpeedButton1->click();
    EXPECT_EQ(f.Edit1->text(), "000001");
}

TEST_F(VendedorTest, SairDoCodigoMostraOuPerguntaSeCadastra) {
    TFormVendedor f;
    // Found: the row shows, the box keeps what was typed.
    f.Edit1->setText("5");
    f.Edit1Exit();
    EXPECT_EQ(f.Edit1->text(), "5");
    EXPECT_EQ(f.DBEdit1->text(), "JOAO");
    EXPECT_TRUE(mensagens().isEmpty());

    // Code 3 does not exist, so leaving the box asks; No must leave the table as it was.
    plat::ui::Respostas::enfileira(plat::ui::Nao);
    f.Edit1->setText("3");
    f.Edit1Exit();
    ASSERT_EQ(plat::ui::Respostas::mostradas().size(), 1u);
    const auto& pergunta = plat::ui::Respostas::mostradas().front();
    EXPECT_EQ(pergunta.texto, "Não cadastrado - Deseja cadastrar ?");
    EXPECT_EQ(pergunta.titulo, "Cadastro");
    EXPECT_EQ(pergunta.icone, plat::ui::Icone::Pergunta);
    EXPECT_EQ(pergunta.padrao, plat::ui::Sim);
    EXPECT_EQ(linha(3).tamanho(), 0u);

    // The box still holds 3, so leaving it again repeats the question. Yes stores the row and
    // makes it the current one, with the name still blank.
    plat::ui::Respostas::enfileira(plat::ui::Sim);
    f.Edit1Exit();
    ASSERT_EQ(linha(3).tamanho(), 1u);
    EXPECT_EQ(Tabela().TabVendedor.inteiro("CODIGO"), 3);
    EXPECT_TRUE(f.DBEdit1->text().isEmpty());
}

TEST_F(VendedorTest, CodigoQueNaoENumeroFechaAJanela) {
    TFormVendedor f;
    // The window has to be visible first, or the check that it closed would pass without proving
    // anything.
    mostra(f);
    f.Edit1->setText("");
    f.Edit1Exit();
    EXPECT_FALSE(f.isVisible());
    EXPECT_TRUE(mensagens().isEmpty());
}

TEST_F(VendedorTest, EnterPercorreOsCamposEConfirmaNoAfastamento) {
    TFormVendedor f;
    mostra(f);
    f.Edit1->setFocus();
    digita(f.Edit1, "5");
    // The order of this list is the order in which Enter must visit the fields. The texts are
    // typed in lower case and some with blanks, to see what is stored.
    const QList<std::pair<QLineEdit*, QString>> campos = {
        {f.DBEdit1, "joao silva"}, {f.DBEdit2, "rua a"},      {f.DBEdit3, "recife"},
        {f.DBEdit4, "pe"},         {f.DBEdit5, " abc1 "},     {f.DBEdit6, "123"},
        {f.DBEdit7, "456"},        {f.DBEdit8, "8133330000"}, {f.DBEdit9, "010225"},
        {f.DBEdit10, ""},
    };
    QTest::keyClick(f.Edit1, Qt::Key_Return);
    for (const auto& [campo, texto] : campos) {
        // Checked before typing, because the keys are sent to the field directly and would hide a
        // wrong tab order.
        ASSERT_TRUE(campo->hasFocus()) << texto.toStdString();
        if (!texto.isEmpty()) QTest::keyClicks(campo, texto);
        QTest::keyClick(campo, Qt::Key_Return);
    }
    // Enter on the last field, left empty, confirms the record and returns the focus to the code
    // box.
    EXPECT_EQ(mensagens(), QStringList({"   Arquivo Atualizado...     "}));
    EXPECT_TRUE(f.Edit1->hasFocus());
    const auto r = linha(5);
    EXPECT_EQ(r.valor(0, "NOME").toString(), "JOAO SILVA");
    EXPECT_EQ(r.valor(0, "ESTADO").toString(), "PE");
    EXPECT_EQ(r.valor(0, "FONE").toString(), "8133330000");
    // The six digits 010225 are read as day, month and two-digit year: 1 February 2025.
    EXPECT_EQ(r.valor(0, "ADMISSAO").toDate(), QDate(2025, 2, 1));
    EXPECT_TRUE(r.valor(0, "AFASTA").isNull());

    // The password is kept only as its hash, checked whatever the case and the blanks.
    const QString cep = r.valor(0, "CEP").toString();
    EXPECT_FALSE(cep.contains("ABC1"));
    EXPECT_FALSE(SenhaEmClaro(cep));
    // The password was typed as " abc1 " and is checked as "Abc1 ": case and outer blanks must not
    // matter.
    EXPECT_TRUE(ConfereSenhaLinha(Logon(), TabelaSenha::Garcons, r.valor(0, "ID"), cep, "Abc1 "));
    EXPECT_FALSE(ConfereSenha("ABC2", cep));
    EXPECT_TRUE(f.DBEdit5->text().isEmpty());

    // A date emptied leaves no value.
    f.DBEdit9->setFocus();
    f.DBEdit9->selectAll();
    QTest::keyClick(f.DBEdit9, Qt::Key_Delete);
    f.SpeedButton8->click();
    EXPECT_TRUE(linha(5).valor(0, "ADMISSAO").isNull());
    // The password box is empty at this second confirmation, and that must keep the stored hash,
    // not erase it.
    EXPECT_EQ(linha(5).valor(0, "CEP").toString(), cep);
}

TEST_F(VendedorTest, ConfirmarSemCodigoNaoGravaNemAvisa) {
    TFormVendedor f;
    // Leaves an edit pending on MARIA, which a confirmation without a valid code must not save.
    digita(f.DBEdit1, "OUTRO NOME");
    for (const QString codigo : {"", "X"}) {
        f.Edit1->setText(codigo);
        f.SpeedButton8->click();
        EXPECT_TRUE(f.Edit1->text().isEmpty());
    }
    EXPECT_TRUE(mensagens().isEmpty());
    EXPECT_EQ(linha(2).valor(0, "NOME").toString(), "MARIA");
}

TEST_F(VendedorTest, MudarDeLinhaGravaEFecharSemConfirmarDescarta) {
    {
        // The inner block destroys the form before the checks, so they see the state it leaves
        // behind.
        TFormVendedor f;
        digita(f.DBEdit1, "MARIA JOSE");
        // Moving to the other record saves the pending name without a confirmation.
        f.SpeedButton4->click();
        EXPECT_EQ(linha(2).valor(0, "NOME").toString(), "MARIA JOSE");
        digita(f.DBEdit1, "FANTASMA");
        digita(f.DBEdit5, "x1");
        // Closing drops both edits on record 5, the name and the password.
        f.SpeedButton7->click();
    }
    EXPECT_FALSE(Tabela().TabVendedor.ativo());
    EXPECT_EQ(linha(5).valor(0, "NOME").toString(), "JOAO");
    EXPECT_TRUE(linha(5).valor(0, "CEP").isNull());
}

TEST_F(VendedorTest, ExcluirPerguntaComNaoPadraoEMostraOCodigoAtual) {
    TFormVendedor f;
    plat::ui::Respostas::enfileira(plat::ui::Nao);
    f.SpeedButton3->click();
    EXPECT_EQ(linha(2).tamanho(), 1u);
    EXPECT_EQ(plat::ui::Respostas::mostradas().back().texto, "Deseja Excluir Este Registro ?");
    EXPECT_EQ(plat::ui::Respostas::mostradas().back().padrao, plat::ui::Nao);
    // An unpadded 2 is put in the box, so the 000005 expected below shows that the box is refilled
    // from the record that remains.
    f.Edit1->setText("2");
    plat::ui::Respostas::enfileira(plat::ui::Sim);
    f.SpeedButton3->click();
    EXPECT_EQ(linha(2).tamanho(), 0u);
    EXPECT_EQ(f.Edit1->text(), "000005");
}

}  // namespace
