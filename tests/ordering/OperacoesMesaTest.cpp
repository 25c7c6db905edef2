/*
 * Runs the comanda operations directly on the database, with no window: moving units, joining
 * comandas, deleting with a log entry and purging invalid numbers. The fixture's helpers write the
 * rows, and tudo() takes a snapshot to compare before and after. An operation refuses by throwing
 * RecusaMesa with the text for the operator, while a database failure comes as plat::db::Erro;
 * either way the tables must stay as they were. The closing test checks the lines of the receipts
 * and uses no database.
 */
#include "ordering/Comprovantes.h"
#include "ordering/Lancamento.h"
#include "ordering/OperacoesMesa.h"

#include "foundation/Globais.h"
#include "foundation/UnitAbrFec.h"
#include "foundation/UnitLogon.h"
#include "foundation/UnitTabela.h"
#include "tests/support/Janela.h"

#include <functional>

namespace {

// Starts with waiter 3 alone, the one that the helpers put on the comandas and items they write.
// Each test adds its own comandas, so its counts start from zero.
class OperacoesMesaTest : public teste::JanelaTest {
  protected:
    void SetUp() override {
        JanelaTest::SetUp();
        Logon().executa("insert into VENDEDOR (CODIGO, NOME) values (3, 'JOAO')");
    }
    void TearDown() override {
        Tabela().FechaTodos();
        JanelaTest::TearDown();
    }
    // The advance goes to the comanda's VALOR, which a table change adds to the destination's.
    void comanda(const QString& mesa, double adiantado = 0) {
        Logon().executa("insert into CABMESA (MESA, VENDEDOR, CLIENTE, VALOR) values (?, 3, 1, ?)",
                        {mesa, adiantado});
    }
    // Returns the new row's ID, so that a test can follow that row while others change. The launch
    // number goes to IDMESA and links the item to its COZINHA2 rows; 0 stands for an item with
    // none.
    int item(const QString& mesa, const QString& codigo, double quant, double valor,
             const QString& nome = "PIZZA", int lancamento = 0) {
        return Logon()
            .executa(
                "insert into MESA (MESA, CODIGO, QUANT, VALOR, NOMEP, VEND, IDMESA) values "
                "(?, ?, ?, ?, ?, 3, ?) returning ID",
                {mesa, codigo, quant, valor, nome, lancamento})
            .primeiro("ID")
            .toInt();
    }
    // The link to the item is the launch number in IDMESA, not the product, which is a fixed X
    // here.
    void monitor(const QString& mesa, int lancamento) {
        Logon().executa("insert into COZINHA2 (MESA, PRODUTO, IDMESA) values (?, 'X', ?)",
                        {mesa, lancamento});
    }
    // Every row of the comanda tables, so that "nothing written" is one comparison.
    QStringList tudo() {
        // Each query has a fixed order, or equal contents could compare as different. The bar
        // after each table keeps an empty table visible and the rows of one apart from those of
        // the next. Only the columns listed take part in the comparison.
        QStringList l;
        for (const char* sql : {"select MESA, VALOR from CABMESA order by MESA",
                                "select MESA, CODIGO, QUANT from "
                                "MESA order by ID",
                                "select MESA, IDMESA from COZINHA2 order by ID",
                                "select MOTIVO from LOG order by ID"}) {
            const auto r = Logon().executa(sql);
            for (const auto& linha : r.linhas()) {
                QStringList c;
                for (const QVariant& v : linha) c << v.toString();
                l << c.join(',');
            }
            l << "|";
        }
        return l;
    }
    // Kitchen mark, complement and launch number are joined with nothing between them, so a row
    // with none of the three reads "000010 1 ", with a blank at the end.
    QStringList itensDe(const QString& mesa) {
        QStringList l;
        const auto r = Logon().executa(
            "select CODIGO, QUANT, COZINHA, COMPLEMENTO, IDMESA from MESA where MESA = ? order by "
            "ID",
            {mesa});
        for (const auto& linha : r.linhas())
            l << linha.at(0).toString() + " " + linha.at(1).toString() + " " +
                     linha.at(2).toString() + linha.at(3).toString() + linha.at(4).toString();
        return l;
    }
    // A fixed moment, so that the time in the log can be compared as text.
    Cancelamento cancelamento(const QString& motivo) {
        return {"GERENTE", motivo, QDateTime(QDate(2026, 3, 5), QTime(20, 1, 2))};
    }
};

// Quantities are split into whole units: 3 gives three, 0.4 gives none and 2.5 gives two. So u[0]
// to u[2] belong to the first row, and u[3] and u[4] to the third.
TEST_F(OperacoesMesaTest, UnidadesArredondadasEMovidasUmaAUma) {
    comanda("000012");
    comanda("000014");
    const int tres = item("000012", "000010", 3, 12.5);
    item("000012", "000011", 0.4, 2);
    const int meia = item("000012", "000099/000098/0001", 2.5, 4);
    const auto u = UnidadesDaComanda(Logon(), "000012");
    ASSERT_EQ(u.size(), 5);  // 3 + none + 2
    EXPECT_EQ(u[3].codigo, "000099/000098/0001");

    // Takes two of the three units and both of the 2.5, leaving 1 and 0.5 at the origin. Each unit
    // arrives as a row of its own with quantity 1.
    TransfereUnidades(Logon(), "000012", "000014", {u[0], u[1], u[3], u[4]});
    EXPECT_EQ(conta("select count(*) from MESA where ID = ? and QUANT = 1", {tres}), 1);
    EXPECT_EQ(conta("select count(*) from MESA where ID = ? and QUANT = 0.5", {meia}), 1);
    // Moved rows carry no kitchen mark, complement or launch number; the code stays whole.
    EXPECT_EQ(itensDe("000014"), (QStringList{"000010 1 ", "000010 1 ", "000099/000098/0001 1 ",
                                              "000099/000098/0001 1 "}));

    // Every unit of a row moved: only that row goes; another row of quantity 0 stays.
    const int zero = item("000012", "000077", 0, 1);
    // u[0] has been moved once already. A unit stands for its row and not for one particular
    // piece, so it can be used again while the row has a whole unit left, and this takes the last.
    TransfereUnidades(Logon(), "000012", "000014", {u[0]});
    EXPECT_EQ(conta("select count(*) from MESA where ID = ?", {tres}), 0);
    EXPECT_EQ(conta("select count(*) from MESA where ID = ?", {zero}), 1);
}

TEST_F(OperacoesMesaTest, MovimentoRecusadoNaoGravaNada) {
    comanda("000012");
    comanda("000014");
    comanda("mesa1");
    item("000012", "000010", 1, 12.5);
    const auto u = UnidadesDaComanda(Logon(), "000012");
    struct Caso {
        QString origem, destino, texto;
    };
    // The refusals differ in kind. mesa1 exists as a comanda and is still refused, because its
    // number is not valid as a destination. 000015 is a valid number that no comanda has, and in
    // the last case it is the origin that is missing.
    const QVector<Caso> casos = {
        {"000012", "", kNumeroInvalido},
        {"000012", "000012", kNomesIguais},
        {"000012", "AÇAÍ", kNumeroInvalido},
        {"000012", "mesa1", kNumeroInvalido},
        {"000012", "999999", kNumeroInvalido},
        {"000012", ".", kNumeroInvalido},
        {"000012", "AV0001", kNumeroInvalido},
        {"000012", "XXXXX12", kNumeroInvalido},
        {"000012", "12345678901", kNumeroInvalido},
        {"000012", "000015", kDestinoNaoLocalizado},
        {"000013", "000014", kOrigemNaoLocalizada},
    };
    const QStringList antes = tudo();
    for (const Caso& c : casos) {
        SCOPED_TRACE((c.origem + " -> " + c.destino).toStdString());
        try {
            TransfereUnidades(Logon(), c.origem, c.destino, u);
            ADD_FAILURE() << "movido";
        } catch (const RecusaMesa& r) {
            EXPECT_EQ(r.texto(), c.texto);
        }
        // The same pair goes through the whole-comanda move, which must refuse with the same text
        // as the move by units.
        try {
            TransfereComandas(Logon(), {c.origem}, c.destino);
            ADD_FAILURE() << "movida";
        } catch (const RecusaMesa& r) {
            EXPECT_EQ(r.texto(), c.texto);
        }
    }
    // A unit taken meanwhile refuses the whole move, the units before it included.
    Logon().executa("update MESA set QUANT = 0");
    item("000012", "000020", 1, 1);
    // The emptied row yields no units, so duas[0] is the item just added. It can be moved and goes
    // first; u[0] names the row now at 0 and fails after it. The snapshot shows whether the first
    // move was undone.
    const auto duas = UnidadesDaComanda(Logon(), "000012");
    const QStringList depois = tudo();
    try {
        TransfereUnidades(Logon(), "000012", "000014", {duas[0], u[0]});
        ADD_FAILURE() << "movido";
    } catch (const RecusaMesa& r) {
        EXPECT_EQ(r.texto(), kItemJaMovido);
    }
    EXPECT_EQ(tudo(), depois);
    // The setup in between did change the rows, which also proves that the snapshot notices a
    // change.
    EXPECT_NE(antes, depois);
}

TEST_F(OperacoesMesaTest, TrocaDeMesaSomaAdiantamentosELevaItensEMonitor) {
    comanda("000012", 20);
    comanda("000013", 5);
    comanda("000014", 10);
    item("000012", "000010", 1, 12.5, "PIZZA", 7);
    item("000013", "000011", 2, 3, "SUCO", 8);
    item("000014", "000012", 1, 1, "AGUA");
    monitor("000012", 7);
    monitor("000013", 8);
    // 000012 is named twice, the destination is among the origins and one origin is empty; none of
    // these may count again. The advances give 20 + 5 + 10 = 35, where a repeated 000012 would
    // give 55.
    TransfereComandas(Logon(), {"000012", "000013", "000012", "000014", ""}, "000014");
    EXPECT_EQ(conta("select count(*) from CABMESA"), 1);
    EXPECT_EQ(conta("select count(*) from MESA where MESA = '000014'"), 3);
    EXPECT_EQ(conta("select count(*) from COZINHA2 where MESA = '000014'"), 2);
    EXPECT_DOUBLE_EQ(Logon()
                         .executa("select VALOR from CABMESA where MESA = '000014'")
                         .primeiro("VALOR")
                         .toDouble(),
                     35.0);
    // Origins 2 to 5 that no comanda has add nothing.
    comanda("000020");
    // 000020 exists and has no advance, so it disappears into 000014 and the total stays at 35.
    // The unknown number is accepted only because it is not the first origin; in first place it is
    // refused, as MovimentoRecusadoNaoGravaNada shows.
    TransfereComandas(Logon(), {"000020", "000099"}, "000014");
    EXPECT_EQ(conta("select count(*) from CABMESA"), 1);
    EXPECT_DOUBLE_EQ(Logon()
                         .executa("select VALOR from CABMESA where MESA = '000014'")
                         .primeiro("VALOR")
                         .toDouble(),
                     35.0);
}

TEST_F(OperacoesMesaTest, ExclusaoDeComandaRegistraEApagaTudo) {
    AbreCaixa(Logon(), QDate(2026, 3, 5), 10, "MARIA");
    // Read after the opening, to check that the log entry carries the register that was open.
    const int caixa = CaixaAtual(Logon());
    comanda("000012");
    comanda("000013");
    item("000012", "000010", 1, 12.5, "PIZZA", 7);
    // The second comanda is there to stay: the same product under another number must survive the
    // deletion.
    item("000013", "000010", 1, 12.5);
    monitor("000012", 7);
    ExcluiComanda(Logon(), "000012", cancelamento("CLIENTE DESISTIU DO PEDIDO"));
    const auto log = Logon().executa("select HORA, OPERADOR, MOTIVO, CAIXA, ACAO from LOG");
    ASSERT_EQ(log.tamanho(), 1u);
    EXPECT_EQ(log.primeiro("HORA").toString(), "05/03/26 20:01:02");
    EXPECT_EQ(log.primeiro("OPERADOR").toString(), "GERENTE");
    // Number, blank and reason share 19 characters, so 12 remain for the reason itself.
    EXPECT_EQ(log.primeiro("MOTIVO").toString(), "000012 CLIENTE DESI");
    EXPECT_EQ(log.primeiro("CAIXA").toInt(), caixa);
    EXPECT_EQ(log.primeiro("ACAO").toString(), "Cmd Excl :");
    EXPECT_EQ(conta("select count(*) from CABMESA"), 1);
    EXPECT_EQ(conta("select count(*) from MESA"), 1);
    EXPECT_EQ(conta("select count(*) from COZINHA2"), 0);

    // A number no comanda has is refused, not logged.
    const QStringList antes = tudo();
    try {
        ExcluiComanda(Logon(), "000012", cancelamento("DE NOVO"));
        ADD_FAILURE() << "excluida duas vezes";
    } catch (const RecusaMesa& r) {
        EXPECT_EQ(r.texto(), kComandaNaoLocalizada);
    }
    EXPECT_EQ(tudo(), antes);
}

// The pizza and the juice share launch 7. Deleting the pizza removes both monitor rows of that
// launch and keeps the one of launch 8, while the juice stays on the comanda: only the chosen row
// leaves MESA.
TEST_F(OperacoesMesaTest, ExclusaoDeItemRegistraUmaVezELevaOLancamento) {
    comanda("000012");
    const int pizza = item("000012", "000010", 2, 12.5, "PIZZA", 7);
    item("000012", "000011", 1, 3, "SUCO", 7);
    item("000012", "000013", 0.5, 3, "MEIA");
    monitor("000012", 7);
    monitor("000012", 7);
    monitor("000012", 8);
    const ItemExcluido i = ExcluiItem(Logon(), pizza, cancelamento("ERRO"));
    EXPECT_EQ(i.nome, "PIZZA");
    const auto log = Logon().executa("select MOTIVO, ACAO, CAIXA from LOG");
    EXPECT_EQ(log.primeiro("ACAO").toString(), "C:000012 UN:2 R$:25,00 PD:PIZZA");
    EXPECT_EQ(log.primeiro("MOTIVO").toString(), "ERRO");
    EXPECT_EQ(log.primeiro("CAIXA").toInt(), 0);  // no register open
    EXPECT_EQ(conta("select count(*) from COZINHA2"), 1);
    EXPECT_EQ(conta("select count(*) from MESA"), 2);
    // The total follows the fraction, 0,5 x 3 = 1,50, and the quantity is written without trailing
    // zeros.
    EXPECT_EQ(AcaoExclusaoItem("000012", 0.5, 3, "MEIA"), "C:000012 UN:0,5 R$:1,50 PD:MEIA");
    // The text is cut at 38 characters. What comes before the name takes 25 here, so 13 are left
    // for it: "UM NOME MUITO".
    EXPECT_EQ(AcaoExclusaoItem("000012", 1, 3, "UM NOME MUITO LONGO DE PRODUTO"),
              QString("C:000012 UN:1 R$:3,00 PD:UM NOME MUITO LONGO DE PRODUTO").left(38));

    // The second workstation confirming the same row writes nothing.
    try {
        ExcluiItem(Logon(), pizza, cancelamento("ERRO"));
        ADD_FAILURE() << "excluido duas vezes";
    } catch (const RecusaMesa& r) {
        EXPECT_EQ(r.texto(), kItemNaoLocalizado);
    }
    EXPECT_EQ(conta("select count(*) from LOG"), 1);
}

// MESA1 is kept and mesa1 is not, so letter case decides. The two tables are purged by different
// rules: the comanda "." goes while its item stays, and the item of "outra" goes because it has no
// comanda.
TEST_F(OperacoesMesaTest, LimpezaApagaNumerosQueATelaNuncaGrava) {
    for (const char* m : {"mesa1", "Açaí", ".", "MESA1", "000012"}) {
        comanda(m);
        item(m, "000010", 1, 1);
    }
    item("outra", "000010", 1, 1);
    const QStringList apagadas = LimpaComandasInvalidas(Logon());
    // Compared as a set, since the order of the list does not matter. It names the deleted
    // comandas only; "outra", which was just an item, is not in it.
    EXPECT_EQ(QSet<QString>(apagadas.begin(), apagadas.end()),
              (QSet<QString>{"mesa1", "Açaí", "."}));
    QStringList cab, itens;
    const auto rc = Logon().executa("select MESA from CABMESA order by MESA");
    for (const auto& l : rc.linhas()) cab << l.at(0).toString();
    const auto ri = Logon().executa("select MESA from MESA order by MESA");
    for (const auto& l : ri.linhas()) itens << l.at(0).toString();
    EXPECT_EQ(cab, (QStringList{"000012", "MESA1"}));
    EXPECT_EQ(itens, (QStringList{".", "000012", "MESA1"}));
}

// A failure on any table the operation writes leaves every table as it was.
TEST_F(OperacoesMesaTest, FalhaEmQualquerTabelaNaoGravaNada) {
    // Raised by the triggers created below, to make a write fail on a chosen table.
    Logon().executa("create exception TESTE_FALHA 'falha de teste'");
    struct Caso {
        const char* nome;
        QStringList tabelas;
        std::function<void()> roda;
    };
    // Each case lists the tables its operation writes. A table it did not touch would never fire
    // the trigger, and the expected failure would not come; an operation that starts to write
    // another table needs it added here.
    const QVector<Caso> casos = {
        {"unidades",
         {"MESA"},
         [] {
             TransfereUnidades(Logon(), "000012", "000014", UnidadesDaComanda(Logon(), "000012"));
         }},
        {"comandas",
         {"MESA", "COZINHA2", "CABMESA"},
         [] {
             TransfereComandas(Logon(), {"000012", "000013"}, "000014");
         }},
        {"exclui comanda",
         {"LOG", "COZINHA2", "MESA", "CABMESA"},
         [this] { ExcluiComanda(Logon(), "000012", cancelamento("X")); }},
        {"exclui item",
         {"LOG", "COZINHA2", "MESA"},
         [this] {
             // The ID is looked up when the case runs, because the items are inserted only after
             // this list is built.
             ExcluiItem(Logon(),
                        Logon().executa("select min(ID) as I from MESA").primeiro("I").toInt(),
                        cancelamento("X"));
         }},
        {"limpeza", {"CABMESA", "MESA"}, [] { LimpaComandasInvalidas(Logon()); }},
    };
    // The rows give every case something to write in each of its tables, since a trigger fires
    // only for a row that is touched. mesa1 and its item are there for the purge.
    comanda("000012", 20);
    comanda("000013", 5);
    comanda("000014", 10);
    comanda("mesa1");
    item("000012", "000010", 2, 12.5, "PIZZA", 7);
    item("000013", "000011", 1, 3, "SUCO", 8);
    item("mesa1", "000011", 1, 3, "SUCO");
    monitor("000012", 7);
    monitor("000013", 8);
    const QStringList antes = tudo();
    for (const Caso& c : casos)
        for (const QString& tabela : c.tabelas) {
            SCOPED_TRACE(std::string(c.nome) + " " + tabela.toStdString());
            // Covers insert, update and delete, so it does not matter how the operation writes the
            // table. The name is joined into the text because a statement parameter cannot stand
            // for a table.
            Logon().executa("create trigger TESTE_" + tabela + " for " + tabela +
                            " before insert or update or delete as begin exception TESTE_FALHA; "
                            "end");
            EXPECT_THROW(c.roda(), plat::db::Erro);
            // Dropped before the next round, so that one table fails at a time. What the operation
            // had written before reaching that table must have been undone.
            Logon().executa("drop trigger TESTE_" + tabela);
            EXPECT_EQ(tudo(), antes);
        }
}

// The item is complete and only its comanda is absent, as when another workstation deletes it
// while the order is being typed. The launch must refuse instead of leaving an item without a
// comanda.
TEST_F(OperacoesMesaTest, LancamentoNumaComandaQueSumiuNaoGrava) {
    ItemLancado i;
    i.mesa = "000012";
    i.codigo = "000010";
    i.nome = "PIZZA";
    i.quant = 1;
    i.valor = 10;
    i.hora = QTime(20, 0, 0);
    try {
        LancaItem(Logon(), i);
        ADD_FAILURE() << "lancado";
    } catch (const RecusaMesa& r) {
        EXPECT_EQ(r.texto(), kComandaNaoLocalizada);
    }
    EXPECT_EQ(conta("select count(*) from MESA"), 0);
}

TEST(Comprovantes, TrocaDeMesaEExclusoes) {
    // The heading of the receipts comes from these globals, so they are set before any receipt is
    // built.
    NomeEmpresa = "BAR";
    EnderecoEmpresa = "RUA 1";
    CidadeEmpresa = "CIDADE";
    EstadoEmpresa = "SP";
    const QString traco(38, '-');
    // Items come as name and price, so each prints as 1 unit with the price repeated as its total.
    // The name is cut at 19 characters to keep the columns aligned, and the sum is 12,50 + 3,00 =
    // 15,50.
    EXPECT_EQ(ComprovanteTrocaMesa("000012", "3 JOAO", "MUDOU", "000014",
                                   {{"PIZZA CALABRESA GRANDE", 12.5}, {"SUCO", 3}}),
              (QStringList{"******      TROCA DE MESA      ******", "BAR", "RUA 1", "CIDADE  -  SP",
                           traco, "Mesa :000012", "Garcom :3 JOAO", "Observacao:", " MUDOU", traco,
                           "****  Transferido da MESA :000014****",
                           "1 PIZZA CALABRESA GRA   12,50   12,50",
                           "1 SUCO                   3,00    3,00", traco,
                           "Total                           15,50"}));
    // Quantity and price arrive as the texts of the window's fields, decimal comma included, and
    // the total is worked out from them: 2 x 12,50 = 25,00. An empty quantity counts as 0 and
    // gives 0,00.
    const QStringList item = ComprovanteExclusaoItem("000012", "3", "PIZZA", "2", "12,50", "ERRO");
    EXPECT_EQ(item.mid(5, 7),
              (QStringList{"Mesa    :000012", "Garcom  :3", "Produto :PIZZA", "Total R$:25,00",
                           "Quant   :2", "Observacao:", " ERRO"}));
    EXPECT_EQ(ComprovanteExclusaoItem("000012", "3", "PIZZA", "", "12,50", "ERRO")[8],
              "Total R$:0,00");
    EXPECT_EQ(item.size(), 21);
    const QStringList comanda =
        ComprovanteExclusaoComanda("000012", "3", "UM MOTIVO BEM MAIS LONGO");
    EXPECT_EQ(comanda[0], "****     EXCLUIR COMANDA/MESA    *****");
    // The receipt prints the reason in full, unlike the log, which cuts it.
    EXPECT_EQ(comanda[8], " UM MOTIVO BEM MAIS LONGO");
    EXPECT_EQ(comanda.size(), 18);
}

}  // namespace
