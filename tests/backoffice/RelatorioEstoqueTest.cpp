/*
 * Checks the stock reports, from the queries over the ledger ESTFIC to the figures printed on the
 * page. One fixture loads a small ledger with known sums, and the tests compare whole result lists
 * as short strings. Windows are driven up to their preview, whose model is copied out, and some
 * reports are also written to PDF and read back with pdftotext. Further tests cover price updates
 * and recounts while another connection holds or writes the same rows.
 */
#include "backoffice/Estoque.h"
#include "backoffice/RelatorioEstoque.h"
#include "backoffice/UnitAtuPreco.h"
#include "backoffice/UnitBalMen.h"
#include "backoffice/UnitFicCli.h"
#include "backoffice/UnitImpRap.h"
#include "foundation/Busca.h"
#include "foundation/Config.h"
#include "foundation/Esquema.h"
#include "foundation/UnitLogon.h"
#include "platform/report/Visualizacao.h"
#include "platform/text/Numeros.h"
#include "tests/support/Janela.h"
#include "tests/support/Servidor.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <thread>

namespace {

using plat::db::Conexao;

// Joins a printed column into one string, so a single comparison covers values, order and count,
// and a failure shows them all.
std::string Texto(const QStringList& l) {
    return l.join(" / ").toStdString();
}

// The supplier is fixed at 7, and the stock counter is stored as given, whether or not the ledger
// agrees with it.
void Produto(Conexao& c, int id, const QString& codigo, const QString& nome, int classe,
             double custo, double valor, const QVariant& estgeral = 0) {
    c.executa(
        "insert into PRODUTOS (ID, CODIGO, NOME, CLASSE, CUSTO, VALOR, ESTGERAL, FORNECEDOR, "
        "UNIDADE) values (?, ?, ?, ?, ?, ?, ?, 7, 'UN')",
        {id, codigo, nome, classe, custo, valor, estgeral});
}

// A ledger row; what is not given stays NULL.
void Linha(Conexao& c, const QVariant& codigo, const QVariant& data, const QVariant& entrada,
           const QVariant& saida, const QString& extra = {}, const QVariantList& valores = {}) {
    // The names in extra and the entries of valores must match in number and order, because one
    // marker is added for each value. An empty QVariant is written as NULL.
    QString colunas = "CODIGO, DATA, ENTRADA, SAIDA";
    QString marcas = "?, ?, ?, ?";
    plat::db::Parametros p{codigo, data, entrada, saida};
    if (!extra.isEmpty()) {
        colunas += ", " + extra;
        for (const auto& v : valores) {
            marcas += ", ?";
            p.add(v);
        }
    }
    c.executa("insert into ESTFIC (" + colunas + ") values (" + marcas + ")", p);
}

// Two groups, a few products; the period under test is March 2024.
class RelatorioEstoqueTest : public teste::JanelaTest {
  protected:
    void SetUp() override {
        // The base class goes first, because the statements below already use the connection.
        JanelaTest::SetUp();
        auto& c = Logon();
        c.executa("insert into TIPOS (ID, CODIGO, NOME) values (1, 1, 'BEBIDAS')");
        c.executa("insert into TIPOS (ID, CODIGO, NOME) values (2, 2, 'COZINHA')");
        c.executa("update EMPRESA set EMPRESA = 'BAR DO PORTO'");
        // The counter of 99 is wrong on purpose: the ledger below gives 116, so a test can see
        // whether a recount took place. The third decimal of the cost shows where a report rounds.
        Produto(c, 1, "000001", "CERVEJA", 1, 2.126, 5, 99);
        Produto(c, 2, "000002", "AGUA", 1, 1, 3, 99);
        Produto(c, 3, "000003", "ARROZ", 2, 4, 9, 77);
        Produto(c, 4, "000004", "FEIJAO", 2, 1, 1, 77);
        // GELO has a stock counter of 0 but a ledger of -2.
        Produto(c, 5, "000005", "GELO", 1, 1, 2);
        // Before 2001: not in the stock before a period.
        Linha(c, "000001", QDate(2000, 12, 31), 100, {});
        // One entry before March, one exit within it and one exit after it, so each side of the
        // period has something to leave out.
        Linha(c, "000001", QDate(2024, 2, 10), 20, {});
        Linha(c, "000001", QDate(2024, 3, 5), {}, 3);
        Linha(c, "000001", QDate(2024, 4, 2), {}, 1);
        // Stock before -5, entries 5: listed.
        Linha(c, "000002", QDate(2024, 2, 1), {}, 5);
        Linha(c, "000002", QDate(2024, 3, 10), 5, {});
        // Entry and exit share one row, so both columns of a single row must be counted.
        Linha(c, "000003", QDate(2024, 3, 15), 10, 2);
        // Moved only before the period.
        Linha(c, "000004", QDate(2024, 1, 10), 8, {});
        Linha(c, "000005", QDate(2024, 1, 11), {}, 2);
        // No product: changes nothing.
        Linha(c, "999999", QDate(2024, 3, 12), 50, {});
        Linha(c, {}, QDate(2024, 3, 12), {}, 1);
    }
    // Writes each line as code:before+entries-exits, so 20 before, nothing in and 3 out reads
    // "000001:20+0-3".
    QString balanco(const QDate& de, const QDate& ate, int grupo = 0) {
        QStringList l;
        for (const auto& b : Balancete(Logon(), de, ate, grupo))
            l << b.codigo + ":" + QString::number(b.anterior) + "+" + QString::number(b.entrada) +
                     "-" + QString::number(b.saida);
        return l.join(' ');
    }
    // Registers what to do when the preview opens, so it must be called before the click that
    // prints. The model is copied out before the window closes, and m must still exist when the
    // handler runs.
    void guarda(plat::report::Modelo& m, const QString& pdf = {}) {
        quando<plat::report::Visualizacao>([&m, pdf](plat::report::Visualizacao& v) {
            m = v.modelo();
            if (!pdf.isEmpty()) v.exporta(plat::report::Exporta::Pdf, pdf);
            v.reject();
        });
    }
    double coluna(const QString& codigo, const QString& col) {
        return Logon()
            .executa("select " + col + " from PRODUTOS where CODIGO = ?", {codigo})
            .primeiro(col)
            .toDouble();
    }
    const QDate marco1{2024, 3, 1}, marco31{2024, 3, 31};
};

TEST_F(RelatorioEstoqueTest, BalancoDoPeriodo) {
    const struct {
        QDate de, ate;
        int grupo;
        const char* esperado;
    } casos[] = {
        // By group, then name; the product of -5 then +5 is there, FEIJAO and GELO are not.
        {marco1, marco31, 0, "000002:-5+5-0 000001:20+0-3 000003:0+10-2"},
        {marco1, marco31, 2, "000003:0+10-2"},
        {marco1, marco31, 9, ""},
        // The rows of 2000 are not in the stock before.
        {QDate(2024, 2, 1), QDate(2024, 2, 29), 1, "000002:0+0-5 000001:0+20-0"},
        // End before start.
        {marco31, marco1, 0, ""},
    };
    for (const auto& c : casos)
        EXPECT_EQ(balanco(c.de, c.ate, c.grupo).toStdString(), c.esperado)
            << c.de.toString().toStdString() << " " << c.grupo;

    // A backdated entry moves the stock before; a posting edit the exits of the period.
    Linha(Logon(), "000001", QDate(2024, 2, 20), 4, {});
    // Changes the exit already posted from 3 to 6. With the new entry, the stock before goes from
    // 20 to 24, so the balance must be worked out from the rows as they are now.
    Logon().executa("update ESTFIC set SAIDA = 6 where CODIGO = '000001' and DATA = ?",
                    {QDate(2024, 3, 5)});
    EXPECT_EQ(balanco(marco1, marco31, 1).toStdString(), "000002:-5+5-0 000001:24+0-6");
}

TEST_F(RelatorioEstoqueTest, BalancoNaJanelaEmPdf) {
    QTemporaryDir dir;
    const QString pdf = dir.filePath("balanco.pdf");
    plat::report::Modelo m;
    TFormBalMen f;
    // Two groups and the line for all of them.
    ASSERT_EQ(f.ComboBox1->count(), 3);
    EXPECT_EQ(f.ComboBox1->itemText(0), "000000-Todos");
    EXPECT_EQ(f.ComboBox1->itemText(2), "000002-COZINHA");
    // February has no 31st, so the window must refuse the period and print nothing.
    f.MaskEdit1->setText("31/02/24");
    f.MaskEdit2->setText("31/03/24");
    f.BitBtn2->click();
    EXPECT_EQ(mensagens(), QStringList{"      data informada errada...      "});

    f.MaskEdit1->setText("01/03/24");
    guarda(m, pdf);
    f.BitBtn2->click();
    EXPECT_EQ(Texto(m.textos("codigo")), "000002 / 000001 / 000003");
    // The stock is before plus entries minus exits: 20 - 3 = 17 for CERVEJA. Its value is 17 x
    // 2.126 = 36.142, printed 36,14; using the rounded cost of 2,13 would give 36,21.
    EXPECT_EQ(Texto(m.textos("atual")), "0,000 / 17,000 / 8,000");
    // The cost prints with two decimals; the value is the stock times the stored cost.
    EXPECT_EQ(Texto(m.textos("total")), "0,00 / 36,14 / 32,00");
    // One figure for each group: BEBIDAS takes its 5 from AGUA alone and COZINHA its 10 from
    // ARROZ.
    EXPECT_EQ(Texto(m.textos("grupoEntradas")), "5,000 / 10,000");
    EXPECT_EQ(Texto(m.textos("grupoSaidas")), "3,000 / 2,000");
    EXPECT_EQ(Texto(m.textos("grupoTotal")), "36,14 / 32,00");
    // The sum of the two groups, 36,14 + 32,00.
    EXPECT_EQ(Texto(m.textos("totalGeral")), "68,14");
    EXPECT_EQ(Texto(m.textos("empresa.EMPRESA")), "BAR DO PORTO");
    EXPECT_EQ(f.result(), QDialog::Accepted);

    QProcess p;
    p.start("pdftotext", {"-layout", pdf, "-"});
    // pdftotext runs as a separate program and gets up to 30 seconds.
    ASSERT_TRUE(p.waitForFinished(30000));
    const QString texto = QString::fromUtf8(p.readAllStandardOutput());
    for (const char* s : {"Controle de Estoque - Balanço", "CENTRO DE CUSTO", "ANTERIOR",
                          "TOTAL GERAL", "68,14", "Pagina 1", "DATA", "CERVEJA", "-5,000"})
        EXPECT_TRUE(texto.contains(QString::fromUtf8(s))) << s;
}

// A group's sums over a large ledger: each footer figure prints whole, right under its column,
// and clear of the figure beside it; only one that would not be is printed smaller.
TEST_F(RelatorioEstoqueTest, RodapeDoGrupoSeparaSomasGrandes) {
    const struct {
        double entradas, saidas;
        const char *textoEntradas, *textoSaidas;
        bool menor;  // the exits' sum printed below the footer's size
    } casos[] = {
        {5, 3, "5,000", "3,000", false},
        {7201080, 2160324, "7.201.080,000", "2.160.324,000", true},
        {9999999999, 8888888888, "9.999.999.999,000", "8.888.888.888,000", true},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.textoEntradas);
        // The report is filled directly from lines in memory, so the large sums need no ledger
        // rows.
        TFormBal form;
        // One product has only the entry and the other only the exit, so each group sum equals one
        // known figure.
        LinhaBalanco a;
        a.codigo = "000001";
        a.nome = "CERVEJA";
        a.entrada = c.entradas;
        LinhaBalanco b;
        b.codigo = "000002";
        b.nome = "AGUA";
        b.saida = c.saidas;
        for (LinhaBalanco* l : {&a, &b}) {
            // Both lines need the same group, or there would be two footers.
            l->classe = 1;
            l->custo = 1;
        }
        form.Preenche({a, b});
        const plat::report::Modelo m = form.QuickRep1.gera();
        EXPECT_EQ(Texto(m.textos("grupoEntradas")), c.textoEntradas);
        EXPECT_EQ(Texto(m.textos("grupoSaidas")), c.textoSaidas);
        // Makes sure there is exactly one footer before front() is used.
        ASSERT_EQ(m.itens("grupoSaidas").size(), 1u);
        const double tamanho = m.itens("grupoSaidas").front()->fonte.tamanho;
        // The normal size is 8. A large sum is reduced to fit, but never below 5, so that it stays
        // readable.
        if (c.menor) {
            EXPECT_LT(tamanho, 8);
            EXPECT_GE(tamanho, 5);
        } else {
            EXPECT_EQ(tamanho, 8);
        }

        // Gives the right edge of the first item with that name. Figures are aligned to the right,
        // so equal edges mean that the sum stands under its column.
        const auto direita = [&](const char* nome) {
            const auto itens = m.itens(nome);
            return itens.empty() ? -1.0 : itens.front()->area.right();
        };
        EXPECT_NEAR(direita("grupoEntradas"), direita("entradas"), 0.01);
        EXPECT_NEAR(direita("grupoSaidas"), direita("saidas"), 0.01);
        EXPECT_NEAR(direita("grupoTotal"), direita("total"), 0.01);
        // The footer's line, left to right: "TOTAL", the entries, the exits, the value.
        std::vector<const plat::report::Item*> linha;
        // The footer is found as the line that contains the entries' sum.
        for (const auto& l : plat::report::LinhasDaPagina(m.paginas.at(0)))
            for (const auto* it : l.itens)
                if (it->nome == "grupoEntradas") linha = l.itens;
        ASSERT_EQ(linha.size(), 4u);
        // Starts at the second item, as each one is compared with its left neighbour.
        for (std::size_t i = 1; i < linha.size(); ++i)
            EXPECT_GE(linha[i]->area.left() - linha[i - 1]->area.right(), 1.0)
                << linha[i - 1]->texto.toStdString() << " | " << linha[i]->texto.toStdString();
    }
}

