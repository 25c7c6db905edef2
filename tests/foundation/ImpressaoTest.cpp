/*
 * Checks what ticket printing sends to raw queues, driver queues, port files, the on-screen viewer
 * and the kitchen monitor. A test first writes setup.INI, and portas.INI when ports are involved,
 * then prints a shared three-line ticket and inspects the recorded jobs, the port files or the
 * monitor table. Routing follows the settings as they stand at the time of the print call, so a
 * test can rewrite them between two calls. The recorder, the dialog script and the queued answers
 * are switched on before a test body and off after it, while the database is shared by the whole
 * suite.
 */
#include "foundation/Impressao.h"

#include "foundation/Config.h"
#include "foundation/UnitVisao.h"
#include "platform/print/Impressora.h"
#include "platform/ui/Mensagem.h"
#include "platform/ui/Modal.h"
#include "tests/support/PortaMuda.h"
#include "tests/support/Raiz.h"

#include <QDialog>
#include <QFile>
#include <QTemporaryDir>
#include <QTextEdit>

#include <gtest/gtest.h>

#include <map>

namespace grav = plat::print::Gravacao;

namespace {

// The database is built once for the suite and its rows are deleted after each test. The folder,
// settings and ticket are members, so a test starts with fresh ones.
class ImpressaoTest : public ::testing::Test {
  protected:
    // The kitchen-monitor queue as the schema has it, in an embedded database.
    static void SetUpTestSuite() {
        dirBanco = new QTemporaryDir;
        plat::db::Opcoes op;
        op.banco = dirBanco->filePath("monitor.fdb");
        // The raw pointer takes ownership from the smart pointer because the connection has to
        // outlive this function. TearDownTestSuite deletes it.
        banco = plat::db::Conexao::cria(op).release();
        banco->executa(
            "CREATE TABLE COZINHA2 (ID integer not null, HORA VARCHAR(20), MESA VARCHAR(15), "
            "GARCOM VARCHAR(10), QUANT float, PRODUTO VARCHAR(38), COMPL VARCHAR(38), "
            "OK VARCHAR(1), CAIXA INTEGER, IDMESA INTEGER)");
        banco->executa("CREATE GENERATOR COZINHA2");
    }
    static void TearDownTestSuite() {
        // The connection goes before the directory, since the database file it holds open lives
        // inside that directory.
        delete banco;
        delete dirBanco;
    }
    static inline QTemporaryDir* dirBanco = nullptr;
    static inline plat::db::Conexao* banco = nullptr;

    void SetUp() override {
        // The flag tells raw queues (true) from driver queues (false), and the last argument names
        // the default queue. Balcao is therefore where a job lands when the configured name is
        // empty or unknown.
        grav::liga({{"Balcao", true}, {"Cozinha", true}, {"Laser", false}}, "Balcao");
        plat::ui::Roteiro::liga();
        plat::ui::Respostas::liga();
        ticket.tamanhoFonte = 7;
        ticket.adiciona("CUPOM");
        ticket.adiciona("");
        ticket.adiciona("Açaí  1x9,90=9,90");
    }
    void TearDown() override {
        // Row counts in the monitor tests start from zero, so rows left by one test would break
        // the next. The generator is not reset, which is why IDs are compared by order and not by
        // value.
        banco->executa("DELETE FROM COZINHA2");
        grav::desliga();
        plat::ui::Roteiro::desliga();
        plat::ui::Respostas::desliga();
    }

    // setup.INI with the given lines set and every other line empty.
    void setup(const std::map<int, QString>& linhas) {
        // Indexes run from 0 to 22, and a key in the map outside that range would fall off the
        // list. The keys match the line numbers named in the tests: 15 is the payment slot, 12 the
        // conference slot, 13 and 14 the first two kitchen slots.
        QStringList l(23);
        for (const auto& [n, v] : linhas) l[n] = v;
        GravaConfig("setup.INI", l);
    }
    QString porta(int n) const { return raiz.caminho() + QString("/porta%1.txt").arg(n); }
    // Writes the six paths to portas.INI but creates no file. A port file that exists after a
    // print call was therefore written by that call.
    void portas() {
        QStringList l;
        for (int i = 0; i < 6; ++i) l << porta(i);
        GravaConfig("portas.INI", l);
    }
    // The marker text keeps a file that was not written apart from one that is empty, so a failed
    // comparison shows which of the two happened.
    QByteArray lido(const QString& caminho) const {
        QFile f(caminho);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<ausente>");
    }

