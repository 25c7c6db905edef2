/*
 * Drives the customer register through its boxes and buttons and checks what each path leaves in
 * CLIENTES. The window works on the dataset Tabela().TabCliente, which it shares with other
 * windows, so the fixture closes it after each test. Tests start with three customers: CONSUMIDOR,
 * code 1, is already there, and the fixture adds 7 and 25. Answers to questions are queued before
 * the action that asks them. The customer count is also tested without the window, through
 * QuantidadeClientes and the QUANTCLIENTES rows that JuntaQuantidadeClientes folds into one.
 */
#include "backoffice/UnitCliente.h"

#include "backoffice/CadastroCodigo.h"
#include "backoffice/QuantidadeClientes.h"
#include "backoffice/RegistroCadastros.h"
#include "foundation/Globais.h"
#include "foundation/Janelas.h"
#include "foundation/UnitBusca.h"
#include "foundation/UnitLogon.h"
#include "foundation/UnitTabela.h"
#include "tests/support/Janela.h"

#include <QApplication>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include <algorithm>

namespace {

namespace ui = plat::ui;
using teste::JanelaTest;

class ClienteTest : public JanelaTest {
  protected:
    void SetUp() override {
        JanelaTest::SetUp();
        // Creating and confirming a customer both store this name in OPERADOR.
        OperadorAtual = "MARIA";
        CodigoClienteNovo.clear();
        // 25 goes in before 7, so that code order and insertion order differ and the moves can
        // show which one they follow.
        for (const auto& [codigo, nome] : {std::pair{25, "ANA"}, {7, "BETO"}})
            Logon().executa("insert into CLIENTES (CODIGO, NOME) values (?, ?)", {codigo, nome});
    }
    void TearDown() override {
        CodigoClienteNovo.clear();
        Tabela().TabCliente.fecha();
        JanelaTest::TearDown();
    }
    // Leaving the code box for another field, as a click or Tab does.
    static void sai(QWidget* campo) {
        // Sending the event directly runs the exit step even when the window is not shown or the
        // box has no focus. Processing events afterwards lets anything the step posted finish
        // before the test looks.
        QFocusEvent e(QEvent::FocusOut, Qt::TabFocusReason);
        QApplication::sendEvent(campo, &e);
        QApplication::processEvents();
    }
    static void digita(QLineEdit* e, const QString& texto) {
        // Selecting first makes the keys replace the old text. Typed keys also emit textEdited,
        // which setText does not.
        e->selectAll();
        QTest::keyClicks(e, texto);
    }
    // Reads the table with its own query and not through the dataset, so an edit that was not
    // saved does not show here.
    plat::db::Resultado cliente(int codigo) {
        return Logon().executa(
            "select NOME, OPERADOR, EMAIL, BLOQUEIO, NASC, CASAMENTO, CAPITAL, REF, VEDEDOR "
            "from CLIENTES where CODIGO = ?",
            {codigo});
    }
};

TEST_F(ClienteTest, AbreNoPrimeiroComAQuantidade) {
    TFormCliente f;
    EXPECT_EQ(f.windowTitle(), ".:  Cadastro de Cliente  :.");
    EXPECT_EQ(f.SpeedButton1->text(), "&Novo");
    EXPECT_EQ(f.SpeedButton7->text(), "&Retornar");
    EXPECT_EQ(f.Edit1->text(), "000001");
    EXPECT_EQ(f.DBEdit1->text(), "CONSUMIDOR");
    EXPECT_EQ(f.Label7->text(), "Quant Clientes.: 3");
    // The moves walk in code order and show each code.
    f.SpeedButton8->click();
    // From code 1 the four buttons go to the last, the previous, the next and the first row: 25,
    // 7, 25, 1. In insertion order the last would have been 7.
    EXPECT_EQ(f.Edit1->text(), "000025");
    f.SpeedButton10->click();
    EXPECT_EQ(f.Edit1->text(), "000007");
    EXPECT_EQ(f.DBEdit1->text(), "BETO");
    f.SpeedButton9->click();
    EXPECT_EQ(f.Edit1->text(), "000025");
    f.SpeedButton11->click();
    EXPECT_EQ(f.Edit1->text(), "000001");
    f.SpeedButton7->click();
    EXPECT_EQ(f.result(), QDialog::Rejected);
}

TEST_F(ClienteTest, QuantidadeSegueInclusoesExclusoesEJuncoes) {
    auto& c = Logon();
    const auto linhas = [this] { return conta("select count(*) from QUANTCLIENTES"); };
    // Compares the kept count with a real count of the table, so the two cannot drift apart
    // unseen.
    const auto confere = [&](int esperada) {
        EXPECT_EQ(QuantidadeClientes(c), esperada);
        EXPECT_EQ(conta("select count(*) from CLIENTES"), esperada);
    };
    confere(3);
    for (int codigo = 100; codigo < 110; ++codigo)
        c.executa("insert into CLIENTES (CODIGO, NOME) values (?, 'X')", {codigo});
    c.executa("delete from CLIENTES where CODIGO = 7");
    // 3 + 10 - 1 = 12, and folding the rows must not change it.
    confere(12);
    EXPECT_TRUE(JuntaQuantidadeClientes(c));
    EXPECT_EQ(linhas(), 1);
    confere(12);
    // One row left: nothing to fold.
    EXPECT_FALSE(JuntaQuantidadeClientes(c));
    // A bulk delete, as a clean-up does, and writes after the fold.
    c.executa("delete from CLIENTES where CODIGO >= 100 and CODIGO < 105");
    c.executa("insert into CLIENTES (CODIGO, NOME) values (200, 'Y')");
    // Codes 100 to 104 go in a single statement, which must still take five off: 12 - 5 + 1 = 8.
    confere(8);
    // A rolled-back insert leaves no row.
    {
        // The count written inside the transaction has to vanish with the customer, or it would
        // stay at 9.
        auto tr = c.inicia();
        tr->executa("insert into CLIENTES (CODIGO, NOME) values (201, 'Z')");
        tr->rollback();
    }
    confere(8);
    // True again, because the writes made since the first fold added rows to QUANTCLIENTES.
    EXPECT_TRUE(JuntaQuantidadeClientes(c));
    confere(8);
}

TEST_F(ClienteTest, CadastroMostraAQuantidadeEJuntaAsLinhasPassadoOLimite) {
    {
        auto tr = Logon().inicia();
        for (int i = 0; i < LinhasAteJuntar; ++i)
            tr->executa("insert into CLIENTES (CODIGO, NOME) values (?, 'X')", {1000 + i});
        tr->commit();
    }
    const int total = 3 + int(LinhasAteJuntar);
    // Confirms that the table is past the limit before the window opens; otherwise the single row
    // expected below would prove nothing.
    EXPECT_GT(conta("select count(*) from QUANTCLIENTES"), LinhasAteJuntar);
    {
        // This window shows the total and has the rows folded by the time it is gone. The second
        // one reads the folded row and must show the same number.
        TFormCliente f;
        EXPECT_EQ(f.Label7->text(), "Quant Clientes.: " + QString::number(total));
    }
    EXPECT_EQ(conta("select count(*) from QUANTCLIENTES"), 1);
    TFormCliente f;
    EXPECT_EQ(f.Label7->text(), "Quant Clientes.: " + QString::number(total));
}

TEST_F(ClienteTest, SairDoCodigoProcuraOuOfereceCadastro) {
    TFormCliente f;
    f.Edit1->setText("25");
    sai(f.Edit1);
    EXPECT_EQ(f.Edit1->text(), "000025");
    EXPECT_EQ(f.DBEdit1->text(), "ANA");
    EXPECT_TRUE(mensagens().isEmpty());

    // Unknown, answered No: nothing is created and the box is emptied.
    ui::Respostas::enfileira(ui::Nao);
    f.Edit1->setText("30");
    sai(f.Edit1);
    // Stops here if no message came, since front() on an empty list is undefined.
    ASSERT_EQ(ui::Respostas::mostradas().size(), 1u);
    const auto& m = ui::Respostas::mostradas().front();
    EXPECT_EQ(m.texto, "Cliente Nao Cadastrado");
    EXPECT_EQ(m.titulo, "Cadastra?");
    EXPECT_EQ(m.icone, ui::Icone::Pergunta);
    EXPECT_EQ(m.botoes, ui::Sim | ui::Nao);
    EXPECT_EQ(m.padrao, ui::Nao);
    EXPECT_TRUE(f.Edit1->text().isEmpty());
    EXPECT_EQ(cliente(30).tamanho(), 0u);

    // Yes: the row is written at once with the code and the operator, and stays in edit mode
    // for the rest, which the confirm saves.
    ui::Respostas::enfileira(ui::Sim);
    f.Edit1->setText("30");
    sai(f.Edit1);
    // Read before any confirm: the row is already in the table, with no name yet.
    auto r = cliente(30);
    ASSERT_EQ(r.tamanho(), 1u);
    EXPECT_TRUE(r.valor(0, "NOME").isNull());
    EXPECT_EQ(r.valor(0, "OPERADOR").toString(), "MARIA");
    EXPECT_TRUE(Tabela().TabCliente.editando());
    EXPECT_EQ(Tabela().TabCliente.inteiro("CODIGO"), 30);
    ui::Respostas::limpa();
    // The operator changes between creation and confirm, to show that the confirm stores whoever
    // makes it in place of the one who created the row.
    OperadorAtual = "JOAO";
    digita(f.DBEdit1, "carla");
    f.BitBtn2->click();
    EXPECT_EQ(mensagens(), QStringList{"   Comando executado com sucesso...   "});
    // Opened without a code handed over, the window is not accepted by the confirm. The delivery
    // test at the end shows the other case.
    EXPECT_NE(f.result(), QDialog::Accepted);
    r = cliente(30);
    EXPECT_EQ(r.valor(0, "NOME").toString(), "CARLA");
    EXPECT_EQ(r.valor(0, "OPERADOR").toString(), "JOAO");
    EXPECT_EQ(f.Label7->text(), "Quant Clientes.: 4");
    EXPECT_EQ(f.DBText1->text(), "JOAO");
}

TEST_F(ClienteTest, CodigoQueNaoEhNumeroFechaEGrandeDemaisFalha) {
    // Text that is not a number closes the window without a word, whether the box is empty or
    // holds letters.
    for (const char* texto : {"", "ABC"}) {
        SCOPED_TRACE(texto);
        TFormCliente f;
        f.show();
        f.Edit1->setText(texto);
        sai(f.Edit1);
        EXPECT_FALSE(f.isVisible());
        EXPECT_TRUE(mensagens().isEmpty());
    }
    TFormCliente f;
    f.show();
    // All digits, but above 2147483647, the largest 32-bit integer. It is told as an error, and
    // the window stays open.
    f.Edit1->setText("99999999999");
    sai(f.Edit1);
    EXPECT_TRUE(f.isVisible());
    EXPECT_EQ(mensagens(), QStringList{"'99999999999' não é um valor inteiro válido"});
    EXPECT_EQ(conta("select count(*) from CLIENTES"), 3);
}

TEST_F(ClienteTest, NovoPropoeOMaiorMaisUm) {
    {
        TFormCliente f;
        // Goes to the last row first, 25, so the proposal is 26. The second window stays on its
        // first row and still proposes one above the highest code, so the current row does not
        // matter.
        f.SpeedButton8->click();
        f.SpeedButton1->click();
        EXPECT_EQ(f.Edit1->text(), "000026");
    }
    // A delivery customer's code is its telephone.
    Logon().executa("insert into CLIENTES (CODIGO, NOME) values (?, ?)", {34567890, "DELY"});
    TFormCliente f;
    f.SpeedButton1->click();
    EXPECT_EQ(f.Edit1->text(), "34567891");
    // The proposed code is only text in the box until leaving it asks the question and gets this
    // Yes.
    ui::Respostas::enfileira(ui::Sim);
    sai(f.Edit1);
    EXPECT_EQ(cliente(34567891).tamanho(), 1u);
}

TEST_F(ClienteTest, ConsumidorNaoSeAlteraNemSeExclui) {
    {
        TFormCliente f;
        digita(f.DBEdit1, "outro nome");
        f.BitBtn2->click();
        f.SpeedButton3->click();
        EXPECT_EQ(mensagens(), (QStringList{" Venda consumidor nao pode alterado  ",
                                            " Venda consumidor nao pode ser excluido  "}));
        // A code typed into the box but not looked up does not hide the consumer underneath.
        f.Edit1->setText("7");
        // The box says 7 but the dataset is still on code 1, and the refusal goes by the dataset.
        // Going by the box would let the consumer be deleted here.
        f.SpeedButton3->click();
        f.BitBtn2->click();
        // Two refusals from before and two more now.
        EXPECT_EQ(mensagens().size(), 4);
    }
    EXPECT_EQ(cliente(1).valor(0, "NOME").toString(), "CONSUMIDOR");
    EXPECT_EQ(conta("select count(*) from CLIENTES"), 3);
}

TEST_F(ClienteTest, ExcluirPerguntaEMostraOCorrente) {
    TFormCliente f;
    // Leaves the consumer, which cannot be deleted, for code 25.
    f.SpeedButton8->click();
    ui::Respostas::enfileira(ui::Nao);
    f.SpeedButton3->click();
    ASSERT_EQ(ui::Respostas::mostradas().size(), 1u);
    EXPECT_EQ(ui::Respostas::mostradas().front().texto, "Deseja Excluir Este Registro ?");
    EXPECT_EQ(ui::Respostas::mostradas().front().titulo, "Excluir");
    EXPECT_EQ(ui::Respostas::mostradas().front().padrao, ui::Nao);
    EXPECT_EQ(cliente(25).tamanho(), 1u);
    // After a No the window is still on the same customer.
    EXPECT_EQ(f.Edit1->text(), "000025");
    ui::Respostas::enfileira(ui::Sim);
    f.SpeedButton3->click();
    EXPECT_EQ(cliente(25).tamanho(), 0u);
    // Compared with the dataset's own row and not with a fixed code: what matters is that the box
    // follows the row left current by the deletion.
    EXPECT_EQ(f.Edit1->text(), CodigoDaLinha(Tabela().TabCliente));
}

TEST_F(ClienteTest, CamposGuardamComoOCadastroPede) {
    struct Caso {
        QLineEdit* TFormCliente::*campo;
        const char* digitado;
        const char* coluna;
        QVariant gravado;
    };
    // Each box has its own rule: the e-mail is stored in small letters, while the reference keeps
    // the case typed, unlike the name, which goes to capitals. "150390" becomes 15 March 1990.
    // "12.5" is shown as "12,5" and stored as the number 12.5.
    const Caso casos[] = {
        {&TFormCliente::DBEdit11, "Ana@Mail.COM", "EMAIL", "ana@mail.com"},
        // Only a capital S blocks: the flag is kept as typed.
        {&TFormCliente::DBEdit16, "s", "BLOQUEIO", "s"},
        {&TFormCliente::DBEdit12, "perto da praca", "REF", "perto da praca"},
        {&TFormCliente::DBEdit13, "150390", "NASC", QDate(1990, 3, 15)},
        {&TFormCliente::DBEdit15, "12.5", "CAPITAL", 12.5},
    };
    TFormCliente f;
    // Code 7, because the consumer refuses changes.
    f.Edit1->setText("7");
    sai(f.Edit1);
    for (const Caso& c : casos) digita(f.*c.campo, c.digitado);
    // Checked before the confirm, so the comma comes from the box and not from reading the saved
    // row again.
    EXPECT_EQ(f.DBEdit15->text(), "12,5");
    f.BitBtn2->click();
    const auto r = cliente(7);
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.coluna);
        EXPECT_EQ(r.valor(0, c.coluna), c.gravado);
    }
    // A date box left blank stores no date.
    EXPECT_TRUE(r.valor(0, "CASAMENTO").isNull());
    EXPECT_EQ(mensagens(), QStringList{"   Comando executado com sucesso...   "});

    // A date box emptied clears the date.
    f.DBEdit13->selectAll();
    QTest::keyClick(f.DBEdit13, Qt::Key_Delete);
    f.BitBtn2->click();
    EXPECT_TRUE(cliente(7).valor(0, "NASC").isNull());
    // One success for the first confirm and one for the cleared date.
    EXPECT_EQ(mensagens().size(), 2);
}

