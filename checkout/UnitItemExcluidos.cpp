/*
 * Shows the log of deleted products and slips in a grid. The constructor opens the query, hands it
 * to the grid model and ties the model to the view; BitBtn1Click closes the query and the window.
 */
#include "checkout/UnitItemExcluidos.h"

#include "foundation/UnitLogon.h"
#include "platform/ui/Campos.h"
#include "platform/ui/Guarda.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

TFormItemExcluidos::TFormItemExcluidos(QWidget* parent)
    : QDialog(parent), Query1(Logon), modelo_(Query1) {
    setObjectName("TFormItemExcluidos");
    setWindowTitle("Log dos produtos e comandas Excluidas no sistema");
    Query1.defineSql("select HORA, OPERADOR, ACAO from EXCLUSAO order by HORA desc");
    Query1.abre();
    modelo_.defineColunas(
        {{"HORA", "HORA", 140, {}}, {"OPERADOR", "OPERADOR", 120, {}}, {"ACAO", "ACAO", 280, {}}});
    DBGrid1 = new QTableView;
    plat::data::LigaGrade(DBGrid1, &modelo_);
    DBGrid1->verticalHeader()->hide();
    // ACAO, the last column, grows past its starting 280 to fill the window.
    DBGrid1->horizontalHeader()->setStretchLastSection(true);
    DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    BitBtn1 = new QPushButton("Fechar");
    // Without this, Qt could make "Fechar" the button that Enter presses.
    BitBtn1->setAutoDefault(false);
    auto* botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(BitBtn1);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(DBGrid1);
    layout->addLayout(botoes);
    resize(600, 400);
    plat::ui::Liga(BitBtn1, &QPushButton::clicked, this, &TFormItemExcluidos::BitBtn1Click);
    // Its "Fechar" only closes the list, where the counter sale's saves the order number.
    plat::ui::SaiDaJanela(BitBtn1);
}

void TFormItemExcluidos::BitBtn1Click() {
    // In this class only the constructor opens Query1; closing it here ends the listing.
    Query1.fecha();
    close();
}
