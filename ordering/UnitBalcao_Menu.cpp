/*
 * Turns one static table of commands into the counter screen's menu bar and its bottom row of
 * buttons, and carries out the command behind whichever is triggered. Rows with a menu title
 * become menu items, rows without one are matched by position to the operation buttons, and both
 * end in Executa. Executa tries the screen's own handlers and ExecutaOperacao first; the remaining
 * rows must pass the access check before their window opens. What follows a window's return
 * rereads datasets, fields or key handling that its work may have changed.
 */
#include "ordering/UnitBalcao.h"

#include "foundation/Globais.h"
#include "foundation/Janelas.h"
#include "foundation/OpcoesVenda.h"
#include "foundation/Rotinas.h"
#include "foundation/UnitAbrFec.h"
#include "foundation/UnitLogon.h"
#include "foundation/UnitPrincipal.h"
#include "foundation/UnitTabela.h"
#include "ordering/Comandas.h"
#include "platform/text/Numeros.h"
#include "platform/ui/Campos.h"
#include "platform/ui/Guarda.h"
#include "platform/ui/Mensagem.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QToolButton>

namespace {

// The screen's own commands; any other ":name" (the promotion item) does nothing and stays
// disabled.
const QStringList kComandosProprios = {
    QStringLiteral(":sair"),    QStringLiteral(":pedido"),        QStringLiteral(":pesquisa"),
    QStringLiteral(":cozinha"), QStringLiteral(":limpaComandas"), QStringLiteral(":excluirErros"),
    QStringLiteral(":balanca"), QStringLiteral(":posicao")};

const QString kFuncaoNegada = QStringLiteral("  Função não autorizada...  ");

}  // namespace

