/*
 * Checks the mailing labels: which customers each filter picks, and how the window keeps its label
 * settings. The filter function is called directly on the fixture's customers. The window test
 * then confirms twice, reading each preview's model, and compares the settings file with what was
 * typed; the second window must open with the values the first one wrote.
 */
#include "backoffice/UnitMalaDir.h"

#include "foundation/UnitLogon.h"
#include "platform/report/Visualizacao.h"
#include "tests/support/Janela.h"

#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>

namespace {

using plat::report::Modelo;
using plat::report::Visualizacao;

class MalaDirTest : public teste::JanelaTest {
  protected:
    void SetUp() override {
        JanelaTest::SetUp();
        auto& c = Logon();
        c.executa("delete from CLIENTES");
        cliente(3, "CARLA", QDate(1990, 3, 15));
        cliente(1, "ANA", QDate(1980, 3, 31));
        cliente(2, "BETO", QDate(2000, 2, 29));
        cliente(4, "DINO", {});
        // Born in March with a name of blanks: the month filter would list this customer if blanks
        // counted as a name.
        cliente(5, "   ", QDate(1970, 3, 1));
    }
    void cliente(int codigo, const QString& nome, const QVariant& nasc) {
        Logon().executa(
            "insert into CLIENTES (CODIGO, NOME, ENDERECO, CIDADE, ESTADO, CEP, NASC) values "
            "(?, ?, 'RUA A, 10', 'SANTOS', 'SP', '11000-000', ?)",
            {codigo, nome, nasc});
    }
    static QStringList nomes(const std::vector<LinhaMala>& l) {
        QStringList s;
        for (const auto& m : l) s << m.nome;
        return s;
    }
};

TEST_F(MalaDirTest, Filtros) {
    auto& c = Logon();
    // Customers in code order; an empty name gets no label.
    EXPECT_EQ(nomes(ClientesDaMala(c, "00", 0)), QStringList({"ANA", "BETO", "CARLA", "DINO"}));
    // Kind "01" goes by month of birth, here March, and kind "02" by customer code. Month 0 and
    // code 9 match nobody.
    EXPECT_EQ(nomes(ClientesDaMala(c, "01", 3)), QStringList({"ANA", "CARLA"}));
    EXPECT_TRUE(ClientesDaMala(c, "01", 0).empty());
    EXPECT_EQ(nomes(ClientesDaMala(c, "02", 2)), QStringList({"BETO"}));
    EXPECT_TRUE(ClientesDaMala(c, "02", 9).empty());
}

TEST_F(MalaDirTest, ConfirmarGravaOsAjustesEImprime) {
    // The defaults 95 and 7 expected below hold just while no settings file exists.
    EXPECT_FALSE(QFile::exists(CaminhoEtiqueta3()));
    {
        TFormMalaDir w;
        EXPECT_EQ(w.Edit1->text(), "95");
        EXPECT_EQ(w.Edit6->text(), "7");
        // The window is never shown, so isVisible() would be false in both states; isHidden()
        // tells them apart.
        EXPECT_TRUE(w.Edit2->isHidden());
        w.ComboBox1->setCurrentIndex(1);
        EXPECT_FALSE(w.Edit2->isHidden());
        EXPECT_EQ(w.Edit2->text(), "01");
        w.Edit2->setText("3");
        w.Edit1->setText(" 100 ");
        Modelo m;
        quando<Visualizacao>([&m](Visualizacao& v) {
            m = v.modelo();
            v.reject();
        });
        w.BitBtn1->click();
        EXPECT_EQ(m.textos("nome"), QStringList({"ANA", "CARLA"}));
        EXPECT_EQ(m.textos("estado"), QStringList({"SP", "SP"}));
        const auto nomes = m.itens("nome");
        ASSERT_EQ(nomes.size(), 2u);
        // The first setting is the distance from one label to the next: the typed 100, trimmed of
        // its blanks, separates the tops of the two names.
        EXPECT_NEAR(nomes[1]->area.top() - nomes[0]->area.top(), plat::report::px(100), 1e-6);
    }
    QFile f(CaminhoEtiqueta3());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("100\r\n7\r\n"));

    // The next opening shows what was written; a code that is no number matches nobody.
    TFormMalaDir w;
    EXPECT_EQ(w.Edit1->text(), "100");
    w.ComboBox1->setCurrentIndex(2);
    w.Edit2->setText("x");
    Modelo m;
    quando<Visualizacao>([&m](Visualizacao& v) {
        m = v.modelo();
        v.reject();
    });
    w.BitBtn1->click();
    // "x" is turned into 0, a code no fixture customer has, so the preview opens without labels.
    EXPECT_EQ(w.Edit2->text(), "0");
    EXPECT_TRUE(m.itens("nome").empty());
}

}  // namespace
