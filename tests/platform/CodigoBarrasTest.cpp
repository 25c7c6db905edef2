/*
 * Checks bar codes by drawing them and having the external program zbarimg read them back, and
 * checks module counts, quiet zones and refused data. The last test puts codes in a report, where
 * data refused as EAN-13 is printed as Code 39, and scans a rendered page.
 */
#include "platform/barcode/CodigoBarras.h"
#include "platform/report/Relatorio.h"

#include <QPainter>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using plat::barcode::Codifica;
using plat::barcode::Erro;
using plat::barcode::Tipo;

namespace {

// What zbarimg reads from a picture; fails the test when the tool is missing.
QString Le(const QImage& img) {
    QTemporaryDir dir;
    const QString arquivo = dir.filePath("b.png");
    EXPECT_TRUE(img.save(arquivo));
    QProcess p;
    p.start("zbarimg", {"--quiet", "--raw", arquivo});
    // Also false when the program could not be started. The exit code is not looked at: a picture
    // with no readable code gives an empty text, which fails the caller's comparison.
    if (!p.waitForFinished(30000) || p.exitStatus() != QProcess::NormalExit) {
        ADD_FAILURE() << "zbarimg nao rodou: " << p.errorString().toStdString();
        return {};
    }
    return QString::fromLatin1(p.readAllStandardOutput()).trimmed();
}

TEST(CodigoBarras, DesenhadoELidoDeVolta) {
    struct Caso {
        Tipo tipo;
        const char* dados;
        const char* lido;
    };
    // The asterisks in "*ABC-12*" are the start and stop signs of Code 39, so they are not read
    // back as data.
    for (const Caso& c :
         {Caso{Tipo::Ean13, "7891234567895", "7891234567895"},
          Caso{Tipo::Code39, "000123", "000123"}, Caso{Tipo::Code39, "*ABC-12*", "ABC-12"}}) {
        const auto s = Codifica(c.tipo, c.dados);
        // Two pixels per module, on the picture's full width.
        EXPECT_EQ(Le(plat::barcode::Imagem(s, QSize(s.modulos * 2, 60))), c.lido) << c.dados;
    }
}

TEST(CodigoBarras, ZonasDeSilencio) {
    // EAN-13: 95 modules and 11 + 7 of quiet zone; Code 39 of "1": 3 characters of 12 modules
    // with 2 gaps, 10 modules each side.
    const auto ean = Codifica(Tipo::Ean13, "7891234567895");
    EXPECT_EQ(ean.modulos, 113);
    EXPECT_NEAR(ean.barras.front().x, 11.0 / 113, 1e-9);
    const auto c39 = Codifica(Tipo::Code39, "1");
    // The three characters are start, "1" and stop: 36 + 2 + 20 = 58 modules, the first bar at
    // 10/58 of the width.
    EXPECT_EQ(c39.modulos, 3 * 12 + 2 + 20);
    EXPECT_NEAR(c39.barras.front().x, 10.0 / c39.modulos, 1e-9);
}

TEST(CodigoBarras, DadosInvalidosSaoFalhaDeDesenho) {
    // In turn: a wrong check digit (5 is right), 12 digits, 14 digits, and a letter.
    for (const char* d : {"7891234567890", "789123456789", "78912345678951", "78912345678A5"})
        EXPECT_THROW(Codifica(Tipo::Ean13, d), Erro) << d;
    EXPECT_THROW(Codifica(Tipo::Code39, "**"), Erro);
    EXPECT_THROW(Codifica(Tipo::Code39, "a~b"), Erro);
}

TEST(CodigoBarras, EtiquetaCaiParaCode39QuandoOEanFalha) {
    using namespace plat::report;
    FonteLinhas f({"CODIGO"});
    f.linha({"7891234567895"}).linha({"7891234567890"}).linha({"000012"});
    Relatorio r;
    r.dados(&f);
    auto& det = r.detalhe(px(71));
    auto& barras = det.codigoBarras(px(8), px(48), px(161), px(17)).nome("barras");
    QStringList falhas;
    // Runs before each row's band is printed, so the choice between the two types is made anew for
    // each row.
    det.antesImprimir([&](Banda& b) {
        const QString c = b.valor("CODIGO").toString();
        try {
            barras.codigo(Tipo::Ean13, c);
        } catch (const Erro&) {
            falhas << c;
            barras.codigo(Tipo::Code39, c);
        }
    });
    const Modelo m = r.gera();
    EXPECT_EQ(falhas, QStringList({"7891234567890", "000012"}));
    const auto itens = m.itens("barras");
    ASSERT_EQ(itens.size(), 3u);
    EXPECT_EQ(itens[0]->barras->tipo, Tipo::Ean13);
    EXPECT_EQ(itens[1]->barras->tipo, Tipo::Code39);
    EXPECT_NEAR(itens[2]->area.width(), px(161), 1e-9);

    // The page as printed at 600 dpi still scans.
    const QImage pagina = ImagemPagina(m, 0, 600);
    // Pixels per millimetre, about 23.6, to turn the item's area into a cut-out with 10 pixels to
    // spare on each side.
    const double k = 600 / 25.4;
    const QRectF a = itens[0]->area;
    const QRect recorte(int(a.left() * k) - 10, int(a.top() * k) - 10, int(a.width() * k) + 20,
                        int(a.height() * k) + 20);
    EXPECT_EQ(Le(pagina.copy(recorte)), "7891234567895");
}

}  // namespace
