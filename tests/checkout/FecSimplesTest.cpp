/*
 * Checks the check bill a table gets before paying, first as plain text and then through the
 * window that closes the order and sends the slip out. The text tests fill a Conferencia by hand
 * and compare lines, with kMesa as the complete reference slip. The window tests seed the same
 * order in the database and the same labels and rates in the configuration files, so the slip
 * written to the port must equal kMesa apart from its closing time. Company data, sale options and
 * the chosen deliverer are globals, so they are set before the code that reads them runs.
 */
#include "checkout/UnitFecSimples.h"

#include "checkout/TextoConta.h"
#include "foundation/Config.h"
#include "foundation/Globais.h"
#include "foundation/UnitTabela.h"
#include "platform/print/Impressora.h"
#include "platform/text/Cp1252.h"
#include "tests/support/Janela.h"

#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

namespace grav = plat::print::Gravacao;

// Ticket lines compared as one readable text.
std::string Texto(const QStringList& l) {
    // The bar before each line break makes trailing blanks visible in a failure; the leading break
    // starts the text on a line of its own.
    return ('\n' + l.join(QStringLiteral("|\n"))).toStdString();
}

// A fixed moment, so the closing line of the slip can be written out as 15/12/26 and 21:40:05.
const QDateTime kMomento{QDate(2026, 12, 15), QTime(21, 40, 5)};

void Empresa() {
    NomeEmpresa = "RESTAURANTE DO PORTO";  // 20 letters: 8 blanks
    EnderecoEmpresa = "RUA DA PRAIA, 12";
    CidadeEmpresa = "SANTOS";
    EstadoEmpresa = "SP";
    // The blanks around the number are deliberate input: the slip centres and prints it without
    // them.
    CnpjEmpresa = " 12.345.678/0001-90 ";
}

// Two launches of product 10 and a weighed one of product 20: 100,00 of items.
QVector<ItemConta> Itens() {
    // 2 x 5 + 0,5 x 170 + 1 x 5 = 100. The last value of each item is its id, by which the
    // grouping test tells which launch a group kept.
    return {{"10", "CHOPP", 2, 5, 1}, {"20", "PICANHA", 0.5, 170, 2}, {"10", "CHOPP", 1, 5, 3}};
}

// Traced through the slip: 100 less 10% is 90, raised by 30 to the minimum of 120; service adds 12
// and couvert 2 x 5 = 10, giving 142; less the 20 already paid, 122 is due, or 61 for each of two
// people.
Conferencia Mesa() {
    Conferencia c;
    c.mesa = "000012";
    c.pessoas = 2;
    c.servico = "S";
    c.couver = "S";
    c.desconto = "10";
    c.consumacaoMinima = 120;
    c.momento = kMomento;
    c.garcom = "JOAO";
    c.hora = "19:05:00";
    c.antecipado = 20;
    c.itens = Itens();
    c.rotuloServico = "Taxa de Servico 10%";
    c.percentualServico = 10;
    c.couverPessoa = 5;
    c.rotuloCouver = "Couvert";
    c.rodape1 = "Obrigado pela preferencia";
    // A footer of blanks gives no line between the first footer and the closing rule.
    c.rodape2 = "  ";
    return c;
}

// Discount on 100,00, then the minimum consumption, then service on 120,00 and couvert.
const QStringList kMesa = {
    "    SIMPLES CONFERENCIA DA CONTA",
    "        RELATORIO GERENCIAL",
    "******* Documento nao fiscal ********",
    "           Seja Bem Vindo",
    "        RESTAURANTE DO PORTO",
    "-------------------------------------",
    "Com/Mesa: 000012",
    "Garcon....:JOAO",
    "Abertura  :19:05:00",
    "Fechamento:15/12/26   21:40:05",
    "=====================================",
    "DESCRICAO          QTD  VALOR  TOTAL",
    "=====================================",
    "CHOPP                   3x5,00=15,00",
    "PICANHA             0,5x170,00=85,00",
    "=====================================",
    "Total                         100,00",
    "Desconto 10%                   10,00",
    "Consumacao                     30,00",
    "Total                         120,00",
    "Taxa de Servico 10%            12,00",
    "Couvert                        10,00",
    "                       -------------",
    "Total                         142,00",
    "",
    "",
    "Antecipacao/Outros (-)         20,00",
    "A Receber                     122,00",
    "Desp p/Pessoas [2]             61,00",
    "-------------------------------------",
    "Obrigado pela preferencia",
    "-------------------------------------",
    "",
    "",
    "",
    "",
    "",
    "",
    "",
    "",
};

