/*
 * Assigns a delivery man to a slip and hands the outcome back through the Entrega hook. The
 * registered callback fills in the customer and the total, runs the dialog modally, then collects
 * the notes, the control number and the chosen man. Confirming turns the fields into an
 * Atribuicao, stores it, and only afterwards records the fee and control number and sets the
 * shared EntregadorEscolhido. FormCreate empties that variable beforehand, so a cancelled dialog
 * hands back a blank name.
 */
#include "ordering/UnitDelivere.h"

#include "foundation/Entrega.h"
#include "foundation/Globais.h"
#include "foundation/Rotinas.h"
#include "foundation/UnitLogon.h"
#include "foundation/UnitTabela.h"
#include "ordering/Entregas.h"
#include "ordering/UnitTaxaEnt.h"
#include "platform/db/Apura.h"
#include "platform/text/Numeros.h"
#include "platform/ui/Campos.h"
#include "platform/ui/Guarda.h"
#include "platform/ui/Mensagem.h"
#include "platform/ui/Modal.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTime>
#include <QVBoxLayout>

#include <exception>

namespace {

// Serves two cases: a missing delivery man or unreadable fee, and a failed write, where it is
// passed to AvisoOuDuvida along with the exception.
const QString kErro = QStringLiteral("|       Houve erro no preenchimento       |");

}  // namespace

TFormDelivere::TFormDelivere(QWidget* parent) : QDialog(parent) {
    setObjectName("TFormDelivere");
    setWindowTitle("Deliverey");

    Label3 = new QLabel;
    Label3->setObjectName("Label3");
    Label5 = new QLabel;
    Label5->setObjectName("Label5");
    Label8 = new QLabel;
    Label8->setObjectName("Label8");
    ComboBox1 = new QComboBox;
    MaskEdit2 = new QLineEdit;
    plat::ui::MascaraHora(MaskEdit2);
    Edit2 = new QLineEdit;
    Edit3 = new QLineEdit;
    Edit4 = new QLineEdit;
    Edit5 = new QLineEdit;
    Edit6 = new QLineEdit;
    for (QLineEdit* e : {Edit2, Edit3, Edit4, Edit5, Edit6}) plat::ui::Maiusculas(e);
    Edit1 = new QLineEdit;
    plat::ui::VirgulaDecimal(Edit1);
    Button1 = new QPushButton(QStringLiteral("&Selecionar bairro"));
    BitBtn1 = new QPushButton(QStringLiteral("&Confirmar"));
    BitBtn2 = new QPushButton(QStringLiteral("C&ancelar"));
    // Push buttons in a QDialog are auto-default, so Enter in a field would press one of them.
    // Here Enter has to move the focus along instead.
    for (QPushButton* b : {Button1, BitBtn1, BitBtn2}) b->setAutoDefault(false);

    auto* g = new QGridLayout;
    int linha = 0;
    // The row counter is captured by reference and advanced after the field is placed, so a label
    // and its field share a row: Label3 lands in row 0 and MaskEdit2, the fifth call, in row 4.
    const auto par = [&](const QString& rotulo, QWidget* w) {
        g->addWidget(new QLabel(rotulo), linha, 0);
        g->addWidget(w, linha++, 1);
    };
    par(QStringLiteral("Nome do Cliente"), Label3);
    par(QStringLiteral("Valor da Comanda"), Label5);
    par(QStringLiteral("Controle N."), Label8);
    par(QStringLiteral("Selecione o entregador"), ComboBox1);
    par(QStringLiteral("Hora para Entrega"), MaskEdit2);
    auto* obs = new QGroupBox(QStringLiteral("Observação"));
    auto* lo = new QVBoxLayout(obs);
    for (QLineEdit* e : {Edit2, Edit3, Edit4, Edit5, Edit6}) lo->addWidget(e);
    auto* taxa = new QHBoxLayout;
    taxa->addWidget(new QLabel(QStringLiteral("Despesas Entregador")));
    taxa->addWidget(Edit1);
    taxa->addWidget(Button1);
    auto* botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(BitBtn1);
    botoes->addWidget(BitBtn2);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(g);
    layout->addWidget(obs);
    layout->addLayout(taxa);
    layout->addLayout(botoes);

    plat::ui::EnterVai(ComboBox1, MaskEdit2);
    plat::ui::EnterVai(MaskEdit2, Edit2);
    // Enter in any note line goes on to Button1, not to the next note line, so a user with one
    // note or none is not led through all five.
    for (QLineEdit* e : {Edit2, Edit3, Edit4, Edit5, Edit6}) plat::ui::EnterVai(e, Button1);
    plat::ui::EnterVai(Edit1, BitBtn1);
    plat::ui::EnterClica(Button1, Button1);
    plat::ui::EnterClica(BitBtn1, BitBtn1);
    plat::ui::Liga(Button1, &QPushButton::clicked, this, &TFormDelivere::Button1Click);
    plat::ui::Liga(BitBtn1, &QPushButton::clicked, this, &TFormDelivere::BitBtn1Click);
    plat::ui::Liga(BitBtn2, &QPushButton::clicked, this, &TFormDelivere::BitBtn2Click);
    // Accepting and rejecting both emit finished, so the one connection covers confirm and cancel.
    plat::ui::Liga(this, &QDialog::finished, this, &TFormDelivere::FormClose);

    // Runs after the widgets are built, since it fills the combo box, the fields and the control
    // number.
    plat::ui::Guarda([this] { FormCreate(); });
}

