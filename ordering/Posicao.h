#pragma once

#include "platform/db/Banco.h"

#include <QString>
#include <QStringList>
#include <QVector>

// The order screen's sales position: what the open register sold and what the open comandas
// hold, item by item.

// One sale or comanda row.
struct LinhaVenda {
    QString codigo;
    QString nome;
    double valor = 0;
    double quant = 0;
};

// A line of the position: one per code and price, in the order the key first appeared.
struct Posicao {
    QString index;  // code, a blank, the price as "00000000000.000"
    QString nome;
    double valor = 0;
    double quant = 0;
};
QVector<Posicao> AgrupaPosicao(const QVector<LinhaVenda>& linhas);

// The item line: the name padded and cut to leave room for quantity x price = total, the total
// right-aligned in 8.
QString LinhaPosicao(const QString& nome, const QString& quant, const QString& preco,
                     const QString& total);

// The report's lines. `caixa` is the register label ("Caixa N. ...").
QStringList RelatorioPosicao(const QString& empresa, const QString& caixa,
                             const QVector<LinhaVenda>& fechadas,
                             const QVector<LinhaVenda>& abertas);

// The register's sale rows (those with a sale number) and every comanda's items; a comanda
// without items gives an empty row. Each comanda number counts once.
QVector<LinhaVenda> VendasFechadas(plat::db::Conexao& c, int caixa);
QVector<LinhaVenda> ItensAbertos(plat::db::Conexao& c);
