/*
 * Plays the operator at the counter window and its dialogs, filling fields and clicking buttons,
 * and checks what was written, which messages came up and which windows opened. The fixture seeds
 * users, one waiter and one comanda with a single item, and sets the globals that say who is
 * logged on. The access tests swap the operation windows for recorders, so that only the decision
 * to open is tested; the others work on the real dialogs. A dialog runs inside the click that
 * opens it, so answers, logins and callbacks have to be queued before that click.
 */
#include "ordering/OperacoesMesa.h"
#include "ordering/UnitBalcao.h"
#include "ordering/UnitCliMesa.h"
#include "ordering/UnitExcCom.h"
#include "ordering/UnitExcItemCom.h"
#include "ordering/UnitMudMes.h"
#include "ordering/UnitMudaMesa.h"
#include "ordering/UnitReabrirCom.h"
#include "ordering/UnitReserva.h"
#include "ordering/UnitSenGarcom.h"
#include "ordering/UnitVerVend.h"

#include "foundation/Globais.h"
#include "foundation/Janelas.h"
#include "foundation/Senha.h"
#include "foundation/UnitAbrFec.h"
#include "foundation/UnitTabela.h"
#include "ordering/RegistroPedidos.h"
#include "tests/support/Janela.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTableWidget>
#include <QToolButton>

