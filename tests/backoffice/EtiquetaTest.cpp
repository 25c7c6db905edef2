/*
 * Follows the bar code labels from the product range to the printed sheet. ProdutosDaFaixa reads
 * the products, MontaEtiquetas lays them out in rows of up to four columns, and the sheet turns
 * the rows into a model whose bar codes are decoded again to prove them readable. The geometry
 * comes from etiqueta1.INI, which the adjust window writes and the sheet reads. The last tests go
 * through the two printing windows and capture the model from the preview.
 */
#include "backoffice/UnitEtiqueta.h"

#include "foundation/Config.h"
#include "foundation/UnitLogon.h"
#include "platform/report/Visualizacao.h"
#include "tests/backoffice/LeBarras.h"
#include "tests/support/Janela.h"

#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>

namespace {

using namespace plat::report;
using teste::LeBarras;

class EtiquetaTest : public teste::JanelaTest {
  protected:
    void SetUp() override {
        JanelaTest::SetUp();
        const char* produtos[][3] = {{"000001", "CERVEJA LATA", "4.5"},
                                     {"000002", "AGUA", "2"},
                                     {"000003", "REFRIGERANTE", "5"},
                                     {"000004", "SUCO", "6"},
                                     {"000005", "VINHO", "40"}};
        for (const auto& p : produtos)
            Logon().executa("insert into PRODUTOS (CODIGO, NOME, VALOR) values (?, ?, ?)",
                            {p[0], p[1], QString(p[2]).toDouble()});
    }
    // The three codes cover the choice of symbology. In the first the check digit fits: 36 + 3 *
    // 33 = 135, so 5 is needed to reach 140. The second ends in 0 instead, and the third has only
    // six digits.
    static std::vector<ProdutoEtiqueta> Tres() {
        return {{"7891234567895", "EAN VALIDO", "1.00", {}},
                {"7891234567890", "DIGITO ERRADO", "2.00", {}},
                {"000123", "SEIS DIGITOS", "3.00", {}}};
    }
    static Modelo Folha(const std::vector<LinhaEtiqueta>& linhas, int porLinha) {
        TFormEtiqBar f(linhas, porLinha, "BAR DO PORTO", Papel::A4);
        return f.QuickRep1.gera();
    }
    // Each bar code decodes to its column's code and stands at its texts' left edge.
    static void ConfereColunas(const Modelo& m, const QStringList& codigos) {
        // The item names in the model count columns from 1, the list from 0.
        for (int c = 0; c < codigos.size(); ++c) {
            const QString n = QString::number(c + 1);
            const auto barras = m.itens("barras" + n);
            const auto codigo = m.itens("codigo" + n);
            ASSERT_EQ(barras.size(), 1u) << c;
            ASSERT_EQ(codigo.size(), 1u) << c;
            EXPECT_NEAR(barras[0]->area.left(), codigo[0]->area.left(), 1e-6) << c;
            EXPECT_EQ(LeBarras(m, *barras[0]), codigos[c]);
        }
    }
};

TEST_F(EtiquetaTest, LinhasDaFolha) {
    const auto cinco = ProdutosDaFaixa(Logon(), "000001", "000005", false);
    ASSERT_EQ(cinco.size(), 5u);
    EXPECT_EQ(cinco[0].nome, "CERVEJA LATA");
    EXPECT_EQ(cinco[0].preco, "4,50");

    // The second argument is a choice, not a count: 0 gives one label of each product, 1 gives
    // four and 2 gives eight. Five products at one each need two rows of four, and unused places
    // hold empty codes.
    auto um = MontaEtiquetas(cinco, 0, 4);
    ASSERT_EQ(um.size(), 2u);
    EXPECT_EQ(um[0].cod, (std::array<QString, 4>{"000001", "000002", "000003", "000004"}));
    EXPECT_EQ(um[1].cod, (std::array<QString, 4>{"000005", "", "", ""}));

    // Two per row keeps the four-place array and leaves the last two places empty, so five
    // products take three rows.
    const auto dois = MontaEtiquetas(cinco, 0, 2);
    ASSERT_EQ(dois.size(), 3u);
    EXPECT_EQ(dois[0].cod, (std::array<QString, 4>{"000001", "000002", "", ""}));

    const auto quatro = MontaEtiquetas(cinco, 1, 4);  // "04 de cada"
    ASSERT_EQ(quatro.size(), 5u);
    EXPECT_EQ(quatro[4].cod, (std::array<QString, 4>{"000005", "000005", "000005", "000005"}));
    EXPECT_EQ(MontaEtiquetas(cinco, 2, 4).size(), 10u);  // "08 de cada"

    EXPECT_TRUE(ProdutosDaFaixa(Logon(), "000009", "000010", false).empty());
    // The last argument asks for labels without a price, which comes back as an empty string.
    const auto semPreco = ProdutosDaFaixa(Logon(), "000002", "000002", true);
    ASSERT_EQ(semPreco.size(), 1u);
    EXPECT_EQ(semPreco[0].preco, "");

    // "2 p/linha" leaves columns 3 and 4 out, also with four of each; no price: code and a blank.
    const Modelo m = Folha(MontaEtiquetas(semPreco, 1, 2), 2);
    EXPECT_EQ(m.textos("codigo1"), QStringList{"000002 "});
    // One row only: with two per row, the four copies are not wrapped onto a second row; the
    // copies for columns 3 and 4 are dropped.
    EXPECT_EQ(m.textos("codigo2").size(), 1);
    EXPECT_TRUE(m.itens("codigo3").empty());
    EXPECT_TRUE(m.itens("barras4").empty());
    EXPECT_TRUE(m.itens("empresa4").empty());
}

TEST_F(EtiquetaTest, CodigosDeBarrasSobSuasColunas) {
    const Modelo m = Folha(MontaEtiquetas(Tres(), 0, 4), 4);
    ConfereColunas(m, {"7891234567895", "7891234567890", "000123"});
    // Only a 13-digit code with a right check digit becomes EAN-13. The one with a wrong digit
    // falls back to Code 39, which still carries it unchanged.
    EXPECT_EQ(m.itens("barras1")[0]->barras->tipo, plat::barcode::Tipo::Ean13);
    EXPECT_EQ(m.itens("barras2")[0]->barras->tipo, plat::barcode::Tipo::Code39);
    EXPECT_EQ(m.itens("codigo1")[0]->fonte.tamanho, 7);  // no settings file

    // A code no symbology takes leaves its label without a bar code; the sheet goes on.
    const Modelo sem =
        Folha(MontaEtiquetas({{"ÇÃO", "ESTRANHO", "", {}}, {"000123", "B", "", {}}}, 0, 2), 2);
    EXPECT_TRUE(sem.itens("barras1").empty());
    EXPECT_EQ(sem.textos("nome1"), QStringList{"ESTRANHO"});
    EXPECT_EQ(LeBarras(sem, *sem.itens("barras2")[0]), "000123");
}

TEST_F(EtiquetaTest, AjusteGravaOArquivoEAFolhaOSegue) {
    const QString arquivo = CaminhoConfig("etiqueta1.INI");
    {
        TFormAjuEti1 f;
        EXPECT_EQ(f.Edit[0]->text(), "71");
        EXPECT_EQ(f.Edit[5]->text(), "7");
        // The spaces around 90 and 570 test the trimming: the file must hold the bare numbers.
        const char* novos[] = {" 90", "30", "210", "390", "570 ", "12"};
        for (int i = 0; i < 6; ++i) f.Edit[i]->setText(novos[i]);
        f.Confirma();
    }
    QFile f(arquivo);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("90\r\n30\r\n210\r\n390\r\n570\r\n12\r\n"));

