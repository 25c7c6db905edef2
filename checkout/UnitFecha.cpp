/*
 * Asks for a register and a terminal and prints that register's closing report. The constructor
 * builds the widgets and then calls FormCreate, which fills in the current register, this terminal
 * and the authorisation flag. When the window is shown, FormShow reads that flag to decide whether
 * the register may be changed. BitBtn2Click reads the fields, loads the closing data, turns it
 * into text lines and passes them on through impdervo.
 */
#include "checkout/UnitFecha.h"

#include "backoffice/RelatorioEstoque.h"
#include "checkout/FechamentoDia.h"
#include "checkout/RelatoriosCaixa.h"
#include "checkout/UnitSangria.h"
#include "foundation/Busca.h"
#include "foundation/CabecalhoRelatorio.h"
#include "foundation/CampoCaixa.h"
#include "foundation/Config.h"
#include "foundation/Globais.h"
#include "foundation/UnitAbrFec.h"
#include "foundation/UnitLogon.h"
#include "platform/text/Numeros.h"
#include "platform/ui/Guarda.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

TFormFecha::TFormFecha(QWidget* parent) : QDialog(parent) {
    setObjectName("TFormFecha");
    setWindowTitle("Fechamento Movimento do Caixa");
    Edit1 = new QLineEdit;
    Edit1->setObjectName("Edit1");
    SpeedButton1 = Seletor();
    SpeedButton1->setObjectName("SpeedButton1");
    Edit17 = new QLineEdit;
    Edit17->setObjectName("Edit17");
    RadioGroup2 = new GrupoRadio("Tipo de Relatório", {"Resumido", "Completo"});
    RadioGroup2->setObjectName("RadioGroup2");
    RadioGroup2->DefineItemIndex(0);
    CheckBox1 = new QCheckBox("Forçar Visualizar");
    CheckBox1->setObjectName("CheckBox1");
    CheckBox2 = new QCheckBox("Incluir Cod/Vlr Unitário (2 lin p/prod)");
    CheckBox2->setObjectName("CheckBox2");
    BitBtn2 = new QPushButton("Imprimir");
    BitBtn2->setObjectName("BitBtn2");
    BitBtn2->setToolTip(DicaImprimirRelatorio);
    BitBtn3 = new QPushButton("Retornar");
    BitBtn3->setObjectName("BitBtn3");
    Edit6 = new QLineEdit;
    Edit6->setObjectName("Edit6");
    // Its text carries the authorisation flag, which an opener can still change between
    // construction and showing.
    Edit6->setVisible(false);

    auto* v = new QVBoxLayout(this);
    v->addWidget(new QLabel("Movimento do Caixa - Não Fiscal"));
    auto* campos = new QFormLayout;
    campos->addRow("Numero do caixa", Linha({Edit1, SpeedButton1}));
    campos->addRow("Terminal", Edit17);
    v->addLayout(campos);
    v->addWidget(RadioGroup2);
    v->addWidget(CheckBox1);
    v->addWidget(CheckBox2);
    v->addWidget(Edit6);
    v->addLayout(LinhaDeBotoes({BitBtn2, BitBtn3}));
    v->setSizeConstraint(QLayout::SetFixedSize);

    LigaCampoCaixa(Edit1, SpeedButton1, BitBtn2, ConfereCaixa::Sim, TeclasCaixa::Digitos);
    plat::ui::Liga(BitBtn2, &QPushButton::clicked, this, &TFormFecha::BitBtn2Click);
    plat::ui::Liga(BitBtn3, &QPushButton::clicked, this, &TFormFecha::BitBtn3Click);
    plat::ui::Guarda([this] { FormCreate(); });
}

void TFormFecha::FormCreate() {
    const QString autoriza = LeLinhaConfig(QStringLiteral("Dorvel.INI"), 2).trimmed();
    // An empty setting counts as "S", which leaves the register choice open in FormShow.
    Edit6->setText(autoriza.isEmpty() ? QStringLiteral("S") : autoriza);
    Edit1->setText(QString::number(CaixaAtual(Logon())));
    Edit17->setText(NumTerminal);
}

void TFormFecha::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    plat::ui::Guarda([this] { FormShow(); });
}

void TFormFecha::FormShow() {
    // The opener may have set the flag after creating the window.
    const bool escolhe =
        Edit6->text() == QStringLiteral("S") || Edit6->text() == QStringLiteral("N");
    // Any flag other than exactly "S" or "N" locks the field and its selector, so the report stays
    // with the register already filled in.
    Edit1->setEnabled(escolhe);
    SpeedButton1->setEnabled(escolhe);
}

void TFormFecha::BitBtn2Click() {
    // Numbers first, told when they are none: no report of another register or terminal.
    const int caixa = ConverteInteiro(Edit1->text().trimmed());
    const QString digitado = Edit17->text().trimmed();
    // An empty field falls back to this terminal's own number; spaces alone count as empty because
    // the text is trimmed.
    const int terminal = digitado.isEmpty() ? NumeroTerminal() : ConverteInteiro(digitado);
    // Taken after the conversions, so a bad number leaves before the button is touched; held until
    // the handler ends, across reading and printing.
    Desabilitado ocupado(BitBtn2);
    DadosFechamento d = LeFechamento(Logon(), caixa, terminal);
    // The header shows the terminal as typed ("01"), the rows are matched by its number.
    d.terminal = digitado.isEmpty() ? NumTerminal : digitado;
    OpcoesFechamento o;
    // Index 1 is "Completo", the second caption given to RadioGroup2; reordering the captions
    // would swap the two reports.
    o.completo = RadioGroup2->ItemIndex() == 1;
    o.codigoUnitario = CheckBox2->isChecked();
    // impdervo is a member and outlives the click, so it is prepared for each print before any
    // line goes in.
    PreparaBuffer(impdervo, Chamador::FechamentoDia);
    for (const QString& l : TextoFechamento(d, o)) impdervo.adiciona(l);
    Imprime(impdervo, Chamador::FechamentoDia, CheckBox1->isChecked());
}

void TFormFecha::BitBtn3Click() {
    reject();
}
