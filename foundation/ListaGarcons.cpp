/*
 * Fills a combo box with waiters from VENDEDOR and reads back the chosen code.
 */
#include "foundation/ListaGarcons.h"

#include "foundation/Rotinas.h"

#include <QComboBox>

void PreencheGarcons(QComboBox* lista, plat::db::Conexao& c, int digitos, OrdemGarcons ordem) {
    const auto r = c.executa(ordem == OrdemGarcons::Nome
                                 ? QStringLiteral("select CODIGO, NOME from VENDEDOR order by NOME")
                                 : QStringLiteral("select CODIGO, NOME from VENDEDOR order by ID"));
    lista->clear();
    // The zeros set the width: with three digits, code 7 shows as 007, while the item data keeps
    // the raw code.
    const QString padrao(digitos, u'0');
    for (const auto& l : r.linhas())
        lista->addItem(FormataNumero(padrao, digitos, l[0].toDouble()) + u' ' + l[1].toString(),
                       l[0]);
    if (lista->count() > 0) lista->setCurrentIndex(0);
}

// An empty list, no selection or a null code gives nullopt.
std::optional<int> GarcomEscolhido(const QComboBox* lista) {
    const QVariant v = lista->currentData();
    if (lista->currentIndex() < 0 || v.isNull()) return std::nullopt;
    return v.toInt();
}
