/*
 * Checks the per-product result of a range of cash registers: the figures computed from the sales
 * lines, the printed report with its category groups and totals, its PDF and RTF copies, and the
 * window that asks for the range. The fixture seeds products and sales lines. The first test
 * carries them through the query, the report model and the exported files; the second drives the
 * window through the window registry.
 */
#include "checkout/UnitApura.h"

#include "checkout/RegistroCaixa.h"
#include "foundation/Janelas.h"
#include "foundation/UnitLogon.h"
#include "platform/report/Modelo.h"
#include "platform/report/Visualizacao.h"
#include "tests/support/Exportacoes.h"
#include "tests/support/Janela.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>

namespace {

class ApuraTest : public teste::JanelaTest {
  protected:
    void SetUp() override {
        JanelaTest::SetUp();
        for (const char* sql : {
                 "insert into PRODUTOS (CODIGO, NOME, CUSTO, CLASSE) values ('000001', 'AGUA', "
                 "1.333, 2)",
                 "insert into PRODUTOS (CODIGO, NOME, CUSTO, CLASSE) values ('000002', 'PICANHA', "
                 "20, 10)",
                 "insert into ESTFIC (CODIGO, SAIDA, VALOR, CAIXA) values ('000001', 3, 2.5, 4)",
                 "insert into ESTFIC (CODIGO, SAIDA, VALOR, CAIXA) values ('000002', 1, 45, 5)",
                 "insert into ESTFIC (CODIGO, SAIDA, VALOR, CAIXA) values ('000001', 1, 3, 5)",
                 // A code no longer in PRODUTOS, a composition row, another register.
                 "insert into ESTFIC (CODIGO, SAIDA, VALOR, CAIXA) values ('000099', 2, 4, 5)",
                 "insert into ESTFIC (CODIGO, HISTORICO, SAIDA, VALOR, CAIXA) values ('', "
                 "'PIZZA', 1, 30, 5)",
                 "insert into ESTFIC (CODIGO, SAIDA, VALOR, CAIXA) values ('000001', 9, 2.5, 6)",
             })
            Logon().executa(sql);
    }
};

TEST_F(ApuraTest, CategoriasComoTextoEApuradoDoImpresso) {
    // Both ends of the range count, so registers 4 and 5 are in and the 9 units of register 6 are
    // out. The PIZZA row has no product code and is left out too, which leaves three codes.
    const auto l = Apuracao(Logon(), 4, 5);
    ASSERT_EQ(l.size(), 3u);
    // The unknown code (empty category) first, then "10" before "2".
    EXPECT_EQ(l[0].codigo, "000099");
    EXPECT_EQ(l[0].nome, "");
    EXPECT_EQ(l[1].classe, "10");
    EXPECT_EQ(l[2].codigo, "000001");
    // Lines of one code are added up across registers and prices: 3 x 2,50 + 1 x 3,00 = 10,50 for
    // 4 units.
    EXPECT_DOUBLE_EQ(l[2].quant, 4);
    EXPECT_DOUBLE_EQ(l[2].venda, 10.5);

    TFormApuQui form;
    form.Preenche("Caixas de numeros 4 a 5", l);
    const auto m = form.QuickRep1.gera();
    // 4 x 1,333 = 5,332 prints 5,33; the result is 10,50 - 5,33.
    EXPECT_EQ(m.textos("apurado"), QStringList({"8,00", "25,00", "5,17"}));
    EXPECT_EQ(m.textos("custo"), QStringList({"0,00", "20,00", "5,33"}));
    // Three groups but two labels: the empty category puts no text on the page.
    EXPECT_EQ(m.textos("classe"), QStringList({"10", "2"}));
    // The total adds the results as printed: 8,00 + 25,00 + 5,17.
    EXPECT_EQ(m.textos("t.apurado"), QStringList({"38,17"}));
    EXPECT_EQ(m.textos("g.apurado").last(), "        5,17");
    EXPECT_EQ(m.textos("faixa"), QStringList({"Caixas de numeros 4 a 5"}));

    QTemporaryDir dir;
    plat::report::Visualizacao v(m, form.QuickRep1.exportacoes());
    v.exporta(plat::report::Exporta::Pdf, dir.filePath("a.pdf"));
    v.exporta(plat::report::Exporta::Rtf, dir.filePath("a.rtf"));
    const QString pdf = teste::TextoDoPdf(dir.filePath("a.pdf"));
    EXPECT_TRUE(pdf.contains("Controle de Estoque - Apuração de Resultado")) << pdf.toStdString();
    EXPECT_TRUE(teste::LinhasSimples(pdf).contains("CENTRO DE CUSTO : 10"));
    const auto rtf = teste::PaginasDoRtf(dir.filePath("a.rtf"));
    ASSERT_EQ(rtf.size(), 1);
    EXPECT_TRUE(rtf[0].contains("CENTRO DE CUSTO : 10")) << rtf[0].join('\n').toStdString();
    EXPECT_FALSE(rtf[0].filter("PICANHA").isEmpty());
}

TEST_F(ApuraTest, JanelaPeloRegistro) {
    Janelas::Limpa();
    RegistraJanelasCaixa();
    int previas = 0;
    quando<TFormApura>([&](TFormApura& f) {
        // Not numbers: nothing happens, silently.
        f.Edit1->setText("");
        f.BitBtn1->click();
        f.Edit1->setText(" 4 ");
        f.Edit2->setText("5");
        // Registered only after the first click, and before the second one, which opens the
        // preview this handler counts and closes.
        quando<QDialog>([&](QDialog& d) {
            ++previas;
            d.reject();
        });
        f.BitBtn1->click();
        EXPECT_EQ(f.Edit1->text(), "4");
    });
    Janelas::Abre("TFormApura");
    EXPECT_EQ(previas, 1);
    EXPECT_TRUE(mensagens().isEmpty());
    Janelas::Limpa();
}

}  // namespace