namespace {

namespace ui = plat::ui;

// Tests share the database rows, the operator globals and the window registry through this
// fixture. Row counts in the tests start from what SetUp inserts: one CABMESA row and one MESA
// row, both for 000012.
class OperacoesBalcaoTest : public teste::JanelaTest {
  protected:
    void SetUp() override {
        JanelaTest::SetUp();
        criaUsuario("GERENTE", "g3", "S", 767);
        // The four users differ in letter and rights mask so that each button can be tried with
        // someone it accepts and someone it refuses. CANCELA holds just 512 and CAIXA just 32,
        // while NINGUEM holds every bit up to 512 but has the letter N.
        criaUsuario("CANCELA", "c1", "N", 512);
        criaUsuario("CAIXA", "x1", "C", 32);
        criaUsuario("NINGUEM", "n1", "N", 1023);
        // The logged operator, as opposed to the one who answers a prompt. These are globals that
        // a previous test may have changed, so they are set again for each test.
        OperadorAtual = "MARIA";
        DireitosUsuario = 767;
        MasterUsuario = "S";
        // Emptied before registering, so that the real windows are not mixed with recorders from
        // another test.
        Janelas::Limpa();
        RegistraJanelasFundacao();
        RegistraJanelasPedidos();
        Logon().executa("insert into VENDEDOR (CODIGO, NOME) values (3, 'JOAO')");
        Logon().executa("insert into CABMESA (MESA, VENDEDOR, CLIENTE) values ('000012', 3, 1)");
        Logon().executa(
            "insert into MESA (MESA, CODIGO, QUANT, VALOR, NOMEP, VEND) values ('000012', "
            "'000010', 2, 12.5, 'PIZZA', 3)");
    }
    void TearDown() override {
        Tabela().FechaTodos();
        // The recorders of gravaAberturas capture this fixture, so they must leave the registry
        // before it is destroyed.
        Janelas::Limpa();
        JanelaTest::TearDown();
    }
    // The windows of the operations record their opening instead of showing themselves.
    void gravaAberturas() {
        for (const char* c : {"TFormExcCom", "TFormMudMes", "TFormMudaMesa", "TFormReabrirCom",
                              "TFormCliMesa", "TFormExcItemCom"}) {
            // Captured by value: the callback runs at a later click, when the loop variable is
            // gone.
            const QString classe = c;
            Janelas::RegistraPreparada(
                classe, [this, classe](const Janelas::Preparo&) { abertas << classe; });
        }
    }
    // Finds an operation button by its exact caption. Callers click the result without checking
    // it, so a changed caption must be changed in the tests as well; the failure recorded here
    // names the one that was not found.
    QToolButton* botao(TFormBalcao& f, const QString& rotulo) {
        for (QToolButton* b : f.BotoesOperacao)
            if (b->text() == rotulo) return b;
        ADD_FAILURE() << rotulo.toStdString();
        return nullptr;
    }
    // Looks at the whole list of dialogs opened so far. A test that has already caused a prompt
    // has to note the list's size first and look only at what follows, as RegrasDeAcessoDosBotoes
    // does.
    bool pediu() { return ui::Roteiro::abertas().contains("TFormAcessos"); }
    QStringList abertas;
};

// Each case gives a value of SCC4, a button and whoever answers the prompt. SCC4 can waive the
// prompt for some buttons: TRANSFERIR PRODUTOS asks at 0 and opens directly at 31. EXCLUIR COMANDA
// asks at both values.
TEST_F(OperacoesBalcaoTest, RegrasDeAcessoDosBotoes) {
    gravaAberturas();
    struct Caso {
        int scc4;
        const char* rotulo;
        const char* usuario;  // who answers the prompt; null: no prompt expected
        bool abre;
        QStringList mensagens;
    };
    // The blanks and bars belong to the texts compared, and the two refusals are different texts:
    // REABRIR COMANDA gives the one with bars.
    const QString negado = "       Acesso não autorizado         ";
    const QString negadoMaster = "|      Acesso não autorizado     |";
    // A refusal may be silent: CANCELA is turned away from TRANSFERIR PRODUTOS with no message.
    // NINGUEM's mask includes CAIXA's 32, yet only CAIXA gets through REABRIR COMANDA, so the mask
    // alone does not open it. ATUALIZA TABLET expects no window because it does its work in the
    // counter itself.
    const QVector<Caso> casos = {
        {0, "EXCLUIR COMANDA", "GERENTE", true, {}},
        {31, "EXCLUIR COMANDA", "CANCELA", true, {}},
        {31, "EXCLUIR COMANDA", "CAIXA", false, {negado}},
        {0, "TRANSFERIR PRODUTOS", "CANCELA", false, {}},
        {0, "TRANSFERIR PRODUTOS", "CAIXA", true, {}},
        {31, "TRANSFERIR PRODUTOS", nullptr, true, {}},
        {0, "TROCA DE MESA", "CANCELA", false, {}},
        {31, "TROCA DE MESA", nullptr, true, {}},
        {31, "REABRIR COMANDA", "CAIXA", true, {}},
        {31, "REABRIR COMANDA", "NINGUEM", false, {negadoMaster}},
        {0, "PESSOAS NA MESA", nullptr, true, {}},
        {0, "ATUALIZA TABLET", nullptr, false, {}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.rotulo) + " " + std::to_string(c.scc4) + " " +
                     (c.usuario ? c.usuario : "-"));
        // Written before the window is built, so the case holds whether the setting is read on
        // opening or at the click.
        Logon().executa("update EMPRESA set SCC4 = ?", {c.scc4});
        TFormBalcao f;
        f.Edit1->setText("000012");
        abertas.clear();
        // Drops messages and unused answers of the previous case, which would otherwise be counted
        // in this one.
        ui::Respostas::limpa();
        // The list of opened dialogs keeps growing from case to case; mid(antes) leaves those of
        // this click.
        const int antes = ui::Roteiro::abertas().size();
        if (c.usuario)
            autoriza(c.usuario, QString(c.usuario) == "GERENTE"   ? "g3"
                                : QString(c.usuario) == "CANCELA" ? "c1"
                                : QString(c.usuario) == "CAIXA"   ? "x1"
                                                                  : "n1");
        botao(f, c.rotulo)->click();
        EXPECT_EQ(ui::Roteiro::abertas().mid(antes).contains("TFormAcessos"), c.usuario != nullptr);
        EXPECT_EQ(!abertas.isEmpty(), c.abre);
        EXPECT_EQ(mensagens(), c.mensagens);
    }
}

