/*
 * Checks that the settings window keeps its check boxes as sums of bits in EMPRESA, the Vendas()
 * boxes in SCC5 and the SemSenha() boxes in SCC4. BitBtn1 saves and BitBtn2 cancels, and both must
 * leave the shared TabEmpresa dataset closed.
 */
#include "foundation/UnitConfSis.h"

#include "foundation/UnitTabela.h"
#include "tests/support/Janela.h"

#include <QCheckBox>
#include <QPushButton>

namespace {

class ConfSisTest : public teste::JanelaTest {
  protected:
    std::pair<int, int> palavras() {
        const auto r = Logon().executa("select SCC5, SCC4 from EMPRESA");
        return {r.primeiro("SCC5").toInt(), r.primeiro("SCC4").toInt()};
    }
};

TEST_F(ConfSisTest, PalavrasSaoASomaDasCaixasMarcadas) {
    {
        TFormConfSis f;
        for (QCheckBox* c : f.Vendas()) c->setChecked(true);
        for (QCheckBox* c : f.SemSenha()) c->setChecked(true);
        f.BitBtn1->click();
        EXPECT_EQ(f.result(), QDialog::Accepted);
    }
    // 8191 is 2^13 - 1 and 63 is 2^6 - 1, so every low bit is set and no two boxes share one.
    EXPECT_EQ(palavras(), std::pair(8191, 63));
    EXPECT_FALSE(Tabela().TabEmpresa.ativo());
    {
        TFormConfSis f;
        EXPECT_TRUE(f.CheckBox13->isChecked());
        for (QCheckBox* c : f.Vendas()) c->setChecked(false);
        for (QCheckBox* c : f.SemSenha()) c->setChecked(false);
        f.BitBtn1->click();
    }
    EXPECT_EQ(palavras(), std::pair(0, 0));
}

TEST_F(ConfSisTest, AbreComAsCaixasDosBitsECancelarNaoGrava) {
    // Three bits in all, 4 and 2048 in one word and 16 in the other, so exactly three boxes must
    // open ticked.
    Logon().executa("update EMPRESA set SCC5 = ?, SCC4 = ?", {4 + 2048, 16});
    TFormConfSis f;
    EXPECT_EQ(f.CheckBox18->text(), " Pagamento Antecipado");
    EXPECT_EQ(f.CheckBox7->text(), " Deixar default \"1\" para garcom na comanda");
    QStringList marcadas;
    for (QCheckBox* c : f.Vendas())
        if (c->isChecked()) marcadas << c->text();
    for (QCheckBox* c : f.SemSenha())
        if (c->isChecked()) marcadas << c->text();
    EXPECT_EQ(marcadas, (QStringList{" Alterar preço de venda na comanda",
                                     " Forçar JUNTAR itensna comanda", " Pagamento Antecipado"}));
    // Changes a box before cancelling; otherwise unchanged words would prove nothing.
    f.CheckBox1->setChecked(true);
    f.BitBtn2->click();
    EXPECT_EQ(palavras(), std::pair(4 + 2048, 16));
    EXPECT_FALSE(Tabela().TabEmpresa.ativo());
}

}  // namespace
