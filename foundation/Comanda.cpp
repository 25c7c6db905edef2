/*
 * Brings typed codes to one stored form, so that lookups compare equal text.
 */
#include "foundation/Comanda.h"

#include "foundation/Rotinas.h"
#include "platform/text/Numeros.h"

QString CodigoSeisDigitos(qlonglong codigo) {
    return FormataNumero(QStringLiteral("000000"), 0, double(codigo)).trimmed();
}

QString CodigoSeisDigitos(const QString& texto) {
    const QString t = texto.toUpper().trimmed();
    // "42" gives "000042".
    if (const auto n = plat::text::leInteiro(t)) return CodigoSeisDigitos(qlonglong(*n));
    return t;
}

QString NormalizaComanda(const QString& texto) {
    QString t = CodigoSeisDigitos(texto);
    // Padding happens before the cut, so "(F)42" gives "42", not "000042".
    if (t.startsWith(QStringLiteral("(F)"))) t = t.mid(3, 13).trimmed();
    return RemoveAcentos(t).trimmed();
}

bool CabeNaComanda(const QString& texto) {
    return NormalizaComanda(texto).size() <= LarguraComanda;
}

bool NumeroDelivery(const QString& numero) {
    // Exactly 1000000 is not a delivery; 1000001 is. Unreadable text is not either.
    const auto v = plat::text::leFloat(numero);
    return v && *v > LimiteDelivery;
}
