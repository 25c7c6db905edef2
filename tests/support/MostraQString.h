#pragma once

#include <QString>

#include <iosfwd>

// A failing comparison of texts shows the text, not the bytes of each QChar. Every test file
// is compiled with this header first, so that each one prints a QString the same way.
void PrintTo(const QString& s, std::ostream* os);