// The margin is half of what is left of 36 columns, rounded down: 20 letters give 8 and 21 give 7.
// From 35 letters on there is no margin, and a name longer than the line is neither cut nor given
// a negative margin.
TEST(TextoContaTest, NomeCentradoEmTrintaESeisColunas) {
    const struct {
        int letras;
        int brancos;
    } casos[] = {{20, 8}, {21, 7}, {1, 17}, {0, 18}, {35, 0}, {36, 0}, {40, 0}};
    for (const auto& c : casos) {
        const QString nome(c.letras, u'X');
        EXPECT_EQ(CentralizaConta(nome), QString(c.brancos, u' ') + nome) << c.letras;
    }
    // The length counts without the blanks around; the text keeps them.
    EXPECT_EQ(CentralizaConta("  ABCD  "), QString(16, u' ') + "  ABCD  ");
}

// Launches join when the trimmed code and the price as shown agree and the quantities are whole.
// Groups come out by code, and within a code the whole quantities precede the fractional ones.
TEST(TextoContaTest, ItensIguaisSomadosInteirosPrimeiro) {
    QVector<ItemConta> itens = Itens();
    itens << ItemConta{"10", "CHOPP", 0.5, 5, 4}      // weighed: a group of its own
          << ItemConta{" 10 ", "CHOPP", 1, 5.004, 5}  // same code trimmed and same price shown
          << ItemConta{"05", "AGUA", 1, 3, 6};
    const QVector<ItemConta> g = AgrupaItens(itens);
    ASSERT_EQ(g.size(), 4);
    EXPECT_EQ(g[0].codigo, "05");
    EXPECT_EQ(g[1].codigo, "10");
    // 2 + 1 + 1: the price 5,004 shows as 5,00, so that launch joins the others.
    EXPECT_DOUBLE_EQ(g[1].quant, 4);
    // The group keeps the id of its first launch.
    EXPECT_EQ(g[1].id, 1);
    EXPECT_EQ(g[2].codigo, "10");
    EXPECT_DOUBLE_EQ(g[2].quant, 0.5);
    EXPECT_EQ(g[3].codigo, "20");
}

// The form of the code decides the name. A plain product takes the name passed in, with its code
// if the option asks for it; a code starting with an asterisk shows code and own name whatever the
// option; one made of slashes shows its own name alone.
TEST(TextoContaTest, NomeDaLinhaPeloCodigo) {
    const ItemConta produto{"10", "CHOPP", 1, 5, 1}, kit{"*7", "COMBO", 1, 5, 2},
        misto{"/1/2/", "MEIA CALABRESA", 1, 5, 3};
    for (const bool comCodigo : {false, true}) {
        OpcoesDeVenda opcoes;
        opcoes.codigoCupom = comCodigo;
        EXPECT_EQ(NomeItemConta(produto, "CHOPP GELADO", opcoes),
                  comCodigo ? "10 CHOPP GELADO" : "CHOPP GELADO");
        EXPECT_EQ(NomeItemConta(kit, "X", opcoes), "*7 COMBO");
        EXPECT_EQ(NomeItemConta(misto, "X", opcoes), "MEIA CALABRESA");
    }
    // The value 256 turns on the code column, which narrows the description to make room.
    EXPECT_EQ(ColunasConta(OpcoesDeVenda::De(256)), "COD   DESCRICAO    QTD  VALOR  TOTAL");
}

TEST(ConferenciaTest, MesaComDescontoConsumacaoServicoECouvert) {
    Empresa();
    EXPECT_EQ(Texto(LinhasConferencia(Mesa())), Texto(kMesa));
}

