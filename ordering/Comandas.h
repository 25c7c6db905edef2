#pragma once

#include "platform/db/Banco.h"

#include <QDate>
#include <QString>
#include <QTime>

// Opening a comanda and changing its waiter or customer. Each call is one read-committed
// transaction of its own.

// A comanda to open: a table, or a delivery for a customer's phone number.
struct NovaComanda {
    QString mesa;
    qlonglong cliente = 0;
    bool delivery = false;    // EDELY "S" and the delivery fee still unknown
    bool semTaxas = true;     // TAXA and COUVER start as "N"
    bool horaPedido = false;  // HORA2 starts as the opening time too
    QTime hora;
    QDate data;
};

// Opens the comanda; when another workstation opened the same number first, this one simply
// joins it. Answers whether this call opened it.
bool AbreComanda(plat::db::Conexao& c, const NovaComanda& n);

// Removes the comandas, items and complements that interrupted work left behind (blank, "."
// or counter-sale numbers, complements of no item). A failed statement is skipped.
void PurgaAbertura(plat::db::Conexao& c);

// The comanda's waiter or customer; each answers whether a comanda of that number exists.
bool TrocaGarcom(plat::db::Conexao& c, const QString& mesa, int vendedor);
bool TrocaCliente(plat::db::Conexao& c, const QString& mesa, qlonglong cliente);
