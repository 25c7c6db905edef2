/*
 * Drives the user maintenance form as an operator would, by typing, ticking and clicking, and then
 * reads the TESSMOR table to see what was stored. The form works on the shared Tabsenha dataset:
 * the name list and the grid move its row, the ten boxes show that row's rights, and saving writes
 * both. After a successful save, or a delete question answered either way, the form returns to the
 * first user, so tests pick their user again before the next step. A refused save stays on the row
 * with its input.
 */
#include "foundation/UnitManSen.h"

#include "foundation/Senha.h"
#include "foundation/UnitLogon.h"
#include "foundation/UnitTabela.h"
#include "tests/support/Janela.h"

#include <QAbstractItemModelTester>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

namespace {

using teste::JanelaTest;

const QString kNomeRepetido = "|     Já existe um usuário com esse nome     |";
const QString kUltimoMaster = "|     É Obrigatório deixar um usuário do tipo MASTER     |";

// Tests start with three users: TESSMOR, which is the one master, CAIXA with two rights, and
// SEMDIREITO. The insert for the last leaves out SISTEMA, so its rights are null and not zero.
class ManSenTest : public JanelaTest {
  protected:
    void SetUp() override {
        JanelaTest::SetUp();
        criaUsuario("CAIXA", "c1", "N", 32 + 64);
        Logon().executa("insert into TESSMOR (NOME, SENHA, MASTER) values ('SEMDIREITO', ?, 'N')",
                        {HashSenha("s1")});
    }
    void TearDown() override {
        // The dataset is global, so it is closed here, before the base fixture's own teardown, and
        // does not stay open for the next test.
        Tabela().Tabsenha.fecha();
        JanelaTest::TearDown();
    }
    // Returns the bit values of the ticked boxes, lowest first. Box n, counted from 0, stands for
    // 1 << n, so a rights word of 96 reads as 32 and 64, the sixth and seventh boxes.
    static QList<int> marcadas(const TFormManSen& f) {
        QList<int> bits;
        for (int n = 0; n < 10; ++n)
            if (f.CheckBox[std::size_t(n)]->isChecked()) bits << (1 << n);
        return bits;
    }
    static void escolhe(TFormManSen& f, const QString& nome) {
        const int i = f.ComboBox1->findText(nome);
        ASSERT_GE(i, 0) << nome.toStdString();
        f.ComboBox1->setCurrentIndex(i);
        // Qt emits activated for a choice made by the user, not for setCurrentIndex, so the signal
        // the form reacts to is sent by hand.
        emit f.ComboBox1->activated(i);
    }
    static void digita(QLineEdit* e, const QString& texto) {
        // Selecting everything first makes the typed text replace the old. Real key events are
        // used so that the form's handling of typed letters, such as turning them to upper case,
        // takes part.
        e->selectAll();
        QTest::keyClicks(e, texto);
    }
    // Fills in a new user without saving it. A test can still tick boxes, and nothing reaches the
    // database until BitBtn2 is clicked.
    static void novo(TFormManSen& f, const QString& nome, const QString& senha,
                     const QString& master) {
        f.BitBtn1->click();
        digita(f.DBEdit1, nome);
        digita(f.Edit1, senha);
        digita(f.DBEdit3, master);
    }
    // Reads the stored row by a separate query, so edits still pending in the dataset do not show.
    plat::db::Resultado linha(const QString& nome) {
        return Logon().executa("select SENHA, MASTER, SISTEMA from TESSMOR where NOME = ?", {nome});
    }
};

TEST_F(ManSenTest, AbreNoPrimeiroComNomesEDireitos) {
    TFormManSen f;
    // Keeps checking the grid's model for consistency while the rows move during the test.
    QAbstractItemModelTester tester(f.DBGrid1->model());
    EXPECT_EQ(f.windowTitle(), "Cadastro de Usúarios Acesso ao Sistema");
    ASSERT_EQ(f.ComboBox1->count(), 3);
    EXPECT_EQ(f.ComboBox1->itemText(0), "TESSMOR");
    EXPECT_EQ(f.ComboBox1->currentIndex(), 0);
    EXPECT_EQ(f.DBGrid1->model()->rowCount(), 3);
    EXPECT_EQ(f.DBEdit1->text(), "TESSMOR");
    EXPECT_FALSE(f.DBEdit1->isEnabled());
    EXPECT_TRUE(f.Edit1->text().isEmpty());
    EXPECT_EQ(f.CheckBox[1]->text(), " Estoque");

    // Picking a name shows its rights; a null rights word shows none; the stored password
    // never reaches the box.
    escolhe(f, "CAIXA");
    EXPECT_EQ(marcadas(f), QList<int>({32, 64}));
    EXPECT_TRUE(f.Edit1->text().isEmpty());
    escolhe(f, "SEMDIREITO");
    EXPECT_TRUE(marcadas(f).isEmpty());
    // The grid moves the row and the boxes follow.
    f.DBGrid1->setCurrentIndex(f.DBGrid1->model()->index(1, 0));
    EXPECT_EQ(Tabela().Tabsenha.texto("NOME"), "CAIXA");
    EXPECT_EQ(marcadas(f), QList<int>({32, 64}));
}

TEST_F(ManSenTest, ListaDeNomesSoEscolhe) {
    TFormManSen f;
    // A letter would normally jump to a matching name in a combo box. Here it and Backspace are
    // ignored, so a stray key cannot change the user, while the arrow keys still move the table
    // along with the list.
    QTest::keyClick(f.ComboBox1, Qt::Key_S);
    QTest::keyClick(f.ComboBox1, Qt::Key_Backspace);
    EXPECT_EQ(f.ComboBox1->currentIndex(), 0);
    EXPECT_EQ(Tabela().Tabsenha.texto("NOME"), "TESSMOR");
    QTest::keyClick(f.ComboBox1, Qt::Key_Down);
    EXPECT_EQ(f.ComboBox1->currentText(), "CAIXA");
    EXPECT_EQ(Tabela().Tabsenha.texto("NOME"), "CAIXA");
    EXPECT_EQ(marcadas(f), QList<int>({32, 64}));
    QTest::keyClick(f.ComboBox1, Qt::Key_Down);
    QTest::keyClick(f.ComboBox1, Qt::Key_Return);
    EXPECT_EQ(Tabela().Tabsenha.texto("NOME"), "SEMDIREITO");
}

TEST_F(ManSenTest, NovoUsuarioGuardaDireitosESenhaEVoltaAoPrimeiro) {
    struct Caso {
        const char* nome;
        QList<int> caixas;  // box numbers from 1
        int sistema;
    };
    // Box numbers become a sum of bits: 2 and 7 give 2 + 64 = 66, 1 and 10 give 1 + 512 = 513, and
    // no box gives 0, stored as a number and not as null.
    const Caso casos[] = {{"estoquista", {2, 7}, 66}, {"garcom", {}, 0}, {"tudo", {1, 10}, 513}};
    TFormManSen f;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        novo(f, c.nome, "x9", "n");
        EXPECT_TRUE(f.DBEdit1->isEnabled());
        EXPECT_TRUE(marcadas(f).isEmpty());
        for (int n : c.caixas) f.CheckBox[std::size_t(n - 1)]->setChecked(true);
        f.BitBtn2->click();
        EXPECT_TRUE(mensagens().isEmpty()) << mensagens().join("|").toStdString();
        const QString nome = QString(c.nome).toUpper();
        const auto r = linha(nome);
        ASSERT_EQ(r.tamanho(), 1u);
        EXPECT_EQ(r.valor(0, "SISTEMA").toInt(), c.sistema);
        EXPECT_EQ(r.valor(0, "MASTER").toString(), "N");
        EXPECT_FALSE(SenhaEmClaro(r.valor(0, "SENHA").toString()));
        // The comparison ignores case and surrounding spaces, so " x9 " matches the password that
        // was typed as x9.
        EXPECT_TRUE(ConfereSenha(" x9 ", r.valor(0, "SENHA").toString()));
        // After the save the first user is current again, with its own rights.
        EXPECT_FALSE(f.DBEdit1->isEnabled());
        EXPECT_EQ(Tabela().Tabsenha.texto("NOME"), "TESSMOR");
        EXPECT_EQ(f.ComboBox1->currentText(), "TESSMOR");
        EXPECT_EQ(f.DBGrid1->currentIndex().row(), 0);
        EXPECT_TRUE(f.Edit1->text().isEmpty());
        escolhe(f, nome);
        QList<int> esperadas;
        for (int n : c.caixas) esperadas << (1 << (n - 1));
        EXPECT_EQ(marcadas(f), esperadas);
    }
    // The three users of the fixture plus the three saved in the loop.
    EXPECT_EQ(f.ComboBox1->count(), 6);
}