    teste::RaizTemporaria raiz;
    BufferImpressao ticket;
    // The ticket as it leaves for a port or raw queue: one byte per accented letter (ç is E7, í is
    // ED), CRLF after each line, and a bare CRLF for the empty one. The plain "a" is written as
    // \x61 because it is a hex digit and would otherwise be read as part of the escape before it.
    const QByteArray corpo = "CUPOM\r\n\r\nA\xE7\x61\xED  1x9,90=9,90\r\n";
};

TEST_F(ImpressaoTest, ContaNaPortaTerminaNoPulsoSemByteDePasso) {
    setup({{6, "S"}, {8, "2"}, {15, "Informa porta"}});
    portas();
    Imprime(ticket, Chamador::Conta);
    EXPECT_EQ(lido(porta(1)), corpo + "\x1B\x76\x64\r\n");
    EXPECT_TRUE(grav::trabalhos().empty());

    // Line 6 not "S": the bill is neither printed nor shown.
    QFile::remove(porta(1));
    setup({{6, "N"}, {15, "Informa porta"}});
    Imprime(ticket, Chamador::Conta);
    EXPECT_FALSE(QFile::exists(porta(1)));
}

TEST_F(ImpressaoTest, ByteDePassoSoNaRotaDaImpressora) {
    const struct {
        const char* linha8;
        QByteArray antes;
    } casos[] = {{"1", "\x0F\r\n"}, {"2", "\x0E\r\n"}, {"3", "\x12\r\n"}, {"0", ""}, {"9", ""}};
    for (const auto& c : casos) {
        // The recorder keeps jobs from earlier cases, so without this the count of one would fail
        // from the second case on.
        grav::limpa();
        setup({{6, "S"}, {8, c.linha8}, {15, "Cozinha"}});
        Imprime(ticket, Chamador::CupomBalcao);
        ASSERT_EQ(grav::trabalhos().size(), 1u) << c.linha8;
        EXPECT_EQ(grav::trabalhos()[0].fila, "Cozinha");
        EXPECT_EQ(grav::trabalhos()[0].bytes, c.antes + corpo + "\x1B\x76\x64\r\n") << c.linha8;
    }
    // The port route never sends it.
    setup({{6, "S"}, {8, "2"}, {15, "Informa porta"}});
    portas();
    Imprime(ticket, Chamador::CupomBalcao);
    EXPECT_EQ(lido(porta(1)), corpo + "\x1B\x76\x64\r\n");
}

TEST_F(ImpressaoTest, FilaComDriverRecebeSoOTextoPintado) {
    setup({{6, "S"}, {8, "2"}, {15, "Laser"}});
    // Differs from the 7 set in SetUp, so the size in the job can be traced to the ticket.
    ticket.tamanhoFonte = 11;
    Imprime(ticket, Chamador::CupomBalcao);
    ASSERT_EQ(grav::trabalhos().size(), 1u);
    const auto& t = grav::trabalhos()[0];
    EXPECT_FALSE(t.bruto);
    EXPECT_EQ(t.linhas, ticket.linhas());
    EXPECT_EQ(t.tamanhoFonte, 11);
}

TEST_F(ImpressaoTest, DestinosPelasPalavrasDaConfiguracao) {
    portas();
    // Spaces around "Nao Imprimir" and "Visualizar" are ignored, but "Informa porta" must match
    // exactly. With a leading space it is looked up as a queue name, is not found and ends at the
    // default queue, like the empty and the unknown name.
    const struct {
        const char* destino;
        const char* fila;  // nullptr: no job
        bool visor;
        bool arquivo;
    } casos[] = {
        {"Nao Imprimir", nullptr, false, false},
        {"  Nao Imprimir ", nullptr, false, false},
        {" Visualizar ", nullptr, true, false},
        {"Informa porta", nullptr, false, true},
        {" Informa porta", "Balcao", false, false},  // not the keyword: a printer name
        {"", "Balcao", false, false},
        {"Impressora que nao existe", "Balcao", false, false},
        {"Laser", "Laser", false, false},
        {"Monitor Cozinha", "Balcao", false, false},  // no monitor on the payment slot
    };
    for (const auto& c : casos) {
        grav::limpa();
        // The "Informa porta" case leaves its file behind, and the cases after it would then seem
        // to have written to the port.
        QFile::remove(porta(1));
        // The list of opened dialogs grows over the whole test, so a case is judged by the
        // difference and not by the total.
        const int antes = plat::ui::Roteiro::abertas().size();
        setup({{15, c.destino}});
        ImprimeTexto(ticket, ImpressoraPagamento);
        EXPECT_EQ(grav::trabalhos().size(), c.fila ? 1u : 0u) << c.destino;
        if (c.fila && !grav::trabalhos().empty()) {
            EXPECT_EQ(grav::trabalhos()[0].fila, c.fila) << c.destino;
        }
        EXPECT_EQ(plat::ui::Roteiro::abertas().size() - antes, c.visor ? 1 : 0) << c.destino;
        EXPECT_EQ(QFile::exists(porta(1)), c.arquivo) << c.destino;
    }
}

TEST_F(ImpressaoTest, ForcarVisualizarVenceNaoImprimir) {
    setup({{15, "Nao Imprimir"}});
    // Queued before the print call because the viewer is modal: Imprime does not return until this
    // step has closed it.
    plat::ui::Roteiro::enfileira([](QDialog& d) {
        auto& v = dynamic_cast<TFormVisao&>(d);
        EXPECT_EQ(v.impdervo->toPlainText(), "CUPOM\n\nAçaí  1x9,90=9,90");
        v.close();
    });
    Imprime(ticket, Chamador::FechamentoDia, true);
    EXPECT_EQ(plat::ui::Roteiro::abertas(), QStringList{"TFormVisao"});
    EXPECT_TRUE(grav::trabalhos().empty());
}

// With no portas.INI the port name falls back to LPT1, which the installation settings map to a
// file. The bare ImprimeTexto call adds no pulse, so the file holds just the ticket.
TEST_F(ImpressaoTest, SemPortasIniUsaLpt1DoMapaDaInstalacao) {
    const QString lpt1 = raiz.caminho() + "/lpt1.bin";
    Instalacao::grava("Porta.LPT1", lpt1);
    setup({{12, "Informa porta"}});
    ImprimeTexto(ticket, ImpressoraConferencia);
    EXPECT_EQ(lido(lpt1), corpo);
}

TEST_F(ImpressaoTest, PortaQueNaoAbreEncerraComErro) {
    // The parent folders do not exist, so opening the path cannot create the file. This route
    // reports that by throwing, unlike ImprimeLegado, which shows a message and still returns its
    // route.
    GravaConfig("portas.INI", {raiz.caminho() + "/nao/existe/porta"});
    setup({{12, "Informa porta"}});
    EXPECT_THROW(ImprimeTexto(ticket, ImpressoraConferencia), plat::print::ErroImpressao);
}

TEST_F(ImpressaoTest, CozinhaCincoSaiNasDuasPortasECozinhaZeroEmNenhuma) {
    setup({{8, "2"}, {13, "Informa porta"}, {14, "Informa porta"}});
    portas();
    DespachaCozinha(ticket, 5, Chamador::PedidoCozinha, {}, *banco);
    EXPECT_EQ(lido(porta(2)), corpo);
    EXPECT_EQ(lido(porta(3)), corpo);
    for (int n : {0, 6, -1}) {
        QFile::remove(porta(2));
        DespachaCozinha(ticket, n, Chamador::PedidoCozinha, {}, *banco);
        EXPECT_FALSE(QFile::exists(porta(2))) << n;
    }
    EXPECT_EQ(SlotsCozinha(3), QVector<SlotImpressora>{ImpressoraCozinha3});
    EXPECT_EQ(SlotsCozinha(4), QVector<SlotImpressora>{ImpressoraCozinha4});
}

TEST_F(ImpressaoTest, PulsoDoRelatorioSoNaImpressoraEComGaveta) {
    // The length is given because the fourth byte is zero: built from the text alone, the array
    // would stop after three of its twelve bytes.
    const QByteArray pulso("\x1D\xF9\x20\x00\x1B\x74\x08\x1B\x76\x8C\r\n", 12);
    for (const char* gaveta : {"S", "s", " S "}) {
        grav::limpa();
        setup({{15, "Cozinha"}, {16, gaveta}});
        Imprime(ticket, Chamador::Comissao);
        ASSERT_EQ(grav::trabalhos().size(), 1u);
        EXPECT_EQ(grav::trabalhos()[0].bytes, corpo + pulso) << gaveta;
    }
    grav::limpa();
    setup({{15, "Cozinha"}, {16, "N"}});
    Imprime(ticket, Chamador::Comissao);
    EXPECT_EQ(grav::trabalhos()[0].bytes, corpo);
    portas();
    setup({{15, "Informa porta"}, {16, "S"}});
    Imprime(ticket, Chamador::Comissao);
    EXPECT_EQ(lido(porta(1)), corpo);
}

TEST_F(ImpressaoTest, CozinhaDoBalcaoPulsoEmTrabalhoSeparadoEVazioNaoImprime) {
    setup({{8, "2"}, {13, ""}});
    DespachaCozinha(ticket, 1, Chamador::CozinhaBalcao, {}, *banco);
    setup({{8, "2"}, {13, "0"}});
    DespachaCozinha(ticket, 1, Chamador::CozinhaBalcao, {}, *banco);
    EXPECT_TRUE(grav::trabalhos().empty());

    setup({{8, "2"}, {13, "Cozinha"}});
    DespachaCozinha(ticket, 1, Chamador::CozinhaBalcao, {}, *banco);
    ASSERT_EQ(grav::trabalhos().size(), 2u);
    EXPECT_EQ(grav::trabalhos()[0].bytes, corpo);
    EXPECT_EQ(grav::trabalhos()[1].bytes, QByteArray("\x1B\x76\x64\r\n"));
    EXPECT_EQ(grav::trabalhos()[1].fila, "Cozinha");
}

// The first kitchen slot normally writes to port 2. The options of this caller redirect it to port
// 0, so port 2 has to stay untouched.
TEST_F(ImpressaoTest, ControleVendaUsaAPortaDaLinhaZero) {
    setup({{13, "Informa porta"}});
    portas();
    ImprimeTexto(ticket, ImpressoraCozinha1, OpcoesDe(Chamador::ControleVenda));
    EXPECT_EQ(lido(porta(0)), corpo);
    EXPECT_FALSE(QFile::exists(porta(2)));
}

TEST_F(ImpressaoTest, BufferEAvancoDosChamadores) {
    GravaConfig("fonte.INI", {"9", "16"});
    setup({{9, "3"}});
    BufferImpressao b;
    b.adiciona("velho");
    PreparaBuffer(b, Chamador::PedidoCozinha);
    EXPECT_TRUE(b.linhas().isEmpty());
    EXPECT_EQ(b.tamanhoFonte, 16);
    AcrescentaAvanco(b, Chamador::PedidoCozinha);
    EXPECT_EQ(b.linhas(), QStringList({".", ".", "."}));
    PreparaBuffer(b, Chamador::ControleVenda);
    EXPECT_EQ(b.tamanhoFonte, 9);
    AcrescentaAvanco(b, Chamador::ControleVenda);
    EXPECT_EQ(b.linhas(), QStringList({"", "", ""}));
    PreparaBuffer(b, Chamador::VendasGarcom);
    AcrescentaAvanco(b, Chamador::VendasGarcom);
    EXPECT_EQ(b.linhas(), QStringList({""}));
    b.tamanhoFonte = 5;
    PreparaBuffer(b, Chamador::RecebimentoParcial);
    EXPECT_EQ(b.tamanhoFonte, 5);

    // Missing or unusable settings give the defaults.
    GravaConfig("fonte.INI", {"x"});
    setup({{9, "sete"}});
    EXPECT_EQ(TamanhoFonteCupom(), 7);
    EXPECT_EQ(TamanhoFonteCozinha(), 14);
    EXPECT_EQ(AvancoPapel(), 7);
}

TEST_F(ImpressaoTest, ChamadoresQueSempreVisualizam) {
    setup({{15, "Nao Imprimir"}});
    for (Chamador c :
         {Chamador::ExclusaoComanda, Chamador::PosicaoVendas, Chamador::AnaliticoDiario})
        Imprime(ticket, c);
    EXPECT_EQ(plat::ui::Roteiro::abertas().size(), 3);
    EXPECT_TRUE(grav::trabalhos().empty());
}

TEST_F(ImpressaoTest, PedidoCozinhaNoLancamento) {
    const struct {
        const char *l4, *l5;
        bool esperado;
    } casos[] = {{"S", "S", true},  {"", "S", true},  {"N", "S", false},
                 {"S", "N", false}, {"S", "", false}, {"S", " S", false}};
    for (const auto& c : casos) {
        setup({{4, c.l4}, {5, c.l5}});
        EXPECT_EQ(PedidoCozinhaNoLancamento(), c.esperado) << c.l4 << "/" << c.l5;
    }
}

TEST_F(ImpressaoTest, RotaLegadaPelosCodigosNumericos) {
    const QString com1 = raiz.caminho() + "/com1.bin";
    const QString lpt2 = raiz.caminho() + "/lpt2.bin";
    // The files must exist beforehand, because the legacy route reports a missing port instead of
    // creating it.
    for (const QString& f : {com1, lpt2}) {
        QFile a(f);
        ASSERT_TRUE(a.open(QIODevice::WriteOnly));
    }
    Instalacao::grava("Porta.COM1", com1);
    Instalacao::grava("Porta.LPT2", lpt2);
    // Fifty characters go in and 42 come out: the legacy route cuts the line, where the current
    // routes send the ticket's lines in full.
    ticket.adiciona(QString(50, u'x'));

    setup({{7, " 15"}, {15, "3"}});
    EXPECT_EQ(ImprimeLegado(ticket, ImpressoraPagamento, false, true), RotaLegada::Porta);
    EXPECT_EQ(lido(com1), "\x0F\r\n" + corpo + QByteArray(42, 'x') + "\r\n");

    setup({{7, "18"}, {15, "2"}});
    EXPECT_EQ(ImprimeLegado(ticket, ImpressoraPagamento, false, false), RotaLegada::Porta);
    EXPECT_EQ(lido(lpt2), corpo + QByteArray(42, 'x') + "\r\n");

    // Code 10 is left to a layout of its own and 15 prints nothing unless viewing is requested. A
    // destination that is not a number opens the viewer, which makes two viewers in this test.
    setup({{15, "10"}});
    EXPECT_EQ(ImprimeLegado(ticket, ImpressoraPagamento, false), RotaLegada::LayoutProprio);
    setup({{15, "15"}});
    EXPECT_EQ(ImprimeLegado(ticket, ImpressoraPagamento, false), RotaLegada::Nada);
    EXPECT_EQ(ImprimeLegado(ticket, ImpressoraPagamento, true), RotaLegada::Visualizou);
    setup({{15, "EPSON"}});
    EXPECT_EQ(ImprimeLegado(ticket, ImpressoraPagamento, false), RotaLegada::Visualizou);
    EXPECT_EQ(plat::ui::Roteiro::abertas().size(), 2);

    // "SM" plus a digit becomes an LPT port and "S" plus a digit a COM port with the same number.
    // "SU" has no digit and gives COM1.
    EXPECT_EQ(PortaLegada("SM1"), "LPT1");
    EXPECT_EQ(PortaLegada("SM4"), "LPT4");
    EXPECT_EQ(PortaLegada("S1"), "COM1");
    EXPECT_EQ(PortaLegada("S7"), "COM7");
    EXPECT_EQ(PortaLegada("SU"), "COM1");
}

// A port that cannot be opened, refuses its lines or is given up at its deadline is told once
// for the job, however many lines fail after it; one that takes every line tells nothing.
TEST_F(ImpressaoTest, PortaLegadaAvisaUmaVez) {
    const QString arquivo = raiz.caminho() + "/com1.bin";
    {
        QFile a(arquivo);
        ASSERT_TRUE(a.open(QIODevice::WriteOnly));
    }
    teste::PortaMuda semPapel(raiz.caminho() + "/lp", teste::PortaMuda::SemPapel);
    for (int i = 0; i < 5; ++i) ticket.adiciona(QString("linha %1").arg(i));
    setup({{12, "3"}});
    // The four ports are one that works, one that cannot be opened, one that opens but fails its
    // writes (/dev/full reports a full device), and one that accepts nothing. The route returned
    // is Porta in all four, so the message is the sole sign of failure.
    const struct {
        QString porta;
        qsizetype avisos;
    } casos[] = {
        {arquivo, 0},
        {raiz.caminho() + "/nao-existe", 1},
        {"/dev/full", 1},
        {semPapel.caminho(), 1},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.porta.toStdString());
        plat::ui::Respostas::limpa();
        Instalacao::grava("Porta.COM1", c.porta);
        EXPECT_EQ(ImprimeLegado(ticket, ImpressoraConferencia, false, true), RotaLegada::Porta);
        // Joining the texts compares count and wording at once: no message gives an empty string,
        // one gives the text alone, and a second would show up after a bar.
        EXPECT_EQ(
            plat::ui::Respostas::textos().join('|').toStdString(),
            QStringList(c.avisos, "    Erro ao tentar imprimir     ").join('|').toStdString());
    }
    EXPECT_EQ(lido(arquivo).count("\r\n"), 8);
    EXPECT_FALSE(semPapel.socorreu());
}

