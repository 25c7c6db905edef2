/*
 * Follows an ordered item from the code typed on the order screen to its rows in MESA and
 * ACOMPMESA, and on to the kitchen as a printed ticket or a COZINHA2 row. The first tests compare
 * ticket text built without a screen, the next one the ticket counter kept in pedido.INI, and the
 * rest press the screen's own handlers and then read the database. Print jobs are recorded in
 * memory, so a test can compare their queue, order and bytes. Kitchen destinations and the next
 * ticket number come from INI files, which the tests write before the launch that uses them.
 */
#include "ordering/Lancamento.h"
#include "ordering/Mapa.h"
#include "ordering/UnitBalcao.h"
#include "ordering/UnitBalcao_Interno.h"

#include "checkout/VendasPendentes.h"
#include "foundation/Config.h"
#include "foundation/Globais.h"
#include "foundation/UnitAbrFec.h"
#include "foundation/UnitLogon.h"
#include "foundation/UnitTabela.h"
#include "platform/print/Impressora.h"
#include "platform/text/Cp1252.h"
#include "platform/ui/Mensagem.h"
#include "tests/support/Janela.h"
#include "tests/support/PortaMuda.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

#include <utility>
#include <vector>

namespace {

namespace grav = plat::print::Gravacao;

// Header shared by the ticket tests. Its one-digit day and month and its 9 seconds make the zero
// padding visible: the ticket must show 05/03/26 and 20:15:09.
CabecalhoCozinha Cabecalho() {
    CabecalhoCozinha c;
    c.empresa = "BAR DO PORTO";
    c.pedido = 7;
    c.mesa = "000012";
    c.garcom = "3";
    c.nomeGarcom = "JOAO";
    c.quando = QDateTime(QDate(2026, 3, 5), QTime(20, 15, 9));
    return c;
}

TEST(TicketCozinhaTest, LancamentoLinhaALinha) {
    const QStringList esperado = {
        "*****  Controle Cozinha  *****",
        "            BAR DO PORTO",
        "-----------------------------",
        "PEDIDO       :7",
        "COMANDA/MESA.:000012",
        "3 JOAO##",
        "05/03/26  -  20:15:09",
        "=============================",
        "Quant :0,250",
        "FAMILIA CALABRESA",
        "    004 +BORDA DE CATUPIRY ",
        "",
        "----------------------------",
    };
    // The fraction 0.25 prints as 0,250. Of the complement, the 4 becomes 004 and the 3 does not
    // appear, while the name is put in capitals and cut to 18 characters, so "borda de catupiry
    // grande" ends as "BORDA DE CATUPIRY " with its trailing space.
    EXPECT_EQ(TicketLancamento(Cabecalho(), QuantidadeCozinha(0.25), "FAMILIA CALABRESA",
                               {{"", "borda de catupiry grande", 3, 4}}),
              esperado);
}

TEST(TicketCozinhaTest, ComandaDeDeliveryComItensEComplementos) {
    CabecalhoCozinha c = Cabecalho();
    c.mesa = "1133334444";
    c.delivery = true;
    c.cliente = "ANA SOUZA";
    const QStringList esperado = {
        "*******  Controle Cozinha  ********",
        "            BAR DO PORTO",
        "-------------------------------------",
        "PEDIDO       :7",
        "COMANDA/MESA.:1133334444",
        "ANA SOUZA",
        "3 JOAO##",
        "05/03/26  -  20:15:09",
        "                    D E L I V E R Y",
        "=====================================",
        "QTD  COD  DESCRICAO   ",
        "=====================================",
        "002 000012",
        "PIZZA GRANDE",
        "    000 +SEM CEBOLA",
        "- - - - - - - - - - - - - - - - - - -",
        "0,250Kg 000044",
        "QUEIJO",
        "- - - - - - - - - - - - - - - - - - -",
    };
    // One whole and one fractional quantity show the two item formats: 2 prints as 002, while 0.25
    // prints as 0,250Kg. The delivery flag adds the customer's name and the D E L I V E R Y line,
    // and a complement whose number is 0 still prints it as 000.
    EXPECT_EQ(TicketComanda(c, {{2, "000012", "PIZZA GRANDE", {{"", "sem cebola", 0, 0}}},
                                {0.25, "000044", "QUEIJO", {}}}),
              esperado);
}

TEST(TicketCozinhaTest, TextosDoTicket) {
    // The padding shrinks as the name grows: 10 characters get 13 spaces, the 12 of BAR DO PORTO
    // get 12 in the tickets above, and 40 get none and are not cut. A trailing space counts as a
    // character, so "RESTAURAN " is padded as a name of 10.
    EXPECT_EQ(LinhaEmpresaCozinha(QString(40, 'E')), QString(40, 'E'));
    EXPECT_EQ(LinhaEmpresaCozinha("RESTAURAN "), QString(13, ' ') + "RESTAURAN ");
    EXPECT_EQ(LinhaEmpresaCozinha("ABCDEFGHIJ"), QString(13, ' ') + "ABCDEFGHIJ");
    EXPECT_EQ(QuantidadeCozinha(2), "002");
    EXPECT_EQ(QuantidadeCozinha(1.5), "1,500");
    EXPECT_EQ(TextoComplementos({}), "");
    EXPECT_EQ(TextoComplementos({"sal", "Gelo"}), "(SAL/GELO/)");
    // The key joins the trimmed comanda, the trimmed code and the minutes and seconds without the
    // hour: 000012, 000044 and 1509. Long parts are cut so that the whole stays within 30
    // characters.
    EXPECT_EQ(ChaveLancamento(" 000012 ", "000044 ", "20:15:09"), "0000120000441509");
    EXPECT_EQ(ChaveLancamento(QString(10, 'M'), QString(30, 'C'), "20:15:09").size(), 30);
    // With the flag set, the group goes before the product without its leading "1 ". With it
    // unset, the group is left out and a name of 30 characters is cut to 24.
    EXPECT_EQ(NomeLancado("CALABRESA", "1 FAMILIA", true), "FAMILIA CALABRESA");
    EXPECT_EQ(NomeLancado(QString(30, 'N'), "1 FAMILIA", false), QString(24, 'N'));
}

// The file holds the next number, not the last one used: without a file the first call returns 1,
// and after two calls the file reads 3. Text that is not a number restarts the count, so "abc"
// gives 1 and leaves 2 behind.
TEST(NumeroPedidoTest, ComecaEmUmECresceUmPorVez) {
    teste::RaizTemporaria raiz;
    EXPECT_EQ(TomaNumeroPedido(), 1);
    EXPECT_EQ(TomaNumeroPedido(), 2);
    EXPECT_EQ(LeLinhaConfig("pedido.INI", 0), "3");
    GravaConfig("pedido.INI", {"abc"});
    EXPECT_EQ(TomaNumeroPedido(), 1);
    EXPECT_EQ(LeLinhaConfig("pedido.INI", 0), "2");
}

// Sets up what a launch needs to succeed: an open register, a waiter, two products marked for
// different kitchens and an open comanda. Tests then take away or change one of these to reach the
// refusals.
class LancamentoTest : public teste::JanelaTest {
  protected:
    void SetUp() override {
        JanelaTest::SetUp();
        OperadorAtual = "MARIA";
        NomeEmpresa = "BAR DO PORTO";
        // Jobs are recorded under these two queue names, and the kitchen destinations that the
        // tests write to setup.INI use the same names.
        grav::liga({{"Cozinha", true}, {"Copa", true}}, "Cozinha");
        Logon().executa("update EMPRESA set SCC5 = 0");
        AbreCaixa(Logon(), QDate(2026, 3, 5), 10, "MARIA");
        Logon().executa("insert into VENDEDOR (CODIGO, NOME) values (3, 'JOAO')");
        produto("000012", "CALABRESA", 10, "1");
        produto("000044", "QUEIJO", 4, "3");
        comanda("000012");
    }
    // The shared datasets and the print recording are global and outlive the fixture, so both are
    // released here before the base class takes its own part down.
    void TearDown() override {
        Tabela().FechaTodos();
        grav::desliga();
        JanelaTest::TearDown();
    }
    void produto(const QString& codigo, const QString& nome, double valor, const QString& clas,
                 const QString& juntar = "N") {
        Logon().executa(
            "insert into PRODUTOS (CODIGO, NOME, VALOR, CLAS, JUNTAR) values (?, ?, ?, ?, ?)",
            {codigo, nome, valor, clas, juntar});
    }
    void comanda(const QString& numero, int status = 0) {
        Logon().executa("insert into CABMESA (MESA, STATUS, VENDEDOR, CLIENTE) values (?, ?, 3, 1)",
                        {numero, status});
    }
    // setup.INI: kitchen output at launch, kitchens 1 to 4 on the given destinations.
    void cozinhas(const QString& c1, const QString& c2, const QString& c3 = {}) {
        QStringList l(23);
        l[4] = "S";
        l[5] = "S";
        l[13] = c1;
        l[14] = c2;
        l[18] = c3;
        GravaConfig("setup.INI", l);
    }
    // The item typed on the comanda's line, looked up as the waiter leaves the code field.
    static void digita(TFormBalcao& f, const QString& codigo, const QString& quant = "1") {
        // The order matters: the comanda and the waiter are in place before the code field is
        // entered, leaving that field looks the product up, and the quantity is written last
        // because the lookup can fill Edit4 itself, as a scale label does. The comanda is fixed
        // here, so a test that needs another one overwrites Edit1 after this call.
        f.Edit1->setText("000012");
        f.Edit2->setText("3");
        f.Edit3Enter();
        f.Edit3->setText(codigo);
        f.Edit3Exit();
        f.Edit4->setText(quant);
    }
    // Jobs hold Cp1252 bytes as sent to the printer. They are decoded here, in the order they were
    // sent, so that tests can search them as ordinary text.
    QStringList textos() const {
        QStringList l;
        for (const auto& t : grav::trabalhos()) l << plat::text::deCp1252(t.bytes);
        return l;
    }
};

TEST_F(LancamentoTest, GravaItemComComplementosNumaSoVez) {
    Logon().executa("insert into ACOMPANHA (CODIGO, PRODUTO) values ('000012', 'CEBOLA')");
    Logon().executa("insert into ACOMPANHA (CODIGO, PRODUTO) values ('000012', 'OREGANO')");
    TFormBalcao f;
    digita(f, "12", "1,5");
    EXPECT_EQ(f.Edit3->text(), "000012");
    EXPECT_EQ(f.Label9->text(), "CALABRESA");
    EXPECT_EQ(f.Edit5->text(), "10,00");
    EXPECT_EQ(f.Edit6->text(), "1");
    // These two rows come from ACOMPANHA for product 000012 and are only offered. The third, added
    // below, is the one that carries a value and a number, and it is the only one that reaches
    // ACOMPMESA.
    ASSERT_EQ(f.Acompanha.contaLinhas(), 2);
    f.Acompanha.acrescenta();
    f.Acompanha.define("Produto", "BORDA RECHEADA COM CATUPIRY");
    f.Acompanha.define("Valor", 2.0);
    f.Acompanha.define("Cod", 4);
    f.Acompanha.grava();

    f.SpeedButton22Click();
    EXPECT_TRUE(mensagens().isEmpty()) << mensagens().join("|").toStdString();
    const auto item = Logon().executa(
        "select ID, QUANT, VALOR, NOMEP, COZINHA, VEND, IDMESA, COMPL from MESA where MESA = "
        "'000012'");
    ASSERT_EQ(item.linhas().size(), 1u);
    EXPECT_DOUBLE_EQ(item.primeiro("QUANT").toDouble(), 1.5);
    // The complement's value is added to the unit price: 10 for the product plus 2 for the border
    // makes 12. The quantity of 1.5 is stored apart and not multiplied in.
    EXPECT_DOUBLE_EQ(item.primeiro("VALOR").toDouble(), 12);
    EXPECT_EQ(item.primeiro("NOMEP").toString(), "CALABRESA");
    EXPECT_EQ(item.primeiro("COZINHA").toString(), "1");
    EXPECT_EQ(item.primeiro("VEND").toInt(), 3);
    EXPECT_EQ(item.primeiro("IDMESA").toInt(), 0);
    EXPECT_TRUE(item.primeiro("COMPL").isNull());
    const auto acomp = Logon().executa("select PRODUTO, CODIGO, IDMESA, QUANT, COD from ACOMPMESA");
    ASSERT_EQ(acomp.linhas().size(), 1u);
    // The complement's name stops at 20 characters, and CODIGO holds the ID of the item's row in
    // MESA as text, which is what ties the two tables together.
    EXPECT_EQ(acomp.primeiro("PRODUTO").toString(), "BORDA RECHEADA COM C");
    EXPECT_EQ(acomp.primeiro("CODIGO").toString(), item.primeiro("ID").toString());
    EXPECT_DOUBLE_EQ(acomp.primeiro("QUANT").toDouble(), 2);
    EXPECT_EQ(acomp.primeiro("COD").toInt(), 4);
    // The count must be zero: the launch has filled HORA2 on the comanda's header, so no row with
    // a null there is left.
    EXPECT_FALSE(conta("select count(*) from CABMESA where MESA = '000012' and HORA2 is null"));
    // Nothing printed at launch without setup.INI line 5.
    EXPECT_TRUE(grav::trabalhos().empty());
    // The line is left ready for the next item.
    EXPECT_EQ(f.Edit3->text(), "");
    EXPECT_EQ(f.Edit5->text(), "");
    EXPECT_EQ(f.Edit4->text(), "1");
    EXPECT_EQ(f.Label9->text(), NomeProdutoPesquisa);
    EXPECT_EQ(f.Acompanha.contaLinhas(), 0);
}

// A comanda opened elsewhere after the map was drawn gets its button in its place at its
// first launch; the other buttons stay the same ones, moved along.
TEST_F(LancamentoTest, LancamentoPoeNoMapaAComandaQueNaoEstava) {
    comanda("000020");
    TFormBalcao f;
    f.show();
    f.PageControl2->setCurrentIndex(0);
    f.BitBtn24Click();
    ASSERT_EQ(f.BotoesMesa.size(), PosicoesMapa);
    // A QPointer turns null when its widget is deleted, so these two reveal a map that was rebuilt
    // instead of having one button inserted.
    const QPointer<QToolButton> doze = f.BotoesMesa[0], vinte = f.BotoesMesa[1];
    const QPoint terceiro = f.BotoesMesa[2]->pos();
    comanda("000015");
    digita(f, "12");
    // Replaces the 000012 that digita has just written. The new number sorts between 000012 and
    // 000020, so the latter must move from the second place to the third, whose position was noted
    // above.
    f.Edit1->setText("000015");
    f.SpeedButton22Click();
    EXPECT_TRUE(mensagens().isEmpty()) << mensagens().join("|").toStdString();
    EXPECT_EQ(conta("select count(*) from MESA where MESA = '000015'"), 1);
    ASSERT_EQ(f.BotoesMesa.size(), PosicoesMapa);
    QStringList numeros;
    for (int i = 0; i < 4; ++i) numeros << balcao::Legenda(f.BotoesMesa[i]);
    EXPECT_EQ(numeros, (QStringList{"000012", "000015", "000020", "."}));
    EXPECT_TRUE(doze && vinte);
    EXPECT_EQ(f.BotoesMesa[0], doze.data());
    EXPECT_EQ(f.BotoesMesa[2], vinte.data());
    EXPECT_EQ(vinte->pos(), terceiro);
}

// A product with JUNTAR set to "S" gets a different COMPL at each launch, which keeps two equal
// launches apart. For an ordinary product the column stays null, as the first launch test checks.
TEST_F(LancamentoTest, ProdutoNaoJuntarFicaEmLinhasProprias) {
    produto("000050", "CHOPP", 8, "0", "S");
    TFormBalcao f;
    for (int i = 0; i < 2; ++i) {
        digita(f, "50");
        f.SpeedButton22Click();
    }
    const auto r = Logon().executa("select distinct COMPL from MESA where CODIGO = '000050'");
    EXPECT_EQ(r.linhas().size(), 2u);
}

TEST_F(LancamentoTest, ComandaPreFechadaOuAusenteNaoGravaNada) {
    comanda("000099", ComandaFechada);
    TFormBalcao f;
    // A closed comanda, one that has no header and the number zero are all refused without a
    // message, so the row count after the loop is what proves that nothing was written.
    for (const char* mesa : {"000099", "000077", "0"}) {
        digita(f, "12");
        f.Edit1->setText(mesa);
        plat::ui::Respostas::limpa();
        f.SpeedButton22Click();
        EXPECT_TRUE(mensagens().isEmpty()) << mesa;
    }
    EXPECT_EQ(conta("select count(*) from MESA"), 0);

    // Zero is the register number for a closed register. Unlike a refused comanda, this case tells
    // the operator why.
    NumCaixa = 0;
    f.SpeedButton22Click();
    EXPECT_EQ(mensagens(), QStringList{" Caixa Fechado   "});
}

// The screen launches on the header it holds; a comanda closed at another workstation since is
// refused by the launch's own read, with nothing written.
TEST_F(LancamentoTest, ComandaFechadaDepoisDaLeituraNaoGravaNada) {
    TFormBalcao f;
    digita(f, "12");
    f.SpeedButton22Click();
    ASSERT_EQ(conta("select count(*) from MESA"), 1);
    // A second connection with the same options plays the other workstation: it changes the row
    // behind the screen's back, so the dataset in memory still holds the open status until it is
    // read again.
    auto outra = plat::db::Conexao::conecta(Logon().opcoes());
    outra->executa("update CABMESA set STATUS = ? where MESA = '000012'", {ComandaFechada});
    plat::ui::Respostas::limpa();
    digita(f, "12");
    f.SpeedButton22Click();
    EXPECT_TRUE(mensagens().isEmpty());
    EXPECT_EQ(conta("select count(*) from MESA"), 1);
    EXPECT_EQ(Tabela().TabCabMesa.inteiro("STATUS"), ComandaFechada);
}

TEST_F(LancamentoTest, CodigoNaoCadastradoAvisaELimpa) {
    TFormBalcao f;
    digita(f, "777");
    EXPECT_EQ(f.Edit3->text(), "");
    ASSERT_EQ(mensagens().size(), 1);
    EXPECT_TRUE(mensagens()[0].contains("Produto não Localizado"));
    plat::ui::Respostas::limpa();
    // A star announces a composition. Alone, with no number after it, it also gives one message
    // and clears the field; the replies were reset just before, so the count is 1 again and not 2.
    digita(f, "*");
    EXPECT_EQ(mensagens().size(), 1);
    EXPECT_EQ(f.Edit3->text(), "");
}

TEST_F(LancamentoTest, ProdutoNaoCadastradoEmCadaBuscaPorCodigo) {
    TFormBalcao f;
    // Longer than the column: looked up as any other code.
    digita(f, "12345678901234567890");
    EXPECT_EQ(f.Edit3->text(), "");
    ASSERT_EQ(mensagens().size(), 1);
    EXPECT_TRUE(mensagens()[0].contains("Produto não Localizado"));
    // The launch of a code typed and never looked up, after another product was shown.
    plat::ui::Respostas::limpa();
    digita(f, "12");
    EXPECT_EQ(f.Label9->text(), "CALABRESA");
    f.Edit3->setText("777");
    // Puts the idle caption back in place of CALABRESA, so the screen no longer shows a product
    // found. The launch has to look 777 up by itself, and must not write the product shown
    // earlier.
    f.Label9->setText(NomeProdutoOcioso);
    f.SpeedButton22Click();
    EXPECT_EQ(mensagens(), QStringList{"  Produto não Localizado  "});
    EXPECT_EQ(conta("select count(*) from MESA"), 0);
    // The counter's code field, then a known code there.
    plat::ui::Respostas::limpa();
    f.Edit16Enter();
    f.Edit16->setText("777");
    f.Edit16Exit();
    ASSERT_EQ(mensagens().size(), 1);
    EXPECT_TRUE(mensagens()[0].contains("Produto não Localizado"));
    f.Edit16->setText("44");
    f.Edit16Exit();
    EXPECT_EQ(f.Edit16->text(), "000044");
    EXPECT_EQ(f.Label32->text(), "QUEIJO");
    EXPECT_EQ(f.Edit18->text(), "4,00");
}

TEST_F(LancamentoTest, ComposicaoEEtiquetaDeBalanca) {
    Logon().executa(
        "insert into KITMASTER (CODIGO, NOME, VALOT, IMPFISCAL) values ('15', 'PF FRANGO', 22.5, "
        "'2')");
    produto("000123", "QUEIJO PESADO", 10, "0");
    TFormBalcao f;
    // The star sends the lookup to KITMASTER with the digits after it, here 15. The code keeps its
    // star and is not padded to six digits, while the price 22.5 and the IMPFISCAL value fill the
    // same fields as for a product.
    digita(f, "*15");
    EXPECT_EQ(f.Edit3->text(), "*15");
    EXPECT_EQ(f.Label9->text(), "PF FRANGO");
    EXPECT_EQ(f.Edit5->text(), "22,50");
    EXPECT_EQ(f.Edit6->text(), "2");
    digita(f, "*16");
    EXPECT_EQ(mensagens(), QStringList{"      Prato não Localizado        "});

    // A scale label carries both code and quantity: after the leading 2 come 000123, the product,
    // and 00550, which ends up as the quantity 0,550. Leaving the field replaces the 13 digits
    // with the plain code.
    f.Edit3->setText("2000123005501");
    f.Edit3Exit();
    EXPECT_EQ(f.Edit3->text(), "000123");
    EXPECT_EQ(f.Edit4->text(), "0,550");
}

TEST_F(LancamentoTest, CozinhaDuplaNoLancamentoDoisTicketsUmNumero) {
    cozinhas("Cozinha", "Copa");
    GravaConfig("pedido.INI", {"41"});
    produto("000060", "PORCAO", 30, "5");
    TFormBalcao f;
    digita(f, "60", "2");
    f.SpeedButton22Click();
    ASSERT_EQ(grav::trabalhos().size(), 2u);
    EXPECT_EQ(grav::trabalhos()[0].fila, "Cozinha");
    EXPECT_EQ(grav::trabalhos()[1].fila, "Copa");
    // Kitchen mark 5 sends the item to kitchens 1 and 2. At launch both get the same ticket, byte
    // for byte, so the number 41 is taken once and the file moves to 42, not 43.
    EXPECT_EQ(grav::trabalhos()[0].bytes, grav::trabalhos()[1].bytes);
    EXPECT_TRUE(textos()[0].contains("PEDIDO       :41\r\n"));
    EXPECT_TRUE(textos()[0].contains("Quant :002\r\n"));
    EXPECT_EQ(LeLinhaConfig("pedido.INI", 0), "42");
    EXPECT_GT(conta("select max(IDMESA) from MESA where CODIGO = '000060'"), 0);
}

// A launch's ticket its printer does not take (off) is offered again naming the ticket, its
// kitchen and slip, and is kept until the waiter gives it up; the item keeps its kitchen mark.
TEST_F(LancamentoTest, PedidoQueNaoImprimeDizQualE) {
    cozinhas("Informa porta", "Copa");
    teste::PortaMuda porta(raiz.caminho() + "/cozinha1", teste::PortaMuda::Desligada);
    // With "Informa porta" as the destination, the port is taken from portas.INI, whose third line
    // serves kitchen 1 here.
    GravaConfig("portas.INI", {"", "", porta.caminho()});
    TFormBalcao f;
    digita(f, "12");
    // The answer must be waiting before the click, since the launch asks about the failed ticket
    // before it returns. "Não" gives the ticket up.
    plat::ui::Respostas::enfileira(plat::ui::Nao);
    f.SpeedButton22Click();
    EXPECT_FALSE(porta.socorreu());
    ASSERT_EQ(mensagens().size(), 1) << mensagens().join("\n").toStdString();
    EXPECT_TRUE(mensagens()[0].startsWith(
        "|   Não foi impresso: Pedido da cozinha 1, comanda 000012   |\r"))
        << mensagens()[0].toStdString();
    EXPECT_TRUE(LeVendasPendentes().isEmpty());
    // Keeping the mark at 1 matters because printing the comanda picks up the items whose mark is
    // not yet 0, so this one can still reach the kitchen that way.
    EXPECT_EQ(conta("select count(*) from MESA where MESA = '000012' and COZINHA = '1'"), 1);
}

TEST_F(LancamentoTest, MonitorRecebeOItemDoLancamento) {
    cozinhas("Monitor Cozinha", "");
    TFormBalcao f;
    digita(f, "12");
    f.Acompanha.acrescenta();
    f.Acompanha.define("Produto", "sem sal");
    f.Acompanha.grava();
    f.SpeedButton22Click();
    // The destination "Monitor Cozinha" replaces paper with a row in COZINHA2, so no print job may
    // appear. The row carries the complements as one text, "(SEM SAL/)", and the same IDMESA as
    // the item in MESA.
    EXPECT_TRUE(grav::trabalhos().empty());
    const auto r =
        Logon().executa("select MESA, GARCOM, PRODUTO, QUANT, COMPL, IDMESA from COZINHA2");
    ASSERT_EQ(r.linhas().size(), 1u);
    EXPECT_EQ(r.primeiro("MESA").toString(), "000012");
    EXPECT_EQ(r.primeiro("GARCOM").toString(), "3");
    EXPECT_EQ(r.primeiro("PRODUTO").toString(), "CALABRESA");
    EXPECT_EQ(r.primeiro("COMPL").toString(), "(SEM SAL/)");
    EXPECT_EQ(r.primeiro("IDMESA").toInt(), conta("select IDMESA from MESA where MESA = '000012'"));
}

// The kitchen print of a comanda queues the waiter's code as typed: a code typed longer than the
// queue's column stops at its width, and the monitor gets its row without an engine error.
TEST_F(LancamentoTest, GarcomLongoCabeNaFilaDoMonitor) {
    cozinhas("Monitor Cozinha", "");
    Logon().executa(
        "insert into MESA (MESA, CODIGO, NOMEP, QUANT, VALOR, COZINHA) values "
        "('000012', '000012', 'CALABRESA', 1, 10, '1')");
    TFormBalcao f;
    f.Edit1->setText("12");
    f.Edit2->clear();
    // The code is entered with key events, as a waiter would type it. Its 18 characters are stored
    // as the first 10, "GARCOM-DA-".
    QTest::keyClicks(f.Edit2, "GARCOM-DA-NOITE-77");
    f.AdvGlowButton8Click();
    EXPECT_TRUE(mensagens().isEmpty()) << mensagens().join("; ").toStdString();
    EXPECT_EQ(Logon().executa("select GARCOM from COZINHA2").primeiro("GARCOM").toString(),
              "GARCOM-DA-");
}

TEST_F(LancamentoTest, ImpressaoDaComandaPorCozinhaEDepoisNada) {
    cozinhas("Cozinha", "Copa", "Cozinha");
    GravaConfig("pedido.INI", {"8"});
    Logon().executa(
        "insert into MESA (MESA, CODIGO, NOMEP, QUANT, VALOR, COZINHA) values "
        "('000012', '000012', 'CALABRESA', 1, 10, '1')");
    Logon().executa(
        "insert into MESA (MESA, CODIGO, NOMEP, QUANT, VALOR, COZINHA) values "
        "('000012', '000044', 'QUEIJO', 0.25, 4, '3')");
    Logon().executa(
        "insert into MESA (MESA, CODIGO, NOMEP, QUANT, VALOR, COZINHA) values "
        "('000012', '000070', 'PORCAO', 2, 30, '5')");
    // Complements by the item's ID as text, each item's in launch order.
    for (const auto& [codigo, complemento] : std::vector<std::pair<const char*, const char*>>{
             {"000012", "oregano"}, {"000044", "borda"}, {"000012", "cebola"}})
        Logon().executa(
            "insert into ACOMPMESA (CODIGO, IDMESA, PRODUTO, COD) select CAST(ID as "
            "VARCHAR(14)), ID, ?, 4 from MESA where CODIGO = ?",
            {QString(complemento), QString(codigo)});
    // The three items have marks 1, 3 and 5, and mark 5 counts for kitchens 1 and 2. That makes
    // three tickets, in kitchen order: CALABRESA with PORCAO, PORCAO alone, then QUEIJO. Unlike a
    // launch, each ticket takes its own number, here 8, 9 and 10.
    TFormBalcao f;
    f.Edit1->setText("12");
    f.Edit2->setText("3");
    f.AdvGlowButton8Click();
    ASSERT_EQ(grav::trabalhos().size(), 3u);
    const QStringList t = textos();
    EXPECT_TRUE(t[0].contains("PEDIDO       :8\r\n"));
    EXPECT_TRUE(t[0].contains("CALABRESA") && t[0].contains("PORCAO"));
    EXPECT_EQ(grav::trabalhos()[1].fila, "Copa");
    EXPECT_TRUE(t[1].contains("PEDIDO       :9\r\n") && t[1].contains("PORCAO"));
    EXPECT_FALSE(t[1].contains("CALABRESA"));
    EXPECT_TRUE(t[2].contains("PEDIDO       :10\r\n") && t[2].contains("0,250Kg 000044"));
    // The complements were inserted with one of another item between them, so this checks both
    // that they keep their launch order and that each stays under its own item.
    EXPECT_LT(t[0].indexOf("004 +OREGANO"), t[0].indexOf("004 +CEBOLA"));
    EXPECT_GE(t[0].indexOf("004 +OREGANO"), 0);
    EXPECT_FALSE(t[0].contains("BORDA") || t[1].contains("OREGANO"));
    EXPECT_TRUE(t[2].contains("004 +BORDA") && !t[2].contains("CEBOLA"));
    EXPECT_EQ(conta("select count(*) from MESA where COZINHA <> '0'"), 0);

    // Printing has set the marks to 0, so a second request finds nothing to send. It must not use
    // up a number either: the file stays at 11, the one after the three tickets.
    grav::limpa();
    f.AdvGlowButton8Click();
    EXPECT_TRUE(grav::trabalhos().empty());
    EXPECT_EQ(LeLinhaConfig("pedido.INI", 0), "11");

    f.Edit1->clear();
    f.AdvGlowButton8Click();
    EXPECT_EQ(mensagens(), QStringList{" Informar comanda  "});
}

}  // namespace
