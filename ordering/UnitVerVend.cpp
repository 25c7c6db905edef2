/*
 * Lists the shared staff table and lets the user pick a row by double click or Enter. Both paths
 * end in DBGrid1DblClick, which stores the code and accepts.
 */
#include "ordering/UnitVerVend.h"

#include "foundation/Globais.h"
#include "foundation/UnitTabela.h"
#include "platform/ui/Campos.h"
#include "platform/ui/Guarda.h"

#include <QTableView>
#include <QVBoxLayout>

TFormVerVend::TFormVerVend(QWidget* parent) : QDialog(parent), modelo_(Tabela().TabVendedor) {
    setObjectName(QStringLiteral("TFormVerVend"));
    setWindowTitle(QStringLiteral("Atendentes / Garçons"));
    // A table that is already open is used as it stands, which spares its other users a reopening.
    if (!Tabela().TabVendedor.ativo()) Tabela().TabVendedor.abre();
    modelo_.defineColunas(
        {{QStringLiteral("CODIGO"), QString(), 0, {}}, {QStringLiteral("NOME"), QString(), 0, {}}});
    DBGrid1 = new QTableView;
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    plat::data::LigaGrade(DBGrid1, &modelo_);
    (new QVBoxLayout(this))->addWidget(DBGrid1);
    resize(420, 400);
    connect(DBGrid1, &QTableView::doubleClicked, this,
            [this] { plat::ui::Guarda([this] { DBGrid1DblClick(); }); });
    plat::ui::EnterFaz(DBGrid1, [this] { DBGrid1DblClick(); });
    CodigoEscolhido.clear();
}

void TFormVerVend::DBGrid1DblClick() {
    // With no rows there is nothing to pick, so the window stays open and Escolheu() remains
    // false.
    if (Tabela().TabVendedor.vazio()) return;
    escolheu_ = true;
    CodigoEscolhido = Tabela().TabVendedor.texto(QStringLiteral("CODIGO"));
    accept();
}
