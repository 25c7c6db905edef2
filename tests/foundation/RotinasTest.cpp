/*
 * Checks the shared routines that format receipt lines, build SQL literals, validate typed text,
 * convert dates and hours, resize pictures and write to a printer port. Most are plain functions
 * compared with tables of input and expected output. The receipt lines have a fixed width, so the
 * expected text is often written as a padded name plus a tail, which makes the sum of columns
 * visible. The last test needs an order of calls: the port is opened, written to and closed, and
 * the file is then read back.
 */
#include "foundation/Rotinas.h"

#include "platform/text/Numeros.h"
#include "platform/ui/Mensagem.h"
#include "tests/support/Raiz.h"

#include <QBuffer>
#include <QDialog>
#include <QFile>
#include <QFileDialog>
#include <QImage>
#include <QImageReader>

#include <gtest/gtest.h>

#include <limits>
#include <memory>

using plat::text::ErroConversao;

namespace {

QString brancos(int n) {
    return QString(n, u' ');
}

// The pattern is written with a point for decimals and the result comes out with a comma. Width 14
// with six digits gives 8 blanks, while width 30 with "1,00" would need 26 and gets 19. A result
// wider than the field is returned whole, never cut.
TEST(Rotinas, FormataNumeroAlinhaComNoMaximo19Brancos) {
    const struct {
        const char* padrao;
        int largura;
        double valor;
        QString esperado;
    } casos[] = {
        {"000000", 14, 25, brancos(8) + "000025"},
        {"0.00", 30, 1, brancos(19) + "1,00"},
        {"0.00", 3, 2345.6, "2345,60"},
        {"####0.00", 8, 3.5, brancos(4) + "3,50"},
        {"#,##0.00", 12, 1234.5, brancos(4) + "1.234,50"},
        {"0.00", 4, 1, "1,00"},
        {"0.00", 0, -1, "-1,00"},
    };
    for (const auto& c : casos)
        EXPECT_EQ(FormataNumero(c.padrao, c.largura, c.valor), c.esperado)
            << c.padrao << " " << c.largura << " " << c.valor;
}

// Pads on the right or cuts to the width; zero and negative widths give an empty text.
TEST(Rotinas, AjustaERepeteTexto) {
    EXPECT_EQ(AjustaTexto("ABC", 5), "ABC  ");
    EXPECT_EQ(AjustaTexto("ABCDEF", 4), "ABCD");
    EXPECT_EQ(AjustaTexto("ABC", 0), "");
    EXPECT_EQ(AjustaTexto("ABC", -2), "");
    // At most 150 blanks are added, so a wide field stays short.
    EXPECT_EQ(AjustaTexto("", 200).size(), 150);
    // The limit applies to the blanks added and not to the total, so the result has 151 characters
    // and not 200.
    EXPECT_EQ(AjustaTexto("X", 200), "X" + brancos(150));
    EXPECT_EQ(RepeteTexto("-", 5), "-----");
    EXPECT_EQ(RepeteTexto("ab", 2), "abab");
    EXPECT_EQ(RepeteTexto("=", 0), "");
    EXPECT_EQ(RepeteTexto("=", -3), "");
}

TEST(Rotinas, LinhaValor) {
    // The line is 36 wide: 5 for the label, 26 blanks and 5 for the value.
    EXPECT_EQ(LinhaValor("TOTAL", "12,50"), "TOTAL" + brancos(26) + "12,50");
    EXPECT_EQ(LinhaValor("  TOTAL ", " 12,50 ").size(), 36);
    // The value and two blanks are reserved first, 6 characters here, and the label is cut to the
    // remaining 30.
    EXPECT_EQ(LinhaValor("Um rotulo muito longo que passa de tudo", "1,00"),
              "Um rotulo muito longo que pass  1,00");
    const QString longo(40, u'9');
    // The value is never cut. With 40 digits the label disappears and the line grows to 42
    // characters.
    EXPECT_EQ(LinhaValor("TOTAL", longo), "  " + longo);
}

TEST(Rotinas, LinhaItem) {
    // The tail has 14 characters, so the name gets 22 of the 36. The quantity loses its trailing
    // zeros: "2,000" is printed as 2 and, below, "0,250" as 0,25.
    EXPECT_EQ(LinhaItem("COCA COLA", "2,000", "5,00", "10,00"),
              AjustaTexto("COCA COLA", 22) + "  2x5,00=10,00");
    EXPECT_EQ(LinhaItem("PICANHA", "0,250", "80,00", "20,00"),
              AjustaTexto("PICANHA", 18) + "  0,25x80,00=20,00");
    EXPECT_EQ(LinhaItem(" X ", "1", "1", "1").size(), 36);
    // A tail of 34 characters or more leaves no room for the name.
    const QString total(30, u'1');
    // The tail is 38 characters long, already past the line, so it is returned alone and uncut.
    EXPECT_EQ(LinhaItem("NOME", "1", "1,0", total), "  1x1,0=" + total);
    EXPECT_THROW(LinhaItem("X", "dois", "1", "1"), ErroConversao);
}

TEST(Rotinas, LinhaItemLarga) {
    // This line is 38 wide and rounds the quantity to one decimal, so 1,25 becomes 1,3. The tail
    // takes 16 characters and the name gets 22.
    EXPECT_EQ(LinhaItemLarga("CERVEJA", "1,25", "8,00", "10,00"),
              AjustaTexto("CERVEJA", 22) + "  1,3x8,00=10,00");
    EXPECT_EQ(LinhaItemLarga("A", "3", "1,00", "3,00").size(), 38);
    // The name is cut to 30 before the tail takes its room.
    EXPECT_EQ(LinhaItemLarga(QString(40, u'N'), "1", "1", "1"),
              QString(30, u'N') + brancos(1) + "  1x1=1");
    EXPECT_THROW(LinhaItemLarga("X", "", "1", "1"), ErroConversao);
}

TEST(Rotinas, LinhaItemColunas) {
    // Six characters for the quantity, 18 for the name and 14 for the two amounts make 38. A whole
    // quantity is padded with zeros to five digits; a fractional one is shown with three decimals,
    // as "1,500".
    EXPECT_EQ(LinhaItemColunas("PIZZA", "2", "30,00", "60,00"),
              "00002 " + AjustaTexto("PIZZA", 18) + "  30,00  60,00");
    EXPECT_EQ(LinhaItemColunas("PIZZA", "2", "30,00", "60,00").size(), 38);
    EXPECT_EQ(LinhaItemColunas("QUEIJO", "1,5", "4,00", "6,00"),
              "1,500 " + AjustaTexto("QUEIJO", 20) + "  4,00  6,00");
    // 4321 marks an addition: "ADIC " and the price only, the name still cut as for both.
    EXPECT_EQ(LinhaItemColunas("BORDA", "4321", "5,00", "21605,00"),
              "ADIC  " + AjustaTexto("BORDA", 16) + "  5,00");
    // The decimal sign is the comma, so a quantity typed with a point is an error and not 1,5.
    EXPECT_THROW(LinhaItemColunas("X", "1.5", "1", "1"), ErroConversao);
}

// Numbers always get a point and three decimals, and a negative value that rounds to zero loses
// its sign. Dates go in as day/month and come out quoted as month/day. A two-digit year is
// completed: 26 becomes 2026 and 80 becomes 1980.
TEST(Rotinas, LiteraisSQL) {
    const struct {
        double v;
        const char* esperado;
    } numeros[] = {{12.5, "12.500"},
                   {-3, "-3.000"},
                   {0, "0.000"},
                   {-0.5, "-0.500"},
                   {1234567.0625, "1234567.063"},
                   {-0.0001, "0.000"},
                   {std::numeric_limits<double>::infinity(), "INF"},
                   {-std::numeric_limits<double>::infinity(), "-INF"},
                   {std::numeric_limits<double>::quiet_NaN(), "NAN"}};
    for (const auto& c : numeros) EXPECT_EQ(NumeroSQL(c.v), c.esperado) << c.v;
    EXPECT_EQ(DataSQL("05/03/26"), "'03/05/2026'");
    EXPECT_EQ(DataSQL("5/3/80"), "'03/05/1980'");
    EXPECT_EQ(DataSQLCurta("05/03/2026"), "'03/05/26'");
    // A day that does not exist, or a mask left blank, throws instead of giving a literal.
    EXPECT_THROW(DataSQL("31/02/26"), ErroConversao);
    EXPECT_THROW(DataSQLCurta("  /  /  "), ErroConversao);
}

TEST(Rotinas, TestesSN) {
    EXPECT_EQ(ValidaData("05/03/26"), "S");
    EXPECT_EQ(ValidaData("05/03/2026"), "S");
    EXPECT_EQ(ValidaData(""), "N");
    EXPECT_EQ(ValidaData("30/02/26"), "N");
    for (const char* t : {"12,5", "-1", "000123"}) {
        EXPECT_EQ(ValidaNumero(t), "S") << t;
        EXPECT_EQ(TestaNumero(t), "S") << t;
    }
    // A point is refused in any position, as a thousands mark as well as a decimal one.
    for (const char* t : {"1.234", "MESA 1", "", "12.5"}) {
        EXPECT_EQ(ValidaNumero(t), "N") << t;
        EXPECT_EQ(TestaNumero(t), "N") << t;
    }
}

// The bit must be a single power of two from 1 to 8192. So 3 gives "N" although 7 contains both of
// its bits, and 16384 gives "N" even when the word has it set.
TEST(Rotinas, TestaBitSoParaPotenciasDeDoisAte8192) {
    const struct {
        int palavra, bit;
        const char* esperado;
    } casos[] = {
        {0, 1, "N"},  {16383, 8192, "S"},  {7, 3, "N"},         {7, 4, "S"},
        {8, 4, "N"},  {16383, 16384, "N"}, {32767, 16384, "N"}, {1, 0, "N"},
        {-1, 1, "S"}, {512, 512, "S"},     {511, 512, "N"},     {16383, -8, "N"},
    };
    for (const auto& c : casos)
        EXPECT_EQ(TestaBit(c.palavra, c.bit), c.esperado) << c.palavra << " " << c.bit;
    // Compares with the plain bitwise test on 169 words spread over the 14-bit range, each against
    // all 14 bits.
    for (int palavra = 0; palavra <= 16383; palavra += 97)
        for (int b = 1; b <= 8192; b <<= 1)
            ASSERT_EQ(TestaBit(palavra, b), (palavra & b) ? "S" : "N");
}

TEST(Rotinas, RemoveAcentos) {
    EXPECT_EQ(RemoveAcentos("AÇÃO"), "ACAO");
    EXPECT_EQ(RemoveAcentos("CAPITAIS SEM ACENTO"), "CAPITAIS SEM ACENTO");
    EXPECT_EQ(RemoveAcentos("àáâãäå ç èéêë ìíîï ñ òóôõö ùüú ÿ"),
              "aaaaaa c eeee iiii n ooooo uuu y");
    EXPECT_EQ(RemoveAcentos("ÀÁÂÃÄÅ Ç ÈÉÊË ÌÍÎÏ Ñ ÒÓÔÕÖ ÙÜÚ"), "AAAAAA C EEEE IIII N OOOOO UUU");
    // Letters the table leaves out pass unchanged.
    EXPECT_EQ(RemoveAcentos("û Û ý Ý Ÿ"), "û Û ý Ý Ÿ");
}

TEST(Rotinas, HorasEDatas) {
    EXPECT_EQ(HoraParaMinutos("01:30"), 90);
    EXPECT_EQ(HoraParaMinutos("00:00"), 0);
    EXPECT_EQ(HoraParaMinutos("23:59"), 1439);
    // Text that is no hour gives 0 and no error, so the caller cannot tell it from midnight.
    EXPECT_EQ(HoraParaMinutos("ab:30"), 0);
    EXPECT_EQ(HoraParaMinutos("10:x5"), 0);
    EXPECT_EQ(HoraParaMinutos(""), 0);
    EXPECT_EQ(TempoAberta(60), "Aberta a 1 horas e 0 minutos");
    EXPECT_EQ(TempoAberta(59), "Aberta a 0 horas e 59 minutos");
    EXPECT_EQ(TempoAberta(125), "Aberta a 2 horas e 5 minutos");
    const QDate d(2026, 3, 5);
    EXPECT_EQ(ParteData(1, d), 5);
    EXPECT_EQ(ParteData(2, d), 3);
    EXPECT_EQ(ParteData(3, d), 2026);
    // Parts are 1 for the day, 2 for the month and 3 for the year; any other number gives -1.
    EXPECT_EQ(ParteData(4, d), -1);
    EXPECT_EQ(ParteData(0, d), -1);
}

TEST(Rotinas, CodigoImpressora) {
    const char* esperados[] = {"VI", "SM1", "SM2", "S1", "S2", "S3",  "S4",  "S5",
                               "S6", "S7",  "JT",  "JT", "VI", "SM3", "SM4", "MSP"};
    // The position in the list is the code typed. 10 and 11 share "JT", and 12 goes back to "VI".
    for (int i = 0; i < 16; ++i) EXPECT_EQ(CodigoImpressora(QString::number(i)), esperados[i]);
    // The text has to match exactly: "01" and " 1" are not taken as 1, and whatever is unknown
    // falls back to "VI", the same as 0.
    for (const char* t : {"16", "", " 1", "01", "Visualizar", "EPSON TM-T20"})
        EXPECT_EQ(CodigoImpressora(t), "VI") << t;
}

TEST(Rotinas, FormAbertoVeClassesDerivadas) {
    EXPECT_FALSE(FormAberto<QDialog>());
    {
        // The dialog is never shown, so what counts is that the object exists. It is found under
        // its own class and under its base.
        QFileDialog derivada;
        EXPECT_TRUE(FormAberto<QDialog>());
        EXPECT_TRUE(FormAberto<QFileDialog>());
    }
    EXPECT_FALSE(FormAberto<QDialog>());
    auto base = std::make_unique<QDialog>();
    EXPECT_TRUE(FormAberto<QDialog>());
    // The search does not work the other way: a plain QDialog is no QFileDialog.
    EXPECT_FALSE(FormAberto<QFileDialog>());
}

// Builds a red picture of the given size, encoded in memory, so the test needs no file on disk.
QByteArray imagem(const char* formato, int l, int a) {
    QImage img(l, a, QImage::Format_RGB32);
    img.fill(Qt::red);
    QByteArray b;
    QBuffer buf(&b);
    buf.open(QIODevice::WriteOnly);
    img.save(&buf, formato);
    return b;
}

TEST(Rotinas, RedimensionaImagem) {
    const QByteArray png = imagem("PNG", 200, 100);
    const QByteArray jpeg = RedimensionaImagem(png, 94, 47, "JPEG");
    QImage lida;
    ASSERT_TRUE(lida.loadFromData(jpeg));
    EXPECT_EQ(lida.size(), QSize(94, 47));
    // These two bytes open every JPEG stream, which shows that the picture was really converted
    // from PNG and not only resized.
    EXPECT_TRUE(jpeg.startsWith("\xFF\xD8"));
    // With no kind given the source's own is kept.
    const QByteArray mesma = RedimensionaImagem(png, 10, 30);
    EXPECT_TRUE(mesma.startsWith("\x89PNG"));
    EXPECT_TRUE(RedimensionaImagem("nao e imagem", 10, 10).isEmpty());
}

TEST(Rotinas, PortaEscreve42CaracteresECrLf) {
    teste::RaizTemporaria raiz;
    // Messages are recorded from here on, so the check near the end can show that none appeared.
    // It is switched off again as the last step.
    plat::ui::Respostas::liga();
    const QString arq = raiz.caminho() + "/porta.txt";
    EXPECT_FALSE(AbrePorta(arq));  // only an existing device is opened
    QFile f(arq);
    // Opening for writing and closing creates the empty file that AbrePorta requires.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    ASSERT_TRUE(AbrePorta(arq));
    // Sixty characters: 50 digits and then 10 others. The cut at 42 leaves four full runs of
    // digits plus "01", so the accented letters never reach the file.
    const QString sessenta = QString("0123456789").repeated(5) + "ÁÉÍÓÚçãõ@#";
    EscrevePorta(sessenta);
    // An empty text still writes its line end, which is how a blank line is printed.
    EscrevePorta("");
    FechaPorta();
    EscrevePorta("depois de fechada");  // a refused write is silent
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QString("0123456789").repeated(4).toLatin1() + "01\r\n\r\n");
    EXPECT_TRUE(plat::ui::Respostas::mostradas().empty());
    plat::ui::Respostas::desliga();
}

}  // namespace
