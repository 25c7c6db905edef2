#pragma once

#include <QString>

// Rules of a comanda (CABMESA) that the order screen, the till and the back office share, so
// that a number typed at any of them finds the same comanda.

// A whole number above this is a customer's phone number: it opens a delivery comanda.
constexpr double LimiteDelivery = 1000000;
// Kept by the system; never a comanda.
inline const QString MesaReservada = QStringLiteral("999999");
// CABMESA.DELIVERY of a delivery comanda whose fee is not known yet.
constexpr double MarcaDelivery = 0.01;
// Characters of a stored comanda number (CABMESA.MESA).
constexpr int LarguraComanda = 10;
// CABMESA.STATUS of a pre-billed comanda: it takes no more items.
constexpr int ComandaFechada = 1;

// A typed code as stored: upper case, a whole number zero-padded to six digits, anything else
// trimmed. Item codes and comanda numbers alike.
QString CodigoSeisDigitos(const QString& texto);
// A stored whole code in six digits.
QString CodigoSeisDigitos(qlonglong codigo);

// A typed comanda number as stored: the code rule above, with a leading "(F)" cut off and
// accents removed.
QString NormalizaComanda(const QString& texto);
// Whether a typed text normalises to a number the column holds: what a comanda field takes.
bool CabeNaComanda(const QString& texto);
// Whether a normalised number is a customer's phone number.
bool NumeroDelivery(const QString& numero);
