/*
 * Saves workbooks to a temporary folder and checks the XML parts inside the .xlsx file, which is a
 * zip archive. One test fills cells, saves, then pulls each part out with the unzip tool and
 * searches it for names, values and styles. The other makes the save fail and checks the start of
 * the exception's message.
 */
#include "platform/sheet/Planilha.h"

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using plat::sheet::Planilha;

namespace {

QString Parte(const QString& xlsx, const QString& parte) {
    QProcess p;
    p.start("unzip", {"-p", xlsx, parte});
    // waitForFinished is also false when unzip cannot be started. The failure does not stop the
    // test, and the empty text returned makes the later EXPECT_TRUE searches fail as well.
    if (!p.waitForFinished(30000) || p.exitCode() != 0) {
        ADD_FAILURE() << "unzip falhou em " << parte.toStdString();
        return {};
    }
    return QString::fromUtf8(p.readAllStandardOutput());
}

TEST(Planilha, GravaEReleCelulasFolhasELarguras) {
    Planilha pl;
    auto& prod = pl.folha("Produtos");
    prod.cabecalho(0, {"CODIGO", "NOME", "VALOR", "VALIDADE"});
    prod.texto(1, 0, "Cod:000012");
    prod.texto(1, 1, "Açaí na tigela");
    // Rows and columns count from 0 here but from 1 in the file: row 1, column 2 is cell C2, and
    // the width set for column 1 shows up as min="2".
    prod.numero(1, 2, 12.5);
    prod.data(1, 3, QDate(2026, 3, 15));
    prod.valor(2, 0, QVariant());  // empty cell
    prod.valor(2, 2, qlonglong(45));
    prod.largura(1, 40);
    pl.folha();  // second sheet, default name

    QTemporaryDir dir;
    const QString arq = dir.filePath("p.xlsx");
    pl.grava(arq);

    const QString livro = Parte(arq, "xl/workbook.xml");
    EXPECT_TRUE(livro.contains("name=\"Produtos\""));
    EXPECT_TRUE(livro.contains("name=\"Planilha2\""));
    const QString textos = Parte(arq, "xl/sharedStrings.xml");
    for (const char* t : {"CODIGO", "Cod:000012", "Açaí na tigela"})
        EXPECT_TRUE(textos.contains(QString::fromUtf8(t))) << t;
    const QString folha = Parte(arq, "xl/worksheets/sheet1.xml");
    EXPECT_TRUE(folha.contains(QRegularExpression("<c r=\"C2\"[^>]*><v>12.5</v>")));
    EXPECT_TRUE(folha.contains(QRegularExpression("<c r=\"C3\"[^>]*><v>45</v>")));
    // Dates are serial days since 1899-12-30, shown with a date pattern.
    EXPECT_TRUE(folha.contains(QRegularExpression("<c r=\"D2\" s=\"\\d+\"><v>46096</v>")));
    EXPECT_FALSE(folha.contains("r=\"A3\""));
    EXPECT_TRUE(folha.contains(QRegularExpression("<col min=\"2\" max=\"2\" width=\"40")));
    const QString estilos = Parte(arq, "xl/styles.xml");
    EXPECT_TRUE(estilos.contains("<b/>"));
    EXPECT_TRUE(estilos.contains("dd/mm/yy"));
}

TEST(Planilha, FalhaQuandoAPastaNaoPodeSerFeita) {
    QTemporaryDir dir;
    // A plain file stands where the target's folder would have to be, so the save fails even for
    // root, whom folder permissions would not stop.
    QFile arquivo(dir.filePath("arquivo"));
    ASSERT_TRUE(arquivo.open(QIODevice::WriteOnly));
    arquivo.close();
    Planilha pl;
    pl.folha("A").texto(0, 0, "x");
    const QString caminho = dir.filePath("arquivo/p.xlsx");
    try {
        pl.grava(caminho);
        ADD_FAILURE() << "gravou sob um arquivo";
    } catch (const plat::sheet::Erro& e) {
        EXPECT_TRUE(QString(e.what()).startsWith("não foi possível gravar " + caminho)) << e.what();
    }
}

}  // namespace
