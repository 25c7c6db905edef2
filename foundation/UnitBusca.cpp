/*
 * Looks customers up in the database while the user types and hands on the code of the current row
 * when the dialog finishes. Each change of the text gives Query1 a new statement and opens it
 * again, and modelo_ carries the rows to the grid.
 */
#include "foundation/UnitBusca.h"

#include "foundation/Busca.h"
#include "foundation/Globais.h"
#include "foundation/UnitLogon.h"
#include "platform/ui/Campos.h"
#include "platform/ui/Guarda.h"

#include <QLineEdit>
#include <QTableView>
#include <QVBoxLayout>

namespace {
// The wider of the searched columns (NOME 40, ENDERECO 50); the pattern adds its two "%".
constexpr int LarguraBusca = 50;
}  // namespace

TFormBusca::TFormBusca(QWidget* parent) : QDialog(parent), Query1(Logon), modelo_(Query1) {
    setObjectName("TFormBusca");
    setWindowTitle("Busca");
    Edit1 = new QLineEdit;
    Edit1->setMaxLength(LarguraBusca);
    RadioGroup1 = new GrupoRadio("| Tipo de Busca |", {"Nome", "Endereço"});
    DBGrid1 = GradeBusca(&modelo_,
                         {Coluna("CODIGO"), Coluna("NOME"), Coluna("ENDERECO"), Coluna("CNPJ")});
    auto* v = new QVBoxLayout(this);
    v->addWidget(RadioGroup1);
    v->addWidget(Edit1);
    v->addWidget(DBGrid1);

    plat::ui::EnterVai(Edit1, DBGrid1);
    plat::ui::EnterFaz(DBGrid1, [this] { accept(); });
    plat::ui::Liga(Edit1, &QLineEdit::textChanged, this, &TFormBusca::Edit1Change);
    plat::ui::Liga(this, &QDialog::finished, this, &TFormBusca::FormClose);
    plat::ui::Guarda([this] { FormCreate(); });
}

void TFormBusca::FormCreate() {
    // Asks for id 0 so that the window does not begin by loading the customer list.
    Query1.defineSql("Select First 20 * from clientes  where id = ?", {0});
    Query1.abre();
}

// Index 1 of the radio searches the address; any other value, even no selection, searches the
// name. The cast to 52 holds the 50 characters Edit1 accepts plus the two wildcards.
void TFormBusca::Edit1Change() {
    Query1.fecha();
    Query1.defineSql(RadioGroup1->ItemIndex() == 1
                         ? "SELECT first 25 * FROM clientes WHERE Endereco LIKE "
                           "CAST(? AS VARCHAR(52))"
                         : "SELECT first 25 * FROM Clientes WHERE NOME LIKE CAST(? AS VARCHAR(52))",
                     {PadraoBusca(Edit1->text())});
    Query1.abre();
}

// The code has to be read before the query closes, because the current row goes with it.
void TFormBusca::FormClose() {
    CodigoEscolhido = CodigoAtual(Query1);
    Query1.fecha();
}
