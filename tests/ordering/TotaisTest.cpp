/*
 * Checks the arithmetic and row placement behind a comanda's grid. Tables of cases go through
 * TotalizaComanda and LugarDoLancado, and a long list of rows compares a total kept incrementally
 * with one summed afresh by SomaDasLinhas. Amounts are held in millionths and become text only at
 * the end, so rounding to cents happens once.
 */
#include "ordering/Totais.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(TotaisTest, ItensMenosOAntecipadoComoAColunaMostra) {
    const struct {
        const char* caso;
        std::vector<LinhaConta> linhas;
        double antecipado;
        double itens;
        const char* antecipadoTexto;
        const char* devidoTexto;
    } casos[] = {
        {"vazia", {}, 0, 0, "0,00", "        0,00"},
        {"peso e unidade", {{2, 10}, {0.25, 4}}, 0, 21, "0,00", "       21,00"},
        {"com antecipado", {{2, 10}, {0.25, 4}}, 5.5, 21, "5,50", "       15,50"},
        {"antecipado maior", {{1, 10}}, 30, 10, "30,00", "      -20,00"},
        {"centavos somados", {{3, 3.33}, {1, 0.1}, {1, 0.2}}, 0, 10.29, "0,00", "       10,29"},
        {"quantidade zero", {{0, 50}, {1, 7}}, 0, 7, "0,00", "        7,00"},
        {"conta grande", {{1, 123456.78}}, 0, 123456.78, "0,00", "   123456,78"},
    };
    for (const auto& c : casos) {
        // The amount due may go negative: 10 of items less 30 in advance gives -20,00. Its text is
        // padded on the left to 12 characters, while the advance's text has no padding.
        const TotaisComanda t = TotalizaComanda(c.linhas, c.antecipado);
        EXPECT_NEAR(t.itens, c.itens, 1e-9) << c.caso;
        EXPECT_NEAR(t.devido, c.itens - c.antecipado, 1e-9) << c.caso;
        EXPECT_EQ(t.textoAntecipado, QString(c.antecipadoTexto)) << c.caso;
        EXPECT_EQ(t.textoDevido, QString(c.devidoTexto)) << c.caso;
    }
}

// A total kept up row by row must print what summing the grid again prints. Over many rows a
// sum of doubles depends on its order: these 129 rows come to 449,565, which one order of
// double additions printed as 449,56 and the other as 449,57.
TEST(TotaisTest, SomaExataEmQualquerOrdem) {
    const double quant[] = {1, 0.5, 1.5, 3, 0.3, 0.7, 2, 0.25, 0.1};
    const double preco[] = {3.33, 0.1, 12.3, 2.35, 0.7, 9.99, 4.45, 1.15, 7.7, 0.2, 0.3, 1.1};
    std::vector<LinhaConta> linhas;
    // The indexes repeat every three rows, giving 1.5 x 3.33 = 4.995, 0.7 x 7.7 = 5.39 and 0.1 x
    // 0.7 = 0.07. That is 10.455 per cycle, and 43 cycles make 449.565, exactly half a cent.
    for (int i = 0; i < 129; ++i) linhas.push_back({quant[(3 * i + 2) % 9], preco[(8 * i) % 12]});
    Milionesimos mantido = 0;
    // Added from the last row to the first, so that any dependence on order would show against
    // SomaDasLinhas.
    for (auto l = linhas.rbegin(); l != linhas.rend(); ++l)
        mantido += ValorDaLinha(l->quantidade, l->valor);
    EXPECT_EQ(SomaDasLinhas(linhas), 449565000);
    EXPECT_EQ(mantido, SomaDasLinhas(linhas));
    EXPECT_EQ(TotalizaComanda(linhas, 0).textoDevido, QString("      449,57"));
    // The overload taking a ready total must agree with the one taking rows. An advance of 0.005
    // moves the total off the half cent to 449.56.
    EXPECT_EQ(TotalizaComanda(mantido, 0.005).textoDevido, QString("      449,56"));
    // A row changed in place: its old amount out, its new one in.
    linhas[7].quantidade += 1.5;
    // Row 7 goes from 0.7 to 2.2 at 7.7, so 11.55 is added. Subtracting 1.5 again in doubles may
    // miss 0.7 by a hair, which the conversion to millionths must absorb.
    mantido += ValorDaLinha(linhas[7].quantidade, linhas[7].valor) -
               ValorDaLinha(linhas[7].quantidade - 1.5, linhas[7].valor);
    EXPECT_EQ(mantido, SomaDasLinhas(linhas));
}

// Where a launched row goes: found by name in a grid ordered by name, then by launch.
TEST(TotaisTest, LugarDoLancadoPeloNome) {
    const auto l = [](const char* codigo, const char* nome, double valor, int vend = 1,
                      QVariant grupo = {}) {
        LinhaGrade g;
        g.codigo = codigo;
        g.nome = nome;
        g.quant = 1;
        g.valor = valor;
        g.vend = vend;
        g.grupo = grupo;
        return g;
    };
    // Rows 0 and 2 differ only in vend, so a match on code and price alone would pick the wrong
    // one.
    const std::vector<LinhaGrade> grade = {
        l("000040", "AGUA", 3),          l("000041", "AGUA", 3.5), l("000040", "AGUA", 3, 2),
        l("000050", "CHOPP", 8, 1, "7"), l("000012", "PIZZA", 30), l("000013", "SUCO", 6),
    };
    const struct {
        const char* caso;
        LinhaGrade item;
        bool juntar;
        // With soma true this is the row to add to; otherwise it is where to insert, after the
        // rows of the same name. It can equal the row count, as 6 does for VINHO.
        int linha;
        bool soma;
    } casos[] = {
        {"igual a um do meio", l("000041", "AGUA", 3.5), true, 1, true},
        {"mesmo nome, outro garcom", l("000041", "AGUA", 3.5, 3), true, 3, false},
        {"sem juntar", l("000041", "AGUA", 3.5), false, 3, false},
        {"brancos no fim", l("000040", "AGUA  ", 3, 2), true, 2, true},
        {"outro grupo", l("000050", "CHOPP", 8, 1, "8"), true, 4, false},
        {"mesmo grupo", l("000050", "CHOPP", 8, 1, "7"), true, 3, true},
        {"antes de todos", l("000001", "ACAI", 9), true, 0, false},
        {"depois de todos", l("000099", "VINHO", 9), true, 6, false},
        {"entre dois nomes", l("000099", "QUEIJO", 9), true, 5, false},
    };
    // The index is not checked here, so the search must ask only for rows below the count it was
    // given.
    const auto linha = [&](int i) { return grade[std::size_t(i)]; };
    for (const auto& c : casos) {
        const LugarNaGrade lugar = LugarDoLancado(int(grade.size()), linha, c.item, c.juntar);
        EXPECT_EQ(lugar.linha, c.linha) << c.caso;
        EXPECT_EQ(lugar.soma, c.soma) << c.caso;
    }
    // Row 0 of the grid would match this item, so only the count of zero keeps it from being
    // found.
    const LugarNaGrade vazia = LugarDoLancado(0, linha, l("000040", "AGUA", 3), true);
    EXPECT_EQ(vazia.linha, 0);
    EXPECT_FALSE(vazia.soma);
}

}  // namespace
