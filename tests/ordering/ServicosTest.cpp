/*
 * Exercises comandas against real databases: two stations opening the same number, a launch
 * refused while another station holds the comanda, a shared dataset put back after use, and the
 * opening purge of complements. The first test makes its own database on the server and races two
 * threads. The others share ServicosTest, which logs on with a short lock wait and seeds one
 * waiter, one product and comanda 000012. Its tests read results back through the global Logon or
 * the shared Tabela datasets.
 */
#include "ordering/Comandas.h"
#include "ordering/Lancamento.h"
#include "ordering/OperacoesMesa.h"

#include "foundation/Config.h"
#include "foundation/Esquema.h"
#include "foundation/Globais.h"
#include "foundation/UnitAbrFec.h"
#include "foundation/UnitLogon.h"
#include "foundation/UnitTabela.h"
#include "ordering/UnitBalcao.h"
#include "platform/data/Restaura.h"
#include "tests/support/Janela.h"
#include "tests/support/Servidor.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTabWidget>
#include <QTest>

#include <latch>
#include <thread>

namespace {

namespace ui = plat::ui;

// Returns the first column of the first row as a number, so the query must yield a row; a count(*)
// does so even over an empty table.
int Conta(plat::db::Conexao& c, const QString& sql) {
    return c.executa(sql).linha(0).at(0).toInt();
}

TEST(ComandasRede, DuasEstacoesAbremOMesmoNumeroEFicaUmaComanda) {
    const auto s = teste::servidorTeste();
    EXIGE_SERVIDOR(s);
    teste::RaizTemporaria raiz;
    Instalacao::grava("SenhaAdministrador", s.senha);
    // The process ID in the name keeps two runs of the tests on one server from using the same
    // file.
    const QString banco = s.banco("comandas-" + QString::number(qApp->applicationPid()) + ".fdb");
    CriaBancoNovo(*plat::db::Conexao::cria(OpcoesLogon(banco)));
    auto a = plat::db::Conexao::conecta(OpcoesLogon(banco));
    auto b = plat::db::Conexao::conecta(OpcoesLogon(banco));

    constexpr int kRodadas = 6;
    for (int rodada = 1; rodada <= kRodadas; ++rodada) {
        SCOPED_TRACE(rodada);
        NovaComanda n;
        n.mesa = CodigoSeisDigitos(qlonglong(rodada));
        n.cliente = 1;
        n.hora = QTime(20, 0, 0);
        n.data = QDate(2026, 3, 5);
        bool abriuA = false, abriuB = false;
        // Holds both stations until each is ready, so that the two AbreComanda calls really
        // compete. A new latch is needed each round because a std::latch cannot be reset.
        std::latch largada(2);
        // Both threads share n, while each writes its own flag, read only after the joins.
        auto estacao = [&largada, &n](plat::db::Conexao& c, bool& abriu) {
            largada.arrive_and_wait();
            abriu = AbreComanda(c, n);
        };
        std::thread ta(estacao, std::ref(*a), std::ref(abriuA));
        std::thread tb(estacao, std::ref(*b), std::ref(abriuB));
        ta.join();
        tb.join();
        // Exactly one station may report that it opened the comanda. The other gets false, not an
        // exception, and the count confirms that no second row was written.
        EXPECT_NE(abriuA, abriuB);
        EXPECT_EQ(Conta(*a, "select count(*) from CABMESA where MESA = '" + n.mesa + "'"), 1);
    }
    EXPECT_EQ(Conta(*a, "select count(*) from CABMESA"), kRodadas);
    // The second workstation joined: its waiter goes to the one comanda.
    EXPECT_TRUE(TrocaGarcom(*b, "000001", 7));
    EXPECT_EQ(Conta(*a, "select VENDEDOR from CABMESA where MESA = '000001'"), 7);
    // Comanda 000099 was not opened in any round, so there is no row to change and the call
    // reports false.
    EXPECT_FALSE(TrocaCliente(*b, "000099", 2));
}

class ServicosTest : public teste::JanelaTest {
  protected:
    // The base SetUp runs first because the options below need the path of its database. The logon
    // is then replaced before anything is seeded, so forms and services work through the
    // connection with the short wait.
    void SetUp() override {
        JanelaTest::SetUp();
        // The lock of another workstation is given up on after a second.
        auto op = teste::OpcoesArquivo(banco->caminho());
        op.esperaBloqueioSegundos = 1;
        DefineLogon(plat::db::Conexao::conecta(op));
        OperadorAtual = "MARIA";
        AbreCaixa(Logon(), QDate(2026, 3, 5), 10, "MARIA");
        Logon().executa("update EMPRESA set SCC5 = 0");
        Logon().executa("insert into VENDEDOR (CODIGO, NOME) values (3, 'JOAO')");
        Logon().executa(
            "insert into PRODUTOS (CODIGO, NOME, VALOR, CLAS) values "
            "('000012', 'CALABRESA', 10, '0')");
        Logon().executa("insert into CABMESA (MESA, VENDEDOR, CLIENTE) values ('000012', 3, 1)");
    }
    // The shared datasets are closed before the base class takes the rest down, so none stays open
    // for the next test.
    void TearDown() override {
        Tabela().FechaTodos();
        JanelaTest::TearDown();
    }
};

TEST_F(ServicosTest, ComandaPresaEmOutraEstacaoNaoGravaNadaEMantemALinha) {
    auto outra = banco->outraConexao();
    // The update is left uncommitted on purpose: its transaction keeps the CABMESA row locked
    // until the rollback further down.
    auto presa = outra->inicia();
    presa->executa("update CABMESA set OBS = 'X' where MESA = '000012'");

    ItemLancado item;
    item.mesa = "000012";
    item.codigo = "000012";
    item.nome = "CALABRESA";
    item.quant = 2;
    item.valor = 10;
    item.cozinha = "0";
    item.vendedor = 3;
    item.hora = QTime(20, 1, 2);
    // With complements on the item, a refused launch could leave rows behind in ACOMPMESA as well
    // as in MESA; the counts below require both tables to be empty.
    item.complementos = {{QString(), "CEBOLA", 1.5, 4}, {QString(), "OREGANO", 0, 5}};
    // Refused after one lock wait, not one per try, with a text the user can read.
    auto estacao = teste::EstacaoComEspera(banco->caminho());
    // Uses a connection of its own, apart from the one holding the lock and from the logon that
    // the form uses.
    EXPECT_EQ(teste::TextoDaRecusa(*estacao, [&] { LancaItem(*estacao, item); }), kComandaEmUso);

    // From the keyboard: the error is shown and the typed line stays.
    TFormBalcao f;
    f.PageControl1->setCurrentIndex(0);
    f.Edit1->setText("000012");
    f.Edit2->setText("3");
    // The field handlers are called directly, in the order a user would pass through the fields.
    // Leaving Edit3 turns the typed "12" into 000012, the text expected after the refusal.
    f.Edit3Enter();
    f.Edit3->setText("12");
    f.Edit3Exit();
    f.Edit4->setText("2");
    // Cleared right before the key, so the single message counted next can only come from F2.
    ui::Respostas::limpa();
    QTest::keyClick(&f, Qt::Key_F2);
    EXPECT_EQ(mensagens().size(), 1);
    EXPECT_EQ(f.Edit3->text(), "000012");
    EXPECT_EQ(f.Edit4->text(), "2");
    EXPECT_EQ(conta("select count(*) from MESA"), 0);
    EXPECT_EQ(conta("select count(*) from ACOMPMESA"), 0);

    // Once the other workstation lets go, the same line launches.
    presa->rollback();
    ui::Respostas::limpa();
    QTest::keyClick(&f, Qt::Key_F2);
    EXPECT_TRUE(mensagens().isEmpty()) << mensagens().join("|").toStdString();
    EXPECT_EQ(conta("select count(*) from MESA where MESA = '000012' and QUANT = 2"), 1);
}

}  // namespace

