/*
 * Formats and parses numbers with a decimal comma, whatever the locale. Formatting works on
 * decimal digits: decompoe yields them, then formataFloat rounds and lays them out by the pattern
 * analisa took apart, or textoFloat writes them without one. The readers return nullopt for text
 * they refuse; confereNumero then applies the rounding, limit and sign of the kind, and the
 * converte functions turn a refusal into ErroConversao.
 */
#include "platform/text/Numeros.h"

#include <QLocale>

#include <cmath>
#include <cstdio>
#include <string>

namespace plat::text {

namespace {

// The value's first 15 significant digits, as the old platform kept them, and the number of
// integral digits they stand for (value = 0.DIGITS x 10^inteiros).
struct Decimal {
    std::string digitos;
    // Zero or negative below 0.1: 0.05 gives -1, one zero between the comma and the first digit.
    int inteiros = 0;
};

// Fifteen digits hide the binary error: 2.675, stored slightly below, still gives 267500000000000
// with one integral digit. The sign is dropped for the caller to restore. Callers rule out NaN and
// infinity first, as their text has no exponent to find.
Decimal decompoe(double v) {
    char buf[40];
    std::snprintf(buf, sizeof buf, "%.14e", std::fabs(v));
    const std::string s(buf);
    const auto e = s.find('e');
    Decimal d;
    d.digitos = s.substr(0, 1) + s.substr(2, e - 2);
    d.inteiros = std::stoi(s.substr(e + 1)) + 1;
    if (v == 0) d.inteiros = 1;
    return d;
}

struct Padrao {
    QString prefixo, sufixo;
    int minInteiros = 0;
    int minDecimais = 0;
    int maxDecimais = 0;
    bool milhar = false;
};

// Takes a pattern apart in one pass. "'R$ '#,##0.00" gives the prefix "R$ ", grouping, one
// mandatory integral digit and exactly two decimals.
Padrao analisa(const QString& p) {
    Padrao r;
    bool viuDigito = false, viuPonto = false;
    int posicoesInt = 0, primeiroZeroInt = -1;
    QString literal;
    for (qsizetype i = 0; i < p.size(); ++i) {
        const QChar c = p[i];
        if (c == u'\'' || c == u'"') {
            const qsizetype fim = p.indexOf(c, i + 1);
            // An unclosed quote runs to the end of the pattern.
            literal += p.mid(i + 1, (fim < 0 ? p.size() : fim) - i - 1);
            i = fim < 0 ? p.size() : fim;
        } else if (c == u'0' || c == u'#') {
            // Only text before the first digit place becomes the prefix; text between places is
            // dropped, and what follows the last one is the suffix.
            if (!viuDigito) r.prefixo = literal;
            literal.clear();
            viuDigito = true;
            if (viuPonto) {
                ++r.maxDecimais;
                // A zero makes the places before it mandatory too: "0.0#" needs one decimal,
                // "0.#0" needs two.
                if (c == u'0') r.minDecimais = r.maxDecimais;
            } else {
                if (c == u'0' && primeiroZeroInt < 0) primeiroZeroInt = posicoesInt;
                ++posicoesInt;
            }
        } else if (c == u'.' && !viuPonto) {
            viuPonto = true;
        } else if (c == u',') {
            // Where the comma stands does not matter; groups are of three.
            if (!viuPonto) r.milhar = true;
        } else {
            literal += c;
        }
    }
    if (viuDigito)
        r.sufixo = literal;
    else
        r.prefixo = literal;
    // Places from the first zero on are mandatory: "#0##" needs three digits.
    r.minInteiros = primeiroZeroInt < 0 ? 0 : posicoesInt - primeiroZeroInt;
    return r;
}

QString agrupa(const QString& inteiros) {
    QString r;
    const qsizetype n = inteiros.size();
    for (qsizetype i = 0; i < n; ++i) {
        // A dot goes in where a multiple of three digits remains: 1234567 becomes 1.234.567.
        if (i > 0 && (n - i) % 3 == 0) r += u'.';
        r += inteiros[i];
    }
    return r;
}

}  // namespace

QString formataFloat(const QString& padrao, double valor) {
    if (padrao.isEmpty()) return textoFloat(valor);
    if (std::isnan(valor)) return QStringLiteral("NAN");
    if (std::isinf(valor)) return valor < 0 ? QStringLiteral("-INF") : QStringLiteral("INF");

    const Padrao p = analisa(padrao);
    Decimal d = decompoe(valor);

    // Round the decimal digits (not the binary value), so 2,675 shows as 2,68 as typed.
    const int manter = d.inteiros + p.maxDecimais;
    // Below zero, even the first digit lies beyond the one that decides the rounding, so the
    // result is zero: 0.0004 at two decimals gives -3 + 2 = -1.
    if (manter < 0) {
        d.digitos = "0";
        d.inteiros = 1;
    } else if (manter < static_cast<int>(d.digitos.size())) {
        // At two decimals 2.675 keeps 1 + 2 = 3 digits, 267, and the next digit, 5, lifts them to
        // 268.
        const bool sobe = d.digitos[manter] >= '5';
        d.digitos.resize(manter);
        if (sobe) {
            int i = manter - 1;
            while (i >= 0 && d.digitos[i] == '9') d.digitos[i--] = '0';
            if (i >= 0)
                ++d.digitos[i];
            else {
                // The carry ran past the first digit: 9.99 at one decimal goes from 99 to 00 to
                // 100, with two integral digits. With no digit kept, 0.005 at two decimals becomes
                // 0.01 this way.
                d.digitos.insert(d.digitos.begin(), '1');
                ++d.inteiros;
            }
        }
        // No digit was kept and none carried, as for 0.004 at two decimals.
        if (d.digitos.empty()) {
            d.digitos = "0";
            d.inteiros = 1;
        }
    }

    std::string inteiros, decimais;
    for (int i = 0; i < d.inteiros; ++i)
        inteiros += i < static_cast<int>(d.digitos.size()) ? d.digitos[i] : '0';
    for (int i = 0; i < p.maxDecimais; ++i) {
        // A negative index is a zero after the comma: for 0.05 the first decimal has k = -1 and
        // the second takes digit 0.
        const int k = d.inteiros + i;
        decimais += (k >= 0 && k < static_cast<int>(d.digitos.size())) ? d.digitos[k] : '0';
    }
    // Judged after rounding, so that -0.001 at two decimals shows 0,00 without a minus.
    const bool zero = inteiros.find_first_not_of('0') == std::string::npos &&
                      decimais.find_first_not_of('0') == std::string::npos;

    while (static_cast<int>(decimais.size()) > p.minDecimais && decimais.back() == '0')
        decimais.pop_back();
    const auto primeiro = inteiros.find_first_not_of('0');
    // With no mandatory integral place nothing is left before the comma: "#.##" shows 0.5 as ,5.
    inteiros = primeiro == std::string::npos ? std::string() : inteiros.substr(primeiro);
    if (static_cast<int>(inteiros.size()) < p.minInteiros)
        inteiros.insert(0, p.minInteiros - inteiros.size(), '0');

    QString r = QString::fromLatin1(inteiros.c_str());
    // Grouped after the padding, so its zeros count: "0,000" shows 5 as 0.005.
    if (p.milhar) r = agrupa(r);
    if (!decimais.empty()) r += u',' + QString::fromLatin1(decimais.c_str());
    r = p.prefixo + r + p.sufixo;
    // The minus goes before the prefix, as in -R$ 5,00.
    if (valor < 0 && !zero) r.prepend(u'-');
    return r;
}

QString textoFloat(double valor) {
    if (std::isnan(valor)) return QStringLiteral("NAN");
    if (std::isinf(valor)) return valor < 0 ? QStringLiteral("-INF") : QStringLiteral("INF");
    if (valor == 0) return QStringLiteral("0");
    Decimal d = decompoe(valor);
    while (d.digitos.size() > 1 && d.digitos.back() == '0') d.digitos.pop_back();
    const int exp = d.inteiros - 1;
    const QString digitos = QString::fromLatin1(d.digitos.c_str());
    QString r;
    // Plain notation covers 0.0001 up to just below 1E15; 0.00001 becomes 1E-5.
    if (exp >= 15 || exp < -4) {
        r = digitos.left(1);
        if (digitos.size() > 1) r += u',' + digitos.mid(1);
        r += u'E' + QString::number(exp);
    } else if (d.inteiros <= 0) {
        r = QStringLiteral("0,") + QString(-d.inteiros, u'0') + digitos;
    } else if (d.inteiros >= digitos.size()) {
        r = digitos + QString(d.inteiros - digitos.size(), u'0');
    } else {
        r = digitos.left(d.inteiros) + u',' + digitos.mid(d.inteiros);
    }
    if (valor < 0) r.prepend(u'-');
    return r;
}

// Strict reading: a point is refused even between thousands, so "1.234" is no number here, while
// leReal takes it as 1.234.
std::optional<double> leFloat(const QString& texto) {
    const QString t = texto.trimmed();
    qsizetype i = 0;
    const qsizetype n = t.size();
    if (i < n && (t[i] == u'+' || t[i] == u'-')) ++i;
    int digitos = 0;
    bool virgula = false;
    QString c;
    c += t.left(i);
    for (; i < n; ++i) {
        // isDigit also accepts digits of other scripts; the second test keeps ASCII ones only.
        if (t[i].isDigit() && t[i].unicode() < 0x80) {
            ++digitos;
            c += t[i];
        } else if (t[i] == u',' && !virgula) {
            virgula = true;
            c += u'.';
        } else {
            break;
        }
    }
    if (digitos == 0) return std::nullopt;
    if (i < n && (t[i] == u'e' || t[i] == u'E')) {
        c += u'e';
        ++i;
        if (i < n && (t[i] == u'+' || t[i] == u'-')) c += t[i++];
        int expDigitos = 0;
        for (; i < n && t[i].isDigit() && t[i].unicode() < 0x80; ++i, ++expDigitos) c += t[i];
        if (expDigitos == 0) return std::nullopt;
    }
    if (i != n) return std::nullopt;
    bool ok = false;
    const double v = QLocale::c().toDouble(c, &ok);
    // An exponent out of range, as in 1E999, passes the scan and is refused here.
    if (!ok || !std::isfinite(v)) return std::nullopt;
    return v;
}

QString textoErroConversao(const QString& texto) {
    return QStringLiteral("'%1' não é um valor de ponto flutuante válido").arg(texto);
}

QString textoErroInteiro(const QString& texto) {
    return QStringLiteral("'%1' não é um valor inteiro válido").arg(texto);
}

QString textoErroNegativo(const QString& texto) {
    return QStringLiteral("'%1' não é aceito: o valor não pode ser negativo").arg(texto);
}

double converteFloat(const QString& texto) {
    if (const auto v = leFloat(texto)) return *v;
    throw ErroConversao(textoErroConversao(texto).toStdString());
}

std::optional<double> leReal(const QString& texto) {
    QString t = texto.trimmed();
    // A comma makes the points thousands separators: "1.234,56" is 1234.56. Without one, a point
    // is the decimal mark.
    if (t.contains(u',')) {
        t.remove(u'.');
        t.replace(u',', u'.');
    }
    bool ok = false;
    const double v = QLocale::c().toDouble(t, &ok);
    if (!ok || !std::isfinite(v)) return std::nullopt;
    return v;
}

// Skips leading spaces only; a trailing one is refused, which is why leNumero trims first.
std::optional<int> leInteiro(const QString& texto) {
    qsizetype i = 0;
    while (i < texto.size() && texto[i] == u' ') ++i;
    const QString t = texto.mid(i);
    if (t.isEmpty()) return std::nullopt;
    qsizetype j = (t[0] == u'+' || t[0] == u'-') ? 1 : 0;
    if (j == t.size()) return std::nullopt;
    for (; j < t.size(); ++j)
        if (!t[j].isDigit() || t[j].unicode() >= 0x80) return std::nullopt;
    bool ok = false;
    const int v = t.toInt(&ok);
    if (!ok) return std::nullopt;
    return v;
}

// Rounds through the formatted text, so the stored amount agrees with the one shown: 2.675 becomes
// 2.68.
double arredondaCentavos(double valor) {
    if (!std::isfinite(valor)) return valor;
    const auto centavos = leFloat(formataFloat(QStringLiteral("0.00"), valor));
    if (!centavos) return valor;
    return *centavos == 0 ? 0.0 : *centavos;
}

namespace {

double limite(TipoNumero tipo) {
    switch (tipo) {
        case TipoNumero::Dinheiro:
            return 999999999.99;
        case TipoNumero::Quantidade:
            return 99999999;
        case TipoNumero::Percentual:
            return 99999;
        case TipoNumero::Taxa:
            return 999999;
        case TipoNumero::Inteiro:
            break;
    }
    // The limit is symmetric, so -2147483648 is refused although leInteiro reads it.
    return 2147483647;
}

}  // namespace

std::optional<double> confereNumero(TipoNumero tipo, double valor, Sinal sinal) {
    if (!std::isfinite(valor)) return std::nullopt;
    if (tipo == TipoNumero::Dinheiro) {
        // Rounded before the checks: -0.004 becomes 0 and passes as non-negative.
        valor = arredondaCentavos(valor);
    } else if (tipo == TipoNumero::Inteiro && valor != std::trunc(valor)) {
        return std::nullopt;
    }
    if (std::fabs(valor) > limite(tipo)) return std::nullopt;
    if (sinal == Sinal::NaoNegativo && valor < 0) return std::nullopt;
    // Minus zero equals zero, so this also drops its sign.
    return valor == 0 ? 0.0 : valor;
}

std::optional<double> leNumero(TipoNumero tipo, const QString& texto, Sinal sinal) {
    // Whole numbers need plain digits: "1E3" and "5,0" are refused here.
    if (tipo == TipoNumero::Inteiro) {
        const auto n = leInteiro(texto.trimmed());
        return n ? confereNumero(tipo, *n, sinal) : std::nullopt;
    }
    const auto v = leFloat(texto);
    return v ? confereNumero(tipo, *v, sinal) : std::nullopt;
}

double converteNumero(TipoNumero tipo, const QString& texto, const QString& falha, Sinal sinal) {
    if (const auto v = leNumero(tipo, texto, sinal)) return *v;
    throw ErroConversao(falha.toStdString());
}

namespace {

// A number of the kind refused for its sign alone is told so, not as a text that is no number.
[[noreturn]] void recusa(const QString& texto, bool soPeloSinal) {
    throw ErroConversao(
        (soPeloSinal ? textoErroNegativo(texto) : textoErroConversao(texto)).toStdString());
}

}  // namespace

double converteNumero(TipoNumero tipo, const QString& texto, Sinal sinal) {
    if (const auto v = leNumero(tipo, texto, sinal)) return *v;
    // Read again under the default sign rule, to tell a refused sign from a text that is no
    // number.
    recusa(texto, sinal == Sinal::NaoNegativo && leNumero(tipo, texto));
}

void confereDigitado(TipoNumero tipo, const QString& texto, Sinal sinal) {
    const auto v = leReal(texto);
    // Text that leReal cannot read passes without an error; only a number its kind refuses throws.
    if (!v || confereNumero(tipo, *v, sinal)) return;
    recusa(texto, sinal == Sinal::NaoNegativo && confereNumero(tipo, *v));
}

}  // namespace plat::text
