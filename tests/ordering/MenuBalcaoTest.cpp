/*
 * Checks that the order screen's menu items, pictures and keys lead to the right window or action,
 * and that its panels fit and cover each other properly. The fixture fills the global window
 * registry, and gravaAberturas then replaces the entries with recorders, so a test can see which
 * window was asked for without showing it. What a command does also depends on the open register,
 * the user's rights and the master flag, which are global values that the tests change between
 * steps. Later tests use the real windows through handlers queued before the command is given.
 */
#include "backoffice/RegistroCadastros.h"
#include "checkout/RegistroCaixa.h"
#include "checkout/UnitFecSimples.h"
#include "foundation/Globais.h"
#include "foundation/Janelas.h"
#include "foundation/UnitAbrFec.h"
#include "foundation/UnitBusca.h"
#include "foundation/UnitPrincipal.h"
#include "foundation/UnitTabela.h"
#include "ordering/RegistroPedidos.h"
#include "ordering/UnitBalcao.h"
#include "platform/ui/Tela.h"
#include "tests/support/Janela.h"

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>

namespace {

namespace ui = plat::ui;

// The windows the order screen opens today, by the caption of their item or picture.
const QHash<QString, QString> kAbre = {
    {"&Abr/Fec Movimento do Caixa", "TFormAbrFec"},
    {"&Imprimir Caixa", "TFormFecha"},
    {"&A - Visualizar Comandas ja Fechada", "TFormVisComFec"},
    {"&Despesas do caixa", "TFormDesp"},
    {"&S-Sangria e Reforço de Caixa", "TFormSangria"},
    {"&Cadastro de Clientes", "TFormCliente"},
    {"&Pesquisa Cliente", "TFormBusca"},
    {"&D- Relattório Comandas em Aberto", "TFormListMesa"},
    {"&A-Setup/Configura Impressão Comanda", "TFormSetCom"},
    {"&B-Consumação Minima (ativar/valor)", "TFormConsumacao"},
    {"&C-Pre Conta de fechamento (S/N)", "TFormFechasim"},
    {"[F5] FECHAR PARA CONFERÊNCIA", "TFormFecSimples"},
    {"&Reserva de Mesa", "TFormReserva"},
    {"EXCLUIR COMANDA", "TFormExcCom"},
    {"TRANSFERIR PRODUTOS", "TFormMudMes"},
    {"TROCA DE MESA", "TFormMudaMesa"},
    {"REABRIR COMANDA", "TFormReabrirCom"},
    {"PESSOAS NA MESA", "TFormCliMesa"},
    {"&A-cadastro de Entregadores", "TFormEntregador"},
    {"&B-Prestação de Contas", "TFormPCEDelivere"},
    {"[F9] PAGAMENTO COMANDA", "TFormRecDin"},
    {"PAGAMENTO ANTECIPADO", "TFormPagaantes"},
    {"&F-Comissão por venda", "TFormComGar"},
    {"&R-Relatório Cancelamentos", "TFormRelCan"},
};
// Those that ask for a supervisor first.
const QStringList kPedeSupervisor = {"&Abr/Fec Movimento do Caixa",
                                     "&Imprimir Caixa",
                                     "&A - Visualizar Comandas ja Fechada",
                                     "&S-Sangria e Reforço de Caixa",
                                     "&B-Consumação Minima (ativar/valor)",
                                     "EXCLUIR COMANDA",
                                     "TRANSFERIR PRODUTOS",
                                     "TROCA DE MESA",
                                     "REABRIR COMANDA",
                                     "PAGAMENTO ANTECIPADO"};

// Commands that do nothing: their items and pictures stay disabled.
const QStringList kNadaFazem = {
    ":promocao",
};

class MenuBalcaoTest : public teste::JanelaTest {
  protected:
    // The registry is emptied before the four modules register their windows, so nothing left from
    // another test remains in it. The user globals give full access here, and tests lower them
    // when they need a refusal.
    void SetUp() override {
        JanelaTest::SetUp();
        criaUsuario("GERENTE", "g3", "S", 767);
        OperadorAtual = "MARIA";
        DireitosUsuario = 767;
        MasterUsuario = "S";
        Janelas::Limpa();
        RegistraJanelasFundacao();
        RegistraJanelasCadastros();
        RegistraJanelasCaixa();
        RegistraJanelasPedidos();
    }
    void TearDown() override {
        Tabela().FechaTodos();
        Janelas::Limpa();
        JanelaTest::TearDown();
    }
    // Every window of kAbre records its opening instead of showing itself.
    void gravaAberturas() {
        // Iterating a QHash gives its values, here the window classes. Each must already be
        // registered, because replacing an unknown name would hide a module that forgot to
        // register it. The assertion leaves only this function when it fails, not the calling
        // test.
        for (const QString& classe : kAbre) {
            ASSERT_TRUE(Janelas::Existe(classe)) << classe.toStdString();
            Janelas::RegistraPreparada(
                classe, [this, classe](const Janelas::Preparo&) { abertas << classe; });
        }
    }
    QStringList abertas;
};

TEST_F(MenuBalcaoTest, CadaItemAbreSuaJanelaOuFicaDesligado) {
    gravaAberturas();
    AbreCaixa(Logon(), QDate(2026, 3, 5), 10, "MARIA");
    Logon().executa("update EMPRESA set SCC4 = 0");
    TFormBalcao f;
    // Position of the next picture. Commands without a menu are matched to BotoesOperacao by
    // order, so the index moves only for those, and the check after the loop proves that no
    // picture is left without a command.
    int botao = 0;
    for (const ComandoBalcao& c : ComandosBalcao()) {
        const QString item = QString::fromUtf8(c.item), classe = QString::fromLatin1(c.classe);
        SCOPED_TRACE(item.toStdString());
        ui::Respostas::limpa();
        abertas.clear();
        // An empty menu name marks a command shown as a picture. Exactly one of the two pointers
        // is looked up, and the assertion below stops the test if it finds nothing.
        QAction* acao = *c.menu ? f.ItensMenu.value(item) : nullptr;
        QToolButton* figura = *c.menu ? nullptr : f.BotoesOperacao.value(botao++);
        ASSERT_TRUE(acao || figura);
        if (figura) {
            EXPECT_EQ(figura->text(), item);
        }
        const bool ligado = acao ? acao->isEnabled() : figura->isEnabled();
        const auto dispara = [&] { acao ? acao->trigger() : figura->click(); };

        if (kNadaFazem.contains(classe)) {
            EXPECT_FALSE(ligado);
            // Fired even though it is disabled: Qt ignores trigger() and click() on a disabled
            // action or button, so nothing may be recorded.
            dispara();
            EXPECT_TRUE(abertas.isEmpty());
            continue;
        }
        EXPECT_TRUE(ligado);
        if (kAbre.contains(item)) {
            EXPECT_EQ(kAbre.value(item), classe);
            // The supervisor's login is queued only for the commands that ask for one, and before
            // the command runs.
            if (kPedeSupervisor.contains(item)) autoriza("GERENTE", "g3");
            dispara();
            EXPECT_EQ(abertas, QStringList{classe});
            EXPECT_TRUE(mensagens().isEmpty()) << mensagens().join("|").toStdString();
        } else if (classe == ":sair") {
            // On a screen of its own: leaving closes the shared datasets.
            TFormBalcao g;
            int saidas = 0;
            QObject::connect(&g, &QDialog::rejected, [&saidas] { ++saidas; });
            g.ItensMenu.value(item)->trigger();
            EXPECT_EQ(saidas, 1);
        } else if (classe == ":pedido") {
            dispara();
            EXPECT_TRUE(f.PanelPedido->isVisibleTo(&f));
        } else if (classe == ":pesquisa") {
            // The log of opened windows keeps growing across the loop, so the test remembers its
            // size and looks at what was added after it.
            const int antes = ui::Roteiro::abertas().size();
            dispara();
            EXPECT_EQ(ui::Roteiro::abertas().mid(antes), QStringList{"TFormLcPro"});
        } else if (classe == ":limpaComandas") {
            dispara();
            EXPECT_TRUE(mensagens().isEmpty()) << mensagens().join("|").toStdString();
        } else if (classe == ":excluirErros") {
            autoriza("GERENTE", "g3");
            dispara();
            EXPECT_EQ(mensagens(), QStringList{" Mesas Excluidas  "});
        } else if (classe == ":balanca") {
            dispara();
            EXPECT_TRUE(f.Panel4->isVisibleTo(&f));
        } else if (classe == ":posicao") {
            const int antes = ui::Roteiro::abertas().size();
            dispara();
            EXPECT_EQ(ui::Roteiro::abertas().size(), antes + 1);
        } else if (classe == ":cozinha") {
            f.Edit1->clear();
            dispara();
            EXPECT_EQ(mensagens(), QStringList{" Informar comanda  "});
        } else {
            // Makes a new command fail here until it is given a branch or an entry in kAbre.
            ADD_FAILURE() << "comando sem teste: " << classe.toStdString();
        }
    }
    EXPECT_EQ(botao, f.BotoesOperacao.size());
}

// "&F-Comissão por venda" opens for a master user "S" or "C" and refuses anyone else, with no
// prompt.
TEST_F(MenuBalcaoTest, ComissaoParaMasterSOuC) {
    gravaAberturas();
    TFormBalcao f;
    for (const char* master : {"S", "C", "N"}) {
        SCOPED_TRACE(master);
        // The screen was built once, while the user was master "S". Changing the global afterwards
        // must still take effect, so the right is judged at the click and not when the menu is
        // built.
        MasterUsuario = master;
        ui::Respostas::limpa();
        abertas.clear();
        f.ItensMenu.value("&F-Comissão por venda")->trigger();
        const bool abre = QString(master) != "N";
        EXPECT_EQ(abertas, abre ? QStringList{"TFormComGar"} : QStringList{});
        EXPECT_EQ(mensagens(), abre ? QStringList{} : QStringList{M2});
    }
}

TEST_F(MenuBalcaoTest, TeclasDaPaginaDeComandas) {
    gravaAberturas();
    TFormBalcao f;
    f.PageControl1->setCurrentIndex(0);
    // Hands the key straight to the screen's key method, without focus or an active window; the
    // next test covers that path.
    const auto tecla = [&f](Qt::Key k) {
        QKeyEvent e(QEvent::KeyPress, k, Qt::NoModifier);
        f.TeclaBalcao(e);
    };
    // The register is closed: the pictures are off and F5 and F9 say so, nothing else.
    EXPECT_FALSE(f.dddd->isEnabled());
    EXPECT_FALSE(f.AdvGlowButton10->isEnabled());
    tecla(Qt::Key_F5);
    EXPECT_TRUE(abertas.isEmpty());
    EXPECT_EQ(mensagens(), QStringList{" Caixa Fechado   "});
    ui::Respostas::limpa();
    tecla(Qt::Key_F9);
    EXPECT_TRUE(abertas.isEmpty());
    EXPECT_EQ(mensagens(), QStringList{" Caixa Fechado   "});
    ui::Respostas::limpa();

    AbreCaixa(Logon(), QDate(2026, 3, 5), 10, "MARIA");
    // A second screen is built now that the register is open, since the first one was created with
    // it closed and its pictures off.
    TFormBalcao g;
    g.PageControl1->setCurrentIndex(0);
    QKeyEvent f5(QEvent::KeyPress, Qt::Key_F5, Qt::NoModifier);
    g.TeclaBalcao(f5);
    EXPECT_TRUE(f5.isAccepted());
    EXPECT_EQ(abertas, QStringList{"TFormFecSimples"});
    abertas.clear();
    // Shift+F5 is no key of the tables page; without the cash-function right F5 says so.
    QKeyEvent sf5(QEvent::KeyPress, Qt::Key_F5, Qt::ShiftModifier);
    // Qt creates key events as accepted, so the flag is cleared first; otherwise the check could
    // not tell an unused key from a consumed one.
    sf5.ignore();
    g.TeclaBalcao(sf5);
    EXPECT_FALSE(sf5.isAccepted());
    // Taking the rights away from a screen already open is enough for the next F5 to be refused.
    // The event is the one used before, so only the windows and the message are checked.
    DireitosUsuario = 0;
    g.TeclaBalcao(f5);
    EXPECT_TRUE(abertas.isEmpty());
    EXPECT_EQ(mensagens(), QStringList{"  Função não autorizada...  "});
}

TEST_F(MenuBalcaoTest, TeclasSoComOBalcaoAtivoEConsumidas) {
    AbreCaixa(Logon(), QDate(2026, 3, 5), 10, "MARIA");
    TFormBalcao f;
    f.show();
    QApplication::setActiveWindow(&f);
    f.PageControl1->setCurrentIndex(0);
    f.Edit3->setFocus();
    // Shift+1 opens the product search and types nothing.
    QString pesquisa;
    // Accepts whichever dialog comes up and notes its class, so a wrong window shows up as a
    // failed comparison.
    quando<QDialog>([&pesquisa](QDialog& d) {
        pesquisa = d.metaObject()->className();
        d.reject();
    });
    // The event carries the text "!", which the line edit would insert if the shortcut let it
    // through. The empty field below shows that the key was consumed.
    QKeyEvent exclamacao(QEvent::KeyPress, Qt::Key_Exclam, Qt::ShiftModifier, "!");
    QApplication::sendEvent(f.Edit3, &exclamacao);
    EXPECT_EQ(pesquisa, "TFormLcPro");
    EXPECT_EQ(f.Edit3->text(), "");
    // A window on top: F9 there belongs to it.
    int fechamentos = 0;
    Janelas::RegistraPreparada("TFormRecDin",
                               [&fechamentos](const Janelas::Preparo&) { ++fechamentos; });
    QDialog outra;
    outra.show();
    QApplication::setActiveWindow(&outra);
    QKeyEvent f9(QEvent::KeyPress, Qt::Key_F9, Qt::NoModifier);
    f9.ignore();
    // Calls the key handler in force directly, with the other dialog active. The order screen must
    // then leave F9 unaccepted and must not open the payment window.
    ui::TeclasAtuais()(f9);
    EXPECT_FALSE(f9.isAccepted());
    EXPECT_EQ(fechamentos, 0);
    outra.hide();
}

TEST_F(MenuBalcaoTest, PreContaRecebeAComandaEOClienteEDepoisOMapaVolta) {
    AbreCaixa(Logon(), QDate(2026, 3, 5), 10, "MARIA");
    Logon().executa("insert into CABMESA (MESA, VENDEDOR) values ('000012', 3)");
    Logon().executa("insert into MESA (MESA, CODIGO, QUANT, VALOR) values ('000012', '10', 1, 5)");
    TFormBalcao f;
    f.Edit1->setText("000012");
    f.Label13->setText("JOANA");
    QString comanda, rotulo;
    int itens = -1;
    // The values are read inside the handler because the items are loaded only for the window's
    // comanda while it is open. The heading joins the comanda and the customer's name from the
    // order screen: "000012 - JOANA".
    quando<TFormFecSimples>([&](TFormFecSimples& w) {
        comanda = w.Edit2->text();
        rotulo = w.Label24->text();
        itens = Tabela().TabMesa.linhasVisiveis();
        w.BitBtn2->click();
    });
    f.ddddClick();
    EXPECT_EQ(comanda, "000012");
    EXPECT_EQ(rotulo, "000012 - JOANA");
    EXPECT_EQ(itens, 1);
    // Closing the window has to bring back the full list of comandas, as the map is drawn from it.
    // The comanda field is emptied, while the waiter's field shows 3, the VENDEDOR of that
    // comanda.
    EXPECT_EQ(Tabela().TabCabMesa.sql(), TTabela::SqlTabCabMesa);
    EXPECT_EQ(f.Edit2->text(), "3");
    EXPECT_EQ(f.Edit1->text(), "");
}

}  // namespace

