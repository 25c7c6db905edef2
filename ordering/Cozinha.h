#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVector>

// What a launched item is stored and printed as: the kitchen tickets, the item's key and name.
// No widgets, no database.

// Kitchen printer numbers of an item (MESA.COZINHA).
inline const QString CozinhaNaoImprime = QStringLiteral("0");
inline const QString CozinhaDupla = QStringLiteral("5");
// A product's usual ingredient in the complement list; deleted at launch.
inline const QString MarcaIngrediente = QStringLiteral("X");
inline const QString NomeProdutoOcioso = QStringLiteral("Nome do Produto");
inline const QString NomeProdutoPesquisa = QStringLiteral("Digite 0 [zero] para pesquisar produto");

// One entry of an item's complement list.
struct EntradaComplemento {
    QString marca;  // MarcaIngrediente or empty
    QString produto;
    double valor = 0;
    int cod = 0;
};

// The head of a kitchen ticket.
struct CabecalhoCozinha {
    QString empresa;  // NomeEmpresa
    int pedido = 0;
    QString mesa;
    bool delivery = false;  // EDELY = "S"
    QString cliente;        // the comanda's customer name
    QString garcom;         // code
    QString nomeGarcom;
    QDateTime quando;
};

// One item of a comanda's kitchen ticket.
struct ItemCozinha {
    double quant = 0;
    QString codigo;
    QString nome;
    QVector<EntradaComplemento> complementos;
};

// The company line: the name led by 18 less half its trimmed length blanks.
QString LinhaEmpresaCozinha(const QString& nome);
// "000" for a whole quantity, "0.000" with the locale's separator otherwise.
QString QuantidadeCozinha(double quant);
// "(A/B/)" of the names in upper case; empty when there are none.
QString TextoComplementos(const QStringList& nomes);
// The complement lines of a ticket: four blanks, code in three digits, " +", name.
QStringList LinhasComplementos(const QVector<EntradaComplemento>& complementos);
// The lines of the launch's ticket and of a comanda's ticket, feed lines not included.
QStringList TicketLancamento(const CabecalhoCozinha& c, const QString& quant, const QString& nome,
                             const QVector<EntradaComplemento>& complementos);
QStringList TicketComanda(const CabecalhoCozinha& c, const QVector<ItemCozinha>& itens);
// The item's launch key: comanda, item code, minutes and seconds of `hora` ("hh:mm:ss").
QString ChaveLancamento(const QString& mesa, const QString& codigo, const QString& hora);
// The name a launched item is stored with (24 characters); a sized product leads with its size.
QString NomeLancado(const QString& nome, const QString& tamanho, bool comTamanho);