// Kitchen 5 is split here: the first slot goes to the monitor table, its keyword accepted with
// spaces around it, and the second to paper. Each item becomes a row, with quotes and slashes kept
// as typed.
TEST_F(ImpressaoTest, MonitorCozinhaGravaAsLinhasDaFilaEmVezDePapel) {
    setup({{13, " Monitor Cozinha "}, {14, "Informa porta"}});
    portas();
    ItemMonitor item;
    item.mesa = "000012";
    item.garcom = "7";
    item.caixa = 31;
    item.produto = "PIZZA 'CALABRESA'";
    // A quarter is exact in binary, so it survives the FLOAT column and can be compared as a
    // double.
    item.quant = 0.25;
    item.complemento = "(SEM CEBOLA/)";
    item.idMesa = 55;
    ItemMonitor outro = item;
    outro.produto = "SUCO";
    outro.idMesa = QVariant();
    // Longer than the VARCHAR(20) column. It is cut to 20 characters, "05/03/26 12:00:00 e ",
    // instead of making the insert fail. The first item leaves the hour unset and gets one of 17
    // characters filled in.
    outro.hora = "05/03/26 12:00:00 e mais";
    DespachaCozinha(ticket, 5, Chamador::PedidoCozinha, {item, outro}, *banco);

    const auto r = banco->executa("SELECT * FROM COZINHA2 ORDER BY ID");
    ASSERT_EQ(r.tamanho(), 2u);
    EXPECT_EQ(r.valor(0, "MESA").toString(), "000012");
    EXPECT_EQ(r.valor(0, "GARCOM").toString(), "7");
    EXPECT_EQ(r.valor(0, "CAIXA").toInt(), 31);
    EXPECT_EQ(r.valor(0, "PRODUTO").toString(), "PIZZA 'CALABRESA'");
    EXPECT_DOUBLE_EQ(r.valor(0, "QUANT").toDouble(), 0.25);
    EXPECT_EQ(r.valor(0, "COMPL").toString(), "(SEM CEBOLA/)");
    EXPECT_EQ(r.valor(0, "IDMESA").toInt(), 55);
    EXPECT_TRUE(r.valor(1, "IDMESA").isNull());
    EXPECT_TRUE(r.valor(0, "OK").isNull());
    EXPECT_EQ(r.valor(1, "HORA").toString(), "05/03/26 12:00:00 e ");
    EXPECT_EQ(r.valor(0, "HORA").toString().size(), 17);
    EXPECT_GT(r.valor(1, "ID").toInt(), r.valor(0, "ID").toInt());
    // Slot 2 of kitchen 5 still gets its paper ticket, on its own port.
    EXPECT_EQ(lido(porta(3)), corpo);
    EXPECT_FALSE(QFile::exists(porta(2)));
    EXPECT_TRUE(grav::trabalhos().empty());
}

