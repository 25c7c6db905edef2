#pragma once

#include <QString>

#include <functional>

class QAbstractButton;
class QWidget;

// What the order screen's source files share and nobody else needs.
namespace balcao {

// A run-time button's caption as the old screen held it (carriage returns included); the text
// shown turns them into line breaks.
QString Legenda(const QAbstractButton* b);
void DefineLegenda(QAbstractButton* b, const QString& legenda);

}  // namespace balcao
