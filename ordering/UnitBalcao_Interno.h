#pragma once

#include "platform/db/Banco.h"

#include <QString>
#include <QStringList>
#include <QVector>

#include <functional>

class QAbstractButton;
class QColor;
class QIcon;
class QLineEdit;
class QScrollArea;
class QTabWidget;
class QToolButton;
class QWidget;

// What the order screen's source files share and nobody else needs.
namespace balcao {

// A run-time button's caption as the old screen held it (carriage returns included); the text
// shown turns them into line breaks.
QString Legenda(const QAbstractButton* b);
void DefineLegenda(QAbstractButton* b, const QString& legenda);

// Building blocks of the screen's pages.
QIcon Desenho(const QColor& cor);  // our own drawing of a coloured table top
QToolButton* Modelo(QWidget* pai, const QString& nome, int lado, int pontos, const QIcon& icone);
QScrollArea* Painel(const QString& nome);
QTabWidget* Paginas(const QString& nome, const QStringList& titulos, QVector<QWidget*>& paginas);
QLineEdit* Campo(const QString& nome);
// The input box that adjusts a mixed item's proposed name; cancelled, the proposal stays.
QString AjustaNomeMisto(QWidget* pai, const QString& proposto);

// The reads that show a slip and the map, shared by the window's own refresh and the catch-up
// that runs on an attachment of its own. The waiter's row carries the slip's customer and advance.
plat::db::Resultado ItensDaComanda(plat::db::Conexao& c, const QString& mesa, bool juntar);
plat::db::Resultado GarcomDaComanda(plat::db::Conexao& c, const QString& mesa);
plat::db::Resultado ClienteDaComanda(plat::db::Conexao& c, const QVariant& cliente);
plat::db::Resultado ComandasDoMapa(plat::db::Conexao& c);

}  // namespace balcao