// Covers the optional header lines and the two ways the per-person line disappears: by option
// while two people sit at the table, and by a count of zero.
TEST(ConferenciaTest, EnderecoCnpjCodigosEDivisao) {
    Empresa();
    Conferencia c = Mesa();
    // Together these options add the address and the CNPJ, put codes before the names and drop the
    // per-person line.
    c.opcoes = OpcoesDeVenda::De(512 | 128 | 256 | 4096);
    const QStringList l = LinhasConferencia(c);
    EXPECT_EQ(Texto(l.mid(4, 5)),
              Texto(QStringList{"        RESTAURANTE DO PORTO", "          RUA DA PRAIA, 12",
                                "             SANTOS SP", "      CNPJ: 12.345.678/0001-90",
                                "-------------------------------------"}));
    EXPECT_TRUE(l.contains("COD   DESCRICAO    QTD  VALOR  TOTAL"));
    EXPECT_TRUE(l.contains("10 CHOPP                3x5,00=15,00"));
    EXPECT_FALSE(l.filter("Desp p/Pessoas").size());

    // The CNPJ only with the address; nobody at the table: no division.
    c = Mesa();
    c.opcoes = OpcoesDeVenda::De(128);
    c.pessoas = 0;
    const QStringList s = LinhasConferencia(c);
    // The rule follows the company name at once, so neither address nor CNPJ came between them.
    EXPECT_EQ(s[5], "-------------------------------------");
    EXPECT_TRUE(s.filter("CNPJ").isEmpty());
    EXPECT_TRUE(s.filter("Desp p/Pessoas").isEmpty());
    // Couvert is charged per person: 0 x 5. The line still prints, with a zero amount.
    EXPECT_TRUE(s.contains("Couvert                         0,00"));
}

// A delivery fee takes the place of service and couvert: with a fee of 5 the total is 30 + 5 = 35
// although both are marked S. A fee that shows as 0,01 counts as none, so the marks apply again.
// With nothing to add, the second total is left out too.
TEST(ConferenciaTest, AcrescimosDaEntregaDoServicoEDoCouvert) {
    Empresa();
    const struct {
        double taxa;
        const char* servico;
        const char* couver;
        QStringList depoisDoTotal;  // the lines after the items' total, before the blank
    } casos[] = {
        {5,
         "S",
         "S",
         {"Tx de Entrega                   5,00", "                       -------------",
          "Total                          35,00"}},
        {0.01, "N", "N", {}},
        {0.01,
         "S",
         "N",
         {"Taxa de Servico 10%             3,00", "                       -------------",
          "Total                          33,00"}},
        {0.014,
         "N",
         "S",  // shows as 0,01: no fee
         {"Couvert                        10,00", "                       -------------",
          "Total                          40,00"}},
    };
    for (const auto& k : casos) {
        SCOPED_TRACE(k.taxa);
        Conferencia c = Mesa();
        // 6 x 5 = 30, with discount and minimum switched off so that no other line can come
        // between the items' total and the extras.
        c.itens = {{"10", "CHOPP", 6, 5, 1}};
        c.desconto = "0";
        c.consumacaoMinima = 0;
        c.taxaEntrega = k.taxa;
        c.servico = k.servico;
        c.couver = k.couver;
        const QStringList l = LinhasConferencia(c);
        const int total = int(l.indexOf("Total                          30,00"));
        // indexOf gives -1 when the total is missing; stopping here keeps the slice below from
        // being cut at a meaningless place.
        ASSERT_GT(total, 0);
        // One line more than expected is taken, and it must be the blank: an extra charge line
        // would show up there.
        EXPECT_EQ(Texto(l.mid(total + 1, k.depoisDoTotal.size() + 1)),
                  Texto(k.depoisDoTotal + QStringList{""}));
    }
}