// Product rows of nine digits and more, printed to PDF: on each row's line of the extracted
// text every figure stands whole as a word of its own, clear of the one beside it.
TEST_F(RelatorioEstoqueTest, DetalheSeparaFigurasGrandes) {
    const struct {
        const char* codigo;
        double anterior, entrada, saida, custo;
        const char* figuras;  // anterior, entradas, saidas, atual, custo, total
    } casos[] = {
        {"000001", 6750004, 0, 0, 18,
         "6.750.004,000 0,000 0,000 6.750.004,000 18,00 121.500.072,00"},
        {"000002", 987654321, 123456789, 111111110, 9.99,
         "987.654.321,000 123.456.789,000 111.111.110,000 1.000.000.000,000 9,99 "
         "9.990.000.000,00"},
        {"000003", -987654321.5, 0, 0, 1.01,
         "-987.654.321,500 0,000 0,000 -987.654.321,500 1,01 -997.530.864,72"},
        {"000004", 1, 0, 0, 987654321.99, "1,000 0,000 0,000 1,000 987.654.321,99 987.654.321,99"},
    };
    TFormBal form;
    std::vector<LinhaBalanco> linhas;
    for (const auto& c : casos) {
        LinhaBalanco l;
        l.codigo = c.codigo;
        // A name of one word keeps the figures at a fixed position in the extracted line.
        l.nome = "CERVEJA";
        l.classe = 1;
        // The supplier prints as the third word of the row, ahead of the figures.
        l.fornecedor = 7;
        l.anterior = c.anterior;
        l.entrada = c.entrada;
        l.saida = c.saida;
        l.custo = c.custo;
        linhas.push_back(l);
    }
    form.Preenche(linhas);
    QTemporaryDir dir;
    const QString pdf = dir.filePath("balanco.pdf");
    plat::report::GravaPdf(form.QuickRep1.gera(), pdf);
    QProcess p;
    // With -bbox the program lists each word with the corners of its box, which shows both merged
    // words and the gaps between them.
    p.start("pdftotext", {"-bbox", pdf, "-"});
    ASSERT_TRUE(p.waitForFinished(30000));
    ASSERT_EQ(p.exitCode(), 0);

    // The words of the page with their edges (points).
    struct Palavra {
        double esquerda, topo, direita, base;
        QString texto;
    };
    std::vector<Palavra> palavras;
    // Captures the four edges and then the text; the order must match the fields of Palavra.
    const QRegularExpression palavra(
        R"re(<word xMin="([0-9.]+)" yMin="([0-9.]+)" xMax="([0-9.]+)" yMax="([0-9.]+)">([^<]*)</word>)re");
    auto it = palavra.globalMatch(QString::fromUtf8(p.readAllStandardOutput()));
    while (it.hasNext()) {
        const auto m = it.next();
        palavras.push_back({m.captured(1).toDouble(), m.captured(2).toDouble(),
                            m.captured(3).toDouble(), m.captured(4).toDouble(), m.captured(5)});
    }
    for (const auto& c : casos) {
        SCOPED_TRACE(c.codigo);
        // The product code is unique on the page and serves to find its row.
        const auto codigo = std::find_if(palavras.begin(), palavras.end(),
                                         [&](const Palavra& w) { return w.texto == c.codigo; });
        ASSERT_NE(codigo, palavras.end());
        // The row's line: the words whose middle is within the code's height, left to right.
        std::vector<Palavra> linha;
        for (const Palavra& w : palavras) {
            // The middle of the word is compared, not its edges, so a figure in a smaller font
            // still counts as part of the row.
            const double meio = (w.topo + w.base) / 2;
            if (meio > codigo->topo && meio < codigo->base) linha.push_back(w);
        }
        // The words may come out in another order than they stand on the page, so they are sorted
        // by their left edge.
        std::sort(linha.begin(), linha.end(),
                  [](const Palavra& a, const Palavra& b) { return a.esquerda < b.esquerda; });
        // Code, name and supplier, then the figures.
        QStringList figuras;
        // Skips the code, the name and the supplier, which take the first three places.
        for (std::size_t i = 3; i < linha.size(); ++i) figuras << linha[i].texto;
        EXPECT_EQ(figuras.join(' ').toStdString(), c.figuras);
        // Neighbouring words must be at least two points apart, the first three included.
        for (std::size_t i = 1; i < linha.size(); ++i)
            EXPECT_GE(linha[i].esquerda - linha[i - 1].direita, 2.0)
                << linha[i - 1].texto.toStdString() << " | " << linha[i].texto.toStdString();
    }
}

