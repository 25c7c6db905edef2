#include "tests/support/MostraQString.h"

#include <gtest/gtest.h>

#include <ostream>

void PrintTo(const QString& s, std::ostream* os) {
    // gtest's own quoting: control characters escaped, and the UTF-8 text shown beside them.
    *os << ::testing::PrintToString(s.toStdString());
}
