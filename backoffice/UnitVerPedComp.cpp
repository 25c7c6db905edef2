/*
 * Lists the rows of the shared TabCompras dataset with supplier names in place of codes. The names
 * are read once into a hash while the window is built, and the grid's formatters use them from
 * there. Each way out just closes the window, leaving the dataset's current row as the outcome.
 */
#include "backoffice/UnitVerPedComp.h"

#include "backoffice/PadraoCadastro.h"
#include "foundation/UnitLogon.h"
#include "foundation/UnitTabela.h"
#include "platform/data/ModeloGrade.h"
#include "platform/ui/Guarda.h"

#include <QHash>
#include <QHeaderView>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

TFormVerPedComp::TFormVerPedComp(QWidget* parent) : QDialog(parent) {
    setObjectName("TFormVerPedComp");
    setWindowTitle(".: Ver pedidos pententes (Compras) :.");
    auto& pedidos = Tabela().TabCompras;
    // An already open dataset is not opened again.
    if (!pedidos.ativo()) pedidos.abre();

    QHash<int, QString> nomes;
    const auto fornecedores =
        Logon().executa(QStringLiteral("select CODIGO, NOME from FORNECEDOR"));
    // Positions follow the select: 0 is CODIGO, 1 is NOME. One query here spares a lookup per
    // painted cell.
    for (const auto& l : fornecedores.linhas()) nomes.insert(l.at(0).toInt(), l.at(1).toString());

    DBGrid1 = new QTableView;
    auto* modelo = new plat::data::ModeloGrade(pedidos, this);
    modelo->defineColunas(
        {{"CODIGO", "Pedido", 70, {}},
         {"DATA", "Data", 80,
          [](const QVariant& v) {
              // 5 March 2024 shows as 05/03/24; a null date shows as blank.
              return v.isNull() ? QString() : v.toDate().toString("dd/MM/yy");
          }},
         {"FORNE", "Fornecedor", 220,
          [nomes](const QVariant& v) { return v.isNull() ? QString() : nomes.value(v.toInt()); }},
         {"OBS", "Observação", 300, {}}});
    // The formatters outlive this constructor, so the lambda above holds nomes by value. A code
    // not in the hash gives an empty string, just as a null one does.
    plat::data::LigaGrade(DBGrid1, modelo);
    DBGrid1->verticalHeader()->hide();
    DBGrid1->horizontalHeader()->setStretchLastSection(true);
    BitBtn1 = new QPushButton("Retornar");
    BitBtn1->setAutoDefault(false);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(DBGrid1);
    layout->addWidget(BitBtn1, 0, Qt::AlignRight);
    resize(760, 420);

    plat::ui::Liga(DBGrid1, &QTableView::doubleClicked, this, &TFormVerPedComp::DBGrid1DblClick);
    AoTeclarGrade(DBGrid1, {}, [this] { DBGrid1KeyPress(); }, {});
    plat::ui::Liga(BitBtn1, &QPushButton::clicked, this, &TFormVerPedComp::BitBtn1Click);
}

void TFormVerPedComp::DBGrid1DblClick() {
    close();
}

void TFormVerPedComp::DBGrid1KeyPress() {
    close();
}

void TFormVerPedComp::BitBtn1Click() {
    close();
}
