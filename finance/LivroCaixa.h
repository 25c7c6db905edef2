#pragma once

#include "platform/db/Banco.h"

#include <QDate>
#include <QString>

#include <vector>

// Reads of the cash book (CAIXA, CONTA, DESPESA). A posting is a debit or a credit; an
// account's balance is the sum of CREDITO - DEBITO of its postings.

// Accounts run from 1 to 99999 (five digits on screen).
bool ContaValida(qlonglong conta);
// The number with its five digits.
QString NumeroConta(qlonglong conta);

// Balance of the account's postings dated before `inicio`: one indexed aggregate.
double SaldoAnterior(plat::db::Conexao& c, int conta, const QDate& inicio);

struct Lancamento {
    int id = 0;
    QDate data;
    QString historico;
    double debito = 0;
    double credito = 0;
    QVariant desp;  // null when the posting has no code
};

// The account's postings from `inicio` to `fim` (both included), by date, debit and ID.
std::vector<Lancamento> LancamentosDoPeriodo(plat::db::Conexao& c, int conta, const QDate& inicio,
                                             const QDate& fim);

struct TotalCodigo {
    int codigo = 0;
    QString nome;
    double valor = 0;
};

// Every code in code order with the sum of the amounts (debits and credits alike) of its
// postings of the period over all accounts, from one grouped query; a posting whose code is
// not registered counts nowhere. `somenteComMovimento` leaves out totals that show as 0,00.
std::vector<TotalCodigo> TotaisPorCodigo(plat::db::Conexao& c, const QDate& inicio,
                                         const QDate& fim, bool somenteComMovimento);