// An approval is good for one operation only. GERENTE opens the first window; the second prompt is
// cancelled, and neither the window nor the name of the earlier authorizer may survive that.
TEST_F(OperacoesBalcaoTest, PromptRecusadoNaoAproveitaOAnterior) {
    gravaAberturas();
    Logon().executa("update EMPRESA set SCC4 = 0");
    TFormBalcao f;
    autoriza("GERENTE", "g3");
    botao(f, "TRANSFERIR PRODUTOS")->click();
    EXPECT_EQ(abertas, QStringList{"TFormMudMes"});
    abertas.clear();
    cancelaAutorizacao();
    botao(f, "TROCA DE MESA")->click();
    EXPECT_TRUE(abertas.isEmpty());
    EXPECT_TRUE(NomeAutorizador.isEmpty());
    // Shift+4 presses the same picture.
    cancelaAutorizacao();
    ui::Roteiro::abertas();
    // The handler gets a ready-made event, so the result does not depend on which widget has the
    // focus. A new prompt is enough to show that the key reached a guarded operation.
    QKeyEvent k(QEvent::KeyPress, Qt::Key_Dollar, Qt::ShiftModifier);
    const int antes = ui::Roteiro::abertas().size();
    f.TeclaBalcao(k);
    EXPECT_EQ(ui::Roteiro::abertas().mid(antes), QStringList{"TFormAcessos"});
}

// The shared table is left on 000005, whose waiter is 7, while the field says 000012, whose waiter
// is 3. Ending with 3 in Edit2 proves that the refresh goes by the field and not by the table's
// current row.
TEST_F(OperacoesBalcaoTest, AtualizaTabletMantemAComandaDoCampo) {
    Logon().executa("insert into CABMESA (MESA, VENDEDOR) values ('000005', 7)");
    Logon().executa("insert into CABMESA (MESA) values ('mesa1')");
    TFormBalcao f;
    if (!Tabela().TabCabMesa.ativo()) Tabela().TabCabMesa.abre();
    Tabela().TabCabMesa.localiza(QStringLiteral("MESA"), QStringLiteral("000005"));
    f.Edit1->setText("000012");
    botao(f, "ATUALIZA TABLET")->click();
    EXPECT_EQ(f.Edit1->text(), "000012");
    EXPECT_EQ(f.Edit2->text(), "3");
    // Three comandas went in; the refresh also purges invalid numbers, and mesa1 is one.
    EXPECT_EQ(conta("select count(*) from CABMESA"), 2);
    // Here the comanda in the field is itself purged, so the field must end empty instead of
    // naming a row that is gone.
    f.Edit1->setText(".");
    Logon().executa("insert into CABMESA (MESA) values ('.')");
    botao(f, "ATUALIZA TABLET")->click();
    EXPECT_EQ(f.Edit1->text(), "");
    EXPECT_TRUE(mensagens().isEmpty()) << mensagens().join("|").toStdString();
}

