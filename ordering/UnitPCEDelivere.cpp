/*
 * Settles pending deliveries when their money is brought in. Control follows the focus: entering
 * the grid forgets the chosen delivery, leaving it captures the current row into id_ and valor_,
 * and leaving Edit1 checks the amount. BitBtn1Click repeats that check, settles the captured
 * delivery and reloads the list. The three datasets belong to the shared TTabela; the window opens
 * them on creation and discards them once on closing.
 */
#include "ordering/UnitPCEDelivere.h"

#include "foundation/Rotinas.h"
#include "foundation/UnitLogon.h"
#include "foundation/UnitTabela.h"
#include "ordering/Entregas.h"
#include "platform/data/ModeloGrade.h"
#include "platform/text/Datas.h"
#include "platform/text/Numeros.h"
#include "platform/ui/Campos.h"
#include "platform/ui/Guarda.h"
#include "platform/ui/Mensagem.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace {

// One access point for the shared dataset, so the grid, the capture of the row and the reload work
// on the same rows and cursor.
plat::data::Tabela& Pendentes() {
    return Tabela().TabEntrega;
}

}  // namespace

TFormPCEDelivere::TFormPCEDelivere(QWidget* parent) : QDialog(parent) {
    setObjectName("TFormPCEDelivere");
    setWindowTitle("Prestação de Contas de Entregas (Delivery)");

    DBGrid1 = new QTableView;
    auto* grade = new plat::data::ModeloGrade(Pendentes(), this);
    grade->defineColunas({{"DATA", "DATA", 80,
                           [](const QVariant& v) {
                               // A null date is shown as an empty cell instead of being formatted.
                               return v.isNull() ? QString() : plat::text::formataData(v.toDate());
                           }},
                          {"CLIENTE", "CLIENTE", 280, {}},
                          {"CODIGO", "CODIGO", 70, {}},
                          {"VALOR", "VALOR", 90, [](const QVariant& v) {
                               return v.isNull()
                                          ? QString()
                                          : FormataNumero(QStringLiteral("#0.00"), 0, v.toDouble());
                           }}});
    plat::data::LigaGrade(DBGrid1, grade);
    DBGrid1->verticalHeader()->hide();
    DBGrid1->horizontalHeader()->setStretchLastSection(true);

    Label3 = new QLabel;
    Label3->setObjectName("Label3");
    Label5 = new QLabel;
    Label5->setObjectName("Label5");
    Edit1 = new QLineEdit;
    plat::ui::VirgulaDecimal(Edit1);
    BitBtn1 = new QPushButton(QStringLiteral("&Confirmar"));
    BitBtn2 = new QPushButton(QStringLiteral("&Retornar"));
    // In a QDialog, Enter typed in a field would otherwise press an auto-default button, and the
    // delivery could be settled straight from Edit1.
    for (QPushButton* b : {BitBtn1, BitBtn2}) b->setAutoDefault(false);

    auto* dados = new QGridLayout;
    dados->addWidget(new QLabel(QStringLiteral("Cliente")), 0, 0);
    dados->addWidget(Label3, 0, 1);
    dados->addWidget(new QLabel(QStringLiteral("Valor da Comanda")), 1, 0);
    dados->addWidget(Label5, 1, 1);
    dados->addWidget(new QLabel(QStringLiteral("Valor Entregue")), 2, 0);
    dados->addWidget(Edit1, 2, 1);
    auto* botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(BitBtn1);
    botoes->addWidget(BitBtn2);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Selecione na tabela a baixo  a entrega  ")));
    layout->addWidget(DBGrid1);
    layout->addLayout(dados);
    layout->addLayout(botoes);

    plat::ui::EnterVai(DBGrid1, Edit1);
    plat::ui::EnterVai(Edit1, BitBtn1);
    // With auto-default off, Enter on the focused button needs this to count as a click.
    plat::ui::EnterClica(BitBtn1, BitBtn1);
    plat::ui::AoEntrar(DBGrid1, [this] { DBGrid1Enter(); });
    plat::ui::AoSair(DBGrid1, [this] { DBGrid1Exit(); });
    plat::ui::AoSair(Edit1, [this] { Edit1Exit(); });
    plat::ui::Liga(BitBtn1, &QPushButton::clicked, this, &TFormPCEDelivere::BitBtn1Click);
    plat::ui::Liga(BitBtn2, &QPushButton::clicked, this, &TFormPCEDelivere::BitBtn2Click);
    plat::ui::Liga(this, &QDialog::finished, this, &TFormPCEDelivere::FormClose);

    // An error while opening is handled by Guarda, so the window can exist with a closed dataset.
    // That is why DBGrid1Exit tests ativo().
    plat::ui::Guarda([this] { FormCreate(); });
}