namespace {

TEST_F(ServicosTest, ConjuntoCompartilhadoVoltaComoEstava) {
    Logon().executa("insert into CABMESA (MESA, STATUS) values ('000013', 1)");
    Logon().executa("insert into CABMESA (MESA) values ('000014')");
    auto& mesas = Tabela().TabCabMesa;
    mesas.defineSql("select * from CABMESA where MESA >= ? order by MESA", {"000013"});
    mesas.defineOrdem("MESA");
    mesas.abre();
    // Hides rows with STATUS 1. The query selects 000013 and 000014, and the filter leaves only
    // 000014.
    mesas.defineFiltro(plat::data::Filtro().quando(
        [](const plat::data::Registro& r) { return r.inteiro("STATUS") != 1; }));
    mesas.filtra(true);
    mesas.primeiro();
    ASSERT_EQ(mesas.texto("MESA"), "000014");
    {
        // Remembers the state of the dataset and puts it back when the block ends, so it must be
        // created before SoComanda changes anything.
        const plat::data::RestauraConjunto deVolta(mesas);
        // Comanda 000012 lies outside the original query, which starts at 000013, so finding it
        // shows that the dataset really was pointed elsewhere.
        SoComanda(Tabela(), "000012");
        EXPECT_EQ(mesas.texto("MESA"), "000012");
        EXPECT_FALSE(mesas.filtrado());
    }
    EXPECT_EQ(mesas.sql(), "select * from CABMESA where MESA >= ? order by MESA");
    EXPECT_TRUE(mesas.filtrado());
    // One row means that the filter works again and is not merely flagged as on; without it there
    // would be two.
    EXPECT_EQ(mesas.contaLinhas(), 1);
    EXPECT_EQ(mesas.texto("MESA"), "000014");

    // A dataset found closed is closed again.
    mesas.fecha();
    {
        const plat::data::RestauraConjunto deVolta(mesas);
        SoComanda(Tabela(), "000012");
    }
    EXPECT_FALSE(mesas.ativo());
    // The bound value has to come back along with the SQL, otherwise a later abre would run the
    // query with the wrong parameter.
    EXPECT_EQ(mesas.parametros().posicionais(), QVector<QVariant>{"000013"});
}

}  // namespace

