/*
 * Checks the cash register's reports and small windows against exact printed text. Each test
 * writes its own rows with SQL, fills a form's filters and clicks its button; the output is then
 * caught as a page model from the preview, as lines from the text view, or as bytes in a port file
 * or a print queue. The rows include some that a filter must leave out, so totals prove the
 * selection as well as the sums. The base fixture empties the lookup tables and registers the
 * windows; a derived one adds two waiters and their sales for the commission and sales reports.
 */
#include "checkout/RegistroCaixa.h"
#include "checkout/RelatoriosCaixa.h"
#include "checkout/UnitComGar.h"
#include "checkout/UnitCouver.h"
#include "checkout/UnitItemExcluidos.h"
#include "checkout/UnitListagensCaixa.h"
#include "checkout/UnitRelCou.h"
#include "checkout/UnitRelVenGar.h"
#include "checkout/UnitResDeli.h"
#include "checkout/UnitVenDia.h"
#include "checkout/UnitVendGarcom.h"
#include "foundation/Busca.h"
#include "foundation/Config.h"
#include "foundation/Globais.h"
#include "foundation/Janelas.h"
#include "foundation/UnitLogon.h"
#include "foundation/UnitTabela.h"
#include "platform/report/Visualizacao.h"
#include "platform/text/Cp1252.h"
#include "tests/checkout/EmpresaTeste.h"
#include "tests/support/Cups.h"
#include "tests/support/Exportacoes.h"
#include "tests/support/Janela.h"
#include "tests/support/Previas.h"

#include <QAbstractItemModelTester>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

