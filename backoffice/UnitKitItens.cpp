/*
 * Edits the ingredients of one kit on the shared TabKitProd, already filtered by the opener, and
 * shows what they cost. BitBtn4Click starts a row with the code in Label1, Edit2Exit checks the
 * product and fills in its name, and BitBtn5Click moves the boxes into the row and posts or
 * cancels it. The cost is summed afresh from the visible rows instead of being adjusted.
 */
#include "backoffice/UnitKitItens.h"

#include "backoffice/CadastroCodigo.h"
#include "foundation/Globais.h"
#include "foundation/UnitLcPro.h"
#include "foundation/UnitTabela.h"
#include "platform/data/ModeloGrade.h"
#include "platform/text/Numeros.h"
#include "platform/ui/Campos.h"
#include "platform/ui/Guarda.h"
#include "platform/ui/Mensagem.h"
#include "platform/ui/Modal.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

plat::data::Tabela& IngredientesDoKit() {
    return Tabela().TabKitProd;
}

// The pattern is captured by value because the returned function is used by the grid long after
// this call has ended.
plat::data::Formato Decimais(const QString& padrao) {
    return [padrao](const QVariant& v) {
        return v.isNull() ? QString() : plat::text::formataFloat(padrao, v.toDouble());
    };
}

}  // namespace

// Adds quantity times the product's present cost over the visible rows, so the caller's filter
// decides which kit is counted. Quantities 0.5 and 2 at costs 10 and 3.50 give 5 + 7 = 12. A null
// cost adds nothing.
double CustoKit(const plat::data::Conjunto& ingredientes, const plat::data::Conjunto& produtos) {
    double custo = 0;
    for (int i = 0; i < ingredientes.linhasVisiveis(); ++i) {
        const auto r = ingredientes.registroNaLinha(i);
        const QVariant c = produtos.procura("CODIGO", r.texto("CODPROD"), "CUSTO");
        custo += r.real("QUANT") * c.toDouble();
    }
    return custo;
}

TFormKitItens::TFormKitItens(QWidget* parent) : QDialog(parent) {
    setObjectName("TFormKitItens");
    setWindowTitle("Composição Pratos/Drinks");

    Label1 = new QLabel;
    Label2 = new QLabel;
    Label3 = new QLabel;
    Label11 = new QLabel;
    Label11->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    auto* cabeca = new QGridLayout;
    cabeca->addWidget(new QLabel("Codigo"), 0, 0);
    cabeca->addWidget(Label1, 1, 0);
    cabeca->addWidget(new QLabel("Nome"), 0, 1);
    cabeca->addWidget(Label2, 1, 1);
    cabeca->addWidget(new QLabel("Venda"), 0, 2);
    cabeca->addWidget(Label3, 1, 2);
    cabeca->addWidget(new QLabel("Custo"), 0, 3);
    cabeca->addWidget(Label11, 1, 3);

    DBGrid1 = new QTableView;
    grade_ = new plat::data::ModeloGrade(IngredientesDoKit(), this);
    grade_->defineColunas({{"CODPROD", "Cod Produto", 90, {}},
                           {"NOME", "Nome", 150, {}},
                           {"QUANT", "QUANT", 80, {}},
                           {"Valor", "VALOR", 70, Decimais("0.00")}});
    plat::data::LigaGrade(DBGrid1, grade_);
    DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGrid1->verticalHeader()->hide();
    DBGrid1->horizontalHeader()->setStretchLastSection(true);

    Edit2 = new QLineEdit;
    Edit2->setMaxLength(14);
    plat::ui::Maiusculas(Edit2);
    Edit3 = new QLineEdit;
    // The name is not typed: it comes from the product table, through Edit2Exit or the picker.
    Edit3->setEnabled(false);
    Edit4 = new QLineEdit;
    plat::ui::VirgulaDecimal(Edit4);
    // The boxes stay hidden until BitBtn4Click has started a row to receive their text.
    Edit2->hide();
    Edit4->hide();
    SpeedButton1 = new QToolButton;
    SpeedButton1->setText("...");
    SpeedButton2 = new QToolButton;
    for (QToolButton* b : {SpeedButton1, SpeedButton2}) plat::ui::SemFoco(b);
    auto* caixas = new QGridLayout;
    caixas->addWidget(new QLabel("Cod Produto"), 0, 0);
    caixas->addWidget(Edit2, 1, 0);
    caixas->addWidget(SpeedButton1, 1, 1);
    caixas->addWidget(new QLabel("Nome do Produto"), 0, 2);
    caixas->addWidget(Edit3, 1, 2);
    caixas->addWidget(new QLabel("Quantidade"), 0, 3);
    caixas->addWidget(Edit4, 1, 3);
    caixas->addWidget(SpeedButton2, 1, 4);

    BitBtn4 = new QPushButton("Novo Prod");
    BitBtn5 = new QPushButton("Confirma");
    BitBtn7 = new QPushButton("Excluir");
    auto* botoes = new QHBoxLayout;
    for (QPushButton* b : {BitBtn4, BitBtn5, BitBtn7}) {
        b->setAutoDefault(false);
        botoes->addWidget(b);
    }
    botoes->addStretch();

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(cabeca);
    layout->addWidget(DBGrid1);
    layout->addLayout(caixas);
    layout->addLayout(botoes);

    plat::ui::EnterVai(Edit2, Edit4);
    plat::ui::EnterVai(Edit4, BitBtn5);
    plat::ui::AoEntrar(Edit2, [this] { Edit2Enter(); });
    plat::ui::AoSair(Edit2, [this] { Edit2Exit(); });
    plat::ui::Liga(BitBtn4, &QPushButton::clicked, this, &TFormKitItens::BitBtn4Click);
    plat::ui::Liga(BitBtn5, &QPushButton::clicked, this, &TFormKitItens::BitBtn5Click);
    plat::ui::Liga(BitBtn7, &QPushButton::clicked, this, &TFormKitItens::BitBtn7Click);
    plat::ui::Liga(SpeedButton1, &QToolButton::clicked, this, &TFormKitItens::SpeedButton1Click);
}