// The password box starts empty, and leaving it so keeps the stored hash while the rights still
// change, from 96 to 97. Typing in it replaces the hash, and the old password then stops matching.
TEST_F(ManSenTest, SenhaIntocadaFicaESenhaDigitadaTroca) {
    const QString antes = linha("CAIXA").valor(0, "SENHA").toString();
    TFormManSen f;
    escolhe(f, "CAIXA");
    f.CheckBox[0]->setChecked(true);
    f.BitBtn2->click();
    auto r = linha("CAIXA");
    EXPECT_EQ(r.valor(0, "SENHA").toString(), antes);
    EXPECT_EQ(r.valor(0, "SISTEMA").toInt(), 1 + 32 + 64);

    // The first save moved the form back to the first user, so without this the new password would
    // go to TESSMOR.
    escolhe(f, "CAIXA");
    digita(f.Edit1, "nova");
    EXPECT_EQ(f.Edit1->text(), "NOVA");
    EXPECT_EQ(f.Edit1->echoMode(), QLineEdit::Password);
    f.BitBtn2->click();
    r = linha("CAIXA");
    EXPECT_TRUE(ConfereSenha("nova", r.valor(0, "SENHA").toString()));
    EXPECT_FALSE(ConfereSenha("c1", r.valor(0, "SENHA").toString()));
}

