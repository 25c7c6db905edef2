#include "ordering/UnitBalcao.h"

#include "ordering/UnitBalcao_Interno.h"
#include "platform/ui/Campos.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

// The counter page: products on top, the item line and its buttons below.
void TFormBalcao::montaBalcao(QWidget* pagina) {
    auto* v = new QVBoxLayout(pagina);
    ScrollBox11 = balcao::Painel(QStringLiteral("ScrollBox11"));
    ScrollBox10 = balcao::Painel(QStringLiteral("ScrollBox10"));
    ScrollBox9 = balcao::Painel(QStringLiteral("ScrollBox9"));
    v->addWidget(ScrollBox11, 1);
    v->addWidget(ScrollBox10, 2);
    v->addWidget(ScrollBox9, 1);
    auto* g = new QGridLayout;
    Edit16 = balcao::Campo(QStringLiteral("Edit16"));
    ComboBox3 = new QComboBox;
    ComboBox3->setObjectName(QStringLiteral("ComboBox3"));
    Edit17 = balcao::Campo(QStringLiteral("Edit17"));
    Edit18 = balcao::Campo(QStringLiteral("Edit18"));
    Edit27 = balcao::Campo(QStringLiteral("Edit27"));
    Label52 = new QLabel(QStringLiteral("Pizza"));
    Label52->setObjectName(QStringLiteral("Label52"));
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
    g->addWidget(new QLabel(QStringLiteral("Código")), 0, 0);
    g->addWidget(Edit16, 1, 0);
    g->addWidget(Label52, 0, 1);
    g->addWidget(ComboBox3, 1, 1);
    g->addWidget(Edit17, 1, 2);
    g->addWidget(Edit18, 1, 3);
    g->addWidget(new QLabel(QStringLiteral("Num. Auto. Senha")), 0, 4);
    g->addWidget(Edit27, 1, 4);
    g->addWidget(CheckBox4, 1, 5);
    g->addWidget(new QLabel(QStringLiteral("Cozinha")), 2, 0);
    g->addWidget(Edit26, 3, 0);
    g->addWidget(new QLabel(QStringLiteral("Complemento")), 2, 1);
    g->addWidget(Edit28, 3, 1, 1, 3);
    g->addWidget(new QLabel(QStringLiteral("R$")), 2, 4);
    g->addWidget(Label78, 3, 4);
    v->addLayout(g);
    auto* b = new QHBoxLayout;
    AdvGlowButton14 = new QToolButton;
    AdvGlowButton14->setObjectName(QStringLiteral("AdvGlowButton14"));
    AdvGlowButton14->setText(QStringLiteral("&Confirmar [F4]"));
    BitBtn25 = new QPushButton(QStringLiteral("[F5] &Excluir"));
    BitBtn25->setObjectName(QStringLiteral("BitBtn25"));
    BitBtn12 = new QPushButton(QStringLiteral("[F6] Produto"));
    BitBtn12->setObjectName(QStringLiteral("BitBtn12"));
    BitBtn5 = new QPushButton(QStringLiteral("[F7] Confirmar Imprimir"));
    BitBtn5->setObjectName(QStringLiteral("BitBtn5"));
    BitBtn2 = new QPushButton(QStringLiteral("%[F8]"));
    BitBtn2->setObjectName(QStringLiteral("BitBtn2"));
    AdvGlowButton13 = new QToolButton;
    AdvGlowButton13->setObjectName(QStringLiteral("AdvGlowButton13"));
    AdvGlowButton13->setText(QStringLiteral("[F9] &Fecha Venda"));
    for (QWidget* w : std::initializer_list<QWidget*>{AdvGlowButton14, BitBtn25, BitBtn12, BitBtn5,
                                                      BitBtn2, AdvGlowButton13})
        b->addWidget(w);
    v->addLayout(b);
}