// For a delivery, the deliverer, control number and customer data stand where the waiter and the
// opening and closing times would be, and the slip ends with a line to sign above the customer's
// name.
TEST(ConferenciaTest, EntregaComDadosDoClienteESemDivisao) {
    Empresa();
    Conferencia c = Mesa();
    c.delivery = true;
    c.servico = c.couver = "N";
    c.desconto = "0";
    c.consumacaoMinima = 0;
    c.taxaEntrega = 0.01;
    // For a delivery this time prints beside the date of the moment, not as an opening time.
    c.hora = "20:30:00";
    c.entregador = "00003 - CARLOS";
    c.controle = "000041";
    // The note made of a blank is skipped; the other two print in order.
    c.observacoes = {"SEM CEBOLA", " ", "TROCO P/ 50"};
    c.cliente = "ANA";
    c.endereco = "RUA A, 1";
    c.complemento = "AP 2";
    c.cidade = "SANTOS";
    c.estado = "SP";
    c.fone = "1399";
    c.referencia = "PADARIA";
    const QStringList l = LinhasConferencia(c);
    EXPECT_EQ(l.mid(6, 13),
              (QStringList{"Com/Mesa: 000012", "Entrega.:00003 - CARLOS", "Controle N.:000041",
                           "Data/Hora da Entrega.:15/12/26 20:30:00", "Cliente.:ANA", ":RUA A, 1",
                           ":AP 2", ":SANTOS - SP", ":1399", "Referenc:PADARIA",
                           "Observacao:", "SEM CEBOLA", "TROCO P/ 50"}));
    // The last eleven lines: a blank, the signature rule, the name, and eight blanks to feed the
    // paper.
    EXPECT_EQ(l.mid(l.size() - 11), (QStringList{"", " ----------------------------", " ANA", "",
                                                 "", "", "", "", "", "", ""}));
    // The 20 paid in advance and the two people are still set, yet the amount due does not print
    // for a delivery.
    EXPECT_TRUE(l.filter("A Receber").isEmpty());
}

class FecSimplesTest : public teste::JanelaTest {
  protected:
    // Options and deliverer are globals that an earlier test may have changed, so they are reset
    // here. The order holds 20 in VALOR, which the slip prints as paid in advance, and N in both
    // TAXA and COUVER, so a later S proves that the window wrote it.
    void SetUp() override {
        JanelaTest::SetUp();
        Empresa();
        OpcoesVenda = 0;
        EntregadorEscolhido.clear();
        grav::liga({{"Caixa", true}}, "Caixa");
        Logon().executa("insert into VENDEDOR (CODIGO, NOME) values (3, 'JOAO')");
        Logon().executa(
            "insert into CABMESA (MESA, VENDEDOR, VALOR, STATUS, HORA, OBS, CLIMESA, TAXA, COUVER) "
            "values ('000012', 3, 20, 0, ?, 'VIP', 2, 'N', 'N')",
            {QTime(19, 5, 0)});
        for (const ItemConta& i : Itens()) item(i.codigo, i.nome, i.quant, i.valor);
        setup("Informa porta");
    }
    // The tables opened through Tabela() are shared and outlast the window, so they are closed
    // before the base fixture is torn down.
    void TearDown() override {
        Tabela().FechaTodos();
        grav::desliga();
        JanelaTest::TearDown();
    }
    // Adds a launch to table 000012. A COZINHA of 9 makes it a remote order still pending; the
    // default 1 is an ordinary launch.
    void item(const QString& codigo, const QString& nome, double quant, double valor,
              const QString& cozinha = "1") {
        Logon().executa(
            "insert into MESA (MESA, CODIGO, NOMEP, QUANT, VALOR, COZINHA) values (?, ?, ?, ?, ?, "
            "?)",
            {"000012", codigo, nome, quant, valor, cozinha});
    }
    // Fills the setup lines by position: service label and rate, couvert per person, whether to
    // print, footer, destination, delivery block and couvert label. The values repeat those of
    // Mesa(), which is what lets the window tests reuse kMesa.
    void setup(const QString& destino, const QString& imprime = "S",
               const QString& deliveryBloqueado = "N") {
        QStringList s(23);
        s[0] = "Taxa de Servico 10%";
        s[1] = "10";
        s[2] = "5";
        s[3] = imprime;
        s[10] = "Obrigado pela preferencia";
        s[12] = destino;
        s[20] = deliveryBloqueado;
        s[22] = "Couvert";
        GravaConfig("setup.INI", s);
        // With "Informa porta" as destination the slip goes to the path on the first line of
        // portas.INI, here an ordinary file the test can read back.
        GravaConfig("portas.INI", {porta()});
        GravaConfig("Consumacao.INI", {"120"});
    }
    // What the order screen does before it shows the window.
    void preparaComanda() {
        TTabela& t = Tabela();
        t.TabCabMesa.fecha();
        // The window takes its order from this shared query, so it must be open on the right table
        // before the form is built.
        t.TabCabMesa.defineSql("select * from CabMesa where mesa = ?", {"000012"});
        t.TabCabMesa.abre();
    }
    QString porta() const { return raiz.caminho() + "/lpt1.txt"; }
    // The marker tells a port that was never written from one that received an empty text.
    QByteArray lido() const {
        QFile f(porta());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<ausente>");
    }
    // Reads the row afresh from the database, so the checks see what was stored and not what the
    // window holds.
    plat::db::Resultado comanda() {
        return Logon().executa(
            "select STATUS, TAXA, COUVER, OBS, CLIMESA, DELIVERY from CABMESA where MESA = "
            "'000012'");
    }
};