namespace {

// The opening purge reads only the gaps between item IDs: complements before the first item,
// between items, past the last one and of rows older than IDMESA go; those of items stay.
TEST_F(ServicosTest, PurgaApagaSoComplementosSemItem) {
    // These IDs cover the shapes a gap can take: none between 5 and 6, a short one at 7 and 8, and
    // a long one from 10 to 39, tested at both ends.
    for (int id : {5, 6, 9, 40})
        Logon().executa(
            "insert into MESA (ID, MESA, CODIGO, NOMEP, QUANT, VALOR) values (?, '000012', "
            "'000001', 'X', 1, 1)",
            {id});
    // Where idMesa is set, codigo holds the same number as text. The rows with a null idMesa are
    // the ones that test matching by codigo alone.
    const struct {
        const char* codigo;
        QVariant idMesa;
        bool fica;
    } casos[] = {
        {"5", 5, true},
        {"6", 6, true},
        {"9", 9, true},
        {"40", 40, true},
        {"1", 1, false},
        {"7", 7, false},
        {"8", 8, false},
        {"10", 10, false},
        {"39", 39, false},
        {"41", 41, false},
        {"0", 0, false},
        {"-3", -3, false},
        {"9", QVariant(), true},      // before IDMESA: by CODIGO
        {" 40 ", QVariant(), true},   // the ID as text, with blanks
        {"11", QVariant(), false},    // no such item
        {"0009", QVariant(), false},  // not an ID in its plain form
        {"ABC", QVariant(), false},
    };
    // Gives each complement its own ID, since codigo repeats: "9" occurs both with and without an
    // idMesa.
    int linha = 0;
    for (const auto& c : casos)
        Logon().executa("insert into ACOMPMESA (ID, CODIGO, IDMESA, PRODUTO) values (?, ?, ?, ?)",
                        {++linha, QString(c.codigo), c.idMesa, QString::number(linha)});
    PurgaAbertura(Logon());
    // Starts again from zero so that the second pass gives each case the ID it was inserted with.
    linha = 0;
    for (const auto& c : casos) {
        ++linha;
        EXPECT_EQ(
            Conta(Logon(), QString("select count(*) from ACOMPMESA where ID = %1").arg(linha)),
            c.fica ? 1 : 0)
            << c.codigo << " / " << c.idMesa.toString().toStdString();
    }
    // With no item left every complement goes.
    Logon().executa("delete from MESA");
    PurgaAbertura(Logon());
    EXPECT_EQ(Conta(Logon(), "select count(*) from ACOMPMESA"), 0);
}

}  // namespace