// The count shows when items are queued: one row although both slots name the monitor, a second
// when just slot 2 does, and two more for the two items sent straight to slot 3. The single paper
// job comes from the middle step, where slot 1 is a real queue.
TEST_F(ImpressaoTest, CozinhaCincoComAsDuasNoMonitorEnfileiraUmaVez) {
    setup({{13, "Monitor Cozinha"}, {14, "Monitor Cozinha"}});
    ItemMonitor item;
    item.mesa = "5";
    item.produto = "X";
    DespachaCozinha(ticket, 5, Chamador::PedidoCozinha, {item}, *banco);
    EXPECT_EQ(banco->executa("SELECT COUNT(*) AS N FROM COZINHA2").primeiro("N").toInt(), 1);
    // Only slot 2 on the monitor: the items still reach it.
    setup({{13, "Cozinha"}, {14, "Monitor Cozinha"}});
    DespachaCozinha(ticket, 5, Chamador::PedidoCozinha, {item}, *banco);
    EXPECT_EQ(banco->executa("SELECT COUNT(*) AS N FROM COZINHA2").primeiro("N").toInt(), 2);
    EXPECT_EQ(grav::trabalhos().size(), 1u);
    // The comanda print of slots 2 to 4 honours the monitor too.
    setup({{18, "Monitor Cozinha"}});
    DespachaSlotCozinha(ticket, ImpressoraCozinha3, Chamador::ReimpressaoCozinha, {item, item},
                        *banco);
    EXPECT_EQ(banco->executa("SELECT COUNT(*) AS N FROM COZINHA2").primeiro("N").toInt(), 4);
    EXPECT_EQ(grav::trabalhos().size(), 1u);
}

}  // namespace