// The initial fields depend on the order's delivery mark, its people count and the setup. Each
// window lives in its own block, so it is gone before the data changes for the next one.
TEST_F(FecSimplesTest, AberturaPelaComandaEPeloSetup) {
    preparaComanda();
    GravaConfig("ingred.INI", {"S"});
    {
        TFormFecSimples f;
        EXPECT_EQ(f.windowTitle(), "Fechamento para simples conferencia");
        EXPECT_EQ(f.Edit1->text(), "2");
        EXPECT_EQ(f.MaskEdit1->text(), "N");
        // The row stores N for both charges, yet a table slip starts with S in both fields.
        EXPECT_EQ(f.Edit12->text(), "S");
        EXPECT_EQ(f.Edit13->text(), "S");
        EXPECT_EQ(f.Edit15->text(), "S");
        EXPECT_EQ(f.Edit22->text(), "0");
        EXPECT_TRUE(Tabela().TabEntregador.ativo());
        f.BitBtn2->click();
        // The window opens the deliverers' table for its own use and closes it again on leaving.
        EXPECT_FALSE(Tabela().TabEntregador.ativo());
    }
    // A delivery slip with nobody counted: one person, no couvert, no service.
    Logon().executa("update CABMESA set EDELY = 'S', CLIMESA = 0");
    preparaComanda();
    {
        TFormFecSimples f;
        EXPECT_EQ(f.Edit1->text(), "1");
        EXPECT_EQ(f.MaskEdit1->text(), "S");
        EXPECT_EQ(f.Edit12->text(), "N");
        EXPECT_EQ(f.Edit13->text(), "N");
    }
    // Delivery functions blocked: a table slip after all.
    setup("Informa porta", "S", "S");
    {
        TFormFecSimples f;
        EXPECT_EQ(f.MaskEdit1->text(), "N");
        EXPECT_FALSE(f.MaskEdit1->isEnabled());
        EXPECT_EQ(f.Edit12->text(), "S");
    }
    EXPECT_TRUE(mensagens().isEmpty());
}