TEST_F(ManSenTest, ExcluiSoComSim) {
    TFormManSen f;
    escolhe(f, "CAIXA");
    f.CheckBox[4]->setChecked(true);  // not saved: No shows the row's own rights again
    plat::ui::Respostas::enfileira(plat::ui::Nao);
    f.BitBtn3->click();
    ASSERT_EQ(plat::ui::Respostas::mostradas().size(), 1u);
    const auto& m = plat::ui::Respostas::mostradas().front();
    EXPECT_EQ(m.texto, "Excluir Usuario?");
    EXPECT_EQ(m.titulo, "Confirma");
    EXPECT_EQ(m.icone, plat::ui::Icone::Pergunta);
    EXPECT_EQ(m.padrao, plat::ui::Nao);
    EXPECT_EQ(linha("CAIXA").tamanho(), 1u);
    EXPECT_EQ(f.ComboBox1->count(), 3);
    // The reload goes back to the first user, and the boxes are that user's.
    EXPECT_EQ(Tabela().Tabsenha.texto("NOME"), "TESSMOR");
    // The first user has nine of the ten rights; 256, the ninth box, is missing. The 16 ticked for
    // CAIXA is not what is seen here, as the first user has that right too.
    EXPECT_EQ(marcadas(f), QList<int>({1, 2, 4, 8, 16, 32, 64, 128, 512}));

    escolhe(f, "CAIXA");
    plat::ui::Respostas::enfileira(plat::ui::Sim);
    f.BitBtn3->click();
    EXPECT_EQ(linha("CAIXA").tamanho(), 0u);
    EXPECT_EQ(f.ComboBox1->count(), 2);
}

// At least one master must remain, and the rule is checked on each way of losing it: deleting the
// user, saving a changed type, and starting a new user, which posts the pending edit.
TEST_F(ManSenTest, RecusaPerderOUltimoMaster) {
    TFormManSen f;
    // Deleting the only master is refused before the question.
    f.BitBtn3->click();
    EXPECT_EQ(mensagens(), QStringList{kUltimoMaster});
    EXPECT_EQ(linha("TESSMOR").tamanho(), 1u);

    // So is making it an ordinary user.
    plat::ui::Respostas::limpa();
    digita(f.DBEdit3, "n");
    f.BitBtn2->click();
    EXPECT_EQ(mensagens(), QStringList{kUltimoMaster});
    EXPECT_EQ(linha("TESSMOR").valor(0, "MASTER").toString(), "S");
    // Or by leaving the row for a new one, which posts it.
    plat::ui::Respostas::limpa();
    f.BitBtn1->click();
    EXPECT_EQ(mensagens(), QStringList{kUltimoMaster});
    EXPECT_FALSE(f.DBEdit1->isEnabled());
    // The refused post leaves the row in edit mode with the change still pending, and no insertion
    // has begun.
    EXPECT_EQ(Tabela().Tabsenha.estado(), plat::data::Estado::Editando);
    EXPECT_EQ(linha("TESSMOR").valor(0, "MASTER").toString(), "S");

    // With a second master either is allowed.
    Tabela().Tabsenha.cancela();
    Logon().executa("update TESSMOR set MASTER = 'S' where NOME = 'CAIXA'");
    plat::ui::Respostas::limpa();
    Tabela().Tabsenha.recarrega();
    Tabela().Tabsenha.primeiro();
    digita(f.DBEdit3, "n");
    f.BitBtn2->click();
    EXPECT_TRUE(mensagens().isEmpty()) << mensagens().join("|").toStdString();
    EXPECT_EQ(linha("TESSMOR").valor(0, "MASTER").toString(), "N");
    escolhe(f, "CAIXA");
    f.BitBtn3->click();
    // TESSMOR has just become an ordinary user, so CAIXA is now the last master and the rule
    // protects it in turn.
    EXPECT_EQ(mensagens(), QStringList{kUltimoMaster});
}

