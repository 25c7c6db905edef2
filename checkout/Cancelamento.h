#pragma once

#include "platform/db/Banco.h"

#include <QDate>
#include <QStringList>
#include <QVariant>

#include <vector>

// A closed sale taken back: its sale lines, fee rows, receipt rows and header deleted in one
// transaction. Ingredient and part rows (the sale number only in PEDIDO) stay, and ESTGERAL is
// not touched: sale lines never moved it.

struct VendaFechada {
    int id = 0;  // FATURA.ID
    int caixa = 0;
    int nfiscal = 0;
    QDate emissao;
    QVariant comanda;
    double total = 0;  // the sum of its receipt rows, change included
};

enum class OrdemVendas {
    CaixaENumero,       // register and number order, as the cancellation opens
    NumeroDecrescente,  // highest number first, after a cancellation
    MaisRecentes        // the last written first
};

// The latest 200 sales by FATURA: the last 200 written (by ID), or the 200 highest numbers.
std::vector<VendaFechada> UltimasVendas(plat::db::Conexao& c, OrdemVendas ordem);

// The lines of the sale's items as the window lists them: date (8), code (14), unit price
// ("0.00", 10), quantity ("###.#", 6) and name (20), separated by one blank.
QStringList ItensDaVenda(plat::db::Conexao& c, int numero, const QDate& data);

// Deletes the sale in one transaction, waiting for another workstation's; answers the number
// of sale lines deleted (0 when it was cancelled already). A sale another workstation keeps
// throws plat::db::Ocupado(VendaEmUso), with nothing deleted.
inline const QString VendaEmUso =
    QStringLiteral("A venda está em uso em outra estação. Nada foi cancelado; tente de novo.");
int CancelaVenda(plat::db::Conexao& c, int numero, const QDate& data);