// The credit limit is an amount and the seller a code: one out of its range, or below zero,
// never reaches the row.
TEST_F(ClienteTest, LimiteDeCreditoForaDaFaixaNaoGrava) {
    TFormCliente f;
    f.Edit1->setText("7");
    sai(f.Edit1);
    const struct {
        QLineEdit* TFormCliente::*campo;
        const char* digitado;
        const char* coluna;
        // Left out of a case, this is false, and the conversion text is expected instead of the
        // negative one.
        bool negativo = false;
    } casos[] = {{&TFormCliente::DBEdit15, "1e308", "CAPITAL"},
                 {&TFormCliente::DBEdit15, "1000000000000", "CAPITAL"},
                 {&TFormCliente::DBEdit15, "-1500", "CAPITAL", true},
                 {&TFormCliente::DBEdit10, "-3", "VEDEDOR", true},
                 {&TFormCliente::DBEdit10, "2,5", "VEDEDOR"}};
    // 1e308 fits a double and 1000000000000 is a plain number, yet both are beyond what the limit
    // accepts; "2,5" is refused because a seller's code is whole.
    for (const auto& c : casos) {
        SCOPED_TRACE(c.digitado);
        ui::Respostas::limpa();
        digita(f.*c.campo, c.digitado);
        f.BitBtn2->click();
        const QStringList m = mensagens();
        // all_of is true for an empty list, so silence has to be ruled out first. The number of
        // messages is left open; only their text is fixed.
        ASSERT_FALSE(m.isEmpty());
        EXPECT_TRUE(std::all_of(m.begin(), m.end(), [&](const QString& t) {
            return t == (c.negativo ? plat::text::textoErroNegativo(c.digitado)
                                    : plat::text::textoErroConversao(c.digitado));
        })) << m.join(" | ").toStdString();
        EXPECT_TRUE(cliente(7).valor(0, c.coluna).isNull());
        (f.*c.campo)->selectAll();
        // Empties the box again, or the bad text would still be there to refuse when the next case
        // confirms another box.
        QTest::keyClick(f.*c.campo, Qt::Key_Delete);
    }
    ui::Respostas::limpa();
    // After five refusals the same window still saves a good amount, so none of them left it
    // stuck.
    digita(f.DBEdit15, "1500,00");
    f.BitBtn2->click();
    EXPECT_EQ(mensagens(), QStringList{"   Comando executado com sucesso...   "});
    EXPECT_EQ(cliente(7).valor(0, "CAPITAL"), 1500.0);
}

