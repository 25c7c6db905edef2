#pragma once

#include "platform/db/Banco.h"

#include <QDate>
#include <QString>
#include <QTime>

// The delivery of a slip: its assignment to a delivery man and, when he comes back, its
// settlement. Each call is one read-committed transaction of its own.

// A confirmed assignment.
struct Atribuicao {
    QString mesa;
    int entregador = 0;  // DELICAD.CODIGO
    double taxa = 0;     // the delivery fee
    double total = 0;    // the slip's total, as the check bill handed it in
    QString cliente;     // the client label
    QDate data;
    QTime hora;   // the delivery time; an invalid one leaves the slip's HORA as it was
    QString obs;  // the first note line
};

// Writes the pending delivery (replacing one the slip already had, so a further check bill
// does not settle it twice) and the delivery data of the slip. Throws when the slip is gone
// or a statement fails; then nothing is written.
void GravaAtribuicao(plat::db::Conexao& c, const Atribuicao& a);

// Moves the pending delivery of that ID to the settled ones. False when there is no such
// pending delivery any more (another workstation settled it): nothing is written.
bool AcertaEntrega(plat::db::Conexao& c, qlonglong id, const QDate& data);

// The delivery control number the next assignment issues, six digits (contdeli.INI + 1).
QString ProximoControleEntrega();
// After a confirmed assignment: the fee as typed (Entregador.INI) and the control number
// issued (contdeli.INI).
void GravaEntregaConfirmada(const QString& taxa, const QString& controle);
// The fee the assignment proposes: the last one confirmed, "0,00" at first.
QString UltimaTaxaEntrega();
