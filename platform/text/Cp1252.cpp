/*
 * Converts between Qt's UTF-16 text and Windows-1252, one unit to one byte each way. Both
 * directions share one table for 0x80..0x9F; outside it the code and the byte are the same number.
 * Bytes come back unchanged from a round trip, while text loses what the page lacks.
 */
#include "platform/text/Cp1252.h"

namespace plat::text {

namespace {
// 0x80..0x9F; 0 marks the five bytes the code page leaves undefined (kept as C1 controls).
constexpr char16_t kAlto[32] = {0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
                                0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};
}  // namespace

QByteArray paraCp1252(const QString& texto) {
    QByteArray saida;
    saida.reserve(texto.size());
    for (QChar c : texto) {
        const char16_t u = c.unicode();
        if (u < 0x80 || (u >= 0xA0 && u <= 0xFF)) {
            saida.append(static_cast<char>(u));
            continue;
        }
        char byte = '?';
        for (int i = 0; i < 32; ++i) {
            // A zero entry matches the control code of its own position: U+0081 gives 0x81, but
            // U+0080 gives '?'.
            if ((kAlto[i] != 0 && kAlto[i] == u) || (kAlto[i] == 0 && u == 0x80 + i)) {
                byte = static_cast<char>(0x80 + i);
                break;
            }
        }
        saida.append(byte);
    }
    return saida;
}

QString deCp1252(const QByteArray& bytes) {
    QString saida;
    saida.reserve(bytes.size());
    for (char b : bytes) {
        // Where char is signed, 0xE9 would otherwise widen to 0xFFE9.
        const auto u = static_cast<unsigned char>(b);
        if (u >= 0x80 && u < 0xA0)
            saida.append(QChar(kAlto[u - 0x80] != 0 ? kAlto[u - 0x80] : char16_t(u)));
        else
            saida.append(QChar(char16_t(u)));
    }
    return saida;
}

}  // namespace plat::text
