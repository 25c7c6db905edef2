#pragma once

#include "foundation/OpcoesVenda.h"

#include <QDateTime>
#include <QHash>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QVector>

// What the customer's printed bills share: the heading with the company, the item columns and
// the grouping of a slip's launches into item lines. 36 columns.

inline const QString TracoConta = QStringLiteral("-------------------------------------");
inline const QString DuploConta = QStringLiteral("=====================================");

// The text after 18 - (half its trimmed length, halves up) blanks; none when that is not
// positive.
QString CentralizaConta(const QString& texto);

// The titles, the non-fiscal notice, the welcome and the company header of the process-wide
// values: the address as the options say, the CNPJ after it when `cnpj`.
QStringList AberturaConta(const QStringList& titulos, const OpcoesDeVenda& opcoes, bool cnpj);
// The opening (CNPJ as the options say) and the closing dashes.
QStringList CabecalhoConta(const QStringList& titulos, const OpcoesDeVenda& opcoes);
// The date and time line of a printed ticket.
QString MomentoConta(const QDateTime& momento);

// The item column heading, with or without the code column.
QString ColunasConta(const OpcoesDeVenda& opcoes);

// A launched item, or a group of equal launches.
struct ItemConta {
    QString codigo;
    QString nome;
    double quant = 0;
    double valor = 0;  // unit price
    int id = 0;
};

// Launches (in launch order) summed by mark, code, name and price: whole quantities first,
// then in the text order of code, name and price. A group keeps its first launch's fields.
QVector<ItemConta> AgrupaItens(const QVector<ItemConta>& itens);

// The name an item line prints: a divided item its own name, a composition its code and name,
// any other product `nomeCadastro` after its code when the options ask for codes.
QString NomeItemConta(const ItemConta& item, const QString& nomeCadastro,
                      const OpcoesDeVenda& opcoes);

// The item line: quantity x price = total.
QString LinhaItemConta(const QString& nome, const ItemConta& item);

// An amount of a bill: two decimals and the decimal comma.
QString ValorConta(double valor);

// Everything the closing bill "FECHAMENTO DA CONTA" prints.
struct ContaFechamento {
    OpcoesDeVenda opcoes;
    QDateTime momento;
    QString mesa;
    QStringList juntas;  // the further joined slips
    QString numVenda;
    bool consumidorForcado = false;
    QString garcom;
    QString senha;
    QString cliente;      // the customer label
    double delivery = 0;  // CABMESA.DELIVERY; NULL counts 0
    QString hora;
    QString cpf;
    QVector<ItemConta> itens;
    QHash<QString, QString> nomes;  // product names by code; a missing one prints NOMEP
    double consumacaoMinima = 0;
    double servico = 0;
    QString rotuloServico;
    double couver = 0;
    QString rotuloCouver;
    double desconto = 0;
    double antecipado = 0;
    double pago = 0;
    QVector<QPair<QString, double>> pagamentos;  // form name and amount, in code order
    QString rotuloSaldo = QStringLiteral("Troco");
    double saldo = 0;
    int pessoas = 1;
    QString rodape1, rodape2;
};

// The closing bill's lines, without the feed lines.
QStringList LinhasFechamento(const ContaFechamento& c);