// Covers a dialog destroyed without ever having finished. After a normal close the flag in
// FormClose makes this call do nothing.
TFormDelivere::~TFormDelivere() {
    FormClose();
}

void TFormDelivere::FormCreate() {
    // Only shown at this point. The number is recorded by GravaEntregaConfirmada after a
    // successful write, so cancelling does not use it up.
    Label8->setText(ProximoControleEntrega());
    EntregadorEscolhido.clear();
    Edit1->setText(UltimaTaxaEntrega());
    ComboBox1->clear();
    // Rows without a code are left out because a null code would convert to 0 and could be stored
    // as the chosen delivery man.
    const auto r = Logon().executa(QStringLiteral(
        "select CODIGO, NOME from DELICAD where CODIGO is not null order by CODIGO"));
    for (std::size_t i = 0; i < r.tamanho(); ++i) {
        const qlonglong codigo = r.valor(i, "CODIGO").toLongLong();
        // The bare code is kept as item data for the stored assignment, while the visible text
        // with code and name is what EntregadorEscolhido receives.
        ComboBox1->addItem(FormataNumero(QStringLiteral("00000"), 0, double(codigo)).trimmed() +
                               QStringLiteral(" - ") + r.valor(i, "NOME").toString(),
                           codigo);
    }
    if (ComboBox1->count() > 0) ComboBox1->setCurrentIndex(0);
    MaskEdit2->setText(QTime::currentTime().toString(QStringLiteral("hh:mm")));
    for (QLineEdit* o : {Edit2, Edit3, Edit4, Edit5, Edit6}) o->clear();
}

void TFormDelivere::FormClose() {
    // Reached from both the finished signal and the destructor, so the shared fee dataset is
    // discarded once per dialog.
    if (fechado_) return;
    fechado_ = true;
    Tabela().TabTaxaEnt.descarta();
}

void TFormDelivere::Button1Click() {
    {
        // The inner block destroys the fee picker before its choice is read and the focus returns
        // to the fee field.
        TFormTaxaEnt taxas(this);
        plat::ui::ExecutaModal(taxas);
    }
    // With no fee chosen, the amount already in the field is kept.
    if (!TaxaEscolhida.isEmpty()) Edit1->setText(TaxaEscolhida);
    plat::ui::Foca(Edit1);
}

void TFormDelivere::BitBtn1Click() {
    const auto taxa = plat::text::leDinheiro(Edit1->text(), plat::text::Sinal::NaoNegativo);
    // The index is -1 when the combo box is empty, as when DELICAD gave no rows. The fee has to
    // parse too, because it is dereferenced below.
    if (ComboBox1->currentIndex() < 0 || !taxa) {
        plat::ui::ShowMessage(kErro);
        return;
    }
    Atribuicao a;
    a.mesa = mesa.isEmpty() ? Tabela().TabCabMesa.texto(QStringLiteral("MESA")) : mesa;
    a.entregador = ComboBox1->currentData().toInt();
    a.taxa = *taxa;
    // The total arrives as label text and is parsed back here. Text that is no amount counts as 0
    // and does not stop the assignment.
    a.total = plat::text::leDinheiro(Label5->text()).value_or(0);
    a.cliente = Label3->text();
    a.data = QDate::currentDate();
    a.hora = QTime::fromString(MaskEdit2->text(), QStringLiteral("hh:mm"));
    // Only the first note line goes into the stored assignment; all five are returned to the
    // caller by the registered callback.
    a.obs = Edit2->text();
    try {
        GravaAtribuicao(Logon(), a);
    } catch (const std::exception& e) {
        // After a failed write the dialog stays open with its fields intact, and neither the
        // control number nor EntregadorEscolhido is touched.
        plat::ui::ShowMessage(plat::db::AvisoOuDuvida(e, kErro));
        return;
    }
    // Committed: only now does the control number count as issued.
    GravaEntregaConfirmada(Edit1->text(), Label8->text());
    EntregadorEscolhido = ComboBox1->currentText();
    accept();
}

void TFormDelivere::BitBtn2Click() {
    reject();
}

void RegistraAtribuicaoEntrega() {
    Entrega::Registra([](const Entrega::Pedido& p) {
        TFormDelivere janela;
        janela.mesa = p.mesa;
        janela.Label3->setText(p.cliente);
        janela.Label5->setText(FormataNumero(QStringLiteral("#0.00"), 0, p.total).trimmed());
        plat::ui::ExecutaModal(janela);
        // Read while the dialog object still exists, and after a cancel too. In that case the
        // notes and the proposed control number are still returned, but the delivery man is blank.
        Entrega::Devolucao d;
        for (QLineEdit* o : {janela.Edit2, janela.Edit3, janela.Edit4, janela.Edit5, janela.Edit6})
            d.observacoes << o->text();
        d.controle = janela.Label8->text();
        d.entregador = EntregadorEscolhido;
        return d;
    });
}
