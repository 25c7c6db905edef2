#pragma once

#include "platform/db/Banco.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <optional>

// Staff vouchers (VALES: debits advanced, credits paid back) and the waiters' service-fee
// shares (SERVICO rows of kind 1).

// The employee's name; none when the code is not in VENDEDOR.
std::optional<QString> NomeFuncionario(plat::db::Conexao& c, int codigo);
// Debits less credits over all the employee's postings (an empty amount counts 0).
double SaldoVales(plat::db::Conexao& c, int codigo);
// Writes one posting, committed at once.
void LancaVale(plat::db::Conexao& c, int codigo, const QDate& data, const QString& historico,
               double valor, bool credito);

// The statement of a period: the balance before it and its postings as written (DATA,
// HISTORICO, DEBITO, CREDITO).
struct FichaVales {
    double saldoAnterior = 0;
    plat::db::Resultado linhas;
};
FichaVales FichaDeVales(plat::db::Conexao& c, int codigo, const QDate& de, const QDate& ate);

// A waiter's fee shares of a register range, one line per sale, by register: CONTROLE, TIPO,
// DATA, CODIGO, CAIXA, TENT (the sum of the sale's rows).
plat::db::Resultado TaxasGarcom(plat::db::Conexao& c, int garcom, int de, int ate);
// The 40-column service-fee text.
QStringList TextoTaxaServico(const QString& garcom, const plat::db::Resultado& taxas);
