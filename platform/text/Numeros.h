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
// As leFloat, throwing ErroConversao with textoErroConversao.
double converteFloat(const QString& texto);
// The system's message for a text that is not a number.
QString textoErroConversao(const QString& texto);
// The system's message for a text that is not a whole number.
QString textoErroInteiro(const QString& texto);
// The system's message for a number below zero where only positives are taken.
QString textoErroNegativo(const QString& texto);

// A number typed or stored in either form: decimal comma (thousands points allowed then) or
// the machine's decimal point. Only finite values: "nan" and "inf" are refused.
std::optional<double> leReal(const QString& texto);

// A whole number: leading blanks, optional sign, digits only.
std::optional<int> leInteiro(const QString& texto);

// An amount rounded to cents on its decimal digits, halves away from zero, as formataFloat shows
// it: 2,675 is 2,68 though its double lies below. Never minus zero; a value that is not finite
// comes back as it is.
double arredondaCentavos(double valor);

// What a typed number stands for. Each kind is read as leFloat reads (leInteiro for whole
// numbers) and refuses what is not finite or beyond its range:
// - Dinheiro: an amount, rounded to cents (halves away from zero), |v| <= 999.999.999,99;
// - Quantidade: units or a weight, |v| <= 99.999.999;
// - Percentual: a percent, |v| <= 99.999;
// - Taxa: a factor or a measure (label sizes, rates), |v| <= 999.999;
// - Inteiro: a whole number, |v| <= 2.147.483.647.
enum class TipoNumero { Dinheiro, Quantidade, Percentual, Taxa, Inteiro };
// Where the field means an amount paid, charged or received, a negative is refused too.
enum class Sinal { Qualquer, NaoNegativo };

std::optional<double> leNumero(TipoNumero tipo, const QString& texto,
                               Sinal sinal = Sinal::Qualquer);
// As leNumero, throwing ErroConversao with the field's own failure text.
double converteNumero(TipoNumero tipo, const QString& texto, const QString& falha,
                      Sinal sinal = Sinal::Qualquer);
// As leNumero, throwing the system's conversion error (the text of converteFloat), or
// textoErroNegativo for a number of the kind below zero.
double converteNumero(TipoNumero tipo, const QString& texto, Sinal sinal = Sinal::Qualquer);
// A computed value of the kind (a total, a fee, an average) before it is written; none when
// it is not finite or beyond the kind's range.
std::optional<double> confereNumero(TipoNumero tipo, double valor, Sinal sinal = Sinal::Qualquer);
// The text of a field bound to a dataset, which takes any number as leReal reads it: throws the
// system's conversion error when the text is such a number but none of the kind (the negative
// text when only its sign is wrong).
void confereDigitado(TipoNumero tipo, const QString& texto, Sinal sinal = Sinal::Qualquer);

inline std::optional<double> leDinheiro(const QString& texto, Sinal sinal = Sinal::Qualquer) {
    return leNumero(TipoNumero::Dinheiro, texto, sinal);
}
inline std::optional<double> leQuantidade(const QString& texto, Sinal sinal = Sinal::Qualquer) {
    return leNumero(TipoNumero::Quantidade, texto, sinal);
}
inline std::optional<double> lePercentual(const QString& texto, Sinal sinal = Sinal::Qualquer) {
    return leNumero(TipoNumero::Percentual, texto, sinal);
}
inline std::optional<double> leTaxa(const QString& texto, Sinal sinal = Sinal::Qualquer) {
    return leNumero(TipoNumero::Taxa, texto, sinal);
}

}  // namespace plat::text
