/*
 * Exercises the windows around kits, meaning products made of ingredients: register, list,
 * ingredients, help text and the report of kits sold. SetUp stores two kits, one with two
 * ingredients, and the tests follow these figures from the tables to the windows and the printed
 * sheet. Handlers set with quando act on each window as it opens, and previa uses one to take the
 * report's model, so printed values are compared as texts by field name. Stock entries written by
 * venda feed the sales report, and two tests make the database refuse a change and check that
 * nothing was saved or deleted.
 */
#include "backoffice/Composicoes.h"
#include "backoffice/UnitAjuCom.h"
#include "backoffice/UnitKit.h"
#include "backoffice/UnitKitItens.h"
#include "backoffice/UnitKitVend.h"
#include "backoffice/UnitVerKits.h"

#include "backoffice/Estoque.h"
#include "foundation/UnitLogon.h"
#include "foundation/UnitTabela.h"
#include "platform/report/Visualizacao.h"
#include "tests/support/Janela.h"

#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QToolButton>

namespace {

class KitRelatorioTest : public teste::JanelaTest {
  protected:
    void SetUp() override {
        JanelaTest::SetUp();
        auto& c = Logon();
        c.executa("update EMPRESA set EMPRESA = 'BAR DO PORTO'");
        c.executa("insert into PRODUTOS (CODIGO, NOME, CUSTO) values ('000010', 'QUEIJO', 5)");
        c.executa("insert into PRODUTOS (CODIGO, NOME, CUSTO) values ('000011', 'MASSA', 1.5)");
        c.executa("insert into KITMASTER (CODIGO, NOME, VALOT) values ('M02', 'PIZZA MEDIA', 40)");
        c.executa("insert into KITMASTER (CODIGO, NOME, VALOT) values ('P01', 'PIZZA', 30)");
        // P01 costs 0.2 x 5 = 1.00 of QUEIJO plus 2 x 1.5 = 3.00 of MASSA, 4.00 in all; the cost
        // checks rest on these amounts. M02 has no ingredients and sorts first, so a test must
        // move to reach P01.
        c.executa(
            "insert into KITPROD (CODIGO, CODPROD, NOME, QUANT) values ('P01', '000010', 'QUEIJO', "
            "0.2)");
        c.executa(
            "insert into KITPROD (CODIGO, CODPROD, NOME, QUANT) values ('P01', '000011', 'MASSA', "
            "2)");
    }
    void TearDown() override {
        Tabela().FechaTodos();
        JanelaTest::TearDown();
    }
    // The text must match whole, the & of the shortcut included; a text not found is recorded as a
    // failure.
    QAction* item(TFormKit& f, const QString& texto) {
        for (QAction* a : f.findChildren<QAction*>())
            if (a->text() == texto) return a;
        ADD_FAILURE() << texto.toStdString();
        return nullptr;
    }
    // Runs abre and returns a copy of the model of the preview it opens. The copy is taken before
    // reject closes the preview; if none opens, the model comes back empty.
    plat::report::Modelo previa(const std::function<void()>& abre) {
        plat::report::Modelo m;
        quando<plat::report::Visualizacao>([&m](plat::report::Visualizacao& v) {
            m = v.modelo();
            v.reject();
        });
        abre();
        return m;
    }
    void venda(const QDate& d, const QVariant& codigo, const QString& nome, double q, double v) {
        LancamentoEstoque l;
        l.codigo = codigo.toString();
        l.data = d;
        l.historico = nome;
        l.saida = q;
        l.valor = v;
        GravaLancamento(Logon(), l);
        // toString turns a null code into an empty text, so the null is put in afterwards, on the
        // row with the highest ID, the one just written. The report has to treat both kinds of
        // blank code alike.
        if (codigo.isNull())
            Logon().executa(
                "update ESTFIC set CODIGO = null where ID = (select max(ID) from ESTFIC)");
    }
};

TEST_F(KitRelatorioTest, FichaListaAjudaEVisualizar) {
    TFormKit f;
    // The list leaves the register on the kit chosen, its ingredients with it.
    quando<TFormVerKits>([](TFormVerKits& v) {
        EXPECT_EQ(v.windowTitle(), ".: Ver Kits / Composições:.");
        EXPECT_EQ(v.DBGrid1->model()->headerData(2, Qt::Horizontal).toString(), "Valor");
        // Rows are in code order, so row 1 is P01, the kit that has ingredients.
        v.DBGrid1->selectRow(1);
        v.BitBtn1->click();
    });
    item(f, "&A-Visualizar Arquivos")->trigger();
    EXPECT_EQ(f.DBEdit1->text(), "P01");
    EXPECT_EQ(Tabela().TabKitProd.contaLinhas(), 2);

    QString custo;
    // Keeps the cost shown by the ingredients window before closing it, to compare it with the
    // printed sheet below.
    quando<TFormKitItens>([&custo](TFormKitItens& i) {
        custo = i.Label11->text();
        i.close();
    });
    f.BitBtn3->click();
    auto m = previa([&] { item(f, "&B-Imprimir Composição")->trigger(); });
    EXPECT_EQ(custo, "4,00");
    // The sheet must print the same cost as the window, 4,00, made of the line totals 1,00 and
    // 3,00.
    EXPECT_EQ(m.textos("totalGeral"), QStringList{custo});
    EXPECT_EQ(m.textos("custoReceita"), QStringList{custo});
    EXPECT_EQ(m.textos("venda"), QStringList{"30,00"});
    EXPECT_EQ(m.textos("produto"), QStringList{"P01 / PIZZA"});
    EXPECT_EQ(m.textos("total"), (QStringList{"1,00", "3,00"}));
    EXPECT_EQ(m.textos("quant").first().trimmed(), "0,20000000");
    EXPECT_EQ(m.textos("titulo"), QStringList{"FICHA TÉCNICA"});
    EXPECT_EQ(m.textos("empresa.EMPRESA"), QStringList{"BAR DO PORTO"});

    m = previa([&] { item(f, "&A-Relatorios dos Kits")->trigger(); });
    EXPECT_EQ(m.textos("codigo"), (QStringList{"M02", "P01"}));
    EXPECT_EQ(m.textos("valor"), (QStringList{"40,00", "30,00"}));

    quando<TFormAjuCom>([](TFormAjuCom& a) {
        const QStringList l = a.Memo1->toPlainText().split('\n');
        EXPECT_EQ(l.size(), 26);
        EXPECT_EQ(l.at(1), QString(47, '='));
        EXPECT_EQ(l.at(20), QString(56, '='));
        EXPECT_EQ(l.at(3), "  - Voce pode usar numeros ou palavras ");
        EXPECT_EQ(l.at(25), "ex: 0G01");
        a.BitBtn1->click();
    });
    item(f, "&A-Como utilizar os Kits")->trigger();
    EXPECT_TRUE(mensagens().isEmpty()) << mensagens().join("|").toStdString();
}

// A failed ingredient save is shown and the boxes keep what was typed.
TEST_F(KitRelatorioTest, IngredienteQueFalhaEMostrado) {
    Logon().executa("create exception KITPROD_CHEIO 'ingrediente recusado'");
    // Refuses each insert into KITPROD from here on; the two ingredients from SetUp are already
    // in, which is why the count at the end is 2.
    Logon().executa(
        "create trigger KITPROD_NAO_ENTRA for KITPROD before insert as "
        "begin exception KITPROD_CHEIO; end");
    TFormKit f;
    f.SpeedButton8->click();  // P01
    QString codigo;
    quando<TFormKitItens>([&codigo](TFormKitItens& i) {
        i.BitBtn4->click();
        i.Edit2->setText("10");
        // Leaving the box pads 10 to 000010, and that is the text expected to remain after the
        // save fails.
        i.Edit2Exit();
        i.Edit4->setText("1");
        i.BitBtn5->click();
        // Read after the failed save and before the window closes, while the box still exists.
        codigo = i.Edit2->text();
        i.close();
    });
    f.BitBtn3->click();
    EXPECT_EQ(codigo, "000010");
    ASSERT_EQ(mensagens().size(), 1);
    EXPECT_TRUE(mensagens().first().contains("ingrediente recusado"));
    EXPECT_EQ(conta("select count(*) from KITPROD"), 2);
}

// An ingredient another workstation keeps: told in the program's words, nothing deleted.
TEST_F(KitRelatorioTest, ComposicaoPresaEmOutraEstacaoNadaExclui) {
    const QVariant id = conta("select ID from KITMASTER where CODIGO = 'P01'");
    auto estacao = teste::EstacaoComEspera(banco->caminho());
    auto outra = banco->outraConexao();
    auto tr = outra->inicia();
    // The transaction is left open, so the MASSA row is held by the other connection while the
    // deletion is tried.
    tr->executa("update KITPROD set QUANT = 2 where CODPROD = '000011'");
    EXPECT_EQ(teste::TextoDaRecusa(*estacao, [&] { ExcluiComposicao(*estacao, id, "P01"); }),
              kComposicaoEmUso);
    // Ended only after the refusal has been checked; ending it earlier would free the row and let
    // the deletion through.
    tr->rollback();
    EXPECT_EQ(conta("select count(*) from KITMASTER"), 2);
    // QUEIJO was not held by anyone, so finding both ingredients shows that the deletion is undone
    // as a whole.
    EXPECT_EQ(conta("select count(*) from KITPROD"), 2);
}

TEST_F(KitRelatorioTest, KitsVendidosNoPeriodo) {
    const QDate d1(2024, 5, 1), d2(2024, 5, 31);
    venda(d1, "", "PIZZA", 2, 10);
    venda(d2, QVariant(), "PIZZA", 1, 12);
    venda(d1, "000010", "QUEIJO", 0.4, 0);            // an ingredient of the sale
    venda(d1, "000020", "CERVEJA", 3, 5);             // an ordinary item
    venda(d1, "", "1/2 CALABRESA 1/2 MUSSA", 1, 30);  // a mixed item, listed like a kit
    venda(d1, "", "AGUA", 1, 0);                      // ties with the mixed item: by name
    venda(QDate(2024, 6, 1), "", "PIZZA", 5, 10);     // outside
    // Both ends of the period count: PIZZA adds the sale of the first day to that of the last,
    // quantity 2 + 1 = 3 and total 2 x 10 + 1 x 12 = 32. Entries with a code are left out, as is
    // the sale of 1 June.
    const auto kits = KitsVendidos(Logon(), d1, d2);
    ASSERT_EQ(kits.size(), 3u);
    EXPECT_EQ(kits[0].nome, "PIZZA");
    // Larger quantities come first; these two tie at 1 and go by name, where the digit sorts
    // before the A.
    EXPECT_EQ(kits[1].nome, "1/2 CALABRESA 1/2 MUSSA");
    EXPECT_EQ(kits[2].nome, "AGUA");
    EXPECT_DOUBLE_EQ(kits[0].quantidade, 3);
    EXPECT_DOUBLE_EQ(kits[0].total, 32);
    EXPECT_EQ(kits[0].data, d1);
    // With a quantity of zero the average is 0, without dividing.
    EXPECT_EQ((KitVendido{"X", d1, 0, 0}.media()), 0);

    TFormKitVend f;
    EXPECT_EQ(f.windowTitle(), "Relatorio de Saida");
    f.MaskEdit1->setText("32/05/24");
    // There is no 32 May, so the click gives the date message and no preview is awaited here.
    f.BitBtn2->click();
    ASSERT_EQ(mensagens().size(), 1);
    EXPECT_TRUE(mensagens().first().startsWith("Erro em uma das datas"));
    f.MaskEdit1->setText("01/05/24");
    f.MaskEdit2->setText("31/05/24");
    auto m = previa([&] { f.BitBtn2->click(); });
    EXPECT_EQ(m.textos("titulo"), QStringList{"Controle de Estoque - Kits Vendidos "});
    EXPECT_EQ(m.textos("periodo"), QStringList{"01/05/24 a 31/05/24"});
    EXPECT_EQ(m.textos("quan").first(), "3,0");
    EXPECT_EQ(m.textos("total").first(), "32,00");
    // 32 / 3 rounded to two places; the grand total below is 32 + 30 + 0 = 62.
    EXPECT_EQ(m.textos("media").first(), "10,67");
    EXPECT_EQ(m.textos("media").at(2), "0,00");
    EXPECT_EQ(m.textos("totalGeral"), QStringList{"62,00"});

    TFormKitVend vazio;
    vazio.MaskEdit1->setText("01/01/23");
    vazio.MaskEdit2->setText("31/01/23");
    m = previa([&] { vazio.BitBtn2->click(); });
    EXPECT_TRUE(m.textos("nome").isEmpty());
    // A period without sales still gives a report: had no preview opened, this list would be empty
    // and not hold 0,00.
    EXPECT_EQ(m.textos("totalGeral"), QStringList{"0,00"});
}

}  // namespace