const QVector<ComandoBalcao>& ComandosBalcao() {
    // Static because the click handlers keep references to these rows: a table rebuilt on each
    // call would leave them dangling. M1 and M2 are stored as pointers, so Executa reads their
    // text at the moment of the click, not when the table is built.
    static const QVector<ComandoBalcao> t = {
        {"&Q-Caixas", "&Abr/Fec Movimento do Caixa", Regra::D, 16, &M1, "TFormAbrFec"},
        {"&Q-Caixas", "&F-Comissão por venda", Regra::BC, 0, &M2, "TFormComGar"},
        {"&Q-Caixas", "&Imprimir Caixa", Regra::D, 64, &M1, "TFormFecha"},
        {"&Q-Caixas", "&Despesas do caixa", Regra::A, 32, &M1, "TFormDesp"},
        {"&Q-Caixas", "&S-Sangria e Reforço de Caixa", Regra::D, 32, &M1, "TFormSangria"},
        {"&Q-Caixas", "&R-Relatório Cancelamentos", Regra::Livre, 0, nullptr, "TFormRelCan"},
        {"&Q-Caixas", "&Sair do Programa", Regra::Livre, 0, nullptr, ":sair"},
        {"&R-Clientes", "&Cadastro de Clientes", Regra::A, 8, &M1, "TFormCliente"},
        {"&R-Clientes", "&Pesquisa Cliente", Regra::Livre, 0, nullptr, "TFormBusca"},
        {"&R-Clientes", "&Reserva de Mesa", Regra::Livre, 0, nullptr, "TFormReserva"},
        {"&S-Controle Comandas", "&A - Visualizar Comandas ja Fechada", Regra::D, 16, &M1,
         "TFormVisComFec"},
        {"&S-Controle Comandas", "&B - Ativar/Desativar Promoção", Regra::Livre, 0, nullptr,
         ":promocao"},
        {"&S-Controle Comandas", "&C- Posicao de vendas (comandas abertas e fechadas) no caixa",
         Regra::Livre, 0, nullptr, ":posicao"},
        {"&S-Controle Comandas", "&D- Relattório Comandas em Aberto", Regra::Livre, 0, nullptr,
         "TFormListMesa"},
        {"&T-Configura Cupom/Tickts", "&A-Setup/Configura Impressão Comanda", Regra::Livre, 0,
         nullptr, "TFormSetCom"},
        {"&T-Configura Cupom/Tickts", "&B-Consumação Minima (ativar/valor)", Regra::C, 0, &M2,
         "TFormConsumacao"},
        {"&T-Configura Cupom/Tickts", "&C-Pre Conta de fechamento (S/N)", Regra::Livre, 0, nullptr,
         "TFormFechasim"},
        {"&T-Configura Cupom/Tickts", "Numeração Pedido Cozinha", Regra::Livre, 0, nullptr,
         ":pedido"},
        {"&T-Configura Cupom/Tickts", "Excluir mesas com erros", Regra::D, 16, nullptr,
         ":excluirErros"},
        {"&U-Balança", "&A-Configura Balança por Serial", Regra::Livre, 0, nullptr, ":balanca"},
        {"&X-Delivery", "&A-cadastro de Entregadores", Regra::A, 8, &M1, "TFormEntregador"},
        {"&X-Delivery", "&B-Prestação de Contas", Regra::A, 32, &M1, "TFormPCEDelivere"},
        {"&Z-Sair", "&sair do Programa", Regra::Livre, 0, nullptr, ":sair"},
        // The bottom row, left to right; the guarded operations carry their own prompts.
        {"", "PESQUISA PRODUTO", Regra::Livre, 0, nullptr, ":pesquisa"},
        {"", "ATUALIZA TABLET", Regra::Livre, 0, nullptr, ":limpaComandas"},
        {"", "EXCLUIR COMANDA", Regra::Livre, 0, nullptr, "TFormExcCom"},
        {"", "TRANSFERIR PRODUTOS", Regra::Livre, 0, nullptr, "TFormMudMes"},
        {"", "TROCA DE MESA", Regra::Livre, 0, nullptr, "TFormMudaMesa"},
        {"", "REABRIR COMANDA", Regra::Livre, 0, nullptr, "TFormReabrirCom"},
        {"", "PESSOAS NA MESA", Regra::Livre, 0, nullptr, "TFormCliMesa"},
        {"", "PAGAMENTO ANTECIPADO", Regra::Livre, 0, nullptr, "TFormPagaantes"},
        {"", "[F4] IMPRIMIR PEDIDO COZINHA", Regra::Livre, 0, nullptr, ":cozinha"},
        {"", "[F5] FECHAR PARA CONFERÊNCIA", Regra::Livre, 0, nullptr, "TFormFecSimples"},
        {"", "[F9] PAGAMENTO COMANDA", Regra::Livre, 0, nullptr, "TFormRecDin"},
    };
    return t;
}

// A target with a leading colon is looked up among the screen's own commands, any other among the
// registered windows. Both builders use the answer to enable their control, and Executa asks again
// before acting.
bool ComandoExiste(const ComandoBalcao& c) {
    const QString classe = QString::fromLatin1(c.classe);
    return classe.startsWith(u':') ? kComandosProprios.contains(classe) : Janelas::Existe(classe);
}

// Rows of one menu must stay next to each other in the table, since a new menu starts whenever the
// title differs from the previous row's. A row placed apart would open a second menu with the same
// title.
void TFormBalcao::montaMenu() {
    MainMenu1 = new QMenuBar(this);
    QMenu* atual = nullptr;
    QString nomeAtual;
    for (const ComandoBalcao& c : ComandosBalcao()) {
        const QString menu = QString::fromUtf8(c.menu);
        // Untitled rows belong to the bottom buttons. Skipping them also guarantees that the first
        // row used differs from the empty nomeAtual, so atual is set before an item is added to
        // it.
        if (menu.isEmpty()) continue;
        if (menu != nomeAtual) {
            atual = MainMenu1->addMenu(menu);
            nomeAtual = menu;
        }
        QAction* a = atual->addAction(QString::fromUtf8(c.item));
        ItensMenu.insert(a->text(), a);
        a->setEnabled(ComandoExiste(c));
        // "Sair do Programa" leaves the screen though its caption is more than "Sair".
        if (QString::fromLatin1(c.classe) == QStringLiteral(":sair")) plat::ui::SaiDaJanela(a);
        // The row is captured by reference, which holds because the table lives as long as the
        // program.
        connect(a, &QAction::triggered, this,
                [this, &c] { plat::ui::Guarda([this, &c] { Executa(c); }); });
    }
}

