/*
 * Builds reports from rows in memory or in a database, turns them into a page model with gera(),
 * and checks that model's texts and positions in millimetres. The same model then goes to the PDF,
 * text, HTML, RTF and spreadsheet writers, whose files are read back with outside tools or plain
 * searches. Many tests share one listing, whose band callbacks add up totals while the pages are
 * generated, so its results depend on the order in which bands run. Printing is diverted to a PDF
 * file and the preview dialog is driven by a queued script; both are switched on before the call
 * and off after it.
 */
#include "platform/db/Banco.h"
#include "platform/report/Relatorio.h"
#include "platform/report/Visualizacao.h"
#include "platform/ui/Modal.h"
#include "tests/support/Exportacoes.h"

#include <QLabel>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QToolButton>

#include <gtest/gtest.h>

#include <tuple>

using namespace plat::report;

namespace {

// Two decimals and a decimal comma, with no thousands separator: 18.5 gives "18,50".
// QString::number ignores the locale, so there is always a point to replace.
QString Valor(double v) {
    return QString::number(v, 'f', 2).replace('.', ',');
}

// Output of a command-line tool; fails the test when the tool is missing or fails.
QString Roda(const QString& programa, const QStringList& args) {
    QProcess p;
    p.start(programa, args);
    // An exit code means something only after a normal exit, so the exit status is tested first.
    // On failure the caller gets an empty string and the test goes on, already marked as failed.
    if (!p.waitForFinished(30000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        ADD_FAILURE() << programa.toStdString() << " falhou: " << p.errorString().toStdString()
                      << p.readAllStandardError().toStdString();
        return {};
    }
    return QString::fromUtf8(p.readAllStandardOutput());
}

// A stock-style listing: products grouped by class, a total per group and a grand total, the
// totals kept the way the report windows keep them (added in the detail, zeroed after print).
struct Listagem {
    // The callbacks set here capture this and references to elements of r, so a Listagem has to
    // stay where it was built: a copy's callbacks would still change the first object. The source
    // is passed as a pointer, and callers keep it alive as a local for as long as they generate.
    explicit Listagem(FonteDados* fonte) {
        r.legenda("Listagem de Produtos");
        r.pagina().papel = Papel::Carta;
        r.dados(fonte);
        auto& cab = r.cabecalhoPagina(px(43));
        cab.rotulo("Listagem de Produtos", px(248), px(5))
            .nome("titulo")
            .tamanhoFonte(13)
            .negrito();
        cab.numeroPagina("Pagina ", px(600), px(5)).nome("pagina");
        auto& col = r.cabecalhoColunas(px(24));
        col.rotulo("PRODUTO", px(72), px(4));
        col.rotulo("VALOR", px(698), px(4)).direita();
        auto& g = r.grupo("CLASSE", px(22), px(28));
        g.cabecalho().campo("CLASSE", px(8), px(4)).nome("grupo").formato([](const QVariant& v) {
            return "CENTRO DE CUSTO : " + v.toString();
        });
        // Zeroed as the group's header is about to print, before its first detail row adds to it,
        // so each group starts from nothing: class 2 totals 3,00 and not 18,50.
        g.cabecalho().antesImprimir([this](Banda&) { totalGrupo = 0; });
        g.rodape().linha(px(448), px(2), px(737));
        g.rodape().rotulo("TOTAL", px(424), px(8));
        auto& tg = g.rodape().rotulo("", px(697), px(8)).nome("totalGrupo").direita();
        // The label was created empty; its text is filled in just before the footer prints, when
        // the group's rows have all been added.
        g.rodape().antesImprimir([this, &tg](Banda&) { tg.texto(Valor(totalGrupo)); });
        auto& det = r.detalhe(px(18));
        det.campo("NOME", px(72), px(2)).nome("nome");
        auto& vl = det.rotulo("", px(698), px(2)).nome("valor").direita();
        // Both totals grow as a side effect of printing a row, so they are right only if this runs
        // exactly once per row. Running it again for a row moved to a new page would count that
        // row twice.
        det.antesImprimir([this, &vl](Banda& b) {
            const double v = b.valor("VALOR").toDouble();
            vl.texto(Valor(v));
            totalGrupo += v;
            totalGeral += v;
        });
        auto& res = r.resumo(px(40));
        res.rotulo("TOTAL GERAL", px(424), px(8));
        auto& tot = res.rotulo("", px(697), px(8)).nome("totalGeral").direita();
        // The grand total has no header to reset it, so it is cleared here once its text is set.
        // Without that, a second run of the same report would print 37,00 instead of 18,50.
        res.antesImprimir([this, &tot](Banda&) {
            tot.texto(Valor(totalGeral));
            totalGeral = 0;
        });
    }
    Relatorio r;
    double totalGrupo = 0;
    double totalGeral = 0;
};

// The rows are already in CLASSE order, as the groups expect. Class 1 adds up to 10 + 5.5 = 15.5,
// class 2 to 3, and both to 18.5.
FonteLinhas Produtos() {
    FonteLinhas f({"CLASSE", "NOME", "VALOR"});
    f.linha({1, "Agua", 10.0}).linha({1, "Bolo", 5.5}).linha({2, "Cafe", 3.0});
    return f;
}

// linhas() gives one string per printed row, with the texts on that row joined by " | " from left
// to right. The rule drawn above each group total has no text and adds nothing here.
const QStringList kListagem = {
    "Listagem de Produtos | Pagina 1",
    "PRODUTO | VALOR",
    "CENTRO DE CUSTO : 1",
    "Agua | 10,00",
    "Bolo | 5,50",
    "TOTAL | 15,50",
    "CENTRO DE CUSTO : 2",
    "Cafe | 3,00",
    "TOTAL | 3,00",
    "TOTAL GERAL | 18,50",
};

TEST(Relatorio, GruposTotaisEPosicoesNoModelo) {
    FonteLinhas f = Produtos();
    Listagem l(&f);
    const Modelo m = l.r.gera();
    ASSERT_EQ(m.quantas(), 1);
    EXPECT_EQ(m.linhas(0), kListagem);

    // Bands stack from the top margin; amounts end at their right edge.
    const double topoDetalhe = 10 + px(43) + px(24) + px(22);
    // Without a page number, itens() and textos() gather from the whole model in print order. The
    // 10 in the sums is the page margin in millimetres, which Listagem leaves at its default.
    const auto nomes = m.itens("nome");
    ASSERT_EQ(nomes.size(), 3u);
    EXPECT_NEAR(nomes[0]->area.top(), topoDetalhe + px(2), 1e-9);
    EXPECT_NEAR(nomes[1]->area.top(), topoDetalhe + px(18) + px(2), 1e-9);
    EXPECT_NEAR(nomes[0]->area.left(), 10 + px(72), 1e-9);
    for (const Item* v : m.itens("valor")) EXPECT_NEAR(v->area.right(), 10 + px(698), 1e-9);
    EXPECT_EQ(m.itens("titulo")[0]->fonte.tamanho, 13);
    EXPECT_TRUE(m.itens("titulo")[0]->fonte.negrito);
    EXPECT_EQ(m.textos("totalGrupo"), QStringList({"15,50", "3,00"}));
}

TEST(Relatorio, SegundaExecucaoEReproducaoDaoOsMesmosTotais) {
    FonteLinhas f = Produtos();
    Listagem l(&f);
    const Modelo primeiro = l.r.gera();
    // The second run goes through the same callbacks and the same source, so it matches only if
    // the source is rewound and no total is left over from the first run.
    const Modelo segundo = l.r.gera();
    EXPECT_EQ(segundo.linhas(0), kListagem);

    // Preview, print and export replay one model: writing it twice gives the same text.
    QTemporaryDir dir;
    GravaPdf(primeiro, dir.filePath("a.pdf"));
    GravaPdf(primeiro, dir.filePath("b.pdf"));
    // The extracted texts are compared rather than the files' bytes, since a PDF may also record
    // when it was created.
    const QString a = Roda("pdftotext", {"-layout", dir.filePath("a.pdf"), "-"});
    EXPECT_EQ(a, Roda("pdftotext", {"-layout", dir.filePath("b.pdf"), "-"}));
    EXPECT_EQ(a.count("18,50"), 1);
    EXPECT_EQ(a.count("15,50"), 1);
}

TEST(Relatorio, PdfTemOTextoEAsFontesMapeadas) {
    FonteLinhas f = Produtos();
    Listagem l(&f);
    // An element can be restyled by its name after the report is built. Only the product names ask
    // for this family, so the PDF must hold two fonts: the fixed-width one standing in for it and
    // the one used by the other texts.
    l.r.detalhe().elemento("nome").familia("Lucida Console");
    QTemporaryDir dir;
    const QString pdf = dir.filePath("l.pdf");
    GravaPdf(l.r.gera(), pdf);
    const QString texto = Roda("pdftotext", {"-layout", pdf, "-"});
    for (const char* t :
         {"Listagem de Produtos", "Pagina 1", "CENTRO DE CUSTO : 2", "TOTAL GERAL", "18,50"})
        EXPECT_TRUE(texto.contains(t)) << t;
    // Texts on one printed line stay on one line, in their order.
    EXPECT_TRUE(texto.contains(QRegularExpression("Agua\\s+10,00"))) << texto.toStdString();
    // An embedded subset is listed with a prefix before the font's name, so the names are searched
    // for and not compared whole.
    const QString fontes = Roda("pdffonts", {pdf});
    EXPECT_TRUE(fontes.contains("LiberationSans")) << fontes.toStdString();
    EXPECT_TRUE(fontes.contains("DejaVuSansMono")) << fontes.toStdString();
    const QString info = Roda("pdfinfo", {pdf});
    // PDF sizes are in points, 72 to the inch: 612 x 792 is 8.5 x 11 inches, the Carta paper that
    // Listagem sets.
    EXPECT_TRUE(info.contains(QRegularExpression("Page size:\\s+612 x 792"))) << info.toStdString();
}

TEST(Relatorio, QuebraDePaginaRepeteCabecalhos) {
    FonteLinhas f({"CLASSE", "NOME", "VALOR"});
    // Numbers are padded to three digits, "Item 000" to "Item 119", so that each name is distinct
    // and the first and last are easy to check.
    for (int i = 0; i < 120; ++i) f.linha({1, QString("Item %1").arg(i, 3, 10, QChar('0')), 1.0});
    Listagem l(&f);
    l.r.rodapePagina(mm(8)).rotulo("rodape", 0, 1).nome("rodape");
    const Modelo m = l.r.gera();
    ASSERT_EQ(m.quantas(), 3);
    // The line where the page footer begins: 279.4 high, less 10 of bottom margin and 8 of footer,
    // is 261.4 mm. No detail item may start below it and the footer's text may not start above it.
    const double limite = m.tamanho.height() - 10 - 8;
    int itens = 0;
    for (int p = 0; p < m.quantas(); ++p) {
        const QStringList linhas = m.linhas(p);
        EXPECT_EQ(linhas[0], QString("Listagem de Produtos | Pagina %1").arg(p + 1));
        EXPECT_EQ(linhas[1], "PRODUTO | VALOR");
        EXPECT_EQ(m.textos("rodape", p).size(), 1);
        for (const Item& it : m.paginas[p].itens)
            if (it.banda == "detalhe") {
                EXPECT_LE(it.area.top(), limite);
                ++itens;
            }
        EXPECT_GE(m.itens("rodape", p)[0]->area.top(), limite);
    }
    EXPECT_EQ(itens, 240);  // name and value of each row, none twice
    EXPECT_EQ(m.textos("nome").front(), "Item 000");
    EXPECT_EQ(m.textos("nome").back(), "Item 119");
    // 120 rows of 1,00 each. The total is carried across the page breaks and printed once, at the
    // end.
    EXPECT_EQ(m.textos("totalGeral"), QStringList({"120,00"}));
}

// With no rows there is no group, so neither its header nor its footer prints. The summary still
// does, showing the total's initial zero.
TEST(Relatorio, FonteVaziaImprimeCabecalhosETotaisZero) {
    FonteLinhas f({"CLASSE", "NOME", "VALOR"});
    Listagem l(&f);
    const Modelo m = l.r.gera();
    ASSERT_EQ(m.quantas(), 1);
    EXPECT_EQ(m.linhas(0), QStringList({"Listagem de Produtos | Pagina 1", "PRODUTO | VALOR",
                                        "TOTAL GERAL | 0,00"}));
}

TEST(Relatorio, RodapeDeGrupoLeAUltimaLinhaDoGrupo) {
    FonteLinhas f = Produtos();
    Relatorio r;
    r.dados(&f);
    r.detalhe(5).campo("NOME", 0, 0);
    // The key only decides where one group ends and the next begins; here it gives 10, 10 and 20,
    // and is never printed. The header has height 0, so only the footer takes room.
    auto& g = r.grupo([](const FonteDados& d) { return d.valor("CLASSE").toInt() * 10; }, 0, 5);
    g.rodape().campo("NOME", 0, 0).nome("ultimo");
    QStringList vistos;
    // A change of group shows only once the next row is known, yet the footer must still read the
    // row before it: Bolo, not Cafe. The lower-case "classe" also checks that field names are
    // found whatever their case.
    g.rodape().antesImprimir([&](Banda& b) { vistos << b.valor("classe").toString(); });
    // The summary prints after the rows have run out and still reads the last one.
    r.resumo(5).campo("NOME", 0, 0).nome("resumo");
    const Modelo m = r.gera();
    EXPECT_EQ(m.textos("ultimo"), QStringList({"Bolo", "Cafe"}));
    EXPECT_EQ(vistos, QStringList({"1", "2"}));
    EXPECT_EQ(m.textos("resumo"), QStringList({"Cafe"}));
}

TEST(Relatorio, CallbacksEscondemMudamAlturaEDesenhamMoldura) {
    FonteLinhas f = Produtos();
    Relatorio r;
    r.dados(&f);
    auto& det = r.detalhe(10);
    det.campo("NOME", 0, 0).nome("nome");
    auto& marca = det.rotulo("caro", 50, 0).nome("marca");
    det.moldura(true, true, true, true);
    // Visibility and height are set for both outcomes on every row, so no row depends on what the
    // one before it left. 5.5 has an exact binary form, which makes the direct comparison of
    // doubles reliable.
    det.antesImprimir([&](Banda& b) {
        const double v = b.valor("VALOR").toDouble();
        b.imprime(v != 5.5);  // Bolo is left out
        marca.visivel(v >= 10);
        b.altura(v >= 10 ? 20 : 10);
    });
    const Modelo m = r.gera();
    EXPECT_EQ(m.textos("nome"), QStringList({"Agua", "Cafe"}));
    EXPECT_EQ(m.textos("marca"), QStringList({"caro"}));
    // Cafe follows the taller band of Agua; Bolo took no room.
    EXPECT_NEAR(m.itens("nome")[1]->area.top(), 10 + 20, 1e-9);
    int linhas = 0;
    for (const Item& it : m.paginas[0].itens) linhas += it.tipo == TipoItem::Linha;
    // Four sides for each of the two bands printed; the one left out draws no frame.
    EXPECT_EQ(linhas, 8);
}

TEST(Relatorio, SemFonteODetalheImprimeUmaVez) {
    Relatorio r;
    // A fixed moment replaces the clock, so the date and time texts can be compared exactly.
    r.defineMomento(QDateTime(QDate(2026, 3, 15), QTime(14, 5, 9)));
    auto& det = r.detalhe(20);
    det.rotulo("COMPROVANTE DE DESPESAS", 0, 0);
    det.data(0, 6).nome("data");
    det.hora(30, 6).nome("hora");
    // The mask replaces the default format for this element alone: the plain date shows a
    // two-digit year, this one four digits.
    det.dataHora(60, 6).nome("momento").mascara("dd/MM/yyyy hh:mm");
    det.calculado([] { return QString("Valor: 12,00"); }, 0, 12).nome("calc");
    const Modelo m = r.gera();
    EXPECT_EQ(m.textos("data"), QStringList({"15/03/26"}));
    EXPECT_EQ(m.textos("hora"), QStringList({"14:05:09"}));
    EXPECT_EQ(m.textos("momento"), QStringList({"15/03/2026 14:05"}));
    EXPECT_EQ(m.textos("calc"), QStringList({"Valor: 12,00"}));
}

TEST(Relatorio, PapelOrientacaoMargensEColunasDeEtiquetas) {
    struct Caso {
        Papel papel;
        Orientacao orientacao;
        double largura, altura;
    };
    for (const Caso& c : {Caso{Papel::Carta, Orientacao::Retrato, 215.9, 279.4},
                          Caso{Papel::A4, Orientacao::Retrato, 210, 297},
                          Caso{Papel::A4, Orientacao::Paisagem, 297, 210}}) {
        ConfiguracaoPagina p;
        p.papel = c.papel;
        p.orientacao = c.orientacao;
        // tamanho() already takes the orientation into account: A4 in landscape gives 297 x 210.
        EXPECT_NEAR(p.tamanho().width(), c.largura, 0.1);
        EXPECT_NEAR(p.tamanho().height(), c.altura, 0.1);
    }

    // Seven labels, five across: two rows, the second with two labels.
    FonteLinhas f({"CODIGO"});
    for (int i = 1; i <= 7; ++i) f.linha({QString::number(i)});
    Relatorio r;
    r.dados(&f);
    r.pagina().papel = Papel::Personalizado;
    r.pagina().tamanhoPersonalizado = QSizeF(200, 60);
    r.pagina().margemSuperior = 7;
    r.pagina().margemEsquerda = 10;
    r.pagina().margemDireita = 10;
    r.pagina().colunas = 5;
    // Five columns share 200 - 10 - 10 = 180 mm. Four gaps of 5 leave 160, so each column is 32
    // wide and starts 37 after the one before it.
    r.pagina().espacoColunas = 5;
    r.detalhe(px(95)).campo("CODIGO", 1, 1).nome("cod");
    r.resumo(5).rotulo("fim", 0, 0).nome("fim");
    const Modelo m = r.gera();
    ASSERT_EQ(m.quantas(), 2);  // the second row of 25 mm does not fit above 50 mm
    const auto cods = m.itens("cod");
    ASSERT_EQ(cods.size(), 7u);
    EXPECT_EQ(m.itens("cod", 0).size(), 5u);
    // Margin, one column, one gap and the field's own offset of 1: 10 + 32 + 5 + 1 = 48.
    EXPECT_NEAR(cods[1]->area.left(), 10 + 32 + 5 + 1, 1e-9);
    EXPECT_NEAR(cods[4]->area.left(), 10 + 4 * 37 + 1, 1e-9);
    // The sixth label opens the second page at the first column, right under the top margin of 7.
    EXPECT_NEAR(cods[5]->area.top(), 7 + 1, 1e-9);
    EXPECT_NEAR(cods[6]->area.left(), 10 + 37 + 1, 1e-9);
    // The summary starts below the whole row of labels, though only two of its five places are
    // filled.
    EXPECT_NEAR(m.itens("fim", 1)[0]->area.top(), 7 + px(95), 1e-9);
}

TEST(Relatorio, QuebraDeLinhaEstendeABanda) {
    Relatorio r;
    auto& det = r.detalhe(5);
    det.rotulo(QString("palavra ").repeated(40), 0, 0).nome("longo");
    // Only the width of 50 is fixed; the height of 0 is left to grow with the wrapped text. The
    // band, declared 5 high, has to stretch with it, or the summary would print over the text.
    det.elemento("longo").tamanho(50, 0).quebraLinha();
    r.resumo(5).rotulo("depois", 0, 0).nome("depois");
    const Modelo m = r.gera();
    const Item* longo = m.itens("longo")[0];
    EXPECT_GT(longo->area.height(), 20);
    EXPECT_NEAR(m.itens("depois")[0]->area.top(), longo->area.bottom(), 1e-9);
}

TEST(Relatorio, SubDetalhePorLinhaMestre) {
    FonteLinhas vendas({"VENDA"});
    vendas.linha({"100"}).linha({"99"});
    FonteLinhas itensTodos({"VENDA", "PRODUTO"});
    itensTodos.linha({"100", "Pizza"}).linha({"100", "Suco"}).linha({"99", "Cafe"});
    std::unique_ptr<FonteLinhas> itens;
    Relatorio r;
    r.dados(&vendas);
    r.detalhe(5).campo("VENDA", 0, 0).nome("venda");
    // Rebuilds the item list for the sale that vendas stands on. It has to run for each master row
    // before the cursor is used: itens is null until the first call, and would otherwise keep the
    // previous sale's products.
    const auto reparte = [&] {
        itens = std::make_unique<FonteLinhas>(QStringList{"PRODUTO"});
        for (itensTodos.primeiro(); !itensTodos.fim(); itensTodos.proximo())
            if (itensTodos.valor("VENDA") == vendas.valor("VENDA"))
                itens->linha({itensTodos.valor("PRODUTO")});
    };
    // The functions reach itens through a reference each time they are called, so they follow the
    // list that reparte puts in its place. The cursor itself is passed to the report once.
    FonteCursor cursor(
        {[&] { itens->primeiro(); }, [&] { itens->proximo(); }, [&] { return itens->fim(); },
         [&](const QString& c) { return itens->valor(c); }, [&] { return itens->campos(); }});
    r.subDetalhe(cursor, 5, reparte).campo("PRODUTO", 10, 0);
    // Each sale is followed by its own items, and the sales keep the order of the source: 100
    // comes before 99.
    EXPECT_EQ(r.gera().linhas(0), QStringList({"100", "Pizza", "Suco", "99", "Cafe"}));
}

TEST(Relatorio, ExportaTextoHtmlEPlanilha) {
    FonteLinhas f = Produtos();
    Listagem l(&f);
    const Modelo m = l.r.gera();
    QTemporaryDir dir;

    GravaTexto(m, dir.filePath("l.txt"));
    QFile t(dir.filePath("l.txt"));
    ASSERT_TRUE(t.open(QIODevice::ReadOnly));
    const QStringList linhas = QString::fromUtf8(t.readAll()).split("\r\n");
    EXPECT_TRUE(linhas.filter(QRegularExpression("^\\s+TOTAL GERAL\\s+18,50$")).size() == 1)
        << linhas.join('\n').toStdString();
    // Amounts right-aligned on one column.
    const QStringList valores = linhas.filter(QRegularExpression(",\\d\\d$"));
    // Three rows, two group totals and the grand total. Each of these lines ends with its amount,
    // so equal lengths mean that the amounts end in the same column.
    ASSERT_EQ(valores.size(), 6);
    for (const QString& v : valores) EXPECT_EQ(v.size(), valores[0].size());

    GravaHtml(m, dir.filePath("l.html"));
    QFile h(dir.filePath("l.html"));
    ASSERT_TRUE(h.open(QIODevice::ReadOnly));
    const QString html = QString::fromUtf8(h.readAll());
    EXPECT_TRUE(html.contains(">TOTAL GERAL<"));
    EXPECT_TRUE(html.contains("text-align:right") && html.contains(">18,50<"));

    GravaPlanilha(m, dir.filePath("l.xlsx"));
    const QString folha = Roda("unzip", {"-p", dir.filePath("l.xlsx"), "xl/worksheets/sheet1.xml"});
    const QString textos = Roda("unzip", {"-p", dir.filePath("l.xlsx"), "xl/sharedStrings.xml"});
    EXPECT_TRUE(textos.contains("TOTAL GERAL"));
    // The model holds the amount as the text "18,50"; the export must turn it back into a number,
    // or the sheet would keep it as a string.
    EXPECT_TRUE(folha.contains("<v>18.5</v>")) << folha.toStdString();
    EXPECT_TRUE(folha.contains("<v>15.5</v>"));
}

TEST(Relatorio, RtfTemAsLinhasDoTextoEUmaQuebraPorPagina) {
    FonteLinhas f({"CLASSE", "NOME", "VALOR"});
    // Integer division puts rows 0 to 44 in class 1 and rows 45 to 89 in class 2. The first name
    // carries accents and braces, the characters that RTF has to escape.
    for (int i = 0; i < 90; ++i) f.linha({1 + i / 45, i == 0 ? "Açaí {1}" : "Item", 1.0});
    Listagem l(&f);
    const Modelo m = l.r.gera();
    ASSERT_GE(m.quantas(), 2);
    QTemporaryDir dir;
    GravaRtf(m, dir.filePath("l.rtf"));
    QFile arquivo(dir.filePath("l.rtf"));
    ASSERT_TRUE(arquivo.open(QIODevice::ReadOnly));
    const QByteArray bruto = arquivo.readAll();
    EXPECT_TRUE(bruto.startsWith("{\\rtf1"));
    // A break stands between pages and not after the last one. The search also matches longer
    // control words that begin with \page, so the count holds only while the writer uses none of
    // them.
    EXPECT_EQ(bruto.count("\\page"), m.quantas() - 1);
    EXPECT_TRUE(bruto.contains("\\fmodern DejaVu Sans Mono"));
    // Each accented letter is written as its decimal Unicode number followed by a fallback byte in
    // hexadecimal: 231 is e7 and 237 is ed. Braces are escaped because bare ones open and close
    // RTF groups.
    EXPECT_TRUE(bruto.contains("A\\u231\\'e7a\\u237\\'ed \\{1\\}"));
    // Read back by a reader of its own: the text export's lines, page after page.
    const QList<QStringList> lidas = teste::PaginasDoRtf(dir.filePath("l.rtf"));
    // The text export separates pages with a form feed, which gives one element per page to set
    // against the pages read from the RTF.
    const QStringList textos = ComoTexto(m).split("\f");
    ASSERT_EQ(lidas.size(), textos.size());
    for (int p = 0; p < lidas.size(); ++p)
        EXPECT_EQ(lidas[p].join('\n').toStdString(),
                  teste::LinhasSimples(textos[p]).join('\n').toStdString());
    EXPECT_EQ(lidas[0].filter("Açaí {1}").size(), 1);
}

TEST(Relatorio, VisualizacaoNavegaImprimeEExporta) {
    FonteLinhas f({"CLASSE", "NOME", "VALOR"});
    for (int i = 0; i < 120; ++i) f.linha({1, QString("Item %1").arg(i), 1.0});
    Listagem l(&f);
    // Limits what the preview may export. Text is allowed, PDF is still accepted, and the
    // spreadsheet must be refused with an exception.
    l.r.exportacoes(Exporta::Texto);
    QTemporaryDir dir;
    plat::ui::Roteiro::liga();
    DesvioImpressao::liga(dir.filePath("impresso.pdf"));
    int paginas = 0, depois = 0;
    bool planilhaRecusada = false;
    // Queued before visualiza(), since it is this script that works the dialog once it opens. It
    // writes its findings to locals of the test, which are checked after the dialog has closed.
    plat::ui::Roteiro::enfileira([&](QDialog& d) {
        auto& v = dynamic_cast<Visualizacao&>(d);
        EXPECT_TRUE(v.windowState() & Qt::WindowMaximized);
        paginas = v.modelo().quantas();
        v.BotaoUltima->click();
        // Pages count from 0, so the last of three is 2.
        depois = v.pagina();
        EXPECT_FALSE(v.BotaoProxima->isEnabled());
        v.BotaoImprimir->click();
        v.exporta(Exporta::Pdf, dir.filePath("e.pdf"));
        v.exporta(Exporta::Texto, dir.filePath("e.txt"));
        try {
            v.exporta(Exporta::Planilha, dir.filePath("e.xlsx"));
        } catch (const std::invalid_argument&) {
            planilhaRecusada = true;
        }
        // Closes the preview so that visualiza() can return.
        v.accept();
    });
    l.r.visualiza();
    // Both switches are static and outlive this test, so they are turned off again for the ones
    // that follow.
    DesvioImpressao::desliga();
    plat::ui::Roteiro::desliga();
    EXPECT_EQ(paginas, 3);
    EXPECT_EQ(depois, 2);
    EXPECT_TRUE(planilhaRecusada);
    EXPECT_TRUE(QFile::exists(dir.filePath("e.txt")));
    const QString impresso = Roda("pdftotext", {dir.filePath("impresso.pdf"), "-"});
    // The page header prints once on each of the three pages.
    EXPECT_EQ(impresso.count("Listagem de Produtos"), 3);
    EXPECT_EQ(impresso.count("120,00"), 2);  // the group's total and the grand total
    // Printing and exporting replay the same model, so their texts must be equal.
    EXPECT_EQ(Roda("pdftotext", {dir.filePath("e.pdf"), "-"}), impresso);
}

}  // namespace

namespace {

TEST(Relatorio, SobreResultadoDoBancoEImpressaoDireta) {
    QTemporaryDir dir;
    plat::db::Opcoes op;
    op.banco = dir.filePath("r.fdb");
    auto con = plat::db::Conexao::cria(op);
    con->executa("create table P (CLASSE integer, NOME varchar(20), VALOR double precision)");
    for (const auto& [c, n, v] : {std::tuple{1, "Agua", 10.0}, {1, "Bolo", 5.5}, {2, "Cafe", 3.0}})
        con->executa("insert into P values (?,?,?)", {c, QString(n), v});
    // SQL promises no order of rows without the order by, and both the grouping and the expected
    // lines depend on it.
    const auto linhas = con->executa("select CLASSE, NOME, VALOR from P order by CLASSE, NOME");
    FonteResultado fonte(linhas);
    Listagem l(&fonte);
    EXPECT_EQ(l.r.gera().linhas(0), kListagem);

    DesvioImpressao::liga(dir.filePath("direto.pdf"));
    // Prints without a preview, on a report that has already been generated once; the total of
    // 18,50 checked below again relies on the reset in the summary.
    l.r.imprime();
    DesvioImpressao::desliga();
    const QString impresso = Roda("pdftotext", {"-layout", dir.filePath("direto.pdf"), "-"});
    EXPECT_TRUE(impresso.contains(QRegularExpression("TOTAL GERAL\\s+18,50")));
}

}  // namespace

namespace {

TEST(Relatorio, FiguraTextoRicoEZoomDaVisualizacao) {
    QImage logo(96, 48, QImage::Format_RGB32);
    logo.fill(Qt::black);
    Relatorio r;
    auto& t = r.titulo(5);
    t.figura(logo, 0, 0).nome("logo");
    // The text starts 30 mm from the left, beside the picture, and wraps within 60 mm. It grows
    // taller than the picture, and the band must stretch to the taller of the two.
    t.textoRico("<b>Receita</b> de <i>bolo</i>: " + QString("farinha ").repeated(30), 30, 0, 60)
        .nome("receita");
    r.resumo(5).rotulo("fim", 0, 0).nome("fim");
    const Modelo m = r.gera();
    const Item* fig = m.itens("logo")[0];
    EXPECT_NEAR(fig->area.width(), 25.4, 1e-9);  // 96 pixels at 96 per inch
    EXPECT_NEAR(fig->area.height(), 12.7, 1e-9);
    const Item* rec = m.itens("receita")[0];
    EXPECT_GT(rec->area.height(), 12.7);
    EXPECT_NEAR(m.itens("fim")[0]->area.top(), rec->area.bottom(), 1e-9);

    QTemporaryDir dir;
    GravaPdf(m, dir.filePath("f.pdf"));
    // The words come out as one run, without the tags: only the styling changes between them.
    EXPECT_TRUE(Roda("pdftotext", {dir.filePath("f.pdf"), "-"}).contains("Receita de bolo"));
    // The black picture is drawn where the model puts it.
    const QImage pag = ImagemPagina(m, 0, 96);
    // At 96 dots per inch the 10 mm margin is about 37.8 pixels. Adding half of the picture's 96 x
    // 48 gives pixel (85, 61), near its centre and well away from blurred edges.
    EXPECT_EQ(pag.pixelColor(96 * 10 / 25.4 + 48, 96 * 10 / 25.4 + 24), QColor(Qt::black));

    Visualizacao v(m, 0);
    v.defineZoom(1.0);
    // Zoom 1.0 shows the paper at its real width: 215.9 mm is 8.5 inches, or 816 pixels on a
    // screen of 96 per inch. The report sets no paper, so this is the default one.
    EXPECT_EQ(v.Folha->pixmap().width(), int(std::lround(215.9 / 25.4 * v.logicalDpiX())));
}

}  // namespace