TEST_F(RelatorioEstoqueTest, RecontagemEImpressaoDoEstoque) {
    auto& c = Logon();
    // Gives the three older columns a value, so that their return to zero can be seen.
    c.executa("update PRODUTOS set ESTOQUE = 3, ENTRADA = 3, SAIDA = 3");
    RecontaEstoque(c, 1);
    // All rows count here, the one of 2000 included: 100 + 20 - 3 - 1 = 116. The balance of a
    // period leaves that row out.
    EXPECT_EQ(coluna("000001", "ESTGERAL"), 116);
    EXPECT_EQ(coluna("000002", "ESTGERAL"), 0);
    EXPECT_EQ(coluna("000005", "ESTGERAL"), -2);
    EXPECT_EQ(coluna("000001", "ESTOQUE") + coluna("000001", "ENTRADA") + coluna("000001", "SAIDA"),
              0);
    // The other group is left as it was.
    EXPECT_EQ(coluna("000003", "ESTGERAL"), 77);
    EXPECT_EQ(coluna("000003", "ESTOQUE"), 3);

    // SAL has a counter of 4 and no ledger row. The recount must bring it to 0 and not pass over
    // it for want of rows.
    c.executa(
        "insert into PRODUTOS (ID, CODIGO, NOME, CLASSE, ESTGERAL) values (6, '000006', 'SAL', 2, "
        "4)");
    plat::report::Modelo m;
    TFormImpRap f;
    EXPECT_EQ(f.RadioGroup1->ItemIndex(), 1);
    // Position 0 stands for all groups, so 2 is COZINHA.
    f.ComboBox1->setCurrentIndex(2);
    f.RadioGroup2->DefineItemIndex(0);  // cost
    guarda(m);
    f.BitBtn1->click();
    // Printing recounts the chosen group first: SAL falls to 0 and ARROZ goes from 77 to 10 - 2 =
    // 8.
    EXPECT_EQ(coluna("000006", "ESTGERAL"), 0);
    EXPECT_EQ(coluna("000003", "ESTGERAL"), 8);
    // Only with stock: FEIJAO 8, ARROZ 8; SAL (no rows) is not printed.
    EXPECT_EQ(Texto(m.textos("codigo")), "000003 / 000004");
    EXPECT_EQ(Texto(m.textos("colunaValor")), "CUSTO");

    TFormImpRap todos;
    todos.RadioGroup2->DefineItemIndex(0);
    guarda(m);
    todos.BitBtn1->click();
    // Only with stock: AGUA (0) is out, GELO (-2) is in; TOTAL is the printed unit value
    // (2,13) times the stock.
    EXPECT_EQ(Texto(m.textos("codigo")), "000001 / 000005 / 000003 / 000004");
    EXPECT_EQ(Texto(m.textos("unitario")), "2,13 / 1,00 / 4,00 / 1,00");
    EXPECT_EQ(Texto(m.textos("total")), "247,08 / -2,00 / 32,00 / 8,00");
    // BEBIDAS is 116 x 2,13 - 2 x 1,00 = 245,08, so the negative stock of GELO lowers the sum.
    EXPECT_EQ(Texto(m.textos("grupoTotal")), "245,08 / 40,00");
    EXPECT_EQ(Texto(m.textos("totalGeral")), "285,08");

    TFormImpRap venda;
    // The choice between cost and sale price is left untouched here, and the sale price is what
    // prints.
    guarda(m);
    venda.ComboBox1->setCurrentIndex(2);
    venda.BitBtn1->click();
    EXPECT_EQ(Texto(m.textos("colunaValor")), "VENDA");
    EXPECT_EQ(Texto(m.textos("unitario")), "9,00 / 1,00");
}

