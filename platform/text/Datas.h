#pragma once

#include <QDate>
#include <QString>

#include <optional>

namespace plat::text {

// Dates as the program's short format dd/mm/yy, with a literal "/" whatever the locale.

// Day/month/year with one or two digits for day and month and a year of two (placed within
// fifty years of `anoAtual`) or four digits; blanks around it are allowed. A year of one digit
// is a masked box left unfilled ("12/12/2"), no date.
std::optional<QDate> leData(const QString& texto, int anoAtual = QDate::currentDate().year());
// As leData, throwing ErroConversao.
QDate converteData(const QString& texto);

// dd/mm/yy.
QString formataData(const QDate& data);

// A two-digit year in the century that keeps it within fifty years of `anoAtual`
// (in 2026: 26 is 2026, 75 is 2075, 76 is 1976, 80 is 1980).
int anoQuatroDigitos(int anoDoisDigitos, int anoAtual);

}  // namespace plat::text
