/*
 * Builds the counter page and its payment panel: creates the controls, gives them their starting
 * texts and lays them out. montaBalcao makes the page and calls montaPagamento near its end, since
 * the panel takes in two buttons created earlier with the item controls. The controls are kept in
 * members of the form, which is how the two methods share them. Ownership passes to Qt through the
 * layouts once these are attached to the page or the panel.
 */
#include "ordering/UnitBalcao.h"

#include "checkout/VendaBalcao.h"
#include "ordering/UnitBalcao_Interno.h"
#include "platform/ui/Campos.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

// The counter page: the touch panels on the left, the item line, its buttons and the item list
// on the right.
void TFormBalcao::montaBalcao(QWidget* pagina) {
    // Two columns of equal stretch, so each side gets half the width where the contents' minimum
    // sizes allow it.
    auto* h = new QHBoxLayout(pagina);
    auto* paineis = new QVBoxLayout;
    auto* v = new QVBoxLayout;
    h->addLayout(paineis, 1);
    h->addLayout(v, 1);
    ScrollBox11 = balcao::Painel(QStringLiteral("ScrollBox11"));
    ScrollBox10 = balcao::Painel(QStringLiteral("ScrollBox10"));
    ScrollBox9 = balcao::Painel(QStringLiteral("ScrollBox9"));
    // Stretch 1, 2 and 1: with nothing else in the column, the middle panel is given about half
    // the height and the others a quarter each.
    paineis->addWidget(ScrollBox11, 1);
    paineis->addWidget(ScrollBox10, 2);
    paineis->addWidget(ScrollBox9, 1);
    auto* g = new QGridLayout;
    Edit16 = balcao::Campo(QStringLiteral("Edit16"));
    ComboBox3 = new QComboBox;
    // The object name repeats the member's name; findChild looks controls up by it, as the
    // operations code does in the windows it opens.
    ComboBox3->setObjectName(QStringLiteral("ComboBox3"));
    Edit17 = balcao::Campo(QStringLiteral("Edit17"));
    Edit18 = balcao::Campo(QStringLiteral("Edit18"));
    Edit27 = balcao::Campo(QStringLiteral("Edit27"));
    Label52 = new QLabel(QStringLiteral("Pizza"));
    Label52->setObjectName(QStringLiteral("Label52"));
    // Hidden explicitly, together with its combo box, so that showing the page does not bring them
    // up. Code that wants the pizza choice has to show both.
    Label52->hide();
    ComboBox3->hide();
    Edit26 = balcao::Campo(QStringLiteral("Edit26"));
    Edit26->setText(QStringLiteral("0"));
    Edit28 = balcao::Campo(QStringLiteral("Edit28"));
    plat::ui::Maiusculas(Edit28);
    Label78 = new QLabel(QStringLiteral("0,00"));
    Label78->setObjectName(QStringLiteral("Label78"));
    CheckBox4 = new QCheckBox(QStringLiteral("Gerar Ticks por itens"));
    CheckBox4->setObjectName(QStringLiteral("CheckBox4"));
    Label32 = new QLabel(NomeProdutoOcioso);
    Label32->setObjectName(QStringLiteral("Label32"));
    Label32->setMinimumWidth(220);
    CheckBox6 = new QCheckBox(QStringLiteral("Venda Automatica"));
    CheckBox6->setObjectName(QStringLiteral("CheckBox6"));
    // A new line starts at quantity 1 and value 0,00, written with the decimal comma.
    Edit17->setText(QStringLiteral("1"));
    Edit18->setText(QStringLiteral("0,00"));
    // Codes longer than 30 characters do not fit in the field.
    Edit16->setMaxLength(30);
    g->addWidget(new QLabel(QStringLiteral("Código")), 0, 0);
    g->addWidget(Edit16, 1, 0);
    // Label and combo box share column 1, so when shown they appear between the code and the
    // quantity.
    g->addWidget(Label52, 0, 1);
    g->addWidget(ComboBox3, 1, 1);
    g->addWidget(new QLabel(QStringLiteral("Quant.")), 0, 2);
    g->addWidget(Edit17, 1, 2);
    g->addWidget(new QLabel(QStringLiteral("Valor")), 0, 3);
    g->addWidget(Edit18, 1, 3);
    g->addWidget(new QLabel(QStringLiteral("Num. Auto. Senha")), 0, 4);
    g->addWidget(Edit27, 1, 4);
    // The product's name or the search hint takes the whole row; the options go below.
    g->addWidget(Label32, 2, 0, 1, 5);
    g->addWidget(new QLabel(QStringLiteral("Cozinha")), 3, 0);
    g->addWidget(Edit26, 4, 0);
    g->addWidget(new QLabel(QStringLiteral("Complemento")), 3, 1);
    // Spans columns 1 to 3, leaving column 4 free for the amount in Label78.
    g->addWidget(Edit28, 4, 1, 1, 3);
    g->addWidget(new QLabel(QStringLiteral("R$")), 3, 4);
    g->addWidget(Label78, 4, 4);
    // The two options split the five columns of the grid: 0 and 1 here, 2 to 4 for the ticket
    // option.
    g->addWidget(CheckBox6, 5, 0, 1, 2);
    g->addWidget(CheckBox4, 5, 2, 1, 3);
    v->addLayout(g);
    auto* b = new QHBoxLayout;
    AdvGlowButton14 = new QToolButton;
    AdvGlowButton14->setObjectName(QStringLiteral("AdvGlowButton14"));
    AdvGlowButton14->setText(QStringLiteral("&Confirmar [F4]"));
    BitBtn25 = new QPushButton(QStringLiteral("[F5] &Excluir"));
    BitBtn25->setObjectName(QStringLiteral("BitBtn25"));
    BitBtn12 = new QPushButton(QStringLiteral("[F6] Produto"));
    BitBtn12->setObjectName(QStringLiteral("BitBtn12"));
    // Created here but left out of the button row below, as is BitBtn2: montaPagamento places both
    // inside the payment panel.
    BitBtn5 = new QPushButton(QStringLiteral("[F7] Confirmar Imprimir"));
    BitBtn5->setObjectName(QStringLiteral("BitBtn5"));
    BitBtn2 = new QPushButton(QStringLiteral("%[F8]"));
    BitBtn2->setObjectName(QStringLiteral("BitBtn2"));
    AdvGlowButton13 = new QToolButton;
    AdvGlowButton13->setObjectName(QStringLiteral("AdvGlowButton13"));
    AdvGlowButton13->setText(QStringLiteral("[F9] &Fecha Venda"));
    for (QWidget* w :
         std::initializer_list<QWidget*>{AdvGlowButton14, BitBtn25, BitBtn12, AdvGlowButton13})
        b->addWidget(w);
    // Attaching the layout to the page's own is what gives its buttons their parent widget.
    v->addLayout(b);

    // The item list with its total; the payment panel opens beside it.
    auto* lista = new QVBoxLayout;
    DBGrid1 = new QTableView;
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    lista->addWidget(DBGrid1, 1);
    auto* rodape = new QHBoxLayout;
    Edit43 = balcao::Campo(QStringLiteral("Edit43"));
    SpeedButton27 = new QToolButton;
    SpeedButton27->setObjectName(QStringLiteral("SpeedButton27"));
    SpeedButton27->setText(QStringLiteral("PESQUISA PRODUTO"));
    plat::ui::SemFoco(SpeedButton27);
    Label44 = new QLabel(QStringLiteral("0,00"));
    Label44->setObjectName(QStringLiteral("Label44"));
    // Enlarged relative to the label's default font, so the total keeps its prominence whatever
    // the base size: 9 points become 15.
    QFont grande = Label44->font();
    grande.setPointSize(grande.pointSize() + 6);
    grande.setBold(true);
    Label44->setFont(grande);
    rodape->addWidget(Edit43);
    rodape->addWidget(SpeedButton27);
    rodape->addStretch(1);
    rodape->addWidget(new QLabel(QStringLiteral("Total ")));
    rodape->addWidget(Label44);
    lista->addLayout(rodape);
    LabelVendaPendente = new QLabel;
    LabelVendaPendente->setObjectName(QStringLiteral("LabelVendaPendente"));
    LabelVendaPendente->setWordWrap(true);
    LabelVendaPendente->setStyleSheet(QStringLiteral("color: red; font-weight: bold;"));
    // Takes no room until it is shown; word wrap then lets a long notice grow downwards instead of
    // widening the column.
    LabelVendaPendente->hide();
    lista->addWidget(LabelVendaPendente);
    v->addLayout(lista, 1);
    // Over the touch panels while it is open.
    montaPagamento(pagina);
    // While hidden the panel uses no space. Once shown, its stretch of 3 against 1, 2 and 1 claims
    // about three sevenths of the column if the touch panels are still visible.
    paineis->addWidget(Panel6, 3);
}