// The full path: the order is found, marked closed with its charges, people and notes, and the
// slip is written to the port.
TEST_F(FecSimplesTest, ConfirmaMarcaAComandaEImprimeNaPorta) {
    preparaComanda();
    TFormFecSimples f;
    // Typed short on purpose: the number is padded to six digits before the search, as the notes
    // below show.
    f.Edit2->setText("12");
    // The label holds more than the number, but the slip must still show 000012 alone.
    f.Label24->setText("000012 - BALCAO");
    f.Edit22->setText("10");
    f.BitBtn1->click();

    EXPECT_TRUE(mensagens().isEmpty());
    EXPECT_EQ(f.result(), QDialog::Accepted);
    EXPECT_FALSE(f.BitBtn1->isEnabled());
    const auto r = comanda();
    EXPECT_EQ(r.primeiro("STATUS").toInt(), ComandaFechada);
    EXPECT_EQ(r.primeiro("TAXA").toString(), "S");
    EXPECT_EQ(r.primeiro("COUVER").toString(), "S");
    // The people count, a blank and the table number go in front of the notes already there, with
    // nothing between them and VIP.
    EXPECT_EQ(r.primeiro("OBS").toString(), "2 000012VIP");
    EXPECT_EQ(r.primeiro("CLIMESA").toInt(), 2);
    EXPECT_TRUE(r.primeiro("DELIVERY").isNull());
    EXPECT_EQ(LeLinhaConfig("ingred.INI", 0), "N");

    // Byte for byte, the closing time being now's.
    const QByteArray porta = lido();
    QStringList esperado = kMesa;
    const QList<QByteArray> lidas = porta.split('\n');
    ASSERT_GT(lidas.size(), 10);
    // The closing time cannot be known beforehand, so that line is taken from the output.
    // Splitting at the line feed leaves the carriage return, which chopped(1) removes.
    esperado[9] = QString::fromLatin1(lidas[9]).chopped(1);
    EXPECT_TRUE(esperado[9].startsWith("Fechamento:"));
    QByteArray bytes;
    for (const QString& l : esperado) bytes += plat::text::paraCp1252(l) + "\r\n";
    EXPECT_EQ(porta, bytes);
    // Writing to a port must not create a printer job as well.
    EXPECT_TRUE(grav::trabalhos().empty());
}

// A destination that names a printer sends the slip there as one job, with the font size from
// fonte.INI. No escape byte may appear, so neither printer commands nor a drawer pulse travel with
// the text.
TEST_F(FecSimplesTest, ImpressoraRecebeOTextoSemComandoNemGaveta) {
    setup("Caixa");
    GravaConfig("fonte.INI", {"9"});
    preparaComanda();
    TFormFecSimples f;
    f.Edit2->setText("000012");
    f.BitBtn1->click();
    ASSERT_EQ(grav::trabalhos().size(), 1u);
    const auto& t = grav::trabalhos()[0];
    EXPECT_EQ(t.fila, "Caixa");
    EXPECT_EQ(t.tamanhoFonte, 9);
    EXPECT_TRUE(t.bytes.startsWith("    SIMPLES CONFERENCIA DA CONTA\r\n"));
    EXPECT_TRUE(t.bytes.endsWith("\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n"));
    EXPECT_FALSE(t.bytes.contains('\x1b'));
}

// With printing off in the setup the order is still closed and its charges stored. Input that
// cannot be used falls back: "x" becomes one person and an impossible percentage becomes 0.
TEST_F(FecSimplesTest, SemImpressaoAComandaFicaFechadaComAsChaves) {
    setup("Informa porta", "N");
    preparaComanda();
    TFormFecSimples f;
    f.Edit2->setText("000012");
    f.Edit12->setText("N");
    f.Edit1->setText("x");
    f.Edit22->setText("1e308");  // no percent: no discount
    f.BitBtn1->click();
    EXPECT_EQ(f.result(), QDialog::Accepted);
    EXPECT_EQ(lido(), "<ausente>");
    EXPECT_EQ(f.Edit22->text(), "0");
    const auto r = comanda();
    EXPECT_EQ(r.primeiro("STATUS").toInt(), ComandaFechada);
    // Edit12 governs the couvert alone; the service mark keeps its S.
    EXPECT_EQ(r.primeiro("COUVER").toString(), "N");
    EXPECT_EQ(r.primeiro("TAXA").toString(), "S");
    EXPECT_EQ(r.primeiro("CLIMESA").toInt(), 1);
    EXPECT_EQ(r.primeiro("OBS").toString(), "1 000012VIP");
}