    const GeometriaEtiqueta g = GeometriaFolha();
    EXPECT_EQ(g.altura, 90);
    EXPECT_EQ(g.colunas, (std::array<int, 4>{30, 210, 390, 570}));
    EXPECT_EQ(g.margemTopo, 12);
    EXPECT_EQ(g.fonte, 6);  // the adjust window writes no line 7

    const Modelo m = Folha(MontaEtiquetas(Tres(), 0, 4), 4);
    EXPECT_EQ(m.itens("codigo1")[0]->fonte.tamanho, 6);
    // The distance between two columns is the difference of their settings, 210 - 30 = 180 pixels,
    // converted to the units of the model.
    EXPECT_NEAR(m.itens("codigo2")[0]->area.left() - m.itens("codigo1")[0]->area.left(), px(180),
                1e-6);
    ConfereColunas(m, {"7891234567895", "7891234567890", "000123"});

    // Bad and missing lines of an existing file take the sheet's fallbacks; the adjust window
    // shows the defaults for the lines the file lacks.
    GravaConfig("etiqueta1.INI", {"x", "40", "-5", "1e3"});
    const GeometriaEtiqueta r = GeometriaFolha();
    EXPECT_EQ(r.altura, 64);
    EXPECT_EQ(r.colunas, (std::array<int, 4>{40, 213, 385, 565}));
    EXPECT_EQ(r.margemTopo, 11);
    TFormAjuEti1 a;
    EXPECT_EQ(a.Edit[1]->text(), "40");
    // The window has its own default for the absent line, 536, where the sheet uses 565.
    EXPECT_EQ(a.Edit[4]->text(), "536");
    a.Restaura();
    EXPECT_EQ(a.Edit[1]->text(), "8");