TEST_F(RelatorioEstoqueTest, ListagensDeEntradaSaidaMinimoEValidade) {
    auto& c = Logon();
    // An entry with document 55, which the filter by document must pick out alone.
    Linha(c, "000003", QDate(2024, 3, 20), 4, {}, "NFISCAL, VALOR", {55, 2.5});
    // An exit with VEND 1. The listing of exits leaves it out, while rows where VEND is 0 or null
    // are listed.
    Linha(c, "000003", QDate(2024, 3, 21), {}, 7, "VEND", {1});
    // The entry is zero and not null; the row must appear among the exits only.
    Linha(c, "000001", QDate(2024, 3, 22), 0.0, 2, "VEND, NFISCAL", {0, 55});
    const auto codigos = [](const std::vector<LinhaMovimento>& l) {
        QStringList s;
        for (const auto& x : l) s << x.codigo + ":" + QString::number(x.quantidade);
        return s.join(' ').toStdString();
    };
    // By name: AGUA, ARROZ, and the code without product (empty name) first.
    EXPECT_EQ(codigos(EntradasDoPeriodo(c, marco1, marco31, 0)),
              "999999:50 000002:5 000003:10 000003:4");
    EXPECT_EQ(codigos(EntradasDoPeriodo(c, marco1, marco31, 55)), "000003:4");
    EXPECT_EQ(codigos(SaidasDoPeriodo(c, marco1, marco31, 0, "")), "000003:2 000001:3 000001:2");
    EXPECT_EQ(codigos(SaidasDoPeriodo(c, marco1, marco31, 55, "")), "000001:2");
    // The code filter is trimmed but not padded, so " 000001 " finds the rows and "1" finds none.
    EXPECT_EQ(codigos(SaidasDoPeriodo(c, marco1, marco31, 0, " 000001 ")), "000001:3 000001:2");
    EXPECT_EQ(codigos(SaidasDoPeriodo(c, marco1, marco31, 0, "1")), "");

    // A stock equal to its minimum is listed, as AGUA with 0 and 0 shows. CERVEJA is listed with
    // 99 below 200. A null on either side, as for ARROZ and FEIJAO, keeps the product out.
    c.executa("update PRODUTOS set MINIMO = 0, ESTGERAL = 0 where CODIGO = '000002'");
    c.executa("update PRODUTOS set MINIMO = 200 where CODIGO = '000001'");
    c.executa("update PRODUTOS set MINIMO = null where CODIGO = '000003'");
    c.executa("update PRODUTOS set ESTGERAL = null, MINIMO = 5 where CODIGO = '000004'");
    QStringList minimos;
    for (const auto& l : AbaixoDoMinimo(c, 0)) minimos << l.codigo;
    EXPECT_EQ(minimos.join(' ').toStdString(), "000002 000001");

    const QDate dia(2024, 3, 31);
    // One product expires far ahead, two within the month tested and one long ago, so the chosen
    // day decides which are listed.
    c.executa("update PRODUTOS set VALIDADE = '2099-12-30' where CODIGO = '000001'");
    c.executa("update PRODUTOS set VALIDADE = '2024-03-01' where CODIGO in ('000002', '000003')");
    c.executa("update PRODUTOS set VALIDADE = '1999-12-30' where CODIGO = '000004'");
    // An exit after the day does not count on the day.
    Linha(c, "000004", QDate(2024, 4, 5), {}, 8);
    // Writes code, stock on the day, group and supplier. ARROZ has 10 + 4 in and 2 + 7 out, which
    // leaves 5.
    const auto vencidos = [&](const QDate& d) {
        QStringList l;
        for (const auto& v : ProdutosVencidos(c, d))
            l << v.codigo + ":" + QString::number(v.estoque) + ":" + v.classe + ":" + v.fornecedor;
        return l.join(' ').toStdString();
    };
    // AGUA's stock is 0,0 and is skipped; GELO has no expiry; no supplier 7 is registered.
    EXPECT_EQ(vencidos(dia), "000003:5:   2-COZINHA: 000004:8:   2-COZINHA:");
    // By this day CERVEJA has expired too, with 116 - 2 = 114 left. FEIJAO drops out because the
    // later exit of 8 has emptied it.
    EXPECT_EQ(vencidos(QDate(2100, 1, 1)), "000001:114:   1-BEBIDAS: 000003:5:   2-COZINHA:");
}

