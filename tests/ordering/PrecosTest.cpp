/*
 * Checks the pricing of products and mixed pizzas and the text of the position report, without a
 * database. Cardapio holds a small price list in memory and hands out lookup functions, which
 * ComporMisto calls for the flavours that SaboresMisto would cut from a code such as "/12/15/".
 * The position tests build up from a single line, through grouping, to a whole report compared
 * line by line.
 */
#include "ordering/Posicao.h"
#include "ordering/Precos.h"

#include <QHash>

#include <gtest/gtest.h>

namespace {

// Turns Qt text into std::string so that gtest prints it readably when a check fails. Lists are
// joined with "|", so an empty list compares equal to "".
std::string T(const QString& s) {
    return s.toStdString();
}
std::string T(const QStringList& l) {
    return l.join("|").toStdString();
}

// Derives the other sizes from two prices. With 35 and 40 it gives vfamilia 50 and vpequena 25,
// while peso is 28 whatever the product; the expected values below rest on these sums.
PrecoProduto Pizza(const QString& codigo, const QString& nome, double valor, double grande) {
    PrecoProduto p;
    p.codigo = codigo;
    p.nome = nome;
    p.cozinha = codigo == "000015" ? "2" : "1";
    p.valor = valor;
    p.vgrande = grande;
    p.vfamilia = grande + 10;
    p.vpequena = valor - 10;
    p.peso = 28;
    return p;
}

struct Cardapio {
    QHash<QString, PrecoProduto> produtos = {
        {"000012", Pizza("000012", "CALABRESA ACEBOLADA", 35, 40)},
        {"000015", Pizza("000015", "MUSSARELA", 30, 36)},
    };
    QHash<QString, PrecoKit> kits = {{"7", {"7", "COMBO FAMILIA GRANDE", 45, "3"}}};
    // The returned function captures this, so the Cardapio must outlive it. An unlisted code gives
    // nullopt, which is how a test provokes the not-found messages.
    BuscaProduto produto() const {
        return [this](const QString& c) -> std::optional<PrecoProduto> {
            if (!produtos.contains(c)) return std::nullopt;
            return produtos.value(c);
        };
    }
    BuscaKit kit() const {
        return [this](const QString& c) -> std::optional<PrecoKit> {
            if (!kits.contains(c)) return std::nullopt;
            return kits.value(c);
        };
    }
};

TEST(PrecosTest, TamanhoEscolheAColuna) {
    const PrecoProduto p = Pizza("000012", "CALABRESA", 35, 40);
    // With 35 and 40 as input, 50 is 40 + 10, 25 is 35 - 10 and 28 is peso. A text that selects no
    // size gives an empty optional, which is not the same as a price of 0.
    const struct {
        const char* tamanho;
        std::optional<double> preco;
    } casos[] = {{"1 FAMILIA", 50}, {"2 MEDIA", 35}, {"3 GRANDE", 40},   {"4 PEQUENA", 25},
                 {"5 BROTO", 28},   {"6 OUTRA", {}}, {"01 FAMILIA", {}}, {"", {}}};
    for (const auto& c : casos) EXPECT_EQ(p.doTamanho(c.tamanho), c.preco) << c.tamanho;
    EXPECT_TRUE(p.pizza());
    PrecoProduto so;
    so.valor = 30;
    so.peso = 30;
    EXPECT_FALSE(so.pizza());  // PESO does not make a pizza
    // The promotion: CUBAGEM 0 keeps VALOR, a negative one is used.
    EXPECT_EQ(so.venda(true), 30);
    so.cubagem = -2;
    EXPECT_EQ(so.venda(true), -2);
    EXPECT_EQ(so.venda(false), 30);
}

TEST(PrecosTest, SaboresDoCodigoMisto) {
    // A flavour counts only once a "/" closes it, so the 15 in "/12/15" is dropped. Short numbers
    // are padded to six digits, while "*7" stays as typed.
    EXPECT_EQ(SaboresMisto("/12/15/"), (QStringList{"000012", "000015"}));
    EXPECT_EQ(SaboresMisto("/12/15"), QStringList{"000012"});
    EXPECT_EQ(SaboresMisto("/000012/*7/15/"), (QStringList{"000012", "*7", "000015"}));
    // Four flavours at most: the fifth is left out without an error.
    EXPECT_EQ(SaboresMisto("/1/2/3/4/5/"), (QStringList{"000001", "000002", "000003", "000004"}));
    // Only 20 characters after the leading "/" are read.
    EXPECT_EQ(T(SaboresMisto("/ABCDEFGHIJKLMNOPQR/15/")), "ABCDEFGHIJKLMNOPQR");
}

TEST(PrecosTest, MistoPeloSaborMaisCaroNoTamanho) {
    const Cardapio c;
    // The dearest flavour sets the price, compared in the chosen size: for "/15/12/" in FAMILIA
    // that is 46 against 50, so 50. Names are cut to ten characters but not padded, hence
    // "CALABRESA " with its blank beside "MUSSARELA". In these cases the kitchen is that of the
    // last product found.
    const struct {
        const char* codigo;
        const char* tamanho;
        // Whether the size list is already showing when the call is made.
        bool visivel;
        RegraMisto regra;
        double preco;
        const char* cozinha;
        const char* nome;
        QStringList mensagens;
    } casos[] = {
        // A pizza flavour shows the list: from then on the size column.
        {"/12/15/", "3 GRANDE", false, MistoMesas, 40, "2", "CALABRESA /MUSSARELA", {}},
        {"/15/12/", "1 FAMILIA", false, MistoMesas, 50, "1", "MUSSARELA/CALABRESA ", {}},
        {"/12/15", "3 GRANDE", false, MistoMesas, 40, "1", "CALABRESA ", {}},
        {"/12/", "4 PEQUENA", false, MistoMesas, 25, "1", "CALABRESA ", {}},
        // A composition flavour: VALOT, its name with no "/" in front.
        {"/000012/*7/15/",
         "2 MEDIA",
         false,
         MistoMesas,
         45,
         "2",
         "CALABRESA COMBO FAMI/MUSSARELA",
         {}},
        {"/12/*8/",
         "2 MEDIA",
         false,
         MistoMesas,
         35,
         "1",
         "CALABRESA ",
         {"|    Kit não Localizado / Codigo =8    |"}},
        {"/12/99/",
         "3 GRANDE",
         false,
         MistoMesas,
         40,
         "1",
         "CALABRESA ",
         {"|    Codigo não Localizado / Codigo =000099    |"}},
        // Leaving the size list: a size that selects no column keeps VALOR, "*" is a composition.
        {"/12/15/", "6 OUTRA", true, MistoTamanho, 35, "2", "CALABRESA /MUSSARELA", {}},
        {"/*7/12/", "3 GRANDE", true, MistoTamanho, 45, "1", "COMBO FAMI/CALABRESA ", {}},
        // The counter has no compositions.
        {"/12/*7/",
         "3 GRANDE",
         false,
         MistoBalcao,
         40,
         "1",
         "CALABRESA ",
         {"|    Codigo não Localizado / Codigo =*7    |"}},
    };
    for (const auto& k : casos) {
        SCOPED_TRACE(k.codigo);
        const ResultadoMisto r =
            ComporMisto(k.codigo, k.tamanho, k.visivel, k.regra, c.produto(), c.kit());
        EXPECT_EQ(r.preco, k.preco);
        EXPECT_EQ(r.cozinha, k.cozinha);
        EXPECT_EQ(T(r.nome), k.nome);
        EXPECT_EQ(T(r.mensagens), T(k.mensagens));
        // Holds for the rows that start with the list hidden too, since each case contains at
        // least one pizza that is found.
        EXPECT_TRUE(r.mostraTamanho);
    }
    // The item is sized by the last flavour found; the focus goes to the list for flavour 1.
    const ResultadoMisto r =
        ComporMisto("/12/*7/", "2 MEDIA", false, MistoMesas, c.produto(), c.kit());
    // Here the composition *7 comes last, so ultimoPizza is false although flavour 1 was a pizza.
    // Swapping the two flavours turns it true, and the counter rule leaves the focus alone.
    EXPECT_FALSE(r.ultimoPizza);
    EXPECT_TRUE(r.focaTamanho);
    EXPECT_TRUE(ComporMisto("/*7/12/", "2", false, MistoMesas, c.produto(), c.kit()).ultimoPizza);
    EXPECT_FALSE(ComporMisto("/12/", "2", false, MistoBalcao, c.produto(), c.kit()).focaTamanho);
    // Nothing found: 0, never below.
    EXPECT_EQ(ComporMisto("/98/99/", "2", false, MistoMesas, c.produto(), c.kit()).preco, 0);
}

TEST(PosicaoTest, LinhaEAgrupamento) {
    // The name is cut to 15 characters, quantity x price is right-aligned in the next 12, and the
    // total takes 8 after the "=". Each line is thus 36 wide, and a long price eats into the
    // blanks before the quantity.
    EXPECT_EQ(T(LinhaPosicao("CALABRESA", "1,5", "10,00", "15,00")),
              "CALABRESA         1,5x10,00=   15,00");
    EXPECT_EQ(T(LinhaPosicao("", "0", "0,00", "0,00")), T(QString(21, ' ') + "0x0,00=    0,00"));
    EXPECT_EQ(
        T(LinhaPosicao("UM NOME DE PRODUTO BEM COMPRIDO DEMAIS", "12", "1234,00", "14808,00")),
        "UM NOME DE PROD  12x1234,00=14808,00");
    // Rows merge when both code and price agree: the first and last give 1 + 0.5 = 1.5. The same
    // name under another code, or the same code at 12, stays apart. Groups keep the order of first
    // appearance, so 000012 at 12 comes after 000015.
    const auto p = AgrupaPosicao({{"000012", "CALABRESA", 10, 1},
                                  {"000015", "CALABRESA", 10, 1},
                                  {"000012", "CALABRESA", 12, 2},
                                  {"000012", "CALABRESA", 10, 0.5}});
    ASSERT_EQ(p.size(), 3);
    // The key is the code, a blank and the price with three decimals, zero-padded to 15
    // characters.
    EXPECT_EQ(T(p[0].index), "000012 00000000010,000");
    EXPECT_EQ(p[0].quant, 1.5);
    EXPECT_EQ(T(p[1].index), "000015 00000000010,000");
    EXPECT_EQ(p[2].valor, 12);
}

TEST(PosicaoTest, RelatorioComAsDuasPartesEOsTotais) {
    // The closed rows come first and the open ones second. The blank open row is printed as a line
    // of zeros, not skipped, and adds nothing: 1.5 x 10 = 15 and 2 x 8 = 16 make 31.
    const QStringList l = RelatorioPosicao("BAR DO PORTO", "Caixa N. 0000001  05/03/26",
                                           {{"000012", "CALABRESA", 10, 1.5}},
                                           {{"", "", 0, 0}, {"000015", "MUSSARELA", 8, 2}});
    const QStringList esperado = {
        "RELATORIO VENDA MESAS ABERTAS/FECHADAS",
        "======================================",
        "BAR DO PORTO",
        "Caixa N. 0000001  05/03/26",
        "======================================",
        "              FECHADAS",
        "CALABRESA         1,5x10,00=   15,00",
        "                        ------------",
        "                               15,00",
        "              ABERTAS",
        "                     0x0,00=    0,00",
        "MUSSARELA            2x8,00=   16,00",
        "                        ------------",
        "                               16,00",
        "TOTAL GERAL                    31,00",
        "======================================",
    };
    EXPECT_EQ(l.join("\n").toStdString(), esperado.join("\n").toStdString());
}

}  // namespace
