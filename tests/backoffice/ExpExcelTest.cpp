/*
 * Exports products, suppliers and customers to xlsx files and reads the cells back from the raw
 * XML, so that both the value and the type of a cell can be compared. The window tests replace the
 * function that would open the file with one that records the path and answers as told. They also
 * cover empty tables, the message shown when nothing opens the file, and the file permissions.
 */
#include "backoffice/UnitExpExcel.h"

#include "foundation/UnitLogon.h"
#include "tests/support/Janela.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>

#include <map>

namespace {

// The cells of the first sheet by reference: "s:" text, "n:" number, "d:" date serial.
std::map<QString, QString> Celulas(const QString& xlsx) {
    // An xlsx file is a zip archive; the -p option of unzip sends one part to standard output. The
    // program must be installed for these tests to find any cells.
    auto le = [&](const char* parte) {
        QProcess p;
        p.start("unzip", {"-p", xlsx, parte});
        p.waitForFinished();
        return QString::fromUtf8(p.readAllStandardOutput());
    };
    // Text cells store only an index into this list, so its order must match the file. The pattern
    // accepts plain entries alone; one with formatted runs would be skipped and shift the indexes
    // after it.
    QStringList compartilhados;
    const QRegularExpression si("<si><t[^>]*>([^<]*)</t></si>");
    for (auto it = si.globalMatch(le("xl/sharedStrings.xml")); it.hasNext();)
        compartilhados << it.next().captured(1);
    std::map<QString, QString> celulas;
    // Matches only cells that have a value, so an empty cell is missing from the map. The tests
    // check that with count, since operator[] would insert it.
    const QRegularExpression c("<c r=\"([A-Z]+[0-9]+)\"([^>]*)><v>([^<]*)</v></c>");
    for (auto it = c.globalMatch(le("xl/worksheets/sheet1.xml")); it.hasNext();) {
        const auto m = it.next();
        const QString atrib = m.captured(2), v = m.captured(3);
        // The text type is tested first, so a styled text cell still counts as text. Among the
        // rest, any style attribute is read as a date, which holds while the export styles no
        // plain number.
        if (atrib.contains("t=\"s\""))
            celulas[m.captured(1)] = "s:" + compartilhados.value(v.toInt());
        else
            celulas[m.captured(1)] = (atrib.contains(" s=") ? "d:" : "n:") + v;
    }
    return celulas;
}

class ExpExcelTest : public teste::JanelaTest {
  protected:
    void SetUp() override {
        JanelaTest::SetUp();
        TFormExpExcel::Abridor = [this](const QString& c) {
            abertos << c;
            return abre;
        };
    }
    void TearDown() override {
        // Abridor is static and its lambda holds this fixture's address, so it must be emptied
        // before the fixture is destroyed.
        TFormExpExcel::Abridor = {};
        JanelaTest::TearDown();
    }
    QStringList abertos;
    bool abre = true;
};

TEST_F(ExpExcelTest, ColunasTiposEOrdem) {
    auto& c = Logon();
    // Stored order: by ID, not by code.
    c.executa(
        "insert into PRODUTOS (ID, CODIGO, NOME, VALOR, UNIDADE, CUSTO, MEDIO) values "
        "(2, '000012', 'CERVEJA', 12.5, 'UN', 3.125, null)");
    c.executa("insert into PRODUTOS (ID, CODIGO, NOME, VALOR) values (5, '000001', 'AGUA', 2)");
    c.executa(
        "insert into FORNECEDOR (ID, CODIGO, NOME, CEP) values (1, 45, 'DISTRIB', '01234-000')");
    c.executa("delete from CLIENTES");  // the new database's own customer
    c.executa(
        "insert into CLIENTES (ID, CODIGO, NOME, NASC, RG) values (1, 7, 'ANA', null, '0012')");
    c.executa("insert into CLIENTES (ID, CODIGO, NOME, NASC) values (2, 3, 'BIA', ?)",
              {QDate(1990, 3, 15)});

    const QString p = ExportaPlanilha(c, Exportacao::Produtos);
    EXPECT_TRUE(p.startsWith(raiz.caminho() + "/Exporta/PRODUTOS_")) << p.toStdString();
    auto cel = Celulas(p);
    const char* cabecalho[] = {"CODIGO", "NOME", "VALOR", "UNIDADE", "CUSTO", "MEDIO"};
    // The header names sit in row 1, from A1 to F1.
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(cel[QString(QChar('A' + i)) + "1"].toStdString(),
                  std::string("s:") + cabecalho[i]);
    // The product code is written as text with a prefix, so its leading zeros stay. Row 2 is ID 2,
    // although its code is the higher one.
    EXPECT_EQ(cel["A2"], "s:Cod:000012");
    EXPECT_EQ(cel["C2"], "n:12.5");
    EXPECT_EQ(cel["E2"], "n:3.125");
    EXPECT_EQ(cel.count("F2"), 0u);  // empty
    EXPECT_EQ(cel["A3"], "s:Cod:000001");

    cel = Celulas(ExportaPlanilha(c, Exportacao::Fornecedores));
    EXPECT_EQ(cel["A1"], "s:CODIGO");
    EXPECT_EQ(cel["K1"], "s:EMAIL");
    // Supplier and customer codes are numbers, while the postal code and RG stay text, or
    // 01234-000 and 0012 would lose their zeros.
    EXPECT_EQ(cel["A2"], "n:45");
    EXPECT_EQ(cel["F2"], "s:01234-000");

    cel = Celulas(ExportaPlanilha(c, Exportacao::Clientes));
    EXPECT_EQ(cel["J1"], "s:NASC");
    EXPECT_EQ(cel["L1"], "s:CPF");
    EXPECT_EQ(cel["A2"], "n:7");
    EXPECT_EQ(cel.count("J2"), 0u);
    EXPECT_EQ(cel["K2"], "s:0012");
    EXPECT_EQ(cel["A3"], "n:3");
    // The serial counts days from 30/12/1899: 1 January 1990 is 32874, and 73 days later comes
    // 32947.
    EXPECT_EQ(cel["J3"], "d:32947");  // 15/03/1990
}

TEST_F(ExpExcelTest, JanelaTabelaVaziaENovoArquivoACadaVez) {
    TFormExpExcel w;
    w.BitBtn2->click();
    w.BitBtn2->click();
    ASSERT_EQ(abertos.size(), 2);
    // Two exports in quick succession must not share a name, or the second would overwrite the
    // first.
    EXPECT_NE(abertos[0], abertos[1]);
    for (const QString& a : abertos) {
        EXPECT_TRUE(QFileInfo::exists(a));
        const auto cel = Celulas(a);
        EXPECT_EQ(cel.size(), 11u);  // the header only
    }
    EXPECT_EQ(w.ProgressBar1->value(), 0);
    EXPECT_TRUE(mensagens().isEmpty());

    // No program opens it: the window says where it is.
    abre = false;
    // Removes the customer a new database comes with, whose code could clash with the one inserted
    // next.
    Logon().executa("delete from CLIENTES");
    Logon().executa("insert into CLIENTES (ID, CODIGO, NOME) values (1, 1, 'ANA')");
    w.BitBtn4->click();
    ASSERT_EQ(abertos.size(), 3);
    ASSERT_EQ(mensagens().size(), 1);
    EXPECT_EQ(mensagens()[0], "Arquivo gravado em " + abertos[2]);
    // Names, addresses and phones: the file and the folder the export made are the owner's.
    const auto soDoDono = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
    // Qt also reports the current user's access in the User bits. They are masked out, and the
    // exact comparison then fails if group or others have any right.
    EXPECT_EQ(QFile::permissions(abertos[2]) & ~(QFileDevice::ReadUser | QFileDevice::WriteUser),
              soDoDono);
    // A folder also needs the execute bit, without which its owner could not enter it.
    EXPECT_EQ(QFile::permissions(QFileInfo(abertos[2]).path()) &
                  ~(QFileDevice::ReadUser | QFileDevice::WriteUser | QFileDevice::ExeUser),
              soDoDono | QFileDevice::ExeOwner);
}

}  // namespace
