/*
 * Reads and writes day/month/year dates: a pattern splits the text, a two-digit year gets its
 * century, and QDate refuses impossible days such as 31/02.
 */
#include "platform/text/Datas.h"

#include "platform/text/Numeros.h"

#include <QRegularExpression>

namespace plat::text {

int anoQuatroDigitos(int anoDoisDigitos, int anoAtual) {
    const int base = anoAtual - 50;
    // For 2060 the base is 2010: 5 becomes 2005, below the base, and so 2105.
    int ano = anoDoisDigitos + base / 100 * 100;
    if (ano < base) ano += 100;
    return ano;
}

std::optional<QDate> leData(const QString& texto, int anoAtual) {
    static const QRegularExpression re(
        QStringLiteral("^\\s*(\\d{1,2})/(\\d{1,2})/(\\d{2}|\\d{4})\\s*$"));
    const auto m = re.match(texto);
    if (!m.hasMatch()) return std::nullopt;
    int ano = m.captured(3).toInt();
    // Decided by the digits typed, not the value: "0026" stays the year 26.
    if (m.captured(3).size() == 2) ano = anoQuatroDigitos(ano, anoAtual);
    const QDate d(ano, m.captured(2).toInt(), m.captured(1).toInt());
    if (!d.isValid()) return std::nullopt;
    return d;
}

QDate converteData(const QString& texto) {
    if (const auto d = leData(texto)) return *d;
    throw ErroConversao(QStringLiteral("'%1' não é uma data válida").arg(texto).toStdString());
}

QString formataData(const QDate& data) {
    return data.toString(QStringLiteral("dd/MM/yy"));
}

}  // namespace plat::text