    // Only whole pixels from the edge, within the largest sheet, are kept.
    const QString foraDaFolha = "|   Valor maior que a folha: até 1122 pixels   |";
    // The first member is the index of the edit to spoil; the others keep the defaults restored
    // before each case. The pair 1123 here and 1122 after the loop marks the exact limit.
    const struct {
        int campo;
        const char* errado;
        QString mensagem;
    } casos[] = {{3, "-5", "Somente informar numeros inteiros"},
                 {3, "12,5", "Somente informar numeros inteiros"},
                 {3, "", "Somente informar numeros inteiros"},
                 {3, "1000000000", foraDaFolha},
                 {0, "1123", foraDaFolha},
                 {5, "99999", foraDaFolha}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.errado);
        // Clears the messages of the previous case, so the list compared below holds only this
        // one's.
        plat::ui::Respostas::limpa();
        a.Restaura();
        a.Edit[c.campo]->setText(c.errado);
        a.BitBtn3->click();
        EXPECT_EQ(mensagens(), QStringList{c.mensagem});
        // The -5 was put in the file by GravaConfig above. Finding it still there shows that the
        // refused values were not saved and that Restaura changes only the window.
        EXPECT_EQ(LeLinhaConfig("etiqueta1.INI", 2), "-5");
    }
    plat::ui::Respostas::limpa();
    a.Restaura();
    a.Edit[0]->setText("1122");
    a.BitBtn3->click();
    EXPECT_TRUE(mensagens().isEmpty());
    EXPECT_EQ(LeLinhaConfig("etiqueta1.INI", 0), "1122");
}

TEST_F(EtiquetaTest, PaginaDeLinhas) {
    Logon().executa("insert into PRODUTOS (CODIGO, NOME) values ('000123', 'SEM PRECO')");
    GravaConfig("etiqueta1.INI", {"80", "x"});  // a bad line takes the default
    TFormEtiqForm w;
    // Lays the window out at its natural size first, as it must fit a 1024 by 768 screen.
    w.adjustSize();
    EXPECT_LE(w.height(), 768);
    EXPECT_LE(w.width(), 1024);
    w.Edit[0]->setText("1");
    // No product has this code, so its row must stay blank instead of closing up, just like the
    // second one, which is left unfilled.
    w.Edit[2]->setText("999");
    w.Edit[3]->setText("000123");
    Modelo m;
    quando<Visualizacao>([&m](Visualizacao& v) {
        m = v.modelo();
        v.reject();
    });
    w.BitBtn1->click();
    EXPECT_EQ(m.textos("codigo1"), QStringList({"Cod:000001", "Cod:000123"}));
    // The same product is repeated across all four columns of its row.
    EXPECT_EQ(m.textos("codigo4"), QStringList({"Cod:000001", "Cod:000123"}));
    EXPECT_EQ(m.textos("preco1"), QStringList({"R$:        4,50", "R$:        0,00"}));
    EXPECT_EQ(m.textos("empresa1").size(), 2);
    const auto cod = m.itens("codigo1");
    // Lines 2 and 3 are empty rows: the fourth row lies three rows below the first.
    EXPECT_NEAR(cod[1]->area.top() - cod[0]->area.top(), 3 * px(80), 1e-6);
    // The file's second line is bad, so the first column takes the default of 8 pixels, placed
    // after an offset of 10.
    EXPECT_NEAR(cod[0]->area.left(), 10 + px(8), 1e-6);
    EXPECT_NEAR(m.itens("barras1")[0]->area.left(), cod[0]->area.left(), 1e-6);
    EXPECT_EQ(LeBarras(m, *m.itens("barras1")[0]), "000001");
    EXPECT_EQ(LeBarras(m, *m.itens("barras3")[1]), "000123");
}

TEST_F(EtiquetaTest, JanelaImprimeAFaixa) {
    TFormEtiqueta w;
    EXPECT_EQ(w.Edit1->text(), "000001");
    EXPECT_EQ(w.Edit2->text(), "000005");
    w.Edit2->setText("3");
    // setText does not emit this signal, so it is sent by hand to run the code that pads 3 to
    // 000003.
    emit w.Edit2->editingFinished();
    EXPECT_EQ(w.Edit2->text(), "000003");
    Modelo m;
    quando<Visualizacao>([&m](Visualizacao& v) {
        m = v.modelo();
        v.reject();
    });
    w.BitBtn2->click();
    EXPECT_EQ(m.textos("codigo1"), QStringList{"000001 4,50"});
    EXPECT_EQ(m.textos("codigo3"), QStringList{"000003 5,00"});
    // Three products at one label each leave the fourth column without any item.
    EXPECT_TRUE(m.itens("codigo4").empty());
}

}  // namespace