namespace {

TEST_F(MenuBalcaoTest, CabeNaTelaDe1024Por768) {
    TFormBalcao f;
    // Takes the larger of the layout's own minimum and any minimum set by hand, because either can
    // keep the window from shrinking to 1024 by 768.
    const QSize minimo = f.minimumSizeHint().expandedTo(f.minimumSize());
    EXPECT_LE(minimo.width(), 1024) << minimo.width();
    EXPECT_LE(minimo.height(), 768) << minimo.height();
    // On 1280 by 800 the whole bottom row and the right-hand pages are inside the window.
    f.resize(1280, 800);
    f.show();
    // Layout changes wait in the event queue. Sending them now gives the widgets their final
    // geometry before it is measured.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    const QRect janela = f.rect();
    for (QWidget* w : std::initializer_list<QWidget*>{f.AdvGlowButton10, f.PageControl2}) {
        // Both widgets may sit inside other containers, so their corner is translated to the
        // form's coordinates before the comparison.
        const QRect r(w->mapTo(&f, QPoint(0, 0)), w->size());
        EXPECT_TRUE(janela.contains(r)) << w->objectName().toStdString();
    }
}

// The kitchen-number panel has a background of its own, so nothing under it shows through its
// texts, and stays on top of the scale panel opened after it.
TEST_F(MenuBalcaoTest, NumeracaoDaCozinhaPorCimaEOpaca) {
    TFormBalcao f;
    f.resize(ui::TamanhoMaximo(f));
    f.show();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    // The table map lies under the panel's middle.
    QWidget* abaixo = f.childAt(f.rect().center());
    ASSERT_NE(abaixo, nullptr);

    f.ItensMenu.value("Numeração Pedido Cozinha")->trigger();
    ASSERT_TRUE(f.PanelPedido->isVisible());
    ASSERT_TRUE(f.PanelPedido->geometry().contains(f.rect().center()));
    // On the screen it looks as it does painted alone, its background included.
    const QImage tela = f.grab(f.PanelPedido->geometry()).toImage();
    const QImage sozinho = f.PanelPedido->grab().toImage();
    // The first image is cut from the whole form and the second from the panel alone, so a
    // transparent background would make them differ where the map lies beneath. Converting both to
    // RGB32 keeps a difference in pixel format from deciding the comparison.
    EXPECT_TRUE(tela.convertToFormat(QImage::Format_RGB32) ==
                sozinho.convertToFormat(QImage::Format_RGB32));

    f.ItensMenu.value("&A-Configura Balança por Serial")->trigger();
    ASSERT_TRUE(f.Panel4->isVisible());
    for (QWidget* w : f.PanelPedido->findChildren<QWidget*>()) {
        // childAt returns the topmost widget at a point. At the centre of each widget in the panel
        // that must be the panel or something inside it; if the scale panel lay above, one of its
        // widgets would be found instead.
        QWidget* topo = f.childAt(w->mapTo(&f, w->rect().center()));
        EXPECT_TRUE(topo == f.PanelPedido || f.PanelPedido->isAncestorOf(topo))
            << w->metaObject()->className() << " "
            << (topo ? topo->objectName().toStdString() : "");
    }
}

// "&Pesquisa Cliente": the comanda on screen takes the customer picked; with no comanda, or
// nothing picked, nothing changes.
TEST_F(MenuBalcaoTest, PesquisaClienteDaAComandaOClienteEscolhido) {
    Logon().executa("insert into CLIENTES (CODIGO, NOME) values (7, 'BRUNO CARVALHO NETO')");
    Logon().executa("insert into CABMESA (MESA, CLIENTE) values ('000004', 1)");
    TFormBalcao f;
    QAction* item = f.ItensMenu.value("&Pesquisa Cliente");
    ASSERT_NE(item, nullptr);
    ASSERT_TRUE(item->isEnabled());
    // Queues one answer for the search window, so it is called again before each trigger. It
    // accepts the window even when the name matches nobody, which is how the case with nothing
    // picked is reached.
    const auto escolhe = [this](const QString& nome) {
        quando<TFormBusca>([nome](TFormBusca& b) {
            b.Edit1->setText(nome);
            b.accept();
        });
    };
    f.Edit1->setText("");
    escolhe("BRUNO");
    item->trigger();
    EXPECT_EQ(conta("select CLIENTE from CABMESA"), 1);

    f.Edit1->setText("000004");
    escolhe("NINGUEM");
    item->trigger();
    EXPECT_EQ(conta("select CLIENTE from CABMESA"), 1);

    escolhe("BRUNO");
    item->trigger();
    EXPECT_EQ(conta("select CLIENTE from CABMESA"), 7);
    EXPECT_EQ(f.Edit7->text(), "7");
    // The label shows the first 15 characters of the name, so "BRUNO CARVALHO NETO" becomes "BRUNO
    // CARVALHO " with its trailing space.
    EXPECT_EQ(f.Label13->text(), "BRUNO CARVALHO ");
    // Three openings for three triggers: the search also opens when no comanda is on screen, and
    // only its result is dropped.
    EXPECT_EQ(ui::Roteiro::abertas(), (QStringList{"TFormBusca", "TFormBusca", "TFormBusca"}));
    EXPECT_TRUE(mensagens().isEmpty()) << mensagens().join("|").toStdString();
}

}  // namespace