TEST_F(OperacoesBalcaoTest, ExcluirItemSemPromptRegistraOOperador) {
    Logon().executa("update EMPRESA set SCC4 = 1");
    // A name left by an earlier authorization. As this deletion asks for no prompt, the log must
    // show MARIA, the logged operator, and not this one.
    NomeAutorizador = "ANTIGO";
    TFormBalcao f;
    f.Edit1->setText("000012");
    f.Edit2->setText("3");
    QString operador, preco, nome;
    // Runs while the dialog is open, inside the click on BtExcluiItem. The label texts are copied
    // out here to be checked after it closes.
    quando<TFormExcItemCom>([&](TFormExcItemCom& w) {
        preco = w.Label7->text();
        nome = w.Label8->text();
        EXPECT_EQ(w.Edit2->text(), "2");
        w.Edit1->setText("ERRO");
        // Answers the question about printing the receipt, which the next click raises.
        ui::Respostas::enfileira(ui::Nao);
        w.BitBtn2->click();
    });
    Tabela().TabMesa.abre();
    f.BtExcluiItem->click();
    EXPECT_EQ(f.BtExcluiItem->text(), "EXCLUIR ITEM DA COMANDA");
    EXPECT_EQ(mensagens(), QStringList{"Deseja imprimir comprovante ?"});
    EXPECT_FALSE(pediu());
    EXPECT_EQ(nome, "PIZZA");
    EXPECT_EQ(preco.trimmed(), "12,50");
    const auto log = Logon().executa("select OPERADOR, ACAO from LOG");
    EXPECT_EQ(log.primeiro("OPERADOR").toString(), "MARIA");
    // The log holds the line total, not the unit price: 2 x 12,50 = 25,00.
    EXPECT_EQ(log.primeiro("ACAO").toString(), "C:000012 UN:2 R$:25,00 PD:PIZZA");
    EXPECT_EQ(conta("select count(*) from MESA"), 0);
    // MARIA is a master user, but nobody authorized anything, so the authorizer's flag stays N.
    EXPECT_EQ(MasterAutorizador, "N");
    EXPECT_EQ(f.Edit1->text(), "000012");
}

TEST_F(OperacoesBalcaoTest, ExcluirComandaMostraComprovanteDepoisDeGravar) {
    TFormExcCom w;
    w.Edit2->setText("12");
    w.Label6->setText("3");
    w.Edit1->setText("CLIENTE DESISTIU");
    NomeAutorizador = "GERENTE";
    QStringList texto;
    // Takes whatever dialog the deletion opens, notes its name and closes it. It refers to a local
    // list, so it is removed again right after the click.
    ui::Roteiro::definePadrao([&](QDialog& d) {
        texto << d.objectName();
        d.reject();
    });
    w.BitBtn2->click();
    ui::Roteiro::definePadrao({});
    EXPECT_EQ(conta("select count(*) from CABMESA"), 0);
    EXPECT_EQ(conta("select count(*) from MESA"), 0);
    // The number typed as 12 is padded to 000012 and put before the reason, and the whole is cut
    // at 19 characters.
    EXPECT_EQ(conta("select count(*) from LOG where MOTIVO = '000012 CLIENTE DESI'"), 1);
    EXPECT_EQ(texto.size(), 1);  // the viewer
    // Again: the comanda is gone and nothing more is logged.
    TFormExcCom outra;
    outra.Edit2->setText("000012");
    outra.BitBtn2->click();
    EXPECT_EQ(mensagens(), QStringList{kComandaNaoLocalizada});
    EXPECT_EQ(conta("select count(*) from LOG"), 1);
}

TEST_F(OperacoesBalcaoTest, TransferirUnidadesPelaJanela) {
    TFormMudMes w;
    w.Edit1->setText("12");
    w.Edit1Exit();
    // The single row of quantity 2 is shown as two rows of one unit each, so that units can be
    // picked separately.
    ASSERT_EQ(w.DBGrid1->rowCount(), 2);
    w.DBGrid1->setCurrentCell(1, 0);
    w.DBGrid1DblClick();
    EXPECT_EQ(w.DBGrid1->item(1, 4)->text(), "OK");
    // Equal, refused and then opened destinations.
    w.Edit2->setText("000012");
    // Repeating the origin is refused without asking. The Nao queued next is for the second
    // destination, which therefore ends as not found. Nothing is queued for 14, and there the
    // comanda is opened.
    w.Edit2Exit();
    ui::Respostas::enfileira(ui::Nao);
    w.Edit2->setText("ação");
    w.Edit2Exit();
    w.Edit2->setText("14");
    w.Edit2Exit();
    EXPECT_EQ(mensagens(),
              (QStringList{kNomesIguais, "Mesa não foi aberta, dejesa abrir?",
                           kDestinoNaoLocalizado, "Mesa não foi aberta, dejesa abrir?"}));
    EXPECT_EQ(w.Edit2->text(), "000014");
    EXPECT_EQ(conta("select count(*) from CABMESA where MESA = '000014' and TAXA = 'N' and "
                    "COUVER = 'N' and CLIENTE = 1"),
              1);
    // Clears the messages about destinations, so that the next check sees only what the
    // confirmation shows.
    ui::Respostas::limpa();
    ui::Respostas::enfileira(ui::Nao);
    w.BitBtn1->click();
    EXPECT_EQ(mensagens(), QStringList{"Deseja imprimir comprovante ?"});
    // Only the second row was marked, so the quantity of 2 is split, one unit on each comanda.
    EXPECT_EQ(conta("select count(*) from MESA where MESA = '000014' and QUANT = 1"), 1);
    EXPECT_EQ(conta("select count(*) from MESA where MESA = '000012' and QUANT = 1"), 1);
}

