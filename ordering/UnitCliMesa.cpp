/*
 * Keeps the number of people at each table. The grid lists the rows of cabmesa, a double click
 * copies a row into the two fields, and the confirm button writes the count back with an update.
 * Both the opening of the dialog and each write go through leLista, so the list and the total come
 * from the database and not from what was typed.
 */
#include "ordering/UnitCliMesa.h"

#include "foundation/Comanda.h"
#include "foundation/Rotinas.h"
#include "foundation/UnitLogon.h"
#include "platform/text/Numeros.h"
#include "platform/ui/Campos.h"
#include "platform/ui/Guarda.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>

// Query1 is declared before modelo_, so it already exists when the model is bound to it, and it
// outlives the model on destruction. Keep that order in the class.
TFormCliMesa::TFormCliMesa(QWidget* parent)
    : QDialog(parent),
      Query1([]() -> plat::db::Conexao& { return Logon(); },
             QStringLiteral("select * from cabmesa order by mesa")),
      modelo_(Query1) {
    setObjectName(QStringLiteral("TFormCliMesa"));
    setWindowTitle(QStringLiteral(": Numero de Clientes por mesa :"));
    auto* g = new QGridLayout(this);
    Edit1 = new QLineEdit;
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit1->setMaxLength(10);
    plat::ui::Maiusculas(Edit1);
    Edit2 = new QLineEdit;
    Edit2->setObjectName(QStringLiteral("Edit2"));
    BitBtn1 = new QPushButton(QStringLiteral("Confirma"));
    Label4 = new QLabel;
    Label4->setObjectName(QStringLiteral("Label4"));
    DBGrid1 = new QTableView;
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    modelo_.defineColunas({{QStringLiteral("MESA"), QString(), 0, {}},
                           {QStringLiteral("CLIMESA"), QString(), 0, {}}});
    plat::data::LigaGrade(DBGrid1, &modelo_);
    g->addWidget(new QLabel(QStringLiteral("Mesa")), 0, 0);
    g->addWidget(Edit1, 0, 1);
    g->addWidget(new QLabel(QStringLiteral("Num. Clientes")), 1, 0);
    g->addWidget(Edit2, 1, 1);
    g->addWidget(BitBtn1, 2, 1);
    g->addWidget(DBGrid1, 3, 0, 1, 2);
    g->addWidget(Label4, 4, 0, 1, 2);
    resize(360, 460);
    plat::ui::EnterVai(Edit1, Edit2);
    plat::ui::EnterVai(Edit2, BitBtn1);
    connect(DBGrid1, &QTableView::doubleClicked, this,
            [this] { plat::ui::Guarda([this] { DBGrid1DblClick(); }); });
    plat::ui::Liga(BitBtn1, &QPushButton::clicked, this, &TFormCliMesa::BitBtn1Click);
    // Comes last because it writes to Label4, Edit1 and Edit2, which must exist by then.
    leLista();
}

void TFormCliMesa::leLista() {
    Query1.fecha();
    Query1.abre();
    // The sum over an empty table is null in SQL; coalesce turns it into 0, so the label still
    // shows a number.
    const double total = Logon()
                             .executa(QStringLiteral("select coalesce(sum(CLIMESA), 0) as T "
                                                     "from CABMESA"))
                             .primeiro("T")
                             .toDouble();
    Label4->setText(QStringLiteral("Total de Clientes  ") +
                    FormataNumero(QStringLiteral("0"), 0, total).trimmed());
    Edit1->clear();
    Edit2->clear();
}

void TFormCliMesa::DBGrid1DblClick() {
    // An empty list has no current row to copy, so the fields stay as they are.
    if (Query1.vazio()) return;
    Edit1->setText(Query1.texto(QStringLiteral("MESA")));
    Edit2->setText(
        FormataNumero(QStringLiteral("0"), 0, Query1.real(QStringLiteral("CLIMESA"))).trimmed());
}

void TFormCliMesa::BitBtn1Click() {
    // A count that is not a whole number, or a negative one (a negative couvert), is 1.
    const auto n = plat::text::leInteiro(Edit2->text().trimmed());
    // 0 is kept as 0, while -3 becomes 1. The field is rewritten with the result, so the user sees
    // the count that goes into the update.
    const int pessoas = n && *n >= 0 ? *n : 1;
    Edit2->setText(QString::number(pessoas));
    const QString mesa = NormalizaComanda(Edit1->text());
    Edit1->setText(mesa);
    if (mesa.isEmpty()) return;
    plat::ui::IgnoraFalha(
        "a number no comanda has, or too long for the column, changes nothing", [&] {
            Logon().executa(QStringLiteral("update CABMESA set CLIMESA = ? where MESA = ?"),
                            {pessoas, mesa});
        });
    // Runs after a failed update as well, so the grid shows the stored counts. It also empties
    // both fields.
    leLista();
}