TEST_F(ManSenTest, RecusaNomeRepetidoEMantemODigitado) {
    TFormManSen f;
    // The name has a leading space and small letters, yet counts as the existing CAIXA: names are
    // compared trimmed and in upper case.
    novo(f, " caixa", "z1", "N");
    f.BitBtn2->click();
    EXPECT_EQ(mensagens(), QStringList{kNomeRepetido});
    EXPECT_EQ(linha("CAIXA").tamanho(), 1u);
    EXPECT_EQ(Tabela().Tabsenha.estado(), plat::data::Estado::Inserindo);
    EXPECT_TRUE(f.DBEdit1->isEnabled());
    EXPECT_EQ(f.Edit1->text(), "Z1");

    // Renaming an existing user to another's name is refused too; the user may keep its own.
    plat::ui::Respostas::limpa();
    // The refused insertion is still open, so correcting the name and saving again is enough to
    // store the user.
    digita(f.DBEdit1, "CAIXA2");
    f.BitBtn2->click();
    EXPECT_TRUE(mensagens().isEmpty()) << mensagens().join("|").toStdString();
    EXPECT_EQ(linha("CAIXA2").tamanho(), 1u);
    // Saving under an unchanged name must pass, so the search for duplicates has to leave out the
    // row being saved.
    escolhe(f, "CAIXA");
    f.BitBtn2->click();
    EXPECT_TRUE(mensagens().isEmpty()) << mensagens().join("|").toStdString();
}

TEST_F(ManSenTest, GravacaoRecusadaPeloBancoMostraOErroENaoSegue) {
    // The form itself lets the letter X through. The constraint makes the database refuse the row,
    // which is how a failed write is produced here.
    Logon().executa(
        "alter table TESSMOR add constraint TESSMOR_MASTER check (MASTER in ('S', 'N', 'C'))");
    TFormManSen f;
    escolhe(f, "SEMDIREITO");
    f.CheckBox[0]->setChecked(true);
    digita(f.DBEdit3, "x");
    f.BitBtn2->click();
    ASSERT_EQ(mensagens().size(), 1);
    EXPECT_TRUE(mensagens()[0].contains("TESSMOR_MASTER")) << mensagens()[0].toStdString();
    EXPECT_EQ(plat::ui::Respostas::mostradas().front().icone, plat::ui::Icone::Erro);
    // Still on the row, with what was typed and ticked.
    EXPECT_EQ(Tabela().Tabsenha.texto("NOME"), "SEMDIREITO");
    EXPECT_EQ(f.DBEdit3->text(), "X");
    EXPECT_EQ(marcadas(f), QList<int>({1}));
    // The rights are still null although a box was ticked, so a refused save writes no part of the
    // row.
    EXPECT_TRUE(linha("SEMDIREITO").valor(0, "SISTEMA").isNull());
}

TEST_F(ManSenTest, EnterLevaDoNomeASenhaEAoMasterESairDoNomeOFecha) {
    TFormManSen f;
    f.show();
    f.activateWindow();
    // Focus is given to widgets of an active window, so the hasFocus checks below depend on this
    // wait.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
    f.BitBtn1->click();
    ASSERT_TRUE(f.DBEdit1->hasFocus());
    QTest::keyClicks(f.DBEdit1, "maria");
    QTest::keyClick(f.DBEdit1, Qt::Key_Return);
    EXPECT_TRUE(f.Edit1->hasFocus());
    // Moving on from the name locks its field, and the name already typed stays in it for the
    // save.
    EXPECT_FALSE(f.DBEdit1->isEnabled());
    EXPECT_EQ(f.DBEdit1->text(), "MARIA");
    QTest::keyClicks(f.Edit1, "m1");
    QTest::keyClick(f.Edit1, Qt::Key_Return);
    EXPECT_TRUE(f.DBEdit3->hasFocus());
    QTest::keyClicks(f.DBEdit3, "n");
    f.BitBtn2->click();
    EXPECT_TRUE(ConfereSenha("M1", linha("MARIA").valor(0, "SENHA").toString()));

    // On the list of names Enter picks and goes on to the password.
    f.ComboBox1->setFocus();
    // Setting the index moves the list without telling the form, so the change of user seen below
    // comes from the Enter key.
    f.ComboBox1->setCurrentIndex(f.ComboBox1->findText("CAIXA"));
    QTest::keyClick(f.ComboBox1, Qt::Key_Return);
    EXPECT_EQ(Tabela().Tabsenha.texto("NOME"), "CAIXA");
    EXPECT_TRUE(f.Edit1->hasFocus());
}

// Closing cancels the open insertion instead of posting it and leaves the shared table closed. The
// inner block destroys the form before the checks, so its destructor cannot save the user
// unnoticed either.
TEST_F(ManSenTest, FecharDescartaONaoConfirmado) {
    {
        TFormManSen f;
        novo(f, "fantasma", "f1", "S");
        f.BitBtn4->click();
    }
    EXPECT_FALSE(Tabela().Tabsenha.ativo());
    EXPECT_EQ(linha("FANTASMA").tamanho(), 0u);
}

}  // namespace