TEST_F(OperacoesBalcaoTest, TrocaDeMesaRecusadaReabreConfirmar) {
    TFormMudaMesa w;
    w.Edit1->setText("000012");
    w.Edit2->setText("");
    // The operator even agrees to open the destination; the empty number is still refused, and the
    // button must come back so that it can be corrected.
    ui::Respostas::enfileira(ui::Sim);
    w.BitBtn1->click();
    // An empty destination is never opened: the purge would delete what was moved to it.
    EXPECT_EQ(mensagens(), (QStringList{"Mesa não foi aberta, dejesa abrir?", kNumeroInvalido}));
    EXPECT_TRUE(w.BitBtn1->isEnabled());
    EXPECT_EQ(conta("select count(*) from MESA where MESA = '000012'"), 1);
    EXPECT_EQ(conta("select count(*) from CABMESA"), 1);
}

TEST_F(OperacoesBalcaoTest, SenhaDoGarcom) {
    Logon().executa(
        "insert into VENDEDOR (CODIGO, NOME, CEP) values (4, 'ANA MARIA DA SILVA', "
        "'abc1')");
    Logon().executa("insert into VENDEDOR (CODIGO, NOME, CEP) values (5, 'PEDRO', ?)",
                    {HashSenha("XYZ")});
    struct Caso {
        QString codigo, senha, escolhido;
    };
    // The password is kept in CEP: in clear for waiter 4, as a hash of XYZ for waiter 5. Blanks
    // around it and letter case do not matter, so "  abc1 " and xyz match. The order counts: the
    // first case turns waiter 4's password into a hash, and the last one is checked against that.
    for (const Caso& c : QVector<Caso>{
             {"4", "  abc1 ", "4"}, {"5", "xyz", "5"}, {"5", "xy", ""}, {"4", "ABC1X", ""}}) {
        SCOPED_TRACE((c.codigo + "/" + c.senha).toStdString());
        ui::Respostas::limpa();
        TFormSenGarcom w;
        // The case before may have left a code here; building the window has to clear it, or a
        // wrong password would pass as a choice.
        EXPECT_TRUE(CodigoEscolhido.isEmpty());
        w.Edit42->setText(c.codigo);
        w.Edit42Exit();
        w.Edit43->setText(c.senha);
        w.BitBtn1->click();
        EXPECT_EQ(CodigoEscolhido, c.escolhido);
        // A wrong password gives no message; the empty CodigoEscolhido is all the caller gets.
        EXPECT_TRUE(mensagens().isEmpty());
    }
    // The clear password was rewritten as its hash when it matched.
    const QString cep =
        Logon().executa("select CEP from VENDEDOR where CODIGO = 4").primeiro("CEP").toString();
    EXPECT_FALSE(SenhaEmClaro(cep));
    EXPECT_TRUE(ConfereSenha("ABC1", cep));
    TFormSenGarcom w;
    w.Edit42->setText("9");
    w.Edit42Exit();
    EXPECT_EQ(mensagens(), QStringList{" Garcom não Localizado.. "});
    EXPECT_EQ(w.Edit42->text(), "");
    EXPECT_EQ(TFormSenGarcom().Label79->text(), "");
}

