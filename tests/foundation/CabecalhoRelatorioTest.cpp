/*
 * Checks the lookup from payment-form code to name and the export formats that the cash report
 * header turns on. FormasPagamento reads the table, and NomeFormaPagamento then searches that
 * result, answering "Outros" for an unknown code.
 */
#include "foundation/CabecalhoRelatorio.h"
#include "tests/support/Janela.h"

namespace {

using CabecalhoRelatorioTest = teste::JanelaTest;

TEST_F(CabecalhoRelatorioTest, NomeDaFormaDePagamento) {
    Logon().executa("insert into FORMAPAGA (CD, NOME) values (3, 'CARTAO')");
    // A row without a code is left out: the size of 2 below is DINHEIRO, already there under 1,
    // plus CARTAO under 3.
    Logon().executa("insert into FORMAPAGA (NOME) values ('SEM CODIGO')");
    const auto formas = FormasPagamento(Logon());
    EXPECT_EQ(formas.size(), 2u);
    EXPECT_EQ(NomeFormaPagamento(formas, 1), "DINHEIRO");
    EXPECT_EQ(NomeFormaPagamento(formas, 3), "CARTAO");
    EXPECT_EQ(NomeFormaPagamento(formas, 0), "Outros");
    EXPECT_EQ(NomeFormaPagamento(formas, 99), "Outros");
}

TEST_F(CabecalhoRelatorioTest, CabecalhoDeCaixaOfereceRtf) {
    plat::report::Relatorio r;
    double y = 0;
    CabecalhoCaixa(r, "Relatório", plat::report::Papel::A4, y);
    namespace E = plat::report::Exporta;
    EXPECT_EQ(r.exportacoes(), E::Pdf | E::Texto | E::Html | E::Planilha | E::Rtf);
    EXPECT_EQ(DicaImprimirRelatorio.split('\n').size(), 4);
}

}  // namespace