TEST_F(RelatorioEstoqueTest, FichaDoProduto) {
    auto& c = Logon();
    // Undated rows count in the stock before; two of one day with the same order, history
    // and entry form one line.
    Linha(c, "000001", {}, 1, {});
    Linha(c, "000001", QDate(2024, 3, 8), {}, 1, "PEDIDO, HISTORICO", {9, "VENDA"});
    Linha(c, "000001", QDate(2024, 3, 8), {}, 2, "PEDIDO, HISTORICO", {9, "VENDA"});
    // The typed " 1" is trimmed and padded to 000001 before the search.
    const Ficha f = FichaDoProduto(c, CodigoDoProduto(" 1"), marco1, marco31);
    // The opening stock is 100 + 20 + 1 = 121: the rows of 2000 and the undated one both count
    // here.
    EXPECT_EQ(f.inicial, 121);
    ASSERT_EQ(f.linhas.size(), 2u);
    EXPECT_EQ(f.linhas[0].saida, 3);
    // The exits of 1 and 2 on the same day are joined into one line of 3.
    EXPECT_EQ(f.linhas[1].saida, 3);
    EXPECT_EQ(f.linhas[1].pedido.toInt(), 9);
    EXPECT_EQ(CodigoDoProduto("12"), "000012");
    EXPECT_EQ(CodigoDoProduto(" AB12 "), "AB12");
}