TEST_F(ClienteTest, FecharSemConfirmarDescartaEMoverGrava) {
    {
        TFormCliente f;
        // Already on code 1, so the row does not change, and the next click reaches 7.
        f.SpeedButton10->click();  // nothing before the first row
        f.SpeedButton9->click();
        digita(f.DBEdit1, "beto mudado");
        // Moving on saves the name typed for 7, with no confirm.
        f.SpeedButton9->click();
        EXPECT_EQ(f.Edit1->text(), "000025");
        digita(f.DBEdit1, "fantasma");
        // Leaving with an edit open drops it, so 25 stays ANA.
        f.SpeedButton7->click();
    }
    EXPECT_FALSE(Tabela().TabCliente.ativo());
    EXPECT_EQ(cliente(7).valor(0, "NOME").toString(), "BETO MUDADO");
    EXPECT_EQ(cliente(25).valor(0, "NOME").toString(), "ANA");
}

TEST_F(ClienteTest, LocalizarMostraOEscolhido) {
    // Stands in for the user in the search window: "bet" finds BETO, and accepting hands that
    // customer back.
    quando<TFormBusca>([](TFormBusca& b) {
        b.Edit1->setText("bet");
        b.accept();
    });
    // Whatever another window left on the shared dataset is dropped first.
    Tabela().TabCliente.abre();
    // By name the first row would be ANA, code 25. The 000001 below shows that the window set its
    // own order.
    Tabela().TabCliente.defineOrdem("NOME");
    TFormCliente f;
    EXPECT_EQ(f.Edit1->text(), "000001");
    f.SpeedButton4->click();
    EXPECT_EQ(f.Edit1->text(), "000007");
    EXPECT_EQ(f.DBEdit1->text(), "BETO");
    // Closed on nothing: an empty box.
    quando<TFormBusca>([](TFormBusca& b) { b.reject(); });
    f.SpeedButton4->click();
    EXPECT_TRUE(f.Edit1->text().isEmpty());
}

