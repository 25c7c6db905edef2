#pragma once

#include <QString>
#include <QVariant>

#include <cstdint>
#include <functional>
#include <vector>

// The comanda's totals as its column shows them: the items, the advance paid and what is due.
// Amounts are added in millionths, exactly: the same rows give the same total in any order, so
// a total kept up launch by launch equals the one summed again from the rows.
using Milionesimos = std::int64_t;

// A row's quantity times its unit price, in millionths.
Milionesimos ValorDaLinha(double quantidade, double valor);

struct LinhaConta {
    double quantidade = 0;
    double valor = 0;  // unit price
};

struct TotaisComanda {
    double itens = 0;         // quantity times unit price, summed
    double antecipado = 0;    // the advance paid (CABMESA.VALOR)
    double devido = 0;        // the items less the advance
    QString textoAntecipado;  // "0.00", trimmed
    QString textoDevido;      // "##0.00", right-aligned in 12
};

Milionesimos SomaDasLinhas(const std::vector<LinhaConta>& linhas);
TotaisComanda TotalizaComanda(const std::vector<LinhaConta>& linhas, double antecipado);
TotaisComanda TotalizaComanda(Milionesimos itens, double antecipado);

// A row of the comanda's item grid: the MESA rows grouped by product, name, price, group and
// waiter when equal items are joined, else one row per item; ordered by name, then by launch.
struct LinhaGrade {
    QVariant id;  // the item's ID; the first item's of the group when joined
    QString codigo;
    QString nome;
    double quant = 0;
    double valor = 0;
    QVariant grupo;  // the group of a product never joined; null for the others
    int vend = 0;
};

// Where a launched item goes in a grid ordered as above: the row it is added to (`soma`) or
// the place of its new row (`linha` may be the grid's size). `linha(i)` reads the grid's row i
// of `linhas`; only the rows of the item's name and a search's few are read.
struct LugarNaGrade {
    int linha = 0;
    bool soma = false;
};
LugarNaGrade LugarDoLancado(int linhas, const std::function<LinhaGrade(int)>& linha,
                            const LinhaGrade& item, bool juntar);