TEST_F(RelatorioEstoqueTest, MovimentoPorCliente) {
    auto& c = Logon();
    const int cliente = 1000001;
    // Ten sales over cash registers 9 and 10; a row without sale number and one of another
    // cash register never count.
    for (int i = 1; i <= 10; ++i)
        Linha(c, i % 2 ? "000001" : QString("00000%1").arg(i == 10 ? 3 : 2), QDate(2024, 3, i), {},
              i, "NFISCAL, CLIENTE, CAIXA, VALOR, HISTORICO",
              {i, cliente, i < 6 ? 9 : 10, 2.0, i == 10 ? "*C conta" : "VENDA"});
    // This row has no sale number, and the next one is from cash register 11, outside the range of
    // 9 to 10. Their quantities are large, so either would show at once in a sum.
    Linha(c, "000001", QDate(2024, 3, 11), {}, 50, "CLIENTE, CAIXA", {cliente, 10});
    Linha(c, "000001", QDate(2024, 3, 12), {}, 70, "NFISCAL, CLIENTE, CAIXA", {99, cliente, 11});
    FiltroCliente f;
    f.cliente = cliente;
    f.caixaDe = 9;
    f.caixaAte = 10;
    // First one line for each sale, in order of date; the summary by product follows below.
    f.sintetico = false;
    QStringList l;
    for (const auto& x : MovimentoDoCliente(c, f)) l << x.chave + ":" + QString::number(x.saida);
    EXPECT_EQ(l.join(' ').toStdString(),
              "000001:1 000002:2 000001:3 000002:4 000001:5 000002:6 000001:7 000002:8 000001:9 "
              "000003:10");
    // The summary adds up the sales of each product: 2 + 4 + 6 + 8 = 20 and 1 + 3 + 5 + 7 + 9 =
    // 25.
    f.sintetico = true;
    l.clear();
    for (const auto& x : MovimentoDoCliente(c, f))
        l << x.chave + ":" + QString::number(x.saida) + ":" + x.caixa.toString();
    // Each line at the place of its latest row, with that row's cash register.
    EXPECT_EQ(l.join(' ').toStdString(), "000002:20:10 000001:25:10 000003:10:10");
    // Only the tenth sale remains, the one whose history begins with "*C".
    f.somenteContaCorrente = true;
    EXPECT_EQ(MovimentoDoCliente(c, f).size(), 1u);

    c.executa("insert into CLIENTES (ID, CODIGO, NOME) values (1, ?, 'ANA')", {cliente});
    plat::report::Modelo m;
    TFormFicCli janela;
    janela.Edit3->setText("1000001");
    janela.Label1->setText("ANA");
    janela.Edit1->setText("9");
    janela.Edit2->setText("10");
    // The first choice prints every sale, which gives the ten lines checked below.
    janela.ComboBox1->setCurrentIndex(0);
    guarda(m);
    janela.BitBtn2->click();
    EXPECT_EQ(m.textos("caixa").size(), 10);
    EXPECT_EQ(Texto(m.textos("cliente")), "1000001 - ANA");
    // The quantities from 1 to 10 add up to 55, each at a price of 2,00.
    EXPECT_EQ(Texto(m.textos("totalGeral")), "110,00");
}

