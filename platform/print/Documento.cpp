/*
 * Prepares a document's text for printing: stripped of control characters, or as CP1252 bytes with
 * each line ended by CR LF.
 */
#include "platform/print/Impressora.h"

#include "platform/text/Cp1252.h"

namespace plat::print {

QString semControle(const QString& texto) {
    QString limpo;
    limpo.reserve(texto.size());
    for (QChar c : texto)
        if (c == u'\n' || (c.unicode() >= 0x20 && c.unicode() != 0x7F)) limpo += c;
    return limpo;
}

QByteArray bytesBrutos(const Documento& doc) {
    QByteArray r;
    // Left out when empty, so that no blank line is sent.
    if (!doc.antes.isEmpty()) r += doc.antes + "\r\n";
    for (const QString& l : doc.linhas) r += text::paraCp1252(l) + "\r\n";
    if (!doc.depois.isEmpty()) r += doc.depois + "\r\n";
    return r;
}

}  // namespace plat::print
