/*
 * Cuts one barcode out of a rendered report page and hands the cut to the external zbarimg
 * program, so that a test can compare the decoded text with the value meant to be printed.
 */
#pragma once

#include "platform/report/Modelo.h"

#include <QImage>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace teste {

// What zbarimg reads from a part of a page printed at 600 dpi.
inline QString LeBarras(const plat::report::Modelo& m, const plat::report::Item& barras) {
    // Item areas are in millimetres: 25.4 mm make 600 pixels, about 23.6 pixels per mm.
    const double k = 600 / 25.4;
    const QImage pagina = plat::report::ImagemPagina(m, 0, 600);
    const QRectF a = barras.area;
    const QRect recorte(int(a.left() * k) - 20, int(a.top() * k) - 20, int(a.width() * k) + 40,
                        int(a.height() * k) + 40);
    QTemporaryDir dir;
    const QString arquivo = dir.filePath("b.png");
    EXPECT_TRUE(pagina.copy(recorte).save(arquivo));
    QProcess p;
    p.start("zbarimg", {"--raw", arquivo});
    if (!p.waitForFinished(30000)) {
        ADD_FAILURE() << "zbarimg nao rodou";
        return {};
    }
    return QString::fromLatin1(p.readAllStandardOutput()).trimmed();
}

}  // namespace teste