TEST_F(RelatorioEstoqueTest, MaisVendidosEValoresPorPeriodo) {
    auto& c = Logon();
    // Two prices for one product: the total is worked out row by row, 4 x 3 + 2 x 6 = 24.
    Linha(c, "000002", QDate(2024, 3, 3), {}, 4, "VENDEDOR, VALOR", {5, 3.0});
    Linha(c, "000002", QDate(2024, 3, 4), {}, 2, "VENDEDOR, VALOR", {6, 6.0});
    Linha(c, "000001", QDate(2024, 3, 4), {}, 1, "VENDEDOR, VALOR", {5, 5.0});
    QStringList l;
    for (const auto& x : MaisVendidos(c, marco1, marco31, 0))
        l << x.codigo + ":" + QString::number(x.quantidade) + ":" + QString::number(x.total);
    // Sorted by quantity, not by total. The exits loaded at the start have no price; they add to
    // the quantity and nothing to the total, so 000001 shows 4 sold for 5.
    EXPECT_EQ(l.join(' ').toStdString(), "000002:6:24 000001:4:5 000003:2:0");
    l.clear();
    // With a seller given, only the rows of seller 5 count: 4 of 000002 and 1 of 000001.
    for (const auto& x : MaisVendidos(c, marco1, marco31, 5)) l << x.codigo;
    EXPECT_EQ(l.join(' ').toStdString(), "000002 000001");

    Linha(c, "000003", QDate(2024, 3, 16), {}, 1, "CCUSTO", {4});
    Linha(c, "000003", QDate(2024, 3, 16), {}, 1, "CLIENTE, HISTORICO", {12, "X"});
    QStringList centros;
    for (const auto& x : SaidasDoCentro(c, 4, marco1, marco31))
        centros << x.codigo + ":" + QString::number(x.saida);
    EXPECT_EQ(centros.join(' ').toStdString(), "000003:1");
    EXPECT_EQ(SaidasDoCentro(c, std::nullopt, marco1, marco31).size(), 5u);

    const auto cliente = SaidasDoCliente(c, 12, marco1, marco31, ValorCliente::Venda);
    ASSERT_EQ(cliente.size(), 1u);
    // The ledger row carries no price, so the 9 comes from the sale price of ARROZ.
    EXPECT_EQ(cliente[0].valor, 9);

    // Moves AGUA to another supplier, so its movements must disappear from the list of supplier 7.
    c.executa("update PRODUTOS set FORNECEDOR = 8 where CODIGO = '000002'");
    QStringList forn;
    for (const auto& x : MovimentoDoFornecedor(c, 7, marco1, marco31))
        forn << x.codigo + ":" + QString::number(x.entrada) + ":" + QString::number(x.saida);
    EXPECT_EQ(forn.join(' ').toStdString(), "000001:0:4 000003:10:4");
}

TEST_F(RelatorioEstoqueTest, AtualizaPrecos) {
    auto& c = Logon();
    c.executa("update PRODUTOS set VALOR = 2.5");
    // New prices are in cents; a percent that is none, or one that would take the prices to
    // zero or below, says why and changes nothing.
    const QString negativo =
        "|   Percentual invalido... os preços ficariam zerados ou negativos   |";
    const QString feito = "|      Preços de Vendas Atualizados         |";
    // Each result is rounded to cents: 2.5 less 99,99 percent is 0.00025, stored as 0, and 33,333
    // percent more is 3.333325, stored as 3.33. From -100 downwards the percentage is refused, and
    // 1e308 is not accepted as a number.
    const struct {
        const char* percentual;
        double esperado;
        QString mensagem;
    } casos[] = {{"10", 2.75, feito},
                 {"-10", 2.25, feito},
                 {"0", 2.5, feito},
                 {"-99,99", 0, feito},
                 {"0,001", 2.5, feito},
                 {"33,333", 3.33, feito},
                 {"-100", 2.5, negativo},
                 {"-250", 2.5, negativo},
                 {"+1e308", 2.5, plat::text::textoErroConversao("+1e308")}};
    for (const auto& k : casos) {
        SCOPED_TRACE(k.percentual);
        plat::ui::Respostas::limpa();
        // Each case starts from 2.5 again, since an accepted one has just changed the prices.
        c.executa("update PRODUTOS set VALOR = 2.5");
        TFormAtuPreco f;
        // Only BEBIDAS is chosen, so ARROZ, of the other group, must keep its 2.5.
        f.ComboBox1->setCurrentIndex(1);
        f.Edit1->setText(k.percentual);
        f.BitBtn1->click();
        EXPECT_DOUBLE_EQ(coluna("000001", "VALOR"), k.esperado);
        EXPECT_DOUBLE_EQ(coluna("000003", "VALOR"), 2.5);
        EXPECT_EQ(mensagens(), QStringList{k.mensagem});
    }
    plat::ui::Respostas::limpa();
    c.executa("update PRODUTOS set VALOR = 100");
    TFormAtuPreco f;
    f.Edit1->setText("10");
    // Each click applies the percentage again to the stored price: 100 becomes 110 and then 121.
    f.BitBtn1->click();
    f.BitBtn1->click();
    EXPECT_NEAR(coluna("000003", "VALOR"), 121, 1e-9);
    EXPECT_EQ(mensagens().size(), 2);
    // The second field and its button change the cost instead of the sale price.
    f.Edit2->setText("x");
    f.BitBtn3->click();
    EXPECT_EQ(mensagens().size(), 3);
    EXPECT_EQ(mensagens().last(), plat::text::textoErroConversao("x"));

    // A row another workstation holds: nothing changes and no success is shown.
    plat::ui::Respostas::limpa();
    auto outra = banco->outraConexao();
    auto tr = outra->inicia();
    // The transaction stays open, so this row is locked while the form tries to update the costs.
    tr->executa("update PRODUTOS set CUSTO = 1 where CODIGO = '000004'");
    f.Edit2->setText("50");
    f.BitBtn3->click();
    // Released only after the click, as the refusal depends on the lock.
    tr->rollback();
    // CERVEJA was not locked itself; its old cost shows that the update is undone as a whole.
    EXPECT_EQ(coluna("000001", "CUSTO"), 2.126);
    EXPECT_EQ(mensagens(), QStringList{kPrecosEmUso});
}