TEST_F(OperacoesBalcaoTest, SemGarcomConfirmadoNadaELancado) {
    AbreCaixa(Logon(), QDate(2026, 3, 5), 10, "MARIA");
    Logon().executa("update EMPRESA set SCC5 = 1");
    Logon().executa(
        "insert into PRODUTOS (CODIGO, NOME, VALOR, CLAS) values ('000010', 'PIZZA', 10, '0')");
    TFormBalcao f;
    f.Edit1->setText("000012");
    // Register, product, quantity and price are all in order, so the empty waiter field is the one
    // thing left to refuse. The comanda's own waiter, 3, is not used in its place.
    f.Edit2->clear();
    f.Edit3->setText("000010");
    f.Edit4->setText("1");
    f.Edit5->setText("10");
    ui::Respostas::limpa();
    f.SpeedButton22Click();
    EXPECT_EQ(mensagens(), QStringList{"informar um garcon"});
    EXPECT_EQ(conta("select count(*) from MESA"), 1);
}

TEST_F(OperacoesBalcaoTest, PickerDeGarcomSemEscolhaNaoMudaNada) {
    Logon().executa("insert into VENDEDOR (CODIGO, NOME) values (8, 'ZECA')");
    TFormBalcao f;
    f.Edit2->setText("3");
    quando<TFormVerVend>([](TFormVerVend& w) { w.reject(); });
    f.LocalizaGarcomClick();
    EXPECT_EQ(f.Edit2->text(), "3");
    quando<TFormVerVend>([](TFormVerVend& w) {
        // The double click takes the shared table's current record, so the choice is made by
        // moving that table and not the grid.
        Tabela().TabVendedor.localiza(QStringLiteral("CODIGO"), 8);
        w.DBGrid1DblClick();
    });
    f.LocalizaGarcomClick();
    EXPECT_EQ(f.Edit2->text(), "8");
}

TEST_F(OperacoesBalcaoTest, PessoasNaMesaReabrirEReserva) {
    TFormCliMesa p;
    // Entries that are not a positive whole number are stored as 1: both 2,5 and -3 end so, the
    // first of them replacing the 4 saved before.
    for (const auto& [mesa, pessoas, gravado] : QVector<std::tuple<QString, QString, int>>{
             {"12", "4", 4}, {"12", "2,5", 1}, {"12", "-3", 1}}) {
        p.Edit1->setText(mesa);
        p.Edit2->setText(pessoas);
        p.BitBtn1->click();
        EXPECT_EQ(conta("select CLIMESA from CABMESA where MESA = '000012'"), gravado);
    }
    EXPECT_EQ(p.Label4->text(), "Total de Clientes  1");

    Logon().executa("update CABMESA set STATUS = 1");
    TFormReabrirCom r;
    r.Edit2->setText("12");
    ui::Respostas::enfileira(ui::Sim);
    r.BitBtn1->click();
    EXPECT_EQ(conta("select STATUS from CABMESA where MESA = '000012'"), 0);

    TFormReserva v;
    // The new reservation is written at once, before any field is filled: its ID is already in the
    // table and the window's query stands on it. The edits that follow complete that row, 7
    // becoming 000007.
    v.BtNova->click();
    const int id = conta("select max(ID) from RESERVA");
    EXPECT_EQ(v.Reserva.inteiro("ID"), id);
    v.DBEdit2->setText("7");
    v.DBEdit3->setText("MARIA");
    v.BitBtn1->click();
    EXPECT_EQ(conta("select count(*) from RESERVA where MESA = '000007' and CLIENTE = 'MARIA' and "
                    "DATA = current_date"),
              1);
    v.BtExclui->click();
    EXPECT_EQ(conta("select count(*) from RESERVA"), 0);
}

}  // namespace