// A closed order is refused unless the sale options allow printing again. The refusal still stores
// the new people count but leaves the notes untouched.
TEST_F(FecSimplesTest, ComandaFechadaSoComAOpcao) {
    Logon().executa("update CABMESA set STATUS = 1");
    preparaComanda();
    {
        TFormFecSimples f;
        f.Edit2->setText("000012");
        f.Edit1->setText("4");
        // Shown first, so that isVisible can prove the refusal left the window open.
        f.show();
        f.BitBtn1->click();
        EXPECT_EQ(mensagens(), QStringList{" Mesa fechada..  reabrir primeiro...  "});
        EXPECT_TRUE(f.isVisible());
        EXPECT_TRUE(f.BitBtn1->isEnabled());
    }
    auto r = comanda();
    EXPECT_EQ(r.primeiro("CLIMESA").toInt(), 4);
    EXPECT_EQ(r.primeiro("OBS").toString(), "VIP");
    EXPECT_EQ(lido(), "<ausente>");

    // A further check bill: the notes grow up to the column's width.
    plat::ui::Respostas::limpa();
    OpcoesVenda = 2;  // the pre-bill prints again
    Logon().executa("update CABMESA set OBS = '2 000012VIP'");
    TFormFecSimples f;
    f.Edit2->setText("000012");
    f.BitBtn1->click();
    EXPECT_TRUE(mensagens().isEmpty());
    r = comanda();
    // The count of 4 comes from the refused attempt, which had stored it: "4 000012" goes before
    // "2 000012VIP".
    EXPECT_EQ(r.primeiro("OBS").toString(), "4 0000122 000012VIP");
    EXPECT_NE(lido(), "<ausente>");
    TFormFecSimples g;
    g.Edit2->setText("000012");
    g.BitBtn1->click();
    // Another eight characters go in front, and the result is cut to 20, losing the end of the
    // oldest notes.
    EXPECT_EQ(comanda().primeiro("OBS").toString(), "4 0000124 0000122 00");
}

// An unknown table closes the window as rejected and changes nothing. A pending remote order is
// different: it is announced and the order is closed, but no slip is printed.
TEST_F(FecSimplesTest, ComandaInexistenteOuPedidoRemotoPendente) {
    preparaComanda();
    {
        TFormFecSimples f;
        f.Edit2->setText("99");
        f.BitBtn1->click();
        EXPECT_EQ(mensagens(), QStringList{"  Mesa nao localizada.  "});
        EXPECT_EQ(f.result(), QDialog::Rejected);
        EXPECT_EQ(f.Edit2->text(), "000099");
    }
    EXPECT_EQ(comanda().primeiro("STATUS").toInt(), 0);

    plat::ui::Respostas::limpa();
    item("30", "SUCO", 1, 7, "9");
    TFormFecSimples f;
    f.Edit2->setText("000012");
    f.BitBtn1->click();
    EXPECT_EQ(mensagens(),
              QStringList{"|        Existe pedidos/palms remotos pendentes         |"});
    EXPECT_EQ(f.result(), QDialog::Accepted);
    EXPECT_EQ(comanda().primeiro("STATUS").toInt(), ComandaFechada);
    EXPECT_EQ(lido(), "<ausente>");
}

// The order's delivery mark switches the window to a delivery slip: the DELIVERY column gets its
// marker, service is stored as N, and the customer is looked up by the code in CLIENTE.
TEST_F(FecSimplesTest, EntregaMarcaATaxaEImprimeOCliente) {
    Logon().executa(
        "insert into CLIENTES (CODIGO, NOME, ENDERECO, CIDADE, ESTADO) values (7, 'ANA', 'RUA A', "
        "'SANTOS', 'SP')");
    Logon().executa("update CABMESA set EDELY = 'S', CLIENTE = 7");
    EntregadorEscolhido = "00003 - CARLOS";
    preparaComanda();
    TFormFecSimples f;
    f.Edit2->setText("000012");
    f.BitBtn1->click();
    const auto r = comanda();
    EXPECT_DOUBLE_EQ(r.primeiro("DELIVERY").toDouble(), MarcaDelivery);
    EXPECT_EQ(r.primeiro("TAXA").toString(), "N");
    const QString texto = QString::fromLatin1(lido());
    EXPECT_TRUE(texto.contains("Entrega.:00003 - CARLOS\r\n"));
    // The customer has no complement, and its line stays as a lone colon.
    EXPECT_TRUE(texto.contains("Cliente.:ANA\r\n:RUA A\r\n:\r\n:SANTOS - SP\r\n"));
    EXPECT_TRUE(texto.contains(" ----------------------------\r\n ANA\r\n"));
    EXPECT_FALSE(texto.contains("Couvert"));
}

}  // namespace