// A product another workstation keeps: the recount gives up after one lock wait (below two,
// not one per try), in the program's words, with nothing changed.
TEST_F(RelatorioEstoqueTest, RecontagemComProdutoPresoNaoMudaNada) {
    auto estacao = teste::EstacaoComEspera(banco->caminho());
    auto outra = banco->outraConexao();
    auto tr = outra->inicia();
    // GELO belongs to the group being recounted, so the recount must meet this lock.
    tr->executa("update PRODUTOS set CUSTO = 1 where CODIGO = '000005'");
    EXPECT_EQ(teste::TextoDaRecusa(*estacao, [&] { RecontaEstoque(*estacao, 1); }),
              kRecontagemEmUso);
    tr->rollback();
    // A recount that had gone through would have stored 116 here and -2 for GELO.
    EXPECT_EQ(coluna("000001", "ESTGERAL"), 99);
    EXPECT_EQ(coluna("000005", "ESTGERAL"), 0);
}

}  // namespace

namespace {

// Two workstations on the server: the recount beside another's movement, and the balance
// after another's backdated entry.
TEST(RelatorioEstoqueRede, RecontagemEBalancoAoLadoDeOutraEstacao) {
    const auto s = teste::servidorTeste();
    EXIGE_SERVIDOR(s);
    teste::RaizTemporaria raiz;
    Instalacao::grava("SenhaAdministrador", s.senha);
    // The process id in the name keeps two runs on one server from using the same database.
    const QString banco =
        s.banco("relestoque-" + QString::number(QCoreApplication::applicationPid()) + ".fdb");
    CriaBancoNovo(*plat::db::Conexao::cria(OpcoesLogon(banco)));
    auto primeira = plat::db::Conexao::conecta(OpcoesLogon(banco));
    auto segunda = plat::db::Conexao::conecta(OpcoesLogon(banco));
    Produto(*primeira, 1, "000001", "CERVEJA", 1, 2, 5, 0);
    // The ledger holds 10 while the counter is 0, so only a recount can bring them together.
    Linha(*primeira, "000001", QDate(2024, 3, 1), 10, {});
    const auto contador = [&] {
        return primeira->executa("select ESTGERAL from PRODUTOS where CODIGO = '000001'")
            .primeiro("ESTGERAL")
            .toDouble();
    };
    // One record serves both exits below; only the quantity is changed between them.
    LancamentoEstoque saida;
    saida.codigo = "000001";
    saida.data = QDate(2024, 3, 2);

    // The other holds the product with its exit when the recount starts: the recount waits
    // and counts it once.
    {
        auto tr = segunda->inicia();
        saida.saida = 3;
        GravaLancamento(*tr, saida);
        // The ledger row and the counter change belong to the same transaction, so both become
        // visible at once.
        SomaEstoqueGeral(*tr, "000001", -3);
        std::string falha;
        std::thread recontagem([&] {
            // An exception that left the thread would end the program, so its text is kept and
            // checked after the join.
            try {
                // The thread opens a connection of its own, as the other two are in use by the
                // main thread.
                auto c = plat::db::Conexao::conecta(OpcoesLogon(banco));
                RecontaEstoque(*c, 0);
            } catch (const std::exception& e) {
                falha = e.what();
            }
        });
        // Gives the recount time to reach the locked product before the commit releases it.
        std::this_thread::sleep_for(std::chrono::milliseconds(700));
        tr->commit();
        recontagem.join();
        EXPECT_EQ(falha, "");
        // 10 - 3 = 7. Counting the exit twice would give 4, and missing it would give 10.
        EXPECT_EQ(contador(), 7);
    }
    // Its ledger row is written but not committed while the recount runs; its counter
    // change waits for the recount's commit and adds to the recounted value.
    {
        auto tr = segunda->inicia();
        saida.saida = 2;
        GravaLancamento(*tr, saida);
        RecontaEstoque(*primeira, 0);
        // The exit of 2 is not committed yet, so the recount cannot see it and finds 7 again.
        EXPECT_EQ(contador(), 7);
        // The change is an addition to the stored value, which is why it stays right on top of a
        // recount: 7 - 2 = 5.
        SomaEstoqueGeral(*tr, "000001", -2);
        tr->commit();
        EXPECT_EQ(contador(), 5);
        EXPECT_EQ(EstoqueAtual(*primeira, "000001"), 5);
    }
    // A backdated entry of the other counts in the next balance.
    const QDate abril1(2024, 4, 1), abril30(2024, 4, 30);
    // A movement in April is needed for the product to be listed in that balance at all.
    Linha(*primeira, "000001", QDate(2024, 4, 3), {}, 1);
    ASSERT_EQ(Balancete(*primeira, abril1, abril30, 0).size(), 1u);
    // The stock before April is 10 - 3 - 2 = 5; the exit of April itself is not in it.
    EXPECT_EQ(Balancete(*primeira, abril1, abril30, 0)[0].anterior, 5);
    // Entered by the other connection with a February date, so the 5 must become 9 at the next
    // reading.
    Linha(*segunda, "000001", QDate(2024, 2, 10), 4, {});
    EXPECT_EQ(Balancete(*primeira, abril1, abril30, 0)[0].anterior, 9);
}

}  // namespace
