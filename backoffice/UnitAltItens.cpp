/*
 * Edits the current row of the shared TabPedComp table in the window inherited from
 * JanelaItemPedido. Each show reloads the boxes from that row, and Grava puts it in edit mode, has
 * DefineCampos set the fields and then posts it.
 */
#include "backoffice/UnitAltItens.h"

#include "foundation/UnitTabela.h"
#include "platform/ui/Guarda.h"

#include <QLabel>
#include <QLineEdit>

TFormAltItens::TFormAltItens(QWidget* parent)
    : JanelaItemPedido("TFormAltItens", ".: Alterar Itens :.", parent) {}

void TFormAltItens::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    plat::ui::Guarda([this] { FormShow(); });
}

void TFormAltItens::FormShow() {
    const auto& itens = Tabela().TabPedComp;
    Edit1->setText(itens.texto("CODIGO"));
    Edit2->setText(itens.texto("QUANT"));
    Edit3->setText(itens.texto("CUSTO"));
    Edit4->setText(itens.texto("ICM"));
    Edit5->setText(itens.texto("IPI"));
    LabelCusto->clear();
    LabelFornecedor->clear();
}

void TFormAltItens::Grava() {
    auto& itens = Tabela().TabPedComp;
    itens.edita();
    DefineCampos();
    itens.grava();
}
