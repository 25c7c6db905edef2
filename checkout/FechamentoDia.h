#pragma once

#include "platform/db/Banco.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <map>
#include <vector>

// The end-of-day report of one register at one terminal: what was sold, the fees, the
// receipts per payment form, the cash reconciliation, the discounts, the expenses and the
// titles settled in the register. Read in SQL by register; the text built without a database.

struct ItemFechamento {
    QString codigo;     // the code, or HISTORICO when the row has none, cut to 14
    QString historico;  // the product's name, or the row's HISTORICO when it has no code
    double saida = 0;
    double valor = 0;  // unit price: part of the key, so two prices are two rows
    int classe = 0;    // the product's category; 0 for rows without a product
};

struct ValorFechamento {
    QString rotulo;
    double valor = 0;
};

struct FormaFechamento {
    int cd = 0;
    QString nome;
    double valor = 0;
};

struct TituloFechamento {
    QString duplicata;
    QDate vencimento;
    double valor = 0;  // VALOR3 + JUROS, or VALOR + JUROS when VALOR3 is 0
};

struct DadosFechamento {
    int caixa = 0;
    QString terminal;
    QDate data;  // the register's opening, else its first stock row's; invalid when none
    double abertura = 0;
    QString operador;
    std::vector<ItemFechamento> itens;  // in category order, then as first read
    std::map<int, QString> categorias;  // TIPOS
    double entrega = 0, servico = 0, couvert = 0;
    std::vector<FormaFechamento> formas;  // CD order, CD 1 included
    double outros = 0;                    // receipts whose code matches no form
    double despesas = 0, reforcos = 0, sangrias = 0;
    std::vector<ValorFechamento> listaDespesas;
    std::vector<ValorFechamento> descontos;  // the sale number and the discount
    std::vector<TituloFechamento> titulos;
};

DadosFechamento LeFechamento(plat::db::Conexao& c, int caixa, int terminal);

struct OpcoesFechamento {
    bool completo = false;        // "Completo": item lines and category sub-totals
    bool codigoUnitario = false;  // two lines per item with code and unit price
};

QStringList TextoFechamento(const DadosFechamento& d, const OpcoesFechamento& o);