// The payment panel: discount, customer, the amounts per payment form and the confirmation.
void TFormBalcao::montaPagamento(QWidget* pagina) {
    // Needs BitBtn2 and BitBtn5 to exist already, because the grid below places them; calling this
    // before the button section of montaBalcao would hand the layout buttons that have not been
    // created.
    Panel6 = new QFrame(pagina);
    Panel6->setObjectName(QStringLiteral("Panel6"));
    Panel6->setFrameShape(QFrame::Box);
    auto* g = new QGridLayout(Panel6);
    // Names each label as it is created, so the ones that other code updates can be found by name
    // as well as through their member.
    const auto rotulo = [](const QString& nome, const QString& texto) {
        auto* l = new QLabel(texto);
        l->setObjectName(nome);
        return l;
    };
    Label64 = rotulo(QStringLiteral("Label64"), QStringLiteral("0,00"));
    Edit29 = balcao::Campo(QStringLiteral("Edit29"));
    Edit29->setText(QStringLiteral("0"));
    Edit35 = balcao::Campo(QStringLiteral("Edit35"));
    Edit35->setText(QStringLiteral("0"));
    Label59 = rotulo(QStringLiteral("Label59"), QStringLiteral("Troco"));
    Label56 = rotulo(QStringLiteral("Label56"), QStringLiteral("0,00"));
    Edit33 = balcao::Campo(QStringLiteral("Edit33"));
    Edit33->setText(QStringLiteral("0"));
    // The panel starts without a particular customer: code 0 beside the name for a loose sale.
    Label61 = rotulo(QStringLiteral("Label61"), NomeVendaAvulsa);
    Label57 = rotulo(QStringLiteral("Label57"), QStringLiteral("0,00"));
    Edit45 = balcao::Campo(QStringLiteral("Edit45"));
    Label82 = rotulo(QStringLiteral("Label82"), QStringLiteral("Forma de Pagamento"));
    Edit46 = balcao::Campo(QStringLiteral("Edit46"));
    BitBtn6 = new QPushButton(QStringLiteral("Confirma pagamento"));
    BitBtn6->setObjectName(QStringLiteral("BitBtn6"));
    DBGrid5 = new QTableView;
    DBGrid5->setObjectName(QStringLiteral("DBGrid5"));
    BitBtn4 = new QPushButton(QStringLiteral("Retornar"));
    BitBtn4->setObjectName(QStringLiteral("BitBtn4"));
    // Applied to the discount and received-amount fields; the customer and payment codes, Edit33
    // and Edit45, are left out because they are not decimal amounts.
    for (QLineEdit* e : {Edit29, Edit35, Edit46}) plat::ui::VirgulaDecimal(e);

    auto* cliente = new QGroupBox(QStringLiteral("| Cliente |"));
    auto* c = new QHBoxLayout(cliente);
    c->addWidget(Edit33);
    c->addWidget(Label61, 1);

    g->addWidget(new QLabel(QStringLiteral("Valor da Comprar")), 0, 0);
    g->addWidget(Label64, 0, 1);
    g->addWidget(new QLabel(QStringLiteral("Descontos")), 1, 0);
    g->addWidget(Edit29, 1, 1);
    // Sits between the two discount fields, Edit29 on its left and Edit35 on its right.
    g->addWidget(BitBtn2, 1, 2);
    g->addWidget(Edit35, 1, 3);
    g->addWidget(Label59, 2, 0);
    g->addWidget(Label56, 2, 1);
    // Spans all four columns, as the grid of payments further down does, so the customer's name
    // has room to stretch.
    g->addWidget(cliente, 3, 0, 1, 4);
    g->addWidget(new QLabel(QStringLiteral("Total Recebido")), 4, 0);
    g->addWidget(Label57, 4, 1);
    g->addWidget(new QLabel(QStringLiteral("Cod Pagamento")), 5, 0);
    g->addWidget(Edit45, 5, 1);
    g->addWidget(new QLabel(QStringLiteral("Forma de Pagamento")), 6, 0);
    g->addWidget(Label82, 6, 1, 1, 3);
    g->addWidget(new QLabel(QStringLiteral("Valor Recebido")), 7, 0);
    g->addWidget(Edit46, 7, 1);
    g->addWidget(BitBtn6, 7, 2, 1, 2);
    g->addWidget(DBGrid5, 8, 0, 1, 4);
    g->addWidget(BitBtn4, 9, 0, 1, 2);
    // Adding the button to this grid makes it a child of Panel6, so it appears and disappears with
    // the panel, and so does BitBtn2.
    g->addWidget(BitBtn5, 9, 2, 1, 2);
    // An explicit hide also holds when the page itself is shown, so the panel stays closed until
    // code opens it.
    Panel6->hide();
}
