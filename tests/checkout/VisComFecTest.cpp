/*
 * Checks a window that lists sales and reprints their slips, using a database with two sales and a
 * text file in place of the printer port. SetUp fills FATURA, RECARQ and ESTFIC and writes both
 * INI files before a test builds its form. The tests then drive the form's own widgets and judge
 * it by grid cells, recorded messages and the lines that reached the port file.
 */
#include "checkout/UnitVisComFec.h"

#include "checkout/RegistroCaixa.h"
#include "foundation/Config.h"
#include "foundation/Globais.h"
#include "foundation/Janelas.h"
#include "foundation/UnitLogon.h"
#include "platform/text/Cp1252.h"
#include "tests/checkout/EmpresaTeste.h"
#include "tests/support/Janela.h"

#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>

namespace {

class VisComFecTest : public teste::JanelaTest {
  protected:
    void SetUp() override {
        JanelaTest::SetUp();
        teste::EmpresaDoPorto();
        FoneEmpresa = "";
        Logon().executa("update EMPRESA set CNPJ = '12.345.678/0001-90', IESTADUAL = ''");
        // Only 000010 is registered as a product; the line sold under 000099 has no name to find
        // and must still print with its code alone.
        Logon().executa("insert into PRODUTOS (CODIGO, NOME) values ('000010', 'CERVEJA')");
        // Sale 7 of comanda 12 (two receipts, change included), sale 8 of comanda 30 with no
        // receipts.
        for (const char* sql : {
                 "insert into FATURA (NOTA, DATA, CAIXA, COMANDA) values (7, '2026-03-05', 2, "
                 "12)",
                 "insert into FATURA (NOTA, DATA, CAIXA, COMANDA) values (8, '2026-03-05', 2, "
                 "30)",
                 "insert into RECARQ (NFISCAL, VALOR) values (7, 60)",
                 "insert into RECARQ (NFISCAL, VALOR) values (7, -4.9)",
                 "insert into ESTFIC (CODIGO, SAIDA, VALOR, NFISCAL, DATA) values ('000010', 2, "
                 "12.5, 7, '2026-03-05')",
                 "insert into ESTFIC (CODIGO, SAIDA, VALOR, NFISCAL, DATA) values ('000010', 1, "
                 "12.55, 7, '2026-03-05')",
                 "insert into ESTFIC (CODIGO, HISTORICO, SAIDA, VALOR, NFISCAL, DATA) values "
                 "('', 'PIZZA GRANDE', 1, 30, 7, '2026-03-05')",
                 "insert into ESTFIC (CODIGO, SAIDA, VALOR, NFISCAL, DATA) values ('000099', 1, "
                 "3, 7, '2026-03-05')",
             })
            Logon().executa(sql);
        // QStringList(23) makes 23 empty entries, so valid indexes run from 0 to 22. Entry 10 is
        // the text the slip prints between its two dashed rules.
        QStringList setup(23);
        setup[9] = "2";
        setup[10] = "VOLTE SEMPRE";
        setup[12] = "Informa porta";
        GravaConfig("setup.INI", setup);
        GravaConfig("portas.INI", {porta()});
    }
    QString porta() const { return raiz.caminho() + "/lpt0.txt"; }
    QStringList lido() const { return teste::LinhasDaPorta(porta()); }
    static QString celula(QTableView* g, int l, int c) {
        return g->model()->index(l, c).data().toString();
    }
};

TEST_F(VisComFecTest, ListaEReimprimeAVendaEncontrada) {
    TFormVisComFec f;
    auto* g = f.DBGrid1;
    ASSERT_EQ(g->model()->rowCount(), 2);
    EXPECT_EQ(g->model()->headerData(1, Qt::Horizontal).toString(), "CUPOM");
    // Newest first; a sale without receipts came to 0,00.
    EXPECT_EQ(celula(g, 0, 1), "8");
    EXPECT_EQ(celula(g, 0, 4), "0,00");
    EXPECT_EQ(celula(g, 1, 1), "7");
    EXPECT_EQ(celula(g, 1, 2), "12");
    // Receipts, not items, make this figure: 60 less 4,90 of change is 55,10, while the slip below
    // adds up the ESTFIC lines to 70,55.
    EXPECT_EQ(celula(g, 1, 4), "55,10");

    // Typed by hand while the grid stands on sale 8: the header is sale 7's.
    f.Edit1->setText("7");
    f.MaskEdit1->setText("05/03/26");
    f.BitBtn2->click();
    // The slip is compared as one string, so spacing and blank lines count too. Each amount is
    // SAIDA times VALOR: 2 x 12,5 = 25,00, and 25,00 + 12,55 + 30,00 + 3,00 = 70,55. The unit
    // price prints without padding zeros, and the item with an empty CODIGO prints its HISTORICO
    // instead.
    EXPECT_EQ(lido().join('\n').toStdString(),
              QStringList({
                              "BAR DO PORTO",
                              "RUA DA PRAIA, 12",
                              "SANTOS  -  SP",
                              "CNPJ.:12.345.678/0001-90",
                              "Comanda:12",
                              "Cupom:7",
                              "=======================================",
                              "Descricao             Valor  Qdes Total",
                              "=======================================",
                              "000010 CERVEJA            12,5x2=25,00",
                              "000010 CERVEJA           12,55x1=12,55",
                              "PIZZA GRANDE                30x1=30,00",
                              "000099                        3x1=3,00",
                              "=======================================",
                              "Total                            70,55",
                              "",
                              "---------------------------------------",
                              "VOLTE SEMPRE",
                              "---------------------------------------",
                              ".",
                              ".",
                          })
                  .join('\n')
                  .toStdString());
}

TEST_F(VisComFecTest, NotaNaoLocalizadaEDataInvalida) {
    // Note 99 does not exist; note 7 does, but 31/02/26 is no calendar date. Each click must give
    // one message and send nothing to the port.
    TFormVisComFec f;
    f.Edit1->setText("99");
    f.MaskEdit1->setText("05/03/26");
    f.BitBtn2->click();
    f.Edit1->setText("7");
    f.MaskEdit1->setText("31/02/26");
    f.BitBtn2->click();
    ASSERT_EQ(mensagens().size(), 2);
    EXPECT_EQ(mensagens().first(), "  Nota não Localizada   ");
    EXPECT_EQ(lido(), QStringList{"<ausente>"});
}

TEST_F(VisComFecTest, LinhaDaGradeEAbrePeloRegistro) {
    Janelas::Limpa();
    RegistraJanelasCaixa();
    quando<TFormVisComFec>([](TFormVisComFec& f) {
        // Row 1 is sale 7, as the newest sale comes first. Setting the current index emits no
        // clicked signal, so it is emitted by hand to run the handler that fills the number and
        // date boxes.
        const QModelIndex i = f.DBGrid1->model()->index(1, 0);
        f.DBGrid1->setCurrentIndex(i);
        emit f.DBGrid1->clicked(i);
        EXPECT_EQ(f.Edit1->text(), "7");
        EXPECT_EQ(f.MaskEdit1->text(), "05/03/26");
        f.BitBtn1->click();
    });
    Janelas::Abre("TFormVisComFec");
    EXPECT_EQ(plat::ui::Roteiro::abertas().last(), "TFormVisComFec");
    Janelas::Limpa();
}

}  // namespace
