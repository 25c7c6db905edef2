/*
 * Builds the tables page of the order form: entry fields, grids and totals in a fixed column, a
 * tab set beside it and a block of operation buttons across the bottom. It mostly creates and
 * names the widgets, leaving the scroll panels empty for code such as the touch page to fill.
 * Members are assigned here, so handlers tied to these fields can be connected only after this has
 * run. The operation buttons are kept in one list and later reached by position, which makes the
 * order of their captions part of the contract.
 */
#include "ordering/UnitBalcao.h"

#include "foundation/UnitLogon.h"
#include "ordering/UnitBalcao_Interno.h"
#include "platform/data/Vinculos.h"
#include "platform/ui/Campos.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QTabWidget>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

// The tables page: the comanda column on the left, the map, touch and delivery pages on the
// right, the operation buttons below.
void TFormBalcao::montaComandas(QWidget* pagina) {
    auto* g = new QGridLayout(pagina);

    auto* coluna = new QWidget;
    // At least 390 pixels, and wide enough for its captions.
    coluna->setMinimumWidth(390);
    // The fixed horizontal policy holds the column at its hinted width, so extra window width goes
    // to the tabs in grid column 1, which alone has a stretch.
    coluna->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    auto* c = new QVBoxLayout(coluna);
    c->setContentsMargins(2, 2, 2, 2);
    auto* entrada = new QGridLayout;
    Edit1 = balcao::Campo(QStringLiteral("Edit1"));
    Edit1->setMaxLength(16);
    Edit2 = balcao::Campo(QStringLiteral("Edit2"));
    // The waiter's code goes with every kitchen line.
    plat::data::LimitaAColuna(Edit2, Logon(), "COZINHA2", "GARCOM");
    Edit3 = balcao::Campo(QStringLiteral("Edit3"));
    // The limit is tied to the database column the code is stored in, not to a number written here
    // as for Edit1.
    plat::data::LimitaAColuna(Edit3, Logon(), "MESA", "CODIGO");
    ComboBox1 = new QComboBox;
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    Edit4 = balcao::Campo(QStringLiteral("Edit4"));
    Edit5 = balcao::Campo(QStringLiteral("Edit5"));
    Edit6 = balcao::Campo(QStringLiteral("Edit6"));
    Edit44 = balcao::Campo(QStringLiteral("Edit44"));
    plat::data::LimitaAColuna(Edit44, Logon(), "ACOMPMESA", "PRODUTO");
    CheckBoxBalanca = new QCheckBox(QStringLiteral(" Ativar Balança"));
    CheckBoxBalanca->setObjectName(QStringLiteral("CheckBoxBalanca"));
    entrada->addWidget(new QLabel(QStringLiteral("Mesa / Comanda")), 0, 0);
    entrada->addWidget(new QLabel(QStringLiteral("Garçom")), 0, 1);
    entrada->addWidget(Edit1, 1, 0);
    entrada->addWidget(Edit2, 1, 1);
    entrada->addWidget(new QLabel(QStringLiteral("Código")), 2, 0);
    entrada->addWidget(new QLabel(QStringLiteral("Tamanho")), 2, 1);
    entrada->addWidget(Edit3, 3, 0);
    entrada->addWidget(ComboBox1, 3, 1);
    entrada->addWidget(new QLabel(QStringLiteral("Quant.")), 4, 0);
    entrada->addWidget(new QLabel(QStringLiteral("Valor Unit.")), 4, 1);
    entrada->addWidget(Edit4, 5, 0);
    entrada->addWidget(Edit5, 5, 1);
    // The check box sits in a third grid column, on the caption row of the quantity, so the two
    // field columns keep their places.
    entrada->addWidget(CheckBoxBalanca, 4, 2);
    entrada->addWidget(Edit6, 6, 0);
    entrada->addWidget(Edit44, 6, 1);
    c->addLayout(entrada);
    DBGrid4 = new QTableView;
    DBGrid4->setObjectName(QStringLiteral("DBGrid4"));
    // Capped at 90 pixels, this grid leaves the spare height to DBGrid3, which is added below with
    // a stretch of 1.
    DBGrid4->setMaximumHeight(90);
    c->addWidget(DBGrid4);
    Label62 = new QLabel;
    Label62->setObjectName(QStringLiteral("Label62"));
    c->addWidget(Label62);
    DBGrid3 = new QTableView;
    DBGrid3->setObjectName(QStringLiteral("DBGrid3"));
    c->addWidget(DBGrid3, 1);

    auto* rodape = new QGridLayout;
    Label12 = new QLabel;
    Label12->setObjectName(QStringLiteral("Label12"));
    Label14 = new QLabel;
    Label14->setObjectName(QStringLiteral("Label14"));
    QFont destaque(QStringLiteral("Arial"), 10, QFont::Bold);
    Label37 = new QLabel;
    Label37->setObjectName(QStringLiteral("Label37"));
    Label37->setFont(destaque);
    Label37->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    Label37->setStyleSheet(QStringLiteral("color: #8b0000"));
    Label5 = new QLabel;
    Label5->setObjectName(QStringLiteral("Label5"));
    Label5->setFont(QFont(QStringLiteral("Arial"), 18, QFont::Bold));
    Label5->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    Label5->setStyleSheet(QStringLiteral("color: #8b0000"));
    BtExcluiItem = new QToolButton;
    BtExcluiItem->setObjectName(QStringLiteral("BtExcluiItem"));
    BtExcluiItem->setText(QStringLiteral("EXCLUIR ITEM DA COMANDA"));
    // The two text lines span both columns, while the rows below pair a caption with its amount.
    rodape->addWidget(Label12, 0, 0, 1, 2);
    rodape->addWidget(Label14, 1, 0, 1, 2);
    rodape->addWidget(new QLabel(QStringLiteral("Pag Antecipado")), 2, 0);
    rodape->addWidget(Label37, 2, 1);
    rodape->addWidget(new QLabel(QStringLiteral("Total da comanda")), 3, 0);
    rodape->addWidget(Label5, 3, 1);
    // One button beside the whole footer: it starts at row 0, column 2 and spans the four rows.
    rodape->addWidget(BtExcluiItem, 0, 2, 4, 1);
    c->addLayout(rodape);
    g->addWidget(coluna, 0, 0);

    // Paginas fills p with the page widgets, read below by index. The three captions and p[0] to
    // p[2] go together: moving a caption without its index would put the map or the touch panels
    // under the wrong tab.
    QVector<QWidget*> p;
    PageControl2 = balcao::Paginas(QStringLiteral("PageControl2"),
                                   {QStringLiteral("|   &Comandas   |"),
                                    QStringLiteral("|   Touch / Categorias / &Produtos   |"),
                                    QStringLiteral("|  Delivery  |")},
                                   p);
    QWidget* mapa = p[0];
    QWidget* touch = p[1];
    QWidget* delivery = p[2];
    ScrollBox3 = balcao::Painel(QStringLiteral("ScrollBox3"));
    (new QVBoxLayout(mapa))->addWidget(ScrollBox3);
    ScrollBox12 = balcao::Painel(QStringLiteral("ScrollBox12"));
    (new QVBoxLayout(delivery))->addWidget(ScrollBox12);

    auto* t = new QHBoxLayout(touch);
    Panel25 = new QWidget;
    Panel25->setObjectName(QStringLiteral("Panel25"));
    // The left strip keeps 290 pixels and the right side takes the rest through its stretch of 1.
    // The width of the product panel therefore follows the window, and the touch code measures it
    // before placing buttons.
    Panel25->setFixedWidth(290);
    ScrollBox2 = balcao::Painel(QStringLiteral("ScrollBox2"));
    auto* p25 = new QVBoxLayout(Panel25);
    p25->setContentsMargins(0, 0, 0, 0);
    p25->addWidget(ScrollBox2);
    t->addWidget(Panel25);
    auto* direita = new QVBoxLayout;
    ScrollBox7 = balcao::Painel(QStringLiteral("ScrollBox7"));
    Edit15 = balcao::Campo(QStringLiteral("Edit15"));
    SpeedButton26 = new QToolButton;
    SpeedButton26->setObjectName(QStringLiteral("SpeedButton26"));
    SpeedButton26->setText(QStringLiteral("Pesquisa"));
    // The button does not take the focus, so a click leaves it where the operator was typing.
    plat::ui::SemFoco(SpeedButton26);
    ScrollBox6 = balcao::Painel(QStringLiteral("ScrollBox6"));
    ScrollBox5 = balcao::Painel(QStringLiteral("ScrollBox5"));
    direita->addWidget(new QLabel(QStringLiteral("Categorias de Produtos")));
    // Categories, products and complements share the height 2 : 3 : 1. With 600 pixels to divide
    // that is about 200, 300 and 100.
    direita->addWidget(ScrollBox7, 2);
    direita->addWidget(new QLabel(QStringLiteral("Lista de Produtos    /    Pesquisa")));
    auto* busca = new QHBoxLayout;
    busca->addWidget(Edit15, 1);
    busca->addWidget(SpeedButton26);
    direita->addLayout(busca);
    direita->addWidget(ScrollBox6, 3);
    direita->addWidget(new QLabel(QStringLiteral("Complemento de Produtos")));
    direita->addWidget(ScrollBox5, 1);
    t->addLayout(direita, 1);
    g->addWidget(PageControl2, 0, 1);

    Panel24 = new QWidget;
    Panel24->setObjectName(QStringLiteral("Panel24"));
    // Three rows, so that the whole row fits a 1024-wide screen.
    auto* linha = new QGridLayout(Panel24);
    linha->setContentsMargins(0, 0, 0, 0);
    // Positions in this list matter: entries 8, 9 and 10 are picked out by index after the loop. A
    // caption inserted before them shifts those members onto other buttons, so a new one belongs
    // at the end or the indexes must move with it.
    for (const char* rotulo :
         {"PESQUISA PRODUTO", "ATUALIZA TABLET", "EXCLUIR COMANDA", "TRANSFERIR PRODUTOS",
          "TROCA DE MESA", "REABRIR COMANDA", "PESSOAS NA MESA", "PAGAMENTO ANTECIPADO",
          "[F4] IMPRIMIR PEDIDO COZINHA", "[F5] FECHAR PARA CONFERÊNCIA",
          "[F9] PAGAMENTO COMANDA"}) {
        auto* b = new QToolButton;
        // The captions are narrow strings with accented letters, hence the explicit UTF-8
        // conversion.
        b->setText(QString::fromUtf8(rotulo));
        b->setToolButtonStyle(Qt::ToolButtonTextOnly);
        plat::ui::SemFoco(b);
        b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        // The list size before the append is the button's own index. Button 8 goes to row 2,
        // column 0 and the last, index 10, to row 2, column 2. This counts on the list being empty
        // on entry: leftovers would shift the rows and make the indexes below return older
        // buttons.
        linha->addWidget(b, BotoesOperacao.size() / 4, BotoesOperacao.size() % 4);
        BotoesOperacao << b;
    }
    // The three buttons with function keys in their captions also get members and object names of
    // their own. They are the same objects as in the list, not copies.
    AdvGlowButton8 = BotoesOperacao[8];
    AdvGlowButton8->setObjectName(QStringLiteral("AdvGlowButton8"));
    dddd = BotoesOperacao[9];
    dddd->setObjectName(QStringLiteral("dddd"));
    AdvGlowButton10 = BotoesOperacao[10];
    AdvGlowButton10->setObjectName(QStringLiteral("AdvGlowButton10"));
    // Called after the loop, once the eleven buttons exist and the three members point at them.
    ligaBotoesOperacao();
    // The button block spans both columns, under the comanda column and the tabs.
    g->addWidget(Panel24, 1, 0, 1, 2);
    g->setColumnStretch(1, 1);
}
