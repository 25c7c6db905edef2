/*
 * Loads the whole supplier table once and searches among the loaded rows, instead of running a
 * query for each keystroke. Typing moves the current row, and finishing the dialog in any way
 * copies that row's code to CodigoEscolhido before the query is closed.
 */
#include "foundation/UnitBuscaFor.h"

#include "foundation/Busca.h"
#include "foundation/Globais.h"
#include "foundation/UnitLogon.h"
#include "platform/ui/Campos.h"
#include "platform/ui/Guarda.h"

#include <QLineEdit>
#include <QTableView>
#include <QVBoxLayout>

TFormBuscaFor::TFormBuscaFor(QWidget* parent) : QDialog(parent), Query1(Logon), modelo_(Query1) {
    setObjectName("TFormBuscaFor");
    setWindowTitle("Localiza Fornecedor");
    Edit1 = new QLineEdit;
    DBGrid1 = GradeBusca(&modelo_, {Coluna("CODIGO"), Coluna("NOME"), Coluna("CNPJ")});
    auto* v = new QVBoxLayout(this);
    v->addWidget(Edit1);
    v->addWidget(DBGrid1);

    plat::ui::EnterFaz(Edit1, [this] { accept(); });
    plat::ui::EnterFaz(DBGrid1, [this] { accept(); });
    connect(DBGrid1, &QTableView::doubleClicked, this, &QDialog::accept);
    plat::ui::Liga(Edit1, &QLineEdit::textChanged, this, &TFormBuscaFor::Edit1Change);
    plat::ui::Liga(this, &QDialog::finished, this, &TFormBuscaFor::FormClose);
    plat::ui::Guarda([this] { FormCreate(); });
}

void TFormBuscaFor::FormCreate() {
    Query1.defineSql("Select * from Fornecedor order by codigo");
    Query1.defineOrdem("NOME");
    Query1.abre();
}

void TFormBuscaFor::Edit1Change() {
    // The typed text is put in upper case before the search, so the user can type in either case
    // to find names stored in capitals.
    Query1.localiza({"NOME"}, {Edit1->text().toUpper()}, false, true);
}

void TFormBuscaFor::FormClose() {
    CodigoEscolhido = CodigoAtual(Query1);
    Query1.fecha();
}
