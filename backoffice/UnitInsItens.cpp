/*
 * Appends an item row, ties it to the current order through CODPED, lets DefineCampos fill it and
 * posts it.
 */
#include "backoffice/UnitInsItens.h"

#include "foundation/UnitTabela.h"

TFormInsItens::TFormInsItens(QWidget* parent)
    : JanelaItemPedido("TFormInsItens", ".: Inserir Itens :.", parent) {}

void TFormInsItens::Grava() {
    auto& t = Tabela();
    t.TabPedComp.acrescenta();
    t.TabPedComp.define("CODPED", t.TabCompras.valor("CODIGO"));
    DefineCampos();
    t.TabPedComp.grava();
}
