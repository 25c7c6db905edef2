#pragma once

#include <QString>

namespace teste {

// The text of a PDF as pdftotext lays it out; empty when it cannot be read.
QString TextoDoPdf(const QString& pdf);

}  // namespace teste
