/*
 * Shows the payable titles in a grid and looks one up by its number. The grid's model works
 * directly on the shared TabPagArq, so a search acts on the application's table and not on a
 * private copy. Pressing Enter in the grid accepts the dialog.
 */
#include "finance/UnitBusDupX.h"

#include "foundation/Busca.h"
#include "foundation/UnitTabela.h"
#include "platform/text/Datas.h"
#include "platform/text/Numeros.h"
#include "platform/ui/Campos.h"
#include "platform/ui/Guarda.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace {

// Checks for null first so that a title without the date shows a blank cell.
QString DataGrade(const QVariant& v) {
    return v.isNull() ? QString() : plat::text::formataData(v.toDate());
}

}  // namespace

TFormBusDupX::TFormBusDupX(QWidget* parent) : QDialog(parent), modelo_(Tabela().TabPagArq) {
    setObjectName("TFormBusDupX");
    setWindowTitle("Localiza Duplicatas");
    Edit1 = new QLineEdit;
    BitBtn1 = new QPushButton("&Localiza");
    DBGrid1 = GradeBusca(
        &modelo_, {Coluna("DUPLICATA"), Coluna("NOME"), Coluna("EMISSAO", {}, DataGrade),
                   Coluna("VENCIMENTO", {}, DataGrade), Coluna("VALOR", {}, [](const QVariant& v) {
                       return v.isNull() ? QString()
                                         : plat::text::formataFloat("0.00", v.toDouble());
                   })});
    auto* topo = new QHBoxLayout;
    topo->addWidget(new QLabel("Duplicata"));
    topo->addWidget(Edit1);
    topo->addWidget(BitBtn1);
    auto* v = new QVBoxLayout(this);
    v->addLayout(topo);
    v->addWidget(DBGrid1);
    resize(640, 420);

    plat::ui::EnterVai(Edit1, BitBtn1);
    plat::ui::EnterFaz(DBGrid1, [this] { accept(); });
    plat::ui::Liga(BitBtn1, &QPushButton::clicked, this, &TFormBusDupX::BitBtn1Click);
    Edit1->clear();
}

void TFormBusDupX::BitBtn1Click() {
    // Searches with the text exactly as typed, without trimming it, in the same table object the
    // grid's model was built on.
    Tabela().TabPagArq.localiza("DUPLICATA", Edit1->text());
}
