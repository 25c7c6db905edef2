#pragma once

#include "platform/db/Banco.h"

#include <QDate>
#include <QHash>
#include <QString>

// The stock before a day, kept flat in the years of history: a snapshot ESTSALDO of every
// product's entries and exits up to the first day of a month, derived from the ledger ESTFIC,
// plus the ledger rows from the snapshot to the day. The ledger stays the truth: its trigger
// deletes the snapshots that a back-dated change makes stale.

// The first day whose movements count in the stock before a period.
inline const QDate InicioSaldos{2001, 1, 1};

// The snapshot a period starting on `inicio` reads: the first day of its month, but never
// later than the first day of the current month (a month still open has no snapshot).
QDate CorteDoSaldo(const QDate& inicio, const QDate& hoje);

// Writes the snapshot of `corte` when it is missing, from the latest earlier snapshot and the
// ledger rows between them, in a transaction of its own. A back-dated change met during the
// build leaves no snapshot (the next report builds it again). Answers whether it is there.
bool GravaSaldo(plat::db::Conexao& c, const QDate& corte);

// Deletes the snapshot of `corte`, again when a back-dated posting deleting the same rows wins
// the race. Rows still held after the last try throw plat::db::Ocupado(kSaldoEmUso).
inline const QString kSaldoEmUso = QStringLiteral(
    "Há lançamentos de estoque em uso em outra estação. O saldo não foi lido; tente de novo.");
void ApagaSaldo(plat::db::Conexao& c, const QDate& corte);

// Entries minus exits per code of the ledger rows dated from InicioSaldos up to the day before
// `inicio`.
QHash<QString, double> SaldosAnteriores(plat::db::Conexao& c, const QDate& inicio);
// One product's entries minus exits before `inicio`, its undated rows and those before
// InicioSaldos included.
double SaldoDoProdutoAte(plat::db::Conexao& c, const QString& codigo, const QDate& inicio);