namespace {

using plat::report::Modelo;
using teste::GuardaPrevia;
using teste::GuardaVisao;

// Holds the row builders and output catchers shared by the tests. The catchers differ by output:
// previa for paged reports, visao for text listings, lidoDaPorta for what went to the port file.
class RelatoriosCaixaTest : public teste::JanelaTest {
  protected:
    void SetUp() override {
        JanelaTest::SetUp();
        teste::EmpresaDoPorto();
        // Copies the company globals into the EMPRESA row, so a heading reads the same whether it
        // comes from the globals or from the table.
        Logon().executa("update EMPRESA set EMPRESA = ?, ENDERECO = ?, CIDADE = ?, ESTADO = ?",
                        {NomeEmpresa, EnderecoEmpresa, CidadeEmpresa, EstadoEmpresa});
        // Tests count entries and pick items in lists built from these tables, so rows already
        // there would shift the results. A table name cannot be a bound parameter, hence the arg.
        for (const char* t : {"VENDEDOR", "TIPOS", "CONTDATA"})
            Logon().executa(QString("delete from %1").arg(t));
        Janelas::Limpa();
        RegistraJanelasCaixa();
    }
    void TearDown() override {
        Janelas::Limpa();
        // Tables opened by the forms are closed while the database of the base fixture is still
        // there.
        Tabela().FechaTodos();
        JanelaTest::TearDown();
    }
    void sql(const QString& s, const plat::db::Parametros& p = {}) { Logon().executa(s, p); }
    // valor is the price of one unit: the reports multiply it by saida, so 2 at 30 prints 60,00.
    // An nfiscal of 0 marks a row with no sale number.
    void estfic(const QString& codigo, const QDate& d, const QString& hist, double saida,
                double valor, int vendedor, int nfiscal, int caixa) {
        sql("insert into ESTFIC (CODIGO, DATA, HISTORICO, SAIDA, VALOR, VENDEDOR, NFISCAL, CAIXA) "
            "values (?, ?, ?, ?, ?, ?, ?, ?)",
            {codigo, d, hist, saida, valor, vendedor, nfiscal, caixa});
    }
    void produto(const QString& codigo, const QString& nome, int classe = 1) {
        sql("insert into PRODUTOS (CODIGO, NOME, CLASSE) values (?, ?, ?)", {codigo, nome, classe});
    }
    // tipo decides which report takes the row: the couvert report prints the rows of type 2 and
    // the delivery commission those of type 9. codigo is text, and its meaning changes with tipo.
    void servico(const QString& codigo, const QDate& d, double valor, int tipo, int caixa,
                 int controle) {
        sql("insert into SERVICO (CODIGO, DATA, VALOR, TIPO, CAIXA, CONTROLE) values (?, ?, ?, ?, "
            "?, ?)",
            {codigo, d, valor, tipo, caixa, controle});
    }
    // Clicks and answers the preview's page model.
    Modelo previa(QAbstractButton* b) {
        Modelo m;
        // Must come before the click, because the preview is shown and closed inside it. m is
        // filled through the reference by the time click returns.
        GuardaPrevia(m);
        b->click();
        return m;
    }
    // Same order as previa, for reports that open the text view: hook first, then click, then the
    // lines are there to return.
    QStringList visao(QAbstractButton* b) {
        QStringList l;
        GuardaVisao(l);
        b->click();
        return l;
    }
    // An ordinary file in the test's own folder takes the place of the printer port, so the output
    // can be read back.
    QString porta() const { return raiz.caminho() + "/lpt1.txt"; }
    // The pay slot on a port file (line 16: the drawer).
    void paraPorta(const QString& gaveta = "N") {
        // Entry 15 set to "Informa porta" sends the output to a port instead of a named queue; the
        // path is then taken from the second line of portas.INI.
        QStringList s(23);
        s[15] = "Informa porta";
        s[16] = gaveta;
        GravaConfig("setup.INI", s);
        GravaConfig("portas.INI", {"", porta()});
    }
    QStringList lidoDaPorta() const {
        QFile f(porta());
        // A marker instead of an empty list, so a run that never wrote the file shows up clearly
        // in the comparison.
        if (!f.open(QIODevice::ReadOnly)) return {"<ausente>"};
        QStringList l = plat::text::deCp1252(f.readAll()).split("\r\n");
        // The CRLF after the last line makes split add one empty entry. Just that one is removed,
        // so blank lines printed on purpose are still compared.
        if (!l.isEmpty() && l.last().isEmpty()) l.removeLast();
        return l;
    }
    // Joined with line breaks, a failed comparison shows the two listings line by line.
    static std::string texto(const QStringList& l) { return l.join('\n').toStdString(); }
};

const QDate d1(2026, 3, 10), d2(2026, 3, 11);

TEST_F(RelatoriosCaixaTest, VendaDoDiaEDeliveryDoCaixa) {
    sql("insert into CLIENTES (CODIGO, NOME) values (1399, 'ANA MARIA DA SILVA SAURO PEREIRA')");
    sql("insert into DELICAD (CODIGO, NOME) values (5, 'CARLOS ALBERTO DOS SANTOS')");
    const char* fat =
        "insert into FATURA (NOTA, DATA, CLIENTE, VALOR, VENDEDOR, COMANDA, CAIXA, DELYENTREGA, "
        "DELYTAXA) values (?, ?, ?, ?, ?, ?, ?, ?, ?)";
    // Note 2 is written before note 1, yet the report must list 1, 2, 3.
    sql(fat, {2, d1, "MESA 4", 40.5, 3, 4, 7, 0, 0});
    sql(fat, {1, d1, "ANA", 61.0, 3, 1399, 7, 5, 5.0});
    // Its delivery man was deleted.
    sql(fat, {3, d1, "ANA", 20.0, 3, 1399, 7, 9, 3.0});
    // Register 8, so it must be missing from both reports although it has a delivery man.
    sql(fat, {4, d1, "OUTRO CAIXA", 99.0, 3, 4, 8, 5, 1.0});

    TFormVenDia dia;
    dia.Edit1->setText("7");
    Modelo m = previa(dia.BitBtn2);
    ASSERT_EQ(m.quantas(), 1);
    const QStringList l = m.linhas(0);
    EXPECT_EQ(l.first(), "RELATÓRIO DE VENDA");
    EXPECT_TRUE(l.contains("Caixa de Numero.:7"));
    // 61,00 + 40,50 + 20,00 = 121,50; the 99,00 of register 8 would show up in the total.
    EXPECT_EQ(texto(l.mid(l.indexOf("NOTA | DATA | CLIENTE | VALOR | VENDEDOR"))),
              texto({"NOTA | DATA | CLIENTE | VALOR | VENDEDOR", "1 | 10/03/26 | ANA | 61,00 | 3",
                     "2 | 10/03/26 | MESA 4 | 40,50 | 3", "3 | 10/03/26 | ANA | 20,00 | 3",
                     "Total | 121,50"}));

    TFormVenDiaDely dely;
    dely.Edit1->setText("7");
    m = previa(dely.BitBtn2);
    // Delivery lines take the customer's name from CLIENTES by the code in COMANDA, 1399, not from
    // the invoice's own "ANA". The cuts fall right after a space, which explains the double blanks
    // before the bars. Note 3 has no delivery man to name, and its empty cell is left out of the
    // line.
    const QStringList d = m.linhas(0);
    EXPECT_EQ(d.first(), "RELATÓRIO DE VENDA  - DELIVERY");
    // The table sale is left out; names are cut to 25 and 15.
    EXPECT_EQ(
        texto(d.mid(d.indexOf("NOTA | DATA | CLIENTE | VALOR | ENTREGADOR | TAXA"))),
        texto({"NOTA | DATA | CLIENTE | VALOR | ENTREGADOR | TAXA",
               "1 | 10/03/26 | ANA MARIA DA SILVA SAURO  | 61,00 | CARLOS ALBERTO  | 5,00",
               "3 | 10/03/26 | ANA MARIA DA SILVA SAURO  | 20,00 | 3,00", "Total | 81,00 | 8,00"}));
}

TEST_F(RelatoriosCaixaTest, ResumoDasEntregasDoDia) {
    produto("000001", "PIZZA");
    produto("000002", "SUCO");
    // Written before the pizza but printed after it: the listing is sorted by product, not by
    // order of writing.
    estfic("000002", d1, "#DELI 41", 2, 5.5, 3, 41, 7);
    estfic("000001", d1, "#DELI 41", 1, 30, 3, 41, 7);
    estfic("000001", d1, "#DELI 42", 1, 30, 3, 42, 7);
    // Same day but no "#DELI" in the history, so it is not a delivery and stays out.
    estfic("000003", d1, "VENDA 43", 1, 10, 3, 43, 7);
    estfic("000001", d2, "#DELI 44", 1, 30, 3, 44, 8);
    const char* deli = "insert into DELIVERE (DATA, CLIENTE, VALOR, MOTOBOY) values (?, ?, ?, ?)";
    // The fee is MOTOBOY minus VALOR: 66 - 61 = 5 for CARLOS and 14 - 11 = 3 for PEDRO, 8 in all.
    // ZE belongs to the next day.
    sql(deli, {d1, "CARLOS", 61.0, 66.0});
    sql(deli, {d1, "PEDRO", 11.0, 14.0});
    sql(deli, {d2, "ZE", 10.0, 20.0});

    TformResDeli f;
    f.MaskEdit1->setText("10/03/26");
    const QString regra(39, u'=');
    // Both pizzas keep their own line, because they come from sales 41 and 42. The sales total is
    // 30 + 30 + 2 x 5,50 = 71,00, without the fees, which have their own total.
    EXPECT_EQ(texto(visao(f.BitBtn1)), texto({"           VENDA DELIVERY",
                                              regra,
                                              "BAR DO PORTO",
                                              "RUA DA PRAIA, 12",
                                              "SANTOS  -  SP",
                                              regra,
                                              "Descricao               Qdes     Total",
                                              regra,
                                              "PIZZA                    1,0      30,00",
                                              "PIZZA                    1,0      30,00",
                                              "SUCO                     2,0      11,00",
                                              regra,
                                              "Total das Venda                   71,00",
                                              "Total das Entregas                 8,00",
                                              "",
                                              "        Resumo por Entregadores",
                                              regra,
                                              "CARLOS                             5,00",
                                              "PEDRO                              3,00",
                                              regra,
                                              "Total                              8,00",
                                              "",
                                              "",
                                              ""}));

    // A half-typed date stops with the conversion message.
    f.MaskEdit1->setText("10/03/");
    // Clicked directly rather than through visao, since no view is expected to open.
    f.BitBtn1->click();
    ASSERT_FALSE(mensagens().isEmpty());
    EXPECT_TRUE(mensagens().last().contains("não é uma data válida"));
}

// Adds two waiters whose codes share their first digits, 123 and 1234, so a match on part of the
// code would mix their sales. In registers 1 to 9 waiter 1234 sells 2 x 30 + 5,50 = 65,50 in
// register 3 and 6,00 in register 5, 71,50 in all. The tests below rely on these sums.
class ComissaoGarcomTest : public RelatoriosCaixaTest {
  protected:
    void SetUp() override {
        RelatoriosCaixaTest::SetUp();
        sql("insert into VENDEDOR (CODIGO, NOME) values (123, 'JOAO')");
        sql("insert into VENDEDOR (CODIGO, NOME) values (1234, 'ANA')");
        produto("000001", "PIZZA");
        produto("000002", "SUCO");
        // Waiter 1234: registers 3 and 5 in 1 to 9; 10 is out of the range.
        estfic("000001", d1, "VENDA", 2, 30, 1234, 41, 3);
        estfic("000002", d1, "VENDA", 1, 5.5, 1234, 41, 3);
        estfic("000002", d2, "VENDA", 1, 6, 1234, 42, 5);
        estfic("000001", d2, "VENDA", 1, 30, 1234, 43, 10);
        // An ingredient row (no sale number) and the other waiter's sale.
        estfic("000002", d1, "KIT", 1, 5.5, 1234, 0, 3);
        // The only sale of waiter 123; the print queue test at the end expects its 30,00.
        estfic("000001", d1, "VENDA", 1, 30, 123, 44, 3);
    }
};

TEST_F(ComissaoGarcomTest, QuarentaColunasNaPortaUmaLinhaPorCaixa) {
    paraPorta();
    TFormComGar f;
    ASSERT_EQ(f.ComboBox1->count(), 2);
    // This form pads waiter codes to five digits. With other text findText returns -1 and no
    // waiter would be selected.
    f.ComboBox1->setCurrentIndex(f.ComboBox1->findText("01234 ANA"));
    f.Edit1->setText("2,75");
    f.Edit2->setText("1");
    f.Edit3->setText("9");
    // Item 0 is the 40-column output, written straight to the port; the next test leaves the group
    // alone and gets a preview.
    f.RadioGroup1->DefineItemIndex(0);
    f.BitBtn2->click();
    EXPECT_TRUE(f.BitBtn2->isEnabled());
    // The two sales of register 3 share one line, 65,50. The commission is 71,50 x 2,75 / 100 =
    // 1,96625, printed as 1,97. The ingredient row would have raised the first line to 71,00.
    EXPECT_EQ(texto(lidoDaPorta()),
              texto({"RELATORIO DE COMISSAO", "=====================", "BAR DO PORTO",
                     "RUA DA PRAIA, 12", "SANTOS Estado.:SP", "Func.:01234 ANA", QString(39, u'-'),
                     "Data      Caixa             Valor", QString(39, u'-'),
                     "10/03/26  3                    65,50", "11/03/26  5                     6,00",
                     QString(38, u'='), "                               71,50",
                     "Comissao 2,75                   1,97"}));
}

TEST_F(ComissaoGarcomTest, FormularioCobraATaxaDigitadaEVoltaAHabilitar) {
    TFormComGar f;
    f.ComboBox1->setCurrentIndex(f.ComboBox1->findText("01234 ANA"));
    f.Edit1->setText("2,75");
    f.Edit2->setText("1");
    f.Edit3->setText("9");
    const Modelo m = previa(f.BitBtn2);
    EXPECT_EQ(m.textos("caixa"), QStringList({"3", "5"}));
    EXPECT_EQ(m.textos("valor"), QStringList({"65,50", "6,00"}));
    EXPECT_EQ(m.textos("total"), QStringList({"71,50"}));
    // The printed rate is rounded to one decimal for display only; the commission is worked out
    // from the typed 2,75.
    EXPECT_EQ(m.textos("taxa"), QStringList({"2,8"}));
    // 2,75 % of 71,50 is 1,97; the one-decimal label would pay 2,00.
    EXPECT_EQ(m.textos("comissao"), QStringList({"1,97"}));
    EXPECT_TRUE(m.linhas(0).contains("Caixa do periodo de:1 a 9"));

    // A rate that is no commission pays nothing, and Enter puts it right.
    for (const char* taxa : {"-5", "1e308", "100000"}) {
        SCOPED_TRACE(taxa);
        f.Edit1->setText(taxa);
        // The report still runs with such a rate and prints zero; the field keeps the bad text
        // until Edit1Enter sets it to "0".
        EXPECT_EQ(previa(f.BitBtn2).textos("comissao"), QStringList({"0,00"}));
        f.Edit1Enter();
        EXPECT_EQ(f.Edit1->text(), "0");
    }

    // A failed run leaves the button usable.
    f.Edit3->clear();
    // The empty last register fails the conversion to a whole number. The button must come back
    // even when the run stops there.
    f.BitBtn2->click();
    EXPECT_TRUE(mensagens().last().contains("não é um valor inteiro válido"));
    EXPECT_TRUE(f.BitBtn2->isEnabled());
}

TEST_F(ComissaoGarcomTest, VendasPorGarcomPorProdutoEPreco) {
    estfic("000002", d1, "VENDA", 3, 6, 1234, 45, 3);  // the same product at another price
    // Unlike the commission form, this one shows waiter codes without leading zeros.
    TFormRelVenGar f;
    // By name: ANA (1234) before JOAO (123), each code as its item's data.
    ASSERT_EQ(f.ComboBox1->itemText(0), "1234 ANA");
    EXPECT_EQ(f.ComboBox1->itemText(1), "123 JOAO");
    f.ComboBox1->setCurrentIndex(0);
    f.Edit1->setText("1");
    f.Edit2->setText("9");
    f.Edit3->setText("*12");  // not a number: every product
    f.CheckBox1->setChecked(true);
    const QStringList l = visao(f.SpeedButton4);
    // The form writes the corrected filter back into the field: 000000 stands for no product
    // filter.
    EXPECT_EQ(f.Edit3->text(), "000000");
    // The heading carries the day of issue, so the expected line is built from the clock.
    const QString hoje = QDate::currentDate().toString("dd/MM/yy");
    // One block per date, register, product and price. Here the ingredient row does count: with
    // the sale at 5,50 it makes 2,0 and 11,00, while the three at 6 get a block of their own. 60 +
    // 11 + 18 + 6 = 95,00; register 10 is out of range and waiter 123 is not selected.
    EXPECT_EQ(texto(l), texto({"       Vendas Por Garcons",
                               "================================",
                               "BAR DO PORTO",
                               "Caixas de 1 a 9",
                               "Emitido em :" + hoje,
                               QString(36, u'-'),
                               "Produtos               Qtd   Total",
                               QString(36, u'-'),
                               "Cx:10/03/26 / 3 Cod:000001",
                               "PIZZA                  2,0   60,00",
                               "  ",
                               "Cx:10/03/26 / 3 Cod:000002",
                               "SUCO                   2,0   11,00",
                               "  ",
                               "Cx:10/03/26 / 3 Cod:000002",
                               "SUCO                   3,0   18,00",
                               "  ",
                               "Cx:11/03/26 / 5 Cod:000002",
                               "SUCO                   1,0    6,00",
                               "  ",
                               QString(36, u'-'),
                               "Total                        95,00",
                               ""}));

    // A reversed range is refused before anything runs.
    f.Edit1->setText("9");
    f.Edit2->setText("1");
    // The view would need an answer if it opened, so a plain click is used: the range check has to
    // stop the run first.
    f.SpeedButton4->click();
    EXPECT_EQ(mensagens().last(), " Data final menor que data inicial  ");
    EXPECT_TRUE(f.SpeedButton4->isEnabled());
}

TEST_F(ComissaoGarcomTest, ProdutosVendidosDoCaixaPorGarcomOuCategoria) {
    // Moves the juice to category 2, away from the default 1 of the pizza, so the category filter
    // has something to tell apart.
    sql("update PRODUTOS set CLASSE = 2 where CODIGO = '000002'");
    sql("insert into TIPOS (CODIGO, NOME) values (2, 'BEBIDAS')");
    // The register list is filled from CONTDATA, which the fixture emptied; without this row
    // findData(3) would find nothing.
    sql("insert into CONTDATA (CAIXA, DATA) values (3, ?)", {d1});
    TFormVendGarcom f;
    f.DBLookupComboBox3->setCurrentIndex(f.DBLookupComboBox3->findData(3));
    const QString traco(36, u'-');
    // The company lines are centred in 36 columns: BAR DO PORTO has 12 characters, so (36 - 12) /
    // 2 = 12 blanks go before it.
    const QStringList cabecalho{"Venda de Produto (Garcom/Categoria)",
                                "            BAR DO PORTO",
                                "          RUA DA PRAIA, 12",
                                "             SANTOS SP",
                                traco,
                                "Produto                  Qtd/Total",
                                traco};
    // Neither waiter nor category: every row of the register with a product.
    EXPECT_EQ(
        texto(visao(f.BitBtn1)),
        texto(cabecalho + QStringList{"PIZZA                      2 $ 60,00",
                                      "SUCO                        1 $ 5,50",
                                      "SUCO                        1 $ 5,50",
                                      "PIZZA                      1 $ 30,00", traco,
                                      "Total                       $ 101,00", "", "", "", "", ""}));
    f.DBLookupComboBox2->setCurrentIndex(f.DBLookupComboBox2->findData(2));
    f.DBLookupComboBox1->setCurrentIndex(f.DBLookupComboBox1->findData(1234));
    const QStringList l = visao(f.BitBtn1);
    // Skips the seven heading lines. The rule in third place proves that just two rows passed the
    // category and waiter filters.
    EXPECT_EQ(texto(l.mid(7, 3)), texto({"SUCO                        1 $ 5,50",
                                         "SUCO                        1 $ 5,50", traco}));

    // No register chosen.
    f.DBLookupComboBox3->setCurrentIndex(0);
    f.BitBtn1->click();
    EXPECT_EQ(mensagens().last(), " Erro no Preenchimento  ");
}

TEST_F(RelatoriosCaixaTest, CouverECodigosDeServico) {
    {
        TFormCouver f;
        f.BitBtn1->click();  // Cadastrar
        // Typed key by key, as a user would, so the text goes through the field's own input
        // handling.
        QTest::keyClicks(f.DBEdit1, "7");
        QTest::keyClicks(f.DBEdit2, "SHOW DE SEXTA");
        f.BitBtn2->click();  // Confirmar
        f.BitBtn1->click();
        QTest::keyClicks(f.DBEdit1, "8");
        QTest::keyClicks(f.DBEdit2, "COUVER");
        f.BitBtn2->click();
        EXPECT_EQ(f.DBGrid1->model()->rowCount(), 2);
        // The deletion asks for confirmation, so the answer has to be queued before the click.
        plat::ui::Respostas::enfileira(plat::ui::Sim);
        f.BitBtn3->click();  // Excluir the current row
    }
    // The row deleted was the last one added, code 8; the grid had stayed on it after Confirmar.
    const auto r = Logon().executa("select CODIGO, NOME from COUVER order by ID");
    ASSERT_EQ(r.tamanho(), 1);
    EXPECT_EQ(r.valor(0, "CODIGO").toInt(), 7);
    EXPECT_EQ(r.valor(0, "NOME").toString(), "SHOW DE SEXTA");
    // The form is gone with its scope, and the table must have been closed with it.
    EXPECT_FALSE(Tabela().TabCouver.ativo());

    servico("2", d1, 15, 2, 4, 41);
    servico("3", d1, 4.5, 1, 4, 41);  // a waiter's fee, not a couvert
    servico("2", d1, 20, 2, 3, 40);   // written later, listed later
    // Register 9 is outside the range 3 to 4, so its 15,00 stays out of the total of 35,00.
    servico("2", d2, 15, 2, 9, 50);
    TFormRelCou rel;
    rel.Edit1->setText("3");
    rel.Edit2->setText("4");
    const Modelo m = previa(rel.BitBtn2);
    const QStringList l = m.linhas(0);
    EXPECT_EQ(l.first(), "RELATÓRIO DE VENDA - COUVER / SHOWS");
    // Register 4 comes before 3 because it was written first. Code 2 is not in COUVER, where only
    // 7 is left, and the rows still print under the fixed service name.
    EXPECT_EQ(
        texto(l.mid(l.indexOf("CAIXA | DATA | NOTA | SERVIÇO | TAXA"))),
        texto({"CAIXA | DATA | NOTA | SERVIÇO | TAXA", "4 | 10/03/26 | 41 | COUVER / SHOWS | 15,00",
               "3 | 10/03/26 | 40 | COUVER / SHOWS | 20,00", "Total | 35,00"}));
}

TEST_F(RelatoriosCaixaTest, ComissaoDeEntregaNoPeriodo) {
    sql("insert into DELICAD (CODIGO, NOME) values (3, 'CARLOS')");
    // Rows on the first and last day of the period both count, 5 + 7 = 12,00; the one on 1 April
    // falls just outside.
    servico("3", QDate(2026, 3, 1), 5, 9, 1, 41);
    servico("3", QDate(2026, 3, 31), 7, 9, 9, 42);
    servico("3", QDate(2026, 4, 1), 9, 9, 10, 43);
    servico("3", QDate(2026, 3, 5), 4, 2, 2, 44);   // a couvert of the same code
    servico("33", QDate(2026, 3, 5), 8, 9, 2, 45);  // another delivery man
    TFormEntCom f;
    // The padded code must find the rows stored as "3", and the heading prints it without zeros.
    f.Edit1->setText("00003");
    f.MaskEdit1->setText("01/03/26");
    f.MaskEdit2->setText("31/03/26");
    Modelo m = previa(f.BitBtn1);
    QStringList l = m.linhas(0);
    EXPECT_TRUE(l.contains("PERIODO DE 01/03/26 A 31/03/26"));
    EXPECT_TRUE(l.contains("Codigo/Nome 3 CARLOS"));
    EXPECT_EQ(
        texto(l.mid(l.indexOf("CODIGO | DATA | Nota | Caixa | Total Comissão"))),
        texto({"CODIGO | DATA | Nota | Caixa | Total Comissão", "3 | 01/03/26 | 41 | 1 | 5,00",
               "3 | 31/03/26 | 42 | 9 | 7,00", "Total | 12,00"}));

    // Not registered: an empty name.
    f.Edit1->setText("x");
    m = previa(f.BitBtn1);
    // Text that is not a number is replaced by 0 in the field and the report still runs, with an
    // empty name after the code.
    EXPECT_EQ(f.Edit1->text(), "0");
    EXPECT_TRUE(m.linhas(0).contains("Codigo/Nome 0 "));

    f.MaskEdit2->setText("31/0");
    // Clears the list, so the count of one below covers the bad date alone.
    plat::ui::Respostas::limpa();
    f.BitBtn1->click();
    ASSERT_EQ(mensagens().size(), 1);
    EXPECT_TRUE(mensagens().first().contains("não é uma data válida"));
}

TEST_F(RelatoriosCaixaTest, AberturasESangriasDaFaixa) {
    const char* cont = "insert into CONTDATA (CAIXA, DATA, ABERTURA) values (?, ?, ?)";
    sql(cont, {4, d1, 100.0});
    // A null opening amount must print as 0,00 and add nothing to the total; the register is still
    // listed.
    sql(cont, {5, d2, QVariant()});
    sql(cont, {6, d2, 50.0});
    TFormListAber aber;
    aber.Edit1->setText("4");
    aber.Edit2->setText("5");
    Modelo m = previa(aber.BitBtn1);
    QStringList l = m.linhas(0);
    EXPECT_EQ(l.first(), "Listagem de Valores Abertura do Caixa");
    EXPECT_TRUE(l.contains("Caixas de numeros 4 a 5"));
    EXPECT_EQ(texto(l.mid(l.indexOf("DATA | CAIXA | VALOR"))),
              texto({"DATA | CAIXA | VALOR", "10/03/26 | 4 | 100,00", "11/03/26 | 5 | 0,00",
                     "Total | 100,00"}));
    // The picker's unchecked "Label" answer: the conversion message, no filter on nothing.
    aber.Edit2->setText("Label");
    plat::ui::Respostas::limpa();
    aber.BitBtn1->click();
    ASSERT_EQ(mensagens().size(), 1);
    EXPECT_TRUE(mensagens().first().contains("não é um valor inteiro válido"));

    // DC picks the column: "1" is a withdrawal, and the other values used here, "2" and "X", both
    // count as added cash.
    const char* sang =
        "insert into SANGRIA (CAIXA, VALOR, DC, HISTORICO, TERMINAL) values (?, ?, ?, ?, ?)";
    sql(sang, {4, 30.0, "1", "PAGTO GELO", 1});
    sql(sang, {4, 20.0, "2", "TROCO", 1});
    sql(sang, {7, 5.0, "X", "ACERTO", 2});  // no CONTDATA row: an empty date
    sql(sang, {8, 9.0, "1", "FORA", 2});
    TFormListSang s;
    s.Edit1->setText("4");
    s.Edit2->setText("7");
    m = previa(s.BitBtn1);
    l = m.linhas(0);
    EXPECT_EQ(l.first(), "Listagem de Sangrias e Reforço de Caixa");
    EXPECT_EQ(m.textos("sangria"), QStringList({"30,00"}));
    // 20,00 + 5,00 gives the 25,00 expected as totalReforco; the 9,00 of register 8 is out of
    // range and belongs to neither sum.
    EXPECT_EQ(m.textos("reforco"), QStringList({"20,00", "5,00"}));
    // Takes the title and three rows. The empty date of register 7 drops out of its line, which
    // goes straight from the register to the terminal.
    EXPECT_EQ(texto(l.mid(l.indexOf("CAIXA | DATA | TERMINAL | HISTORICO | SANGRIA | REFORÇO"), 4)),
              texto({"CAIXA | DATA | TERMINAL | HISTORICO | SANGRIA | REFORÇO",
                     "4 | 10/03/26 | 1 | PAGTO GELO | 30,00", "4 | 10/03/26 | 1 | TROCO | 20,00",
                     "7 | 2 | ACERTO | 5,00"}));
    EXPECT_EQ(m.textos("totalSangria"), QStringList({"30,00"}));
    EXPECT_EQ(m.textos("totalReforco"), QStringList({"25,00"}));
}

TEST_F(RelatoriosCaixaTest, DespesasDeUmCaixaReabertoNumSoGrupo) {
    const char* desp = "insert into DESPLOJA (DATA, HISTORICO, VALOR, CAIXA) values (?, ?, ?, ?)";
    sql(desp, {d1, "GELO", 10.0, 5});
    sql(desp, {d2, "GAS", 1200.5, 6});
    sql(desp, {d2, "PAO", 4.0, 5});  // register 5 reopened after 6
    sql(desp, {d2, "OUTRA", 4.0, 9});
    TFormRelDesp f;
    // A failed run leaves the button usable and the window open.
    f.Edit1->clear();
    // With no first register the run cannot start; the same form is then filled in and used again
    // below.
    f.BitBtn2->click();
    EXPECT_TRUE(f.BitBtn2->isEnabled());
    f.Edit1->setText("5");
    f.Edit2->setText("6");
    const Modelo m = previa(f.BitBtn2);
    const QStringList l = m.linhas(0);
    // Register 5 forms one group although its rows lie on both sides of register 6. TOTAL DO DIA
    // is therefore a sum per register, across two dates: 10,00 + 4,00 = 14,00. With 1.200,50 for
    // register 6 the grand total is 1.214,50; register 9 is left out.
    EXPECT_EQ(
        texto(l.mid(l.indexOf("Data | Histórico | VALOR"))),
        texto({"Data | Histórico | VALOR", "CAIXA | 5", "10/03/26 | GELO | 10,00",
               "11/03/26 | PAO | 4,00", "TOTAL DO DIA | 14,00", "CAIXA | 6",
               "11/03/26 | GAS | 1.200,50", "TOTAL DO DIA | 1.200,50", "TOTAL GERAL | 1.214,50"}));
    EXPECT_TRUE(l.contains("PERIODO | Caixas de N. 5 a 6"));
}

TEST_F(RelatoriosCaixaTest, CancelamentosDoCaixaEPdf) {
    const char* log =
        "insert into LOG (HORA, OPERADOR, ACAO, MOTIVO, CAIXA) values (?, ?, ?, ?, ?)";
    // HORA is stored as text, and the report prints it as it stands, seconds included.
    sql(log, {"10/03/26 20:00:00", "GERENTE", "Excluiu item 000001", "ERRO", 4});
    sql(log, {"10/03/26 21:00:00", "GERENTE", "Excluiu comanda 12", "DESISTIU", 5});
    TFormRelCan f;
    f.Edit1->setText("4");
    Modelo m = previa(f.BitBtn1);
    QStringList l = m.linhas(0);
    EXPECT_EQ(texto(l.mid(l.indexOf("CAIXA | DATA | OPERADOR | MOTIVO | OCORRÊNCIA"))),
              texto({"CAIXA | DATA | OPERADOR | MOTIVO | OCORRÊNCIA",
                     "4 | 10/03/26 20:00:00 | GERENTE | ERRO | Excluiu item 000001"}));

    // Through the preview's own PDF export.
    QTemporaryDir dir;
    const QString pdf = dir.filePath("cancelamentos.pdf");
    // Register 3 has no rows: the report must still open and print its title and column headings.
    f.Edit1->setText("3");
    // Queued before the click, because the preview is answered while the click is running. The
    // cast checks that the dialog is the preview, and the export has to happen before reject
    // closes it.
    plat::ui::Roteiro::enfileira([&](QDialog& d) {
        auto* v = qobject_cast<plat::report::Visualizacao*>(&d);
        ASSERT_NE(v, nullptr);
        v->exporta(plat::report::Exporta::Pdf, pdf);
        v->reject();
    });
    f.BitBtn1->click();
    const QString t = teste::TextoDoPdf(pdf);
    EXPECT_TRUE(t.contains("Relatório de Itens Cancelados"));
    EXPECT_TRUE(t.contains("OCORRÊNCIA"));
    EXPECT_FALSE(t.contains("GERENTE"));  // register 3 has no deletions
}

TEST_F(RelatoriosCaixaTest, LogDeExclusoesMaisRecentePrimeiro) {
    const char* exc = "insert into EXCLUSAO (HORA, OPERADOR, ACAO) values (?, ?, ?)";
    // The older row is written first, while the grid must show it second.
    sql(exc, {"2026/03/10 20:00", "ANA", "Excluiu item"});
    sql(exc, {"2026/03/11 09:00", "JOAO", "Excluiu comanda"});
    TFormItemExcluidos f;
    // Checks the model's consistency from here on and aborts the program at the first broken rule,
    // so it is attached before the reads below.
    QAbstractItemModelTester tester(f.DBGrid1->model(),
                                    QAbstractItemModelTester::FailureReportingMode::Fatal);
    auto* modelo = f.DBGrid1->model();
    ASSERT_EQ(modelo->rowCount(), 2);
    ASSERT_EQ(modelo->columnCount(), 3);
    EXPECT_EQ(modelo->headerData(2, Qt::Horizontal).toString(), "ACAO");
    EXPECT_EQ(modelo->index(0, 1).data().toString(), "JOAO");
    EXPECT_EQ(modelo->index(1, 2).data().toString(), "Excluiu item");
    f.BitBtn1->click();
    // The button closes the query itself; the form object is still alive here.
    EXPECT_FALSE(f.Query1.ativo());
}

}  // namespace