// Pairs buttons with untitled rows purely by order: the first such row, PESQUISA PRODUTO, goes to
// button 0 and [F9] PAGAMENTO COMANDA, the eleventh, to button 10. Moving a row therefore moves
// its action to another button.
void TFormBalcao::ligaBotoesOperacao() {
    int i = 0;
    for (const ComandoBalcao& c : ComandosBalcao()) {
        if (*c.menu) continue;
        // The index advances only on untitled rows, and value() gives null past the end of the
        // list, so surplus rows are left without a button.
        QToolButton* b = BotoesOperacao.value(i++);
        if (!b) break;
        b->setEnabled(ComandoExiste(c));
        connect(b, &QToolButton::clicked, this,
                [this, &c] { plat::ui::Guarda([this, &c] { Executa(c); }); });
    }
    plat::ui::Liga(BtExcluiItem, &QToolButton::clicked, this, &TFormBalcao::BtExcluiItemClick);
}

// The order of the tests matters: a row handled before the call to Acesso never has its table rule
// and bit checked here, so its handler must ask for any right it needs.
void TFormBalcao::Executa(const ComandoBalcao& c) {
    const QString classe = QString::fromLatin1(c.classe);
    if (!ComandoExiste(c)) return;
    if (classe == QStringLiteral(":sair")) {
        reject();
        return;
    }
    if (classe == QStringLiteral(":pedido")) return NumeracaoPedidoClick();
    if (classe == QStringLiteral(":pesquisa")) return SpeedButton14Click();
    if (classe == QStringLiteral(":cozinha")) return AdvGlowButton8Click();
    if (classe == QStringLiteral(":balanca")) return ConfiguraBalancaClick();
    if (classe == QStringLiteral(":posicao")) return PosicaoVendasClick();
    if (classe == QStringLiteral("TFormFecSimples")) return ddddClick();
    // True means the operation was dealt with, a refusal included, so nothing below may run for
    // it.
    if (ExecutaOperacao(classe)) return;
    if (classe == QStringLiteral("TFormRecDin")) return AdvGlowButton10Click();
    if (classe == QStringLiteral("TFormPagaantes")) return SpeedButton20Click();
    if (classe == QStringLiteral("TFormBusca")) return PesquisaClienteClick();

    if (!TFormPrincipal::Acesso(c.regra, c.bit, c.mensagem ? *c.mensagem : QString())) return;
    // A current till of 0 means none is open, and expenses need one.
    if (classe == QStringLiteral("TFormDesp") && CaixaAtual(Logon()) == 0) {
        plat::ui::ShowMessage(
            QStringLiteral("|         Caixa Fechado, Abrir primeiro o caixa      |"));
        return;
    }
    if (classe == QStringLiteral("TFormSangria")) {
        // NumCaixa is set before the window opens and is left at 0 when the till is closed.
        NumCaixa = CaixaAtual(Logon());
        if (NumCaixa == 0) {
            plat::ui::ShowMessage(
                QStringLiteral("     Caixa Fechado... abrir caixa primeiro      "));
            return;
        }
    }
    // The end-of-day report takes the authoriser's flag from this screen.
    if (classe == QStringLiteral("TFormFecha")) {
        Janelas::Abre(classe, [](QWidget& w) {
            if (auto* e = w.findChild<QLineEdit*>(QStringLiteral("Edit6")))
                e->setText(MasterAutorizador);
        });
        return;
    }
    // The register opens for browsing, not for a new delivery customer.
    if (classe == QStringLiteral("TFormCliente")) CodigoClienteNovo.clear();

    Janelas::Abre(classe);

    // These steps depend on the window having finished: the till is read again, or the customer
    // set is closed and reopened to fetch the rows anew.
    if (classe == QStringLiteral("TFormAbrFec")) {
        leCaixa();
        reabreConjuntos();
    } else if (classe == QStringLiteral("TFormCliente")) {
        Tabela().TabCliente.fecha();
        Tabela().TabCliente.abre();
    } else if (classe == QStringLiteral("TFormSetCom")) {
        instalaTeclas();
    }
}

