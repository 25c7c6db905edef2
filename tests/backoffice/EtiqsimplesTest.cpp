/*
 * Prints the simple label sheet, five labels across, through its window and checks the model
 * handed to the preview, then checks the settings file behind the sheet's geometry. The adjust
 * window writes etiqueta2.INI and LeGeometriaSimples reads it back, with defaults of its own for
 * lines it cannot use.
 */
#include "backoffice/UnitEtiqsimples.h"

#include "foundation/Config.h"
#include "foundation/UnitLogon.h"
#include "platform/report/Visualizacao.h"
#include "tests/backoffice/LeBarras.h"
#include "tests/support/Janela.h"

#include <QFile>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>

namespace {

using namespace plat::report;
using teste::LeBarras;

class EtiqsimplesTest : public teste::JanelaTest {
  protected:
    void SetUp() override {
        JanelaTest::SetUp();
        // Seven products fill one row of five and leave two for the next. The last has a null
        // price, to show how that prints.
        for (int i = 1; i <= 7; ++i)
            Logon().executa("insert into PRODUTOS (CODIGO, NOME, VALOR) values (?, ?, ?)",
                            {QString("%1").arg(i, 6, 10, QChar('0')),
                             "PRODUTO NUMERO " + QString::number(i) + " GRANDE",
                             i == 7 ? QVariant() : QVariant(i * 1.5)});
    }
};

TEST_F(EtiqsimplesTest, SeteProdutosEmDuasLinhas) {
    TFormEtiqsimples w;
    EXPECT_EQ(w.Edit1->text(), "000001");
    EXPECT_EQ(w.Edit2->text(), "000007");
    Modelo m;
    // Set up before the click, which opens the preview. The model is copied out while the preview
    // exists, and reject then closes it.
    quando<Visualizacao>([&m](Visualizacao& v) {
        m = v.modelo();
        v.reject();
    });
    w.BitBtn2->click();
    // The first column holds products 1 and 6. The names are cut to 15 characters, which drops the
    // number and the last word.
    EXPECT_EQ(m.textos("nome1"), QStringList({"PRODUTO NUMERO ", "PRODUTO NUMERO "}));
    EXPECT_EQ(m.textos("preco1"), QStringList({"R$ 1,50", "R$ 9,00"}));
    EXPECT_EQ(m.textos("preco2"), QStringList({"R$ 3,00", "R$ 0,00"}));  // no price
    EXPECT_EQ(m.textos("preco3").size(), 1);
    EXPECT_EQ(m.itens("barras5").size(), 1u);
    EXPECT_EQ(LeBarras(m, *m.itens("barras2")[1]), "000007");
    EXPECT_EQ(LeBarras(m, *m.itens("barras5")[0]), "000005");
}

TEST_F(EtiqsimplesTest, AjusteDaFolha) {
    {
        TFormAjuEti2 a;
        ASSERT_EQ(a.Edit.size(), 9u);
        EXPECT_EQ(a.Edit[0]->text(), "57");
        EXPECT_EQ(a.Edit[8]->text(), "12");
        // The spaces must be gone from the saved line.
        a.Edit[1]->setText(" 20 ");
        a.Confirma();
    }
    QFile f(CaminhoConfig("etiqueta2.INI"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(),
              QByteArray("57\r\n20\r\n109\r\n213\r\n322\r\n428\r\n534\r\n640\r\n12\r\n"));
    GeometriaSimples g = LeGeometriaSimples();
    EXPECT_EQ(g.altura, 57);
    EXPECT_EQ(g.colunas, (std::array<int, 5>{20, 109, 213, 322, 428}));

    // Missing or bad lines take the report's defaults.
    GravaConfig("etiqueta2.INI", {"abc", "5"});
    g = LeGeometriaSimples();
    EXPECT_EQ(g.altura, 80);
    EXPECT_EQ(g.colunas, (std::array<int, 5>{5, 150, 300, 450, 600}));
    EXPECT_EQ(g.margemTopo, 12);
}

}  // namespace
