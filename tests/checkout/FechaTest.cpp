/*
 * Checks the end-of-day report of a cash register, both as text and through its window. The
 * fixture seeds register 5 with sales, fees, receipts, cash movements, expenses and a settled
 * title, plus rows that must not count, and kResumido is the complete short report they lead to.
 * Window tests click the print button and read the file that stands for the port or the text
 * caught from the viewer, while one test calls the reading and text functions directly. The
 * destination has to be written to the configuration before that click.
 */
#include "checkout/UnitFecha.h"

#include "checkout/FechamentoDia.h"
#include "checkout/RegistroCaixa.h"
#include "foundation/Busca.h"
#include "foundation/Config.h"
#include "foundation/Globais.h"
#include "foundation/Janelas.h"
#include "foundation/UnitAbrFec.h"
#include "foundation/UnitLogon.h"
#include "platform/print/Impressora.h"
#include "platform/text/Cp1252.h"
#include "tests/checkout/EmpresaTeste.h"
#include "tests/support/Janela.h"
#include "tests/support/Previas.h"

#include <QCheckBox>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

namespace {

// The end-of-day text of register 5 at terminal 1, "Resumido".
const QStringList kResumido = {
    "\x12MOVIMENTO DO CAIXA",
    "================================",
    "BAR DO PORTO",
    "RUA DA PRAIA, 12",
    "SANTOS Estado.:SP  term:1",
    "Cx.:0000005 Data..:05/03/26",
    "Operador:MARIA",
    "------------------------------------",
    "Produtos               Qtd   Total",
    "------------------------------------",
    "               sub-total     91,00",
    " ",
    "Total                        91,00",
    "",
    "Ttl Taxa Entrega              5,00",
    "Ttl Taxa Servico              4,00",
    "Ttl Couver/Show              10,00",
    "                        ------------",
    "Total taxas                  19,00",
    "Total geral                 110,00",
    "",
    "Recebimentos",
    "------------------------------------",
    "CARTAO                       46,00",
    "Outros                        7,00",
    "Dinheiro                    300,00",
    "                        ------------",
    "Total                       353,00",
    "",
    "Fechamento do Caixa",
    "Rec vendas dinheiro         300,00",
    "Reforço Caixa(+)             20,00",
    "Despesas(-)                  30,00",
    "Sangria Caixa(-)             50,00",
    "Fundo de Caixa(+)           100,00",
    "Total c/Reserva             340,00",
    "",
    "",
    "Descontos",
    "====================================",
    "notas                    Valor",
    "====================================",
    "2                             2,50",
    "====================================",
    "Total                         2,50",
    "",
    "Desp Gerais",
    "====================================",
    "Historico                Valor",
    "====================================",
    "GELO                         30,00",
    "====================================",
    "Ttl das Despesas             30,00",
    "",
    "Duplicata      Vencim       Valor",
    "====================================",
    "000123-1 - 10/03/26      82,00",
    "====================================",
    "                             82,00",
};

class FechaTest : public teste::JanelaTest {
  protected:
    // Expected sums for terminal 1: sales 10 + 40 + 30 + 6 + 5 = 91 and fees 4 + 10 + 5 = 19.
    // Receipts are 300 in cash, 45 + 1 on the card and 7 under "Outros". The drawer is 300 + 20 -
    // 30 - 50 + 100 = 340, where DC 1 takes money out and DC 2 puts it in.
    void SetUp() override {
        JanelaTest::SetUp();
        teste::EmpresaDoPorto();
        NumTerminal = "1";
        // This byte must open the report sent to the port, as the first line of kResumido shows.
        CodigoImpNormal = QByteArray(1, '\x12');
        const char* const sql[] = {
            "insert into FORMAPAGA (CD, NOME) values (3, 'CARTAO')",
            "insert into TIPOS (CODIGO, NOME) values (1, 'BEBIDAS')",
            "insert into TIPOS (CODIGO, NOME) values (2, 'CARNES')",
            "insert into PRODUTOS (CODIGO, NOME, CLASSE) values ('000020', 'PICANHA', 2)",
            "insert into PRODUTOS (CODIGO, NOME, CLASSE) values ('000010', 'CERVEJA', 1)",
            "insert into CONTDATA (CAIXA, DATA, ABERTURA, OPERADOR) values (5, '2026-03-05', "
            "100, 'MARIA')",
            // One product at two prices, a product of another category, a composition (no
            // code), its ingredient (no sale number) and a sale of another terminal.
            "insert into ESTFIC (CODIGO, HISTORICO, SAIDA, VALOR, NFISCAL, CAIXA, TERMINAL, "
            "DATA) values ('000010', 'x', 2, 5, 1, 5, 1, '2026-03-05')",
            "insert into ESTFIC (CODIGO, HISTORICO, SAIDA, VALOR, NFISCAL, CAIXA, TERMINAL, "
            "DATA) values ('000020', 'x', 1, 40, 2, 5, 1, '2026-03-05')",
            "insert into ESTFIC (CODIGO, HISTORICO, SAIDA, VALOR, NFISCAL, CAIXA, TERMINAL, "
            "DATA) values ('', 'PIZZA GRANDE', 1, 30, 3, 5, 1, '2026-03-05')",
            "insert into ESTFIC (CODIGO, HISTORICO, SAIDA, VALOR, NFISCAL, CAIXA, TERMINAL, "
            "DATA) values ('000010', 'x', 1, 6, 2, 5, 1, '2026-03-05')",
            "insert into ESTFIC (CODIGO, HISTORICO, SAIDA, VALOR, NFISCAL, CAIXA, TERMINAL, "
            "DATA) values ('000010', 'x', 1, 5, 3, 5, 1, '2026-03-05')",
            "insert into ESTFIC (CODIGO, HISTORICO, SAIDA, VALOR, PEDIDO, CAIXA, TERMINAL, DATA) "
            "values ('000020', 'x', 1, 9, 3, 5, 1, '2026-03-05')",
            "insert into ESTFIC (CODIGO, HISTORICO, SAIDA, VALOR, NFISCAL, CAIXA, TERMINAL, "
            "DATA) values ('000010', 'x', 9, 5, 4, 5, 2, '2026-03-05')",
            "insert into SERVICO (TIPO, VALOR, CONTROLE, CAIXA, TERMINAL) values (1, 4, 1, 5, 1)",
            "insert into SERVICO (TIPO, VALOR, CONTROLE, CAIXA, TERMINAL) values (2, 10, 2, 5, 1)",
            "insert into SERVICO (TIPO, VALOR, CONTROLE, CAIXA, TERMINAL) values (9, 5, 3, 5, 1)",
            "insert into SERVICO (TIPO, VALOR, CONTROLE, CAIXA, TERMINAL) values (6, 2.5, 2, 5, 1)",
            "insert into RECARQ (DUPLICATA, VALOR, JUROS, CAIXA, TERMINAL, NFISCAL) values "
            "('01-000001', 310, 0, 5, 1, 1)",
            "insert into RECARQ (DUPLICATA, VALOR, JUROS, CAIXA, TERMINAL, NFISCAL) values "
            "('01-000001', -10, 0, 5, 1, 1)",
            "insert into RECARQ (DUPLICATA, VALOR, JUROS, CAIXA, TERMINAL, NFISCAL) values "
            "('03-000002', 45, 1, 5, 1, 2)",
            // A code no form has.
            "insert into RECARQ (DUPLICATA, VALOR, JUROS, CAIXA, TERMINAL, NFISCAL) values "
            "('99-000003', 7, 0, 5, 1, 3)",
            // A title settled in this register at another terminal.
            "insert into RECARQ (DUPLICATA, VENCIMENTO, VALOR, JUROS, VALOR3, CAIXABAIXA, "
            "TERMINAL) values ('000123-1', '2026-03-10', 80, 2, 0, 5, 2)",
            "insert into SANGRIA (CAIXA, VALOR, DC, TERMINAL) values (5, 50, '1', 1)",
            "insert into SANGRIA (CAIXA, VALOR, DC, TERMINAL) values (5, 20, '2', 1)",
            "insert into DESPLOJA (CAIXA, VALOR, HISTORICO, TERMINAL) values (5, 30, 'GELO', 1)",
        };
        for (const char* s : sql) Logon().executa(s);
    }
    // Sets where the report goes. The port used is the second line of portas.INI, and the first
    // names another file so that a wrong choice leaves porta() unwritten.
    void destino(const QString& d) {
        QStringList setup(23);
        setup[15] = d;
        GravaConfig("setup.INI", setup);
        GravaConfig("portas.INI", {raiz.caminho() + "/lpt0.txt", porta()});
    }
    QString porta() const { return raiz.caminho() + "/lpt1.txt"; }
    // A port that was never written reads as the one line "<ausente>".
    QStringList lido() const { return teste::LinhasDaPorta(porta()); }
    static std::string junta(const QStringList& l) { return l.join('\n').toStdString(); }
};

// The title settled at terminal 2 is listed with 80 + 2 = 82, because it was settled in register
// 5, but it stays out of the receipts of 353.
TEST_F(FechaTest, ResumidoNaPortaDoCaixa) {
    destino("Informa porta");
    TFormFecha f;
    // The terminal field starts with the global terminal number.
    EXPECT_EQ(f.Edit17->text(), "1");
    f.Edit1->setText("5");
    f.BitBtn2->click();
    EXPECT_EQ(junta(lido()), junta(kResumido));
    // The button must be usable again, so the report can be repeated from the same window.
    EXPECT_TRUE(f.BitBtn2->isEnabled());
}

// "01" selects the same rows as "1", but the heading repeats the text of the field and not the
// number read from it.
TEST_F(FechaTest, TerminalImpressoComoDigitado) {
    destino("Informa porta");
    TFormFecha f;
    f.Edit1->setText("5");
    f.Edit17->setText("01");
    f.BitBtn2->click();
    QStringList esperado = kResumido;
    esperado[4] = "SANTOS Estado.:SP  term:01";
    EXPECT_EQ(junta(lido()), junta(esperado));
}

TEST_F(FechaTest, VisualizadorMostraOTextoSemOByteDePasso) {
    // The port keeps the pitch byte (above); the viewer shows the text without it.
    destino("Visualizar");
    TFormFecha f;
    f.Edit1->setText("5");
    QStringList visto;
    // The catcher has to be in place before the click, since the viewer opens during it.
    teste::GuardaVisao(visto);
    f.BitBtn2->click();
    QStringList esperado = kResumido;
    esperado[0] = "MOVIMENTO DO CAIXA";
    // The comparison covers the length of the report, so lines the viewer may hold after it do not
    // matter.
    EXPECT_EQ(junta(visto.mid(0, esperado.size())), junta(esperado));
}

// The complete report lists items by category instead of one subtotal. Both texts come from the
// same data, read once, so the option changes the layout and not the figures.
TEST_F(FechaTest, CompletoComESemCodigoUnitario) {
    DadosFechamento d = LeFechamento(Logon(), 5, 1);
    OpcoesFechamento o;
    o.completo = true;
    QStringList t = TextoFechamento(d, o);
    // The item without a code comes first, under no category, followed by the categories. CERVEJA
    // takes a line per price: 2 + 1 at 5,00 and 1 at 6,00. The subtotals 30 + 21 + 40 give the
    // same 91 as the short report.
    const QStringList itens = t.mid(10, 14);
    EXPECT_EQ(junta(itens), junta({
                                "PIZZA GRANDE           1,0   30,00",
                                "               sub-total     30,00",
                                " ",
                                "BEBIDAS",
                                "CERVEJA                3,0   15,00",
                                "CERVEJA                1,0    6,00",
                                "               sub-total     21,00",
                                " ",
                                "CARNES",
                                "PICANHA                1,0   40,00",
                                "               sub-total     40,00",
                                " ",
                                "------------------------------------",
                                "Total                        91,00",
                            }));
    o.codigoUnitario = true;
    t = TextoFechamento(d, o);
    EXPECT_EQ(t.at(8), "Codigo/Produtos                   ");
    EXPECT_EQ(t.at(9), "        Qtd      Valor       Total");
    EXPECT_EQ(t.at(16), "000010 CERVEJA                    ");
    EXPECT_EQ(t.at(17), "        3,0 x     5,00 =    15,00");
}

}  // namespace