void TFormBalcao::PesquisaClienteClick() {
    // Cleared first, so that leaving the search without a choice cannot apply a customer picked
    // earlier.
    CodigoEscolhido.clear();
    Janelas::Abre(QStringLiteral("TFormBusca"));
    const QString mesa = Edit1->text().trimmed();
    const auto codigo = plat::text::leInteiro(CodigoEscolhido.trimmed());
    // Without a table number or a whole-number code there is nothing to assign, and the screen
    // stays as it was.
    if (mesa.isEmpty() || !codigo) return;
    const auto cliente = Logon().executa(
        QStringLiteral("select CODIGO, NOME from CLIENTES where CODIGO = ?"), {*codigo});
    // The fields change only once the customer is found and TrocaCliente has succeeded, so they do
    // not show an assignment that failed.
    if (cliente.vazio() || !TrocaCliente(Logon(), mesa, *codigo)) return;
    Edit7->setText(cliente.primeiro(QStringLiteral("CODIGO")).toString());
    // The name is cut to 15 characters: "Restaurante Central" shows as "Restaurante Cen".
    Label13->setText(cliente.primeiro(QStringLiteral("NOME")).toString().left(15));
}

// Opens just the sets that are closed, leaving active ones alone, then puts the customer set on
// its first row and shows that row's code.
void TFormBalcao::reabreConjuntos() {
    TTabela& t = Tabela();
    for (plat::data::Conjunto* c : std::initializer_list<plat::data::Conjunto*>{
             &t.TabVendedor, &t.TabEmpresa, &t.Tabservico, &t.TabCliente, &t.TabkitMaster,
             &t.TabKitProd, &t.TabMesa, &t.TabCabMesa})
        if (!c->ativo()) c->abre();
    t.TabCliente.primeiro();
    Edit7->setText(t.TabCliente.texto(QStringLiteral("CODIGO")));
}

void TFormBalcao::instalaTeclas() {
    // Dropped before the new one is built; a plain assignment would construct the replacement
    // while the old handler still existed and destroy the old one afterwards.
    teclas_.reset();
    teclas_ =
        std::make_unique<plat::ui::TrocaTeclas>(*this, [this](QKeyEvent& k) { TeclaBalcao(k); });
}

void TFormBalcao::ddddClick() {
    // Tests the logged-in user's own right, with no supervisor prompt to fall back on.
    if (TestaBit(DireitosUsuario, DireitoFuncaoCaixa) != QStringLiteral("S")) {
        plat::ui::ShowMessage(kFuncaoNegada);
        return;
    }
    if (!caixaAberto()) return;
    recriaJuntaMesa();
    TTabela& t = Tabela();
    // A copy, still needed for the item filter after the window returns, whatever happens to Edit1
    // meanwhile.
    const QString mesa = Edit1->text();
    // Header and items are both narrowed to this order before the window opens.
    SoComanda(t, mesa, DaComanda::Cabecalho);
    SoComanda(t, mesa.trimmed(), DaComanda::Itens);
    const QString rotulo = mesa + QStringLiteral(" - ") + Label13->text();
    Janelas::Abre(QStringLiteral("TFormFecSimples"), [&mesa, &rotulo](QWidget& w) {
        if (auto* e = w.findChild<QLineEdit*>(QStringLiteral("Edit2"))) e->setText(mesa);
        if (auto* l = w.findChild<QLabel*>(QStringLiteral("Label24"))) l->setText(rotulo);
    });
    // Lifts the narrowing of the headers, while the items are narrowed again to the same table.
    // The waiter is then taken from the current header row, unless waiters identify themselves by
    // password.
    todasComandas();
    SoComanda(t, mesa.trimmed(), DaComanda::Itens);
    if (!Opcoes().senhaGarcom) Edit2->setText(t.TabCabMesa.texto(QStringLiteral("VENDEDOR")));
    Edit1->clear();
    instalaTeclas();
    plat::ui::Foca(Edit1);
    BitBtn24Click();
}