// The opener fills the labels after construction, so the first figures wait for this event. The
// guard is needed because an exception must not leave a Qt event handler.
void TFormKitItens::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    plat::ui::Guarda([this] { FormShow(); });
}

void TFormKitItens::FormShow() {
    LimpaCaixas();
    MostraCusto();
}

void TFormKitItens::LimpaCaixas() {
    for (QLineEdit* e : {Edit2, Edit3, Edit4}) e->clear();
}

void TFormKitItens::MostraCusto() {
    Label11->setText(
        plat::text::formataFloat("0.00", CustoKit(IngredientesDoKit(), Tabela().TabProd)));
}

// Starts an ingredient row for the kit named in Label1 and does nothing without one. The kit's
// code is set at once, as the filter works on it; product and quantity wait for BitBtn5Click.
void TFormKitItens::BitBtn4Click() {
    if (Label1->text().trimmed().isEmpty()) return;
    auto& kp = IngredientesDoKit();
    kp.acrescenta();
    kp.define("CODIGO", Label1->text());
    Edit2->show();
    Edit4->show();
    plat::ui::Foca(Edit2);
}

// Entering the code box clears all three, so the name and quantity of one product cannot remain
// beside the code of another. Going back to the code therefore loses a quantity already typed.
void TFormKitItens::Edit2Enter() {
    LimpaCaixas();
}

// Checks the kit and then the product when the cursor leaves the code box. A refusal sends the
// cursor back, and Edit2Enter then clears the boxes.
void TFormKitItens::Edit2Exit() {
    namespace ui = plat::ui;
    const auto n = plat::text::leInteiro(Edit2->text());
    // A numeric code is brought to six digits, so 123 is looked up as 000123. Other text is only
    // trimmed.
    Edit2->setText(n ? CodigoSeisDigitos(*n) : Edit2->text().trimmed());
    if (Tabela().TabkitMaster.procura("CODIGO", Label1->text(), "CODIGO").isNull()) {
        ui::Mensagem("  Selecione uma composição..  ");
        ui::FocaDepois(Edit2);
        return;
    }
    auto& prod = Tabela().TabProd;
    if (prod.procura("CODIGO", Edit2->text(), "CODIGO").isNull()) {
        ui::Mensagem("         Produto não localizado          ");
        ui::FocaDepois(Edit2);
        return;
    }
    Edit3->setText(prod.procura("CODIGO", Edit2->text(), "NOME").toString());
}

void TFormKitItens::SpeedButton1Click() {
    {
        TFormLcPro busca;
        plat::ui::ExecutaModal(busca);
    }
    // The picker closes the shared product table; this window works with it open.
    auto& prod = Tabela().TabProd;
    if (!prod.ativo()) prod.abre();
    // Unlike procura, which returns a value, localiza makes the product the current row, so its
    // fields can be read below. If it is not found, the boxes keep what they had.
    if (prod.localiza("CODIGO", CodigoEscolhido)) {
        Edit2->setText(prod.texto("CODIGO"));
        Edit3->setText(prod.texto("NOME"));
    }
}

// Finishes the row begun by BitBtn4Click, posting it when there is a code and a readable quantity
// and dropping it without a message otherwise.
void TFormKitItens::BitBtn5Click() {
    Edit2->hide();
    Edit4->hide();
    auto& kp = IngredientesDoKit();
    const QString codigo = Edit2->text().trimmed();
    const auto quant = plat::text::leQuantidade(Edit4->text());
    // Only the row "Novo Prod" started is filled: a confirm alone changes no ingredient.
    if (kp.estado() == plat::data::Estado::Inserindo) {
        if (!codigo.isEmpty() && quant) {
            try {
                kp.define("CODPROD", codigo);
                // Only the first 20 characters of the name are stored with the ingredient.
                kp.define("NOME", Edit3->text().left(20));
                kp.define("QUANT", *quant);
                kp.grava();
            } catch (const std::exception& e) {
                // Shown, with the boxes as typed for another "Novo Prod".
                kp.cancela();
                // The boxes were hidden on entry, so a failure has to show them again.
                Edit2->show();
                Edit4->show();
                MostraCusto();
                plat::ui::Mensagem(QString::fromUtf8(e.what()));
                // Leaves before LimpaCaixas, which would erase the typed text.
                return;
            }
        } else {
            kp.cancela();
        }
    }
    // Reached after posting and after dropping the row, since either can change which rows are
    // summed.
    MostraCusto();
    LimpaCaixas();
}

// The question comes first, so it appears even with no row to delete. The cost is summed again
// whatever the answer.
void TFormKitItens::BitBtn7Click() {
    auto& kp = IngredientesDoKit();
    if (ConfirmaExclusao() && !Label1->text().trimmed().isEmpty() && kp.linhaAtual() >= 0)
        kp.exclui();
    MostraCusto();
}
