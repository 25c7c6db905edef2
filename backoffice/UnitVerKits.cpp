/*
 * Shows the TabkitMaster dataset in a grid and closes on a double click, a handled key or the
 * button. No choice is returned: the grid works on the shared dataset, whose current row carries
 * the result.
 */
#include "backoffice/UnitVerKits.h"

#include "backoffice/PadraoCadastro.h"
#include "foundation/UnitTabela.h"
#include "platform/data/ModeloGrade.h"
#include "platform/text/Numeros.h"
#include "platform/ui/Guarda.h"

#include <QHeaderView>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

TFormVerKits::TFormVerKits(QWidget* parent) : QDialog(parent) {
    setObjectName("TFormVerKits");
    setWindowTitle(".: Ver Kits / Composições:.");
    DBGrid1 = new QTableView;
    auto* modelo = new plat::data::ModeloGrade(Tabela().TabkitMaster, this);
    // Each entry gives the dataset column, then the heading, so the heading "Valor" can change
    // while the key "Valot" must keep matching the dataset.
    modelo->defineColunas({{"Codigo", "Codigo", 90, {}},
                           {"Nome", "Nome", 260, {}},
                           {"Valot", "Valor", 90, FormatoDecimal("0.00")}});
    plat::data::LigaGrade(DBGrid1, modelo);
    DBGrid1->verticalHeader()->hide();
    DBGrid1->horizontalHeader()->setStretchLastSection(true);
    BitBtn1 = new QPushButton("Retorna");
    // Qt makes dialog push buttons auto-default, which would let Enter in the grid click this one.
    BitBtn1->setAutoDefault(false);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(DBGrid1);
    layout->addWidget(BitBtn1, 0, Qt::AlignRight);
    resize(520, 420);
    plat::ui::Liga(DBGrid1, &QTableView::doubleClicked, this, &TFormVerKits::DBGrid1DblClick);
    AoTeclarGrade(DBGrid1, {}, [this] { DBGrid1KeyPress(); }, {});
    plat::ui::Liga(BitBtn1, &QPushButton::clicked, this, &TFormVerKits::BitBtn1Click);
}

void TFormVerKits::DBGrid1DblClick() {
    close();
}

void TFormVerKits::DBGrid1KeyPress() {
    close();
}

void TFormVerKits::BitBtn1Click() {
    close();
}
