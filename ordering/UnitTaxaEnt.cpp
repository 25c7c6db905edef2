/*
 * Maintains delivery fees per district on a dataset shared with the rest of the program, and hands
 * the fee of the current row back in TaxaEscolhida. FormCreate puts the dataset into a known
 * state, the buttons edit or delete rows in it, and each way of closing ends in FormClose, which
 * picks up the fee. Since the dataset is shared, its filter, order and current row are changed for
 * its other users too.
 */
#include "ordering/UnitTaxaEnt.h"

#include "backoffice/CadastroCodigo.h"
#include "foundation/Globais.h"
#include "foundation/Rotinas.h"
#include "foundation/UnitLogon.h"
#include "foundation/UnitTabela.h"
#include "platform/data/ModeloGrade.h"
#include "platform/data/Vinculos.h"
#include "platform/text/Numeros.h"
#include "platform/ui/Campos.h"
#include "platform/ui/Guarda.h"
#include "platform/ui/Mensagem.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace {

plat::data::Tabela& Taxas() {
    return Tabela().TabTaxaEnt;
}

// A null value converts to 0 here and comes out as a zero fee, which is why the grid column tests
// for null first and shows a blank instead.
QString Taxa(const QVariant& v) {
    return FormataNumero(QStringLiteral("0.00"), 0, v.toDouble()).trimmed();
}

}  // namespace

TFormTaxaEnt::TFormTaxaEnt(QWidget* parent) : QDialog(parent) {
    setObjectName("TFormTaxaEnt");
    setWindowTitle(".: Cadastro Taxa Entrega :.");

    Label1 = new QLabel(QStringLiteral("Selecione o bairro e tecle Enter"));
    DBGrid1 = new QTableView;
    // The dialog owns the model as its Qt parent. Children are deleted after the destructor body,
    // so the model still exists when the destructor calls FormClose.
    auto* grade = new plat::data::ModeloGrade(Taxas(), this);
    grade->defineColunas(
        {{"BAIRRO", "BAIRRO", 200, {}},
         {"TAXA", "TAXA", 80, [](const QVariant& v) { return v.isNull() ? QString() : Taxa(v); }}});
    plat::data::LigaGrade(DBGrid1, grade);
    DBGrid1->verticalHeader()->hide();
    DBGrid1->horizontalHeader()->setStretchLastSection(true);

    Edit1 = new QLineEdit;
    plat::ui::Maiusculas(Edit1);
    plat::data::LimitaAColuna(Edit1, Logon(), "ENTREGA", "BAIRRO");
    Edit2 = new QLineEdit;
    plat::ui::VirgulaDecimal(Edit2);
    BitBtn1 = new QPushButton(QStringLiteral("Confirme"));
    BitBtn2 = new QPushButton(QStringLiteral("&Excluir Taxa"));
    BitBtn3 = new QPushButton(QStringLiteral("&Retornar"));
    // In a QDialog, Enter inside a line edit presses an auto-default button. Turning that off
    // leaves Enter to the field-to-field moves set up below.
    for (QPushButton* b : {BitBtn1, BitBtn2, BitBtn3}) b->setAutoDefault(false);

    auto* grupo = new QGroupBox(QStringLiteral("| Cadastrar bairros / taxa entrega |"));
    auto* g = new QGridLayout(grupo);
    g->addWidget(new QLabel(QStringLiteral("Bairro")), 0, 0);
    g->addWidget(Edit1, 0, 1);
    g->addWidget(new QLabel(QStringLiteral("Taxa")), 1, 0);
    g->addWidget(Edit2, 1, 1);
    g->addWidget(BitBtn1, 2, 1);
    auto* botoes = new QHBoxLayout;
    botoes->addWidget(BitBtn2);
    botoes->addStretch();
    botoes->addWidget(BitBtn3);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Label1);
    layout->addWidget(DBGrid1);
    layout->addWidget(grupo);
    layout->addLayout(botoes);

    plat::ui::EnterVai(Edit1, Edit2);
    plat::ui::EnterVai(Edit2, BitBtn1);
    plat::ui::EnterClica(BitBtn1, BitBtn1);
    plat::ui::EnterFaz(DBGrid1, [this] { DBGrid1KeyPress(); });
    plat::ui::Liga(BitBtn1, &QPushButton::clicked, this, &TFormTaxaEnt::BitBtn1Click);
    plat::ui::Liga(BitBtn2, &QPushButton::clicked, this, &TFormTaxaEnt::BitBtn2Click);
    plat::ui::Liga(BitBtn3, &QPushButton::clicked, this, &TFormTaxaEnt::BitBtn3Click);
    plat::ui::Liga(this, &QDialog::finished, this, &TFormTaxaEnt::FormClose);

    // This has to come last, because FormCreate clears Edit1 and Edit2 and so needs the widgets to
    // exist.
    plat::ui::Guarda([this] { FormCreate(); });
}

TFormTaxaEnt::~TFormTaxaEnt() {
    FormClose();
}

void TFormTaxaEnt::FormCreate() {
    auto& t = Taxas();
    t.fecha();
    t.filtra(false);
    t.defineOrdem(QStringLiteral("BAIRRO"));
    t.abre();
    Edit1->clear();
    Edit2->clear();
}

void TFormTaxaEnt::FormClose() {
    // Both the finished signal and the destructor lead here. The flag lets the first call through,
    // so a later one cannot overwrite TaxaEscolhida from a dataset that has already been
    // discarded.
    if (fechado_) return;
    fechado_ = true;
    auto& t = Taxas();
    // No district: nothing chosen, and the caller keeps the fee it has.
    TaxaEscolhida =
        t.ativo() && t.linhaAtual() >= 0 ? Taxa(t.valor(QStringLiteral("TAXA"))) : QString();
    // The fee has to be read before this call, while the current row is still there.
    t.descarta();
}

// Enter on the grid chooses by closing: the row it stands on is the current one, and FormClose
// takes its fee.
void TFormTaxaEnt::DBGrid1KeyPress() {
    close();
}

void TFormTaxaEnt::BitBtn1Click() {
    const QString bairro = Edit1->text().trimmed();
    if (bairro == QStringLiteral("0")) return;
    // The fee is parsed before the dataset is touched, so a refused value leaves no edit open.
    const auto taxa = plat::text::leDinheiro(Edit2->text(), plat::text::Sinal::NaoNegativo);
    if (!taxa) {
        plat::ui::ShowMessage(QStringLiteral(" Taxa de entrega inválida.. "));
        plat::ui::Foca(Edit2);
        return;
    }
    auto& t = Taxas();
    // The district name is the key: typing one that is already listed changes its fee, and a new
    // one adds a row.
    if (t.localiza(QStringLiteral("BAIRRO"), bairro))
        t.edita();
    else
        t.acrescenta();
    try {
        t.define(QStringLiteral("BAIRRO"), bairro);
        t.define(QStringLiteral("TAXA"), *taxa);
        t.grava();
    } catch (...) {
        // A failed write must not leave the shared dataset in the middle of an edit. The exception
        // then goes on, so the error is not swallowed.
        t.cancela();
        throw;
    }
}

void TFormTaxaEnt::BitBtn2Click() {
    auto& t = Taxas();
    // The question comes first, even with no current row. The fields are cleared whatever the
    // answer.
    if (ConfirmaExclusao() && t.linhaAtual() >= 0) t.exclui();
    Edit1->clear();
    Edit2->clear();
}

void TFormTaxaEnt::BitBtn3Click() {
    close();
}
