#pragma once

#include <QString>

#include <optional>
#include <stdexcept>

namespace plat::text {

// A text that is not a number or a date where one was needed. Its message is the one the
// user sees through the handler guard.
class ErroConversao : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// Brazilian number formats, whatever the machine's locale: decimal comma, thousands point.

// The value through a pattern of the old platform: '0' a digit always written, '#' a digit
// written only when significant, the first '.' the place of the decimal comma, ',' before it
// groups the integral digits by thousands; other characters (or quoted runs) are copied.
// Rounded to the places the pattern allows, halves away from zero; a result that rounds to
// zero has no minus sign. An empty pattern gives textoFloat.
QString formataFloat(const QString& padrao, double valor);

// The plain text of a float: 15 significant digits in the shortest form ("12,5", "10"),
// scientific ("1E20", "1,5E-7") when the exponent is 15 or more or below -4.
QString textoFloat(double valor);

// A number with decimal comma: blanks around it, an optional sign, digits with at most one
// comma, an optional exponent. The thousands point is refused.
std::optional<double> leFloat(const QString& texto);
// As leFloat, throwing ErroConversao.
double converteFloat(const QString& texto);

// A number typed or stored in either form: decimal comma (thousands points allowed then) or
// the machine's decimal point. Only finite values: "nan" and "inf" are refused.
std::optional<double> leReal(const QString& texto);

// A whole number: leading blanks, optional sign, digits only.
std::optional<int> leInteiro(const QString& texto);

}  // namespace plat::text
