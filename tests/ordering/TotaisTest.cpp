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
        const TotaisComanda t = TotalizaComanda(c.linhas, c.antecipado);
        EXPECT_NEAR(t.itens, c.itens, 1e-9) << c.caso;
        EXPECT_NEAR(t.devido, c.itens - c.antecipado, 1e-9) << c.caso;
        EXPECT_EQ(t.textoAntecipado, QString(c.antecipadoTexto)) << c.caso;
        EXPECT_EQ(t.textoDevido, QString(c.devidoTexto)) << c.caso;
    }
}

}  // namespace