TEST_F(ClienteTest, CodigoDaEntregaCadastraEFechaNaConfirmacao) {
    // The order screen's road: the code handed over, the window opened modally by its name.
    RegistraJanelasCadastros();
    // With a code waiting here, the window opens on it in place of the first customer.
    CodigoClienteNovo = "34567890";
    // Queued before the window exists, because the question comes as soon as it opens.
    ui::Respostas::enfileira(ui::Sim);
    // The checks inside the callback are skipped if the window does not open; this flag makes that
    // a failure.
    bool rodou = false;
    quando<TFormCliente>([&](TFormCliente& f) {
        rodou = true;
        EXPECT_EQ(f.Edit1->text(), "34567890");
        ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
        // The window never waits in the code box: it asks at once.
        ASSERT_TRUE(QTest::qWaitFor([&] { return f.DBEdit1->hasFocus(); }));
        QApplication::processEvents();
        EXPECT_EQ(mensagens(), QStringList{"Cliente Nao Cadastrado"});
        // The customer is stored before anything is typed; the confirm below only completes it.
        ASSERT_EQ(cliente(34567890).tamanho(), 1u);
        QTest::keyClicks(f.DBEdit1, "dely");
        // Return moves on to the next box and does not close the dialog.
        QTest::keyClick(f.DBEdit1, Qt::Key_Return);
        EXPECT_TRUE(f.DBEdit2->hasFocus());
        f.BitBtn2->click();
        // Opened for a code handed over, the window closes as accepted on confirm, and control
        // goes back to the caller.
        EXPECT_FALSE(f.isVisible());
        EXPECT_EQ(f.result(), QDialog::Accepted);
    });
    Janelas::Abre("TFormCliente");
    Janelas::Limpa();
    EXPECT_TRUE(rodou);
    EXPECT_EQ(cliente(34567890).valor(0, "NOME").toString(), "DELY");
    EXPECT_EQ(mensagens().last(), "   Comando executado com sucesso...   ");
    // Closing the window also closes the shared dataset, here as on the ordinary way out.
    EXPECT_FALSE(Tabela().TabCliente.ativo());
}

}  // namespace
