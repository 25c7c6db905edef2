#include "checkout/RelatoriosCaixa.h"

#include "platform/text/Numeros.h"

int ConverteInteiro(const QString& texto) {
    const std::optional<int> n = plat::text::leInteiro(texto);
    if (!n)
        throw plat::text::ErroConversao(
            QStringLiteral("'%1' não é um valor inteiro válido").arg(texto).toStdString());
    return *n;
}

std::optional<int> FormaDaDuplicata(const QString& duplicata) {
    return plat::text::leInteiro(duplicata.trimmed().left(2));
}
