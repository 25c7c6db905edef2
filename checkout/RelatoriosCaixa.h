#pragma once

#include <QString>

#include <optional>

// What the cash reports share besides the cash-number field and the report header.

// A typed whole number, or the platform's conversion message ("'x' não é um valor inteiro
// válido") as plat::text::ErroConversao.
int ConverteInteiro(const QString& texto);

// The payment form of a receipt: the first two characters of the trimmed DUPLICATA as a
// number; none when they are not one.
std::optional<int> FormaDaDuplicata(const QString& duplicata);