namespace {

// The 40 columns on a raw printer queue with the drawer enabled ("s"): the pitch byte first,
// the drawer command last.
TEST_F(ComissaoGarcomTest, QuarentaColunasNaFilaBrutaComGaveta) {
    EXIGE_CUPS();
    // The queue's name goes into setup.INI below, so the form prints to it like to an installed
    // printer.
    teste::FilaBruta fila(QStringLiteral("Comissao"));
    ASSERT_TRUE(fila.criada());
    QStringList s(23);
    s[8] = "1";
    // A queue name in the entry where the port tests put "Informa porta"; that choice decides
    // between queue and port file.
    s[15] = fila.nome();
    // Lower case on purpose: the drawer setting must be accepted in this form too.
    s[16] = "s";
    GravaConfig("setup.INI", s);
    TFormComGar f;
    // Waiter 123 has one sale in the range, so a single line with 30,00 is enough to recognise the
    // report.
    f.ComboBox1->setCurrentIndex(f.ComboBox1->findText("00123 JOAO"));
    f.Edit2->setText("1");
    f.Edit3->setText("9");
    f.RadioGroup1->DefineItemIndex(0);
    f.BitBtn2->click();
    const QByteArray recebido = fila.proximoTrabalho();
    // An empty result means no job arrived, so the test stops here with its own message instead of
    // failing on each comparison.
    ASSERT_FALSE(recebido.isEmpty()) << "o CUPS não entregou o trabalho";
    EXPECT_TRUE(recebido.startsWith("\x0F\r\nRELATORIO DE COMISSAO\r\n"));
    EXPECT_TRUE(recebido.contains("10/03/26  3                    30,00\r\n"));
    // The drawer bytes must be the end of the job, followed only by the line break. That makes 10
    // + 2 = 12 bytes; on failure the last 14 are shown in hex.
    EXPECT_TRUE(recebido.endsWith(QByteArray::fromHex("1df920001b74081b768c") + "\r\n"))
        << recebido.right(14).toHex(' ').toStdString();
}

}  // namespace