TFormPCEDelivere::~TFormPCEDelivere() {
    // Covers a window destroyed without ever emitting finished; after a normal close the flag
    // turns this call into a no-op.
    FormClose();
}

void TFormPCEDelivere::FormCreate() {
    TTabela& t = Tabela();
    t.TabEntrega.abre();
    t.TabDeliFic.abre();
    t.TabEntregador.abre();
}

void TFormPCEDelivere::FormClose() {
    if (fechado_) return;
    // Set before the datasets are discarded, so a second call, from finished or from the
    // destructor, cannot discard datasets another window has opened since.
    fechado_ = true;
    TTabela& t = Tabela();
    t.TabEntrega.descarta();
    t.TabDeliFic.descarta();
    t.TabEntregador.descarta();
}

// An invalid id_ is the mark for "nothing chosen", and BitBtn1Click does nothing while it stands.
// Edit1 is not touched here.
void TFormPCEDelivere::limpa() {
    Label3->clear();
    Label5->clear();
    id_ = QVariant();
    valor_ = 0;
    faltaAceita_.clear();
}

void TFormPCEDelivere::DBGrid1Enter() {
    limpa();
}

// Copies the row into members, so the settlement applies to the delivery shown even if the shared
// cursor moves afterwards.
void TFormPCEDelivere::DBGrid1Exit() {
    const auto& p = Pendentes();
    if (!p.ativo() || p.linhaAtual() < 0) {
        limpa();
        return;
    }
    id_ = p.valor(QStringLiteral("ID"));
    valor_ = p.real(QStringLiteral("VALOR"));
    // An accepted shortfall belongs to one delivery; kept, the same amount typed for the next one
    // would pass without a question.
    faltaAceita_.clear();
    Label3->setText(p.texto(QStringLiteral("CLIENTE")));
    Label5->setText(FormataNumero(QStringLiteral("#0.00"), 12, valor_));
    // Proposes the full value, trimmed of the padding to 12 places, so a delivery paid in full
    // needs no typing.
    Edit1->setText(Label5->text().trimmed());
}

// Called on leaving Edit1 and again on confirming, so it must not ask twice about the same amount.
// Text that is not a non-negative amount is replaced by "0" and the focus goes back to the field.
bool TFormPCEDelivere::valorAceito() {
    const auto entregue = plat::text::leDinheiro(Edit1->text(), plat::text::Sinal::NaoNegativo);
    if (!entregue) {
        Edit1->setText(QStringLiteral("0"));
        plat::ui::FocaDepois(Edit1);
        return false;
    }
    // For a delivery of 50, an entry of 50 or more passes at once. An entry of 45 asks; after a
    // Yes the unchanged text "45" passes, while changing it to "40" asks again.
    if (*entregue >= valor_ || faltaAceita_ == Edit1->text()) return true;
    if (plat::ui::Mensagem(
            QStringLiteral("Confirma se houve falta de valores na prestação de contas?"),
            QStringLiteral("Falta na Prestação de Contas"), plat::ui::Icone::Pergunta,
            plat::ui::Sim | plat::ui::Nao, plat::ui::Nao) != plat::ui::Sim) {
        plat::ui::FocaDepois(Edit1);
        return false;
    }
    faltaAceita_ = Edit1->text();
    return true;
}

void TFormPCEDelivere::Edit1Exit() {
    valorAceito();
}

// The amount typed only decides whether the settlement may go on; AcertaEntrega receives just the
// delivery and today's date.
void TFormPCEDelivere::BitBtn1Click() {
    // Only the delivery shown is settled, once.
    if (!id_.isValid() || !valorAceito()) return;
    const bool acertou = AcertaEntrega(Logon(), id_.toLongLong(), QDate::currentDate());
    // Forgetting the delivery right after the attempt makes a second click harmless.
    limpa();
    Edit1->clear();
    // Reloaded whatever the result, since a refusal means the list still showed a delivery that
    // another workstation had settled.
    Pendentes().recarrega();
    if (!acertou)
        plat::ui::ShowMessage(QStringLiteral("  Esta entrega já foi acertada em outra estação.  "));
}

void TFormPCEDelivere::BitBtn2Click() {
    close();
}
