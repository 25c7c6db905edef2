/*
 * Checks the rows and the printed texts of a counter sale, without a database. MontaVendaBalcao
 * turns a DadosVendaBalcao into a RegistrosVenda, which Linhas flattens into tagged text so that a
 * whole sale is compared at once, order included. Each case starts from Base() and changes only
 * what it is about. The second half compares the control slip, the kitchen slip, the monitor entry
 * and the coupon line by line, with the company data set in globals by the fixture.
 */
#include "checkout/VendaBalcao.h"

#include "foundation/Globais.h"
#include "foundation/Rotinas.h"
#include "platform/text/Numeros.h"

#include <gtest/gtest.h>

namespace {

const QDate kDia(2026, 3, 5);

// A std::string is printed readably by gtest when a comparison fails, one row per line.
std::string T(const QStringList& l) {
    return l.join(u'\n').toStdString();
}

QString N(double v) {
    return plat::text::textoFloat(v);
}

// The rows of a sale, one line each, in their order.
QStringList Linhas(const RegistrosVenda& r) {
    QStringList l;
    // Only the day of each date is shown, which is enough to tell the sale's day from a later due
    // date: 30 days after 5 March would read 04. A dash marks a receivable that is still open.
    for (const DuplicataVenda& d : r.duplicatas)
        l << QString("R %1|%2|%3|%4|%5|%6")
                 .arg(d.duplicata, QString::number(d.codigo), d.nome, d.vencimento.toString("dd"),
                      d.baixa ? d.baixa->toString("dd") : QString("-"), N(d.valor));
    const FaturaVenda& f = r.fatura;
    l << QString("F %1|%2|%3|%4|%5|%6")
             .arg(QString::number(f.nota), f.cliente, N(f.valor), QString::number(f.vendedor),
                  QString::number(f.comanda), f.balcao ? QString::number(*f.balcao) : "-");
    for (const ServicoVenda& s : r.servicos)
        l << QString("S %1|%2|%3").arg(s.tipo).arg(s.codigo.value_or("-"), N(s.valor));
    // saida and valor are optional and are read here without a check, so each stock row must have
    // both filled. A missing invoice number is legal and shows as a dash.
    for (const LancamentoEstoque& e : r.estoque)
        l << QString("E %1|%2|%3|%4|%5")
                 .arg(e.codigo, N(*e.saida), N(*e.valor),
                      e.nfiscal ? QString::number(*e.nfiscal) : "-", e.historico);
    for (const BaixaEstoqueGeral& b : r.baixas)
        l << QString("B %1|%2").arg(b.codigo, N(b.quantidade));
    return l;
}

// A sale that balances: one item of 42.5, paid with 50 in cash, 7.5 in change. A case that alters
// items or payments has to set the change again, or the 7.5 stays and adds a negative row.
DadosVendaBalcao Base() {
    DadosVendaBalcao d;
    d.numVenda = 7;
    d.data = kDia;
    d.caixa = 3;
    d.terminal = 2;
    d.itens = {{"000010", 1, 42.5, "AV000042", "PICANHA", "0", ""}};
    d.pagamentos = {{1, "Dinheiro", 50, "S"}};
    d.troco = 7.5;
    return d;
}

ItemBalcao Item(const QString& codigo, double quant, double valor, const QString& nome) {
    return {codigo, quant, valor, "AV000042", nome, "0", ""};
}

TEST(MontaVendaBalcaoTest, LinhasDaVenda) {
    struct Caso {
        const char* nome;
        std::function<void(DadosVendaBalcao&)> ajusta;
        QStringList linhas;
    };
    // In the first case the change is a second cash row with a negative value, so the two rows add
    // up to the sale: 50 - 7.5 = 42.5.
    const Caso casos[] = {
        {"dinheiro com troco",
         [](DadosVendaBalcao&) {},
         {"R 01-000007|0|Venda Avulsa|05|05|50", "R 01-000007|0|Venda Avulsa|05|05|-7,5",
          "F 7|Venda Avulsa|42,5|0|0|1", "E 000010|1|42,5|7|Venda Balcao Valor: 42,5"}},
        {"forma a prazo",
         [](DadosVendaBalcao& d) {
             // The "N" leaves the receivable open, hence the dash, but its due date is still the
             // day of the sale.
             d.pagamentos = {{4, "CARTAO", 42.5, "N"}};
             d.troco = 0;
         },
         {"R 04-000007|0|Venda Avulsa|05|-|42,5", "F 7|Venda Avulsa|42,5|0|0|1",
          "E 000010|1|42,5|7|Venda Balcao Valor: 42,5"}},
        {"desconto e duas formas",
         [](DadosVendaBalcao& d) {
             // The payments cover 42.5 - 4.25 = 38.25. The invoice keeps the full 42.5 and the
             // discount gets a service row of its own, of type 6 and without a code.
             d.desconto = 4.25;
             d.pagamentos = {{1, "Dinheiro", 20, "S"}, {2, "CHEQUE", 18.25, "S"}};
             d.troco = 0;
         },
         {"R 01-000007|0|Venda Avulsa|05|05|20", "R 02-000007|0|Venda Avulsa|05|05|18,25",
          "F 7|Venda Avulsa|42,5|0|0|1", "S 6|-|4,25",
          "E 000010|1|42,5|7|Venda Balcao Valor: 42,5"}},
        {"cliente conhecido",
         [](DadosVendaBalcao& d) {
             // A known client also changes the stock history, from "Venda Balcao" to the client's
             // code.
             d.cliente = 5;
             d.nomeCliente = "ANA MARIA";
         },
         {"R 01-000007|5|ANA MARIA|05|05|50", "R 01-000007|5|ANA MARIA|05|05|-7,5",
          "F 7|ANA MARIA|42,5|0|0|1", "E 000010|1|42,5|7|Cli: 5   Valor: 42,5"}},
        {"consumidor",
         [](DadosVendaBalcao& d) {
             // Client 1 appears by code and name on the receivables, yet the stock history stays
             // that of an anonymous counter sale.
             d.cliente = 1;
             d.nomeCliente = "CONSUMIDOR";
         },
         {"R 01-000007|1|CONSUMIDOR|05|05|50", "R 01-000007|1|CONSUMIDOR|05|05|-7,5",
          "F 7|CONSUMIDOR|42,5|0|0|1", "E 000010|1|42,5|7|Venda Balcao Valor: 42,5"}},
        {"composicao de dois ingredientes",
         [](DadosVendaBalcao& d) {
             // "*3" is looked up in kits under "3", and each ingredient goes out times the
             // quantity sold: 0.5 x 2 = 1 and 1 x 2 = 2. Ingredient rows carry no invoice number;
             // the row with the number has an empty code and the combo's name. Only these
             // ingredients yield counter rows (B). With no client name given, the receivable says
             // Venda Avulsa even for client 5.
             d.cliente = 5;
             d.itens = {Item("*3", 2, 15, "COMBO DA CASA")};
             d.kits["3"] = {{"000020", 0.5, 4}, {"000021", 1, 6}};
             d.pagamentos = {{1, "Dinheiro", 30, "S"}};
             d.troco = 0;
         },
         {"R 01-000007|5|Venda Avulsa|05|05|30", "F 7|Venda Avulsa|30|0|0|1",
          "E 000020|1|4|-|Cli: 5   Valor: 15", "E 000021|2|6|-|Cli: 5   Valor: 15",
          "E |2|15|7|COMBO DA CASA", "B 000020|1", "B 000021|2"}},
        {"dois sabores sem zeros",
         [](DadosVendaBalcao& d) {
             // The codes between the slashes are padded to six digits and each flavour takes half
             // the quantity. The price is not split: both rows show 40.
             d.itens = {Item("/12/15/", 1, 40, "MEIA MEIA")};
             d.pagamentos = {{1, "Dinheiro", 40, "S"}};
             d.troco = 0;
         },
         {"R 01-000007|0|Venda Avulsa|05|05|40", "F 7|Venda Avulsa|40|0|0|1",
          "E 000012|0,5|40|7|Venda Balcao Valor: 40", "E 000015|0,5|40|7|Venda Balcao Valor: 40"}},
        {"tres sabores",
         [](DadosVendaBalcao& d) {
             // Three flavours take 0.33 each, not an exact third, so a quantity of 2 gives 0.66
             // per row. A code that already has six digits is left as it is.
             d.itens = {Item("/12/15/000016/", 2, 30, "TRES")};
             d.pagamentos = {{1, "Dinheiro", 60, "S"}};
             d.troco = 0;
         },
         {"R 01-000007|0|Venda Avulsa|05|05|60", "F 7|Venda Avulsa|60|0|0|1",
          "E 000012|0,66|30|7|Venda Balcao Valor: 30", "E 000015|0,66|30|7|Venda Balcao Valor: 30",
          "E 000016|0,66|30|7|Venda Balcao Valor: 30"}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        DadosVendaBalcao d = Base();
        c.ajusta(d);
        const RegistrosVenda r = MontaVendaBalcao(d);
        EXPECT_EQ(T(Linhas(r)), T(c.linhas));
        // Ingredient rows are included, so the order number is set even where the invoice number
        // is missing.
        for (const LancamentoEstoque& e : r.estoque) {
            EXPECT_EQ(e.pedido, 7);
            EXPECT_EQ(e.vendedor, 0);
            EXPECT_EQ(e.cliente, d.cliente);
            EXPECT_EQ(e.caixa, 3);
            EXPECT_EQ(e.terminal, 2);
        }
        EXPECT_EQ(r.vendedor, 0);
    }
}

class TextosBalcaoTest : public ::testing::Test {
  protected:
    // The coupon test puts no company data in CupomBalcao, so the heading it expects comes from
    // these globals.
    void SetUp() override {
        NomeEmpresa = "BAR DO ZE";
        EnderecoEmpresa = "RUA A 10";
        CidadeEmpresa = "SANTOS";
        EstadoEmpresa = "SP";
    }
    const QDateTime quando{kDia, QTime(20, 15, 30)};
};

TEST_F(TextosBalcaoTest, ControleECozinha) {
    // The second text is wrapped at 35 characters: of its 40 letters A, 35 fill one line and the
    // other 5 start the next, blanks and B included.
    EXPECT_EQ(T(LinhasControleVenda(NomeEmpresa, quando, "1    GRANDE CALABRESA",
                                    QString(40, 'A') + "   B")),
              T({"CONTROLE VENDA", "BAR DO ZE", "05/03/26  -  20:15:30",
                 "====================================", "QUANT  DESCRICAO          ",
                 "====================================", "1    GRANDE CALABRESA", QString(35, 'A'),
                 "AAAAA   B"}));
    EXPECT_EQ(ProdutoCozinhaBalcao(2, "GRANDE-CALABRESA"), "2 GRANDE-CALABRESA");
    EXPECT_EQ(ProdutoCozinhaBalcao(1.5, "CHOPP"), "1,5 CHOPP");

    CabecalhoCozinhaBalcao c{"BAR DO ZE", "41", "AV000042", "3", "JOAO", quando};
    // Each item takes three lines on the kitchen slip: text, complement and a blank. The
    // complement's line is there even when it is empty.
    const QVector<ItemCozinhaBalcao> itens = {{"2 CHOPP", "", "1", "000010", 2},
                                              {"1,5 PICANHA", "BEM PASSADA", "1", "000011", 1.5}};
    EXPECT_EQ(T(LinhasCozinhaBalcao(c, itens)),
              T({"*******  Controle Cozinha  ********", "             BAR DO ZE",
                 "-------------------------------------", "SENHA.:41", "COMANDA/MESA.:AV000042",
                 "3 JOAO##", "05/03/26  -  20:15:30", "====================================",
                 "QTD   DESCRICAO   ", "====================================", "2 CHOPP", "", "",
                 "1,5 PICANHA", "BEM PASSADA", "", "------------------------------------"}));

    // The monitor takes the quantity as a number, not from the text with its decimal comma.
    const ItemMonitor m = MonitorBalcao(itens[1]);
    EXPECT_EQ(m.mesa, "Balcao");
    EXPECT_EQ(m.garcom, "0");
    EXPECT_EQ(m.caixa, 0);
    // The quantity in front of the name is stripped, so "1,5 PICANHA" leaves PICANHA.
    EXPECT_EQ(m.produto, "PICANHA");
    EXPECT_DOUBLE_EQ(m.quant, 1.5);
    EXPECT_EQ(m.complemento, "BEM PASSADA");
    EXPECT_TRUE(m.idMesa.isNull());
}

TEST_F(TextosBalcaoTest, Cupom) {
    // The items add up to 2 x 5 + 32.5 = 42.5, and 50 in cash leaves 7.5 in change. The cheque of
    // zero and the footer made only of blanks print nothing, while the first footer keeps its
    // leading blanks.
    CupomBalcao c;
    c.momento = quando;
    c.numVenda = "000007";
    c.senha = "41";
    c.itens = {{"000010", 2, 5, "AV000042", "CHOPP", "1", ""},
               {"/12/15/", 1, 32.5, "AV000042", "MEIA MEIA", "0", ""}};
    c.pagamentos = {{"Dinheiro", 50}, {"CHEQUE", 0}};
    c.troco = 7.5;
    c.rodape1 = "  VOLTE SEMPRE";
    c.rodape2 = "   ";
    const QStringList cabeca = {"        FECHAMENTO DA CONTA",
                                "******* Documento nao fiscal ********",
                                "           Seja Bem Vindo", "             BAR DO ZE"};
    const QStringList meio = {" Cupom:000007   Senha..:41", "05/03/26  -  20:15:30",
                              "====================================="};
    // The two-flavour item prints in separate columns instead of the joined form of CHOPP. The
    // same line serves both coupons, as it gets no code even when codes are on.
    const QString misto = LinhaItemColunas("MEIA MEIA", "1", "   32,50", "    32,50");
    const QStringList fim = {"====================================",
                             "Total                          42,50",
                             "Dinheiro                       50,00",
                             "Troco                           7,50",
                             "",
                             "------------------------------------",
                             "  VOLTE SEMPRE",
                             "------------------------------------"};
    EXPECT_EQ(T(LinhasCupomBalcao(c)),
              T(cabeca + meio +
                QStringList{"DESCRICAO          QTD  VALOR  TOTAL",
                            "=====================================",
                            "CHOPP                   2x5,00=10,00", misto} +
                fim));

    // Codes and address on, a discount: the code column, the address, the discount lines.
    c.opcoes.codigoCupom = true;
    c.opcoes.enderecoCupom = true;
    c.opcoes.cnpjCupom = true;
    c.desconto = 4.25;
    // The change follows the discounted total: 50 - 38.25 = 11.75.
    c.troco = 11.75;
    const QStringList desconto = {
        "====================================", "Total                          42,50",
        "Descontos                       4,25", "                        ------------",
        "Total                          38,25", "Dinheiro                       50,00",
        "Troco                          11,75"};
    // fim.mid(4) skips the rule, total, payment and change lines, which desconto replaces, and
    // reuses the footer from its blank line on.
    EXPECT_EQ(T(LinhasCupomBalcao(c)),
              T(cabeca + QStringList{"              RUA A 10", "             SANTOS SP"} + meio +
                QStringList{"COD   DESCRICAO    QTD  VALOR  TOTAL",
                            "=====================================",
                            "000010 CHOPP            2x5,00=10,00", misto} +
                desconto + fim.mid(4)));
}

}  // namespace
