/*
 * Lets the user find a supplier by typing its name over the shared TabForne dataset. The dialog
 * holds no result of its own: typing moves the dataset's current row, and EscolheFornecedor reads
 * the code from that row once the dialog closes.
 */
#include "finance/UnitSelecX.h"

#include "foundation/Busca.h"
#include "foundation/UnitTabela.h"
#include "platform/ui/Campos.h"
#include "platform/ui/Guarda.h"
#include "platform/ui/Modal.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>
#include <QVBoxLayout>

TFormSelecX::TFormSelecX(QWidget* parent) : QDialog(parent), modelo_(Tabela().TabForne) {
    setObjectName("TFormSelecX");
    setWindowTitle("Localiza Fornecedores");
    Edit1 = new QLineEdit;
    Edit1->setToolTip("Digite o nome ou somente parte dele");
    plat::ui::Maiusculas(Edit1);
    DBGrid1 = GradeBusca(&modelo_, {Coluna("CODIGO"), Coluna("NOME"), Coluna("CNPJ")});
    auto* topo = new QHBoxLayout;
    topo->addWidget(new QLabel("Digite"));
    topo->addWidget(Edit1);
    auto* v = new QVBoxLayout(this);
    v->addLayout(topo);
    v->addWidget(DBGrid1);
    resize(560, 420);

    plat::ui::AoEntrar(Edit1, [this] { Edit1Enter(); });
    plat::ui::EnterFaz(Edit1, [this] { accept(); });
    plat::ui::EnterFaz(DBGrid1, [this] { accept(); });
    plat::ui::Liga(Edit1, &QLineEdit::textChanged, this, &TFormSelecX::Edit1Change);
}

void TFormSelecX::Edit1Enter() {
    Edit1->setText(Edit1->text().trimmed());
}

void TFormSelecX::Edit1Change() {
    auto& forne = Tabela().TabForne;
    if (!forne.ativo()) return;
    forne.localiza({"NOME"}, {Edit1->text()}, false, true);
}

QString EscolheFornecedor(QWidget* pai) {
    auto& forne = Tabela().TabForne;
    // Remembered so that a dataset the caller already had open is left open.
    const bool abriu = !forne.ativo();
    forne.abre();
    {
        // The inner block destroys the dialog and its grid model before the dataset may be closed.
        TFormSelecX selec(pai);
        plat::ui::ExecutaModal(selec);
    }
    // Read before fecha(), while there is a current row.
    const QString codigo = forne.linhaAtual() >= 0 ? forne.texto("CODIGO") : QString();
    if (abriu) forne.fecha();
    return codigo;
}