namespace {

// The third line of Dorvel.INI decides whether the user may choose the register. A missing file or
// a blank line counts as S, and S or N leaves the field and its search button enabled, while X
// disables both.
TEST_F(FechaTest, AutorizacaoDoDorvelEVisualizacaoForcada) {
    const struct {
        QStringList dorvel;  // empty: no file
        const char* flag;
        bool escolhe;
    } casos[] = {{{}, "S", true},
                 {{"", "", "  "}, "S", true},
                 {{"", "", " N "}, "N", true},
                 {{"", "", "X"}, "X", false}};
    for (const auto& c : casos) {
        // Removed on each pass, so the case without a file does not depend on what an earlier one
        // wrote.
        QFile::remove(CaminhoConfig("Dorvel.INI"));
        if (!c.dorvel.isEmpty()) GravaConfig("Dorvel.INI", c.dorvel);
        TFormFecha f;
        f.show();
        EXPECT_EQ(f.Edit6->text(), c.flag);
        EXPECT_EQ(f.Edit1->isEnabled(), c.escolhe) << c.flag;
        EXPECT_EQ(f.SpeedButton1->isEnabled(), c.escolhe) << c.flag;
    }
    // The open register is the default; a register with no rows prints zero totals.
    ASSERT_EQ(AbreCaixa(Logon(), QDate(2026, 3, 6), 0, "ANA"), 1);
    // The port is the destination on purpose: the checkbox must send the report to the viewer in
    // spite of it.
    destino("Informa porta");
    quando<QDialog>([](QDialog& v) {
        EXPECT_STREQ(v.metaObject()->className(), "TFormVisao");
        v.accept();
    });
    TFormFecha f;
    EXPECT_EQ(f.Edit1->text(), "1");
    f.CheckBox1->setChecked(true);
    f.BitBtn2->click();
    // The forced view wrote nothing to the port; once the box is cleared, the same window prints
    // there.
    EXPECT_EQ(lido(), QStringList{"<ausente>"});
    f.CheckBox1->setChecked(false);
    f.BitBtn2->click();
    const QStringList t = lido();
    EXPECT_TRUE(t.contains("Total                         0,00")) << junta(t);
    // The operator comes from the register's opening, so it prints even with no movement.
    EXPECT_TRUE(t.contains("Operador:ANA"));
}

TEST_F(FechaTest, FalhaDeImpressaoReabilitaOBotao) {
    destino("Informa porta");
    // Replaces the port just set by destino with one in a folder that does not exist, so that
    // opening it fails.
    GravaConfig("portas.INI", {"", raiz.caminho() + "/nao/existe/porta"});
    TFormFecha f;
    f.Edit1->setText("5");
    f.BitBtn2->click();
    EXPECT_EQ(mensagens().size(), 1u);
    // The failure gives one message and must not leave the button disabled, or the user could not
    // try again.
    EXPECT_TRUE(f.BitBtn2->isEnabled());
}

// A register or terminal that is no number is told, and nothing is read or printed.
TEST_F(FechaTest, CaixaOuTerminalQueNaoENumeroAvisa) {
    // The destination is valid, so an absent file proves that the bad number stopped the report
    // and not the printing. The value 1e308 would pass as a floating-point number but is no
    // integer, and the message quotes the text as typed.
    destino("Informa porta");
    const struct {
        const char* caixa;
        const char* terminal;
        const char* mensagem;
    } casos[] = {{"abc", "1", "'abc' não é um valor inteiro válido"},
                 {"5", "x", "'x' não é um valor inteiro válido"},
                 {"1e308", "1", "'1e308' não é um valor inteiro válido"}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caixa);
        // Clears the previous case's message, since each case expects exactly its own.
        plat::ui::Respostas::limpa();
        TFormFecha f;
        f.Edit1->setText(c.caixa);
        f.Edit17->setText(c.terminal);
        f.BitBtn2->click();
        EXPECT_EQ(mensagens(), QStringList{c.mensagem});
        EXPECT_EQ(lido(), QStringList{"<ausente>"});
        EXPECT_TRUE(f.BitBtn2->isEnabled());
    }
}

// The window must also open by its registered name, as the menus of the program would ask for it.
// The registry is global, so it is emptied before the test and again after it.
TEST_F(FechaTest, AbrePeloRegistro) {
    Janelas::Limpa();
    RegistraJanelasCaixa();
    // Set before Janelas::Abre, because the handler has to press BitBtn3 to close the window and
    // let the call return.
    quando<TFormFecha>([](TFormFecha& f) {
        EXPECT_EQ(f.windowTitle(), "Fechamento Movimento do Caixa");
        EXPECT_EQ(f.BitBtn2->toolTip().split('\n').size(), 4);
        f.BitBtn3->click();
    });
    Janelas::Abre("TFormFecha");
    EXPECT_EQ(plat::ui::Roteiro::abertas().last(), "TFormFecha");
    Janelas::Limpa();
}

}  // namespace
