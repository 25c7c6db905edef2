#pragma once

#include <QString>

#include <vector>

// The comanda's totals as its column shows them: the items, the advance paid and what is due.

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

TotaisComanda TotalizaComanda(const std::vector<LinhaConta>& linhas, double antecipado);
