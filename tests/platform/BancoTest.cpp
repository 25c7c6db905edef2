/*
 * Runs the database layer against real databases: value round trips, parameters, transactions,
 * error texts, observers, lock waits and server access. The BancoTest cases start from a new file
 * with an empty table T, worked through the connection con; the lock test opens a second
 * connection on that file so that two transactions compete. Statements run straight on con are
 * visible to later ones with no commit call, while those run on what inicia() returns need
 * commit(). The other tests use no fixture: one races threads against observers, the others deal
 * with a network server.
 */
#include "platform/db/Banco.h"

#include "platform/db/FalhaGravacao.h"
#include "platform/db/ObservaErros.h"
#include "tests/support/Servidor.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <atomic>
#include <limits>
#include <memory>
#include <thread>
#include <utility>

using plat::db::Conexao;
using plat::db::Erro;
using plat::db::Opcoes;
using plat::db::Parametros;

namespace {

class BancoTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // A fatal failure in SetUp keeps the test body from running, and so does an exception from
        // cria or from the create table. The tests use con without checking it for that reason.
        ASSERT_TRUE(dir.isValid());
        Opcoes op;
        op.banco = dir.filePath("t.fdb");
        con = Conexao::cria(op);
        con->executa(
            "create table T (ID integer not null, NOME varchar(30), VALOR double precision, "
            "PRECO numeric(15,2), DATA date, HORA time, MOMENTO timestamp, OBS blob sub_type text, "
            "SIGLA char(3))");
    }
    // Declared before con because members are destroyed in reverse order: the connection closes
    // first, and then the directory with the database file in it can be removed.
    QTemporaryDir dir;
    std::unique_ptr<Conexao> con;
};

TEST_F(BancoTest, TiposVoltamComoForamGravados) {
    // The 250 milliseconds are there on purpose: the comparison below is for equality, so a moment
    // cut to whole seconds would fail.
    const QDateTime momento(QDate(2026, 12, 15), QTime(13, 45, 10, 250));
    // The values follow the column order of the table. The blob text has 70000 characters, more
    // than a 16-bit length could hold, and "AB" is one short of the char(3) column, which the
    // engine fills with a blank.
    con->executa("insert into T values (?,?,?,?,?,?,?,?,?)",
                 {1, QString("Açaí é bom"), 1.1, 12.35, QDate(2026, 2, 28), QTime(23, 59, 58),
                  momento, QString(QString("x").repeated(70000)), QString("AB")});
    // Leaves the other eight columns out, so this row shows that an absent value comes back as
    // null and not as zero or an empty text.
    con->executa("insert into T (ID) values (?)", {2});
    const auto r = con->executa("select * from T order by ID");
    ASSERT_EQ(r.tamanho(), 2u);
    EXPECT_EQ(r.valor(0, "nome").toString(), QString("Açaí é bom"));
    // Compared exactly, since a double precision column keeps the very bits it was given. PRECO
    // passes through a decimal with two places, so it is compared with the small tolerance of
    // EXPECT_DOUBLE_EQ.
    EXPECT_EQ(r.valor(0, "VALOR").toDouble(), 1.1);
    EXPECT_DOUBLE_EQ(r.valor(0, "PRECO").toDouble(), 12.35);
    EXPECT_EQ(r.valor(0, "DATA").toDate(), QDate(2026, 2, 28));
    EXPECT_EQ(r.valor(0, "HORA").toTime(), QTime(23, 59, 58));
    EXPECT_EQ(r.valor(0, "MOMENTO").toDateTime(), momento);
    EXPECT_EQ(r.valor(0, "OBS").toString().size(), 70000);
    // The blank that fills char(3) must be gone on reading: "AB" is expected, not "AB" with a
    // space after it.
    EXPECT_EQ(r.valor(0, "SIGLA").toString(), QString("AB"));
    EXPECT_EQ(r.valor(0, "ID").toLongLong(), 1);
    for (const char* c : {"NOME", "VALOR", "PRECO", "DATA", "HORA", "MOMENTO", "OBS", "SIGLA"})
        EXPECT_TRUE(r.valor(1, c).isNull()) << c;
}

// A date, time or moment that is none is stored as no value, not as the engine's day zero.
TEST_F(BancoTest, DataInvalidaGravaNulo) {
    con->executa("insert into T (ID, DATA, HORA, MOMENTO) values (?,?,?,?)",
                 {1, QDate(), QTime(), QDateTime()});
    const auto r = con->executa("select DATA, HORA, MOMENTO from T");
    for (const char* c : {"DATA", "HORA", "MOMENTO"}) EXPECT_TRUE(r.valor(0, c).isNull()) << c;
}

TEST_F(BancoTest, ParametrosNomeadosEValoresHostisFicamComoDados) {
    const QString hostil = "x'; DROP TABLE T; --";
    // The values are given in the opposite order of the markers, so they can land in the right
    // columns only when matched by name.
    con->executa("insert into T (ID, NOME) values (:id, :nome)",
                 Parametros().com("nome", hostil).com("id", 7));
    const auto r = con->executa("select NOME from T where ID = :id and NOME = :n",
                                Parametros().com("id", 7).com("n", hostil));
    ASSERT_EQ(r.tamanho(), 1u);
    EXPECT_EQ(r.primeiro("nome").toString(), hostil);
    // A colon inside a literal is no marker.
    EXPECT_EQ(con->executa("select 'a:b' as X from rdb$database").primeiro("X").toString(), "a:b");
}

TEST_F(BancoTest, TransacaoDesfeitaNaoDeixaNada) {
    {
        // The block ends the transaction's life with two inserts pending; its destruction has to
        // undo them both.
        auto tr = con->inicia();
        tr->executa("insert into T (ID) values (?)", {1});
        tr->executa("insert into T (ID) values (?)", {2});
    }  // dropped without commit
    EXPECT_TRUE(con->executa("select * from T").vazio());
    auto tr = con->inicia();
    tr->executa("insert into T (ID) values (?)", {3});
    tr->commit();
    // Counts 1, the committed row 3. A count of 3 would mean that rows 1 and 2 had outlived their
    // transaction.
    EXPECT_EQ(con->executa("select count(*) as N from T").primeiro("N").toInt(), 1);
}

TEST_F(BancoTest, AlteracoesContamLinhasEReturning) {
    con->executa("insert into T (ID, VALOR) values (1, 5)");
    con->executa("insert into T (ID, VALOR) values (2, 5)");
    // Both rows go from 5 to 3.5, hence 2 affected. The next update takes 0.5 from row 2 alone and
    // returns 3.0; these fractions are exact in binary, so plain equality holds.
    EXPECT_EQ(con->executa("update T set VALOR = VALOR - ?", {1.5}).afetadas(), 2);
    const auto r =
        con->executa("update T set VALOR = VALOR - ? where ID = ? returning VALOR", {0.5, 2});
    EXPECT_EQ(r.primeiro("VALOR").toDouble(), 3.0);
}

TEST_F(BancoTest, ErroTrazMensagemECodigos) {
    try {
        con->executa("select * from NAO_EXISTE");
        // FAIL returns from the test instead of throwing, so the catch below does not swallow it.
        FAIL();
    } catch (const Erro& e) {
        EXPECT_NE(std::string(e.what()).find("NAO_EXISTE"), std::string::npos);
        EXPECT_EQ(e.sqlState(), "42S02");
        EXPECT_FALSE(e.servidorInacessivel());
    }
    // One marker and no value for it: the mismatch has to come out as an Erro, not run with a null
    // in its place.
    EXPECT_THROW(con->executa("select * from T where ID = ?", {}), Erro);
}

// The engine's failures are told in the program's sentence, its known ones explained and any
// other (a trigger's exception) in a general one; the engine's words stand below under "Detalhe
// técnico:", without the server's paths of either system, and a window's own sentence leads over
// both. A lost attachment, already in the program's words, is told as it is; a write in doubt
// never reads as not done.
TEST_F(BancoTest, FalhasDoMotorEmPortugues) {
    con->executa("create table U (ID integer not null primary key)");
    con->executa("create exception U_RECUSA 'recusada pela regra'");
    con->executa("create trigger U_REGRA for U before update as begin exception U_RECUSA; end");
    // This row serves both live cases below: inserting 1 again repeats its key, and the update
    // needs a row to touch, or the trigger would not fire and no error would come.
    con->executa("insert into U values (1)");
    // Runs a statement that must fail and hands back a copy of its error. When nothing is thrown
    // it records the failure and returns an empty Erro, so the table of cases can still be built;
    // FAIL would not compile here, as it returns no value.
    const auto falha = [&](const char* sql) {
        try {
            con->executa(sql);
        } catch (const Erro& e) {
            return e;
        }
        ADD_FAILURE() << sql;
        return Erro("", "", {});
    };
    const QString emUso = "Registro em uso em outra estação... tente de novo";
    const QString fechado =
        "O banco de dados está fechado para manutenção no servidor... tente de novo mais tarde";
    const QString disco =
        "Falha de leitura ou gravação no disco do servidor... avise o responsável";
    struct Caso {
        const char* nome;
        Erro erro;
        QString explicacao;  // empty: the general sentence
        QString detalhe;     // the engine's words as shown; empty: only what `contem` holds
        QStringList contem = {};
    };
    // The first two errors come from the engine while the array is being filled, and are checked
    // by fragments of their text. The others are built by hand, with the message, SQLSTATE and
    // codes given, so their detail can be compared in full.
    const Caso casos[] = {
        {"chave repetida",
         falha("insert into U values (1)"),
         "Registro já gravado com esta chave (talvez por outra estação)... confira antes de gravar",
         "",
         {"violation of PRIMARY or UNIQUE KEY"}},
        {"exceção de um gatilho",
         falha("update U set ID = 2"),
         "",
         "",
         {"U_RECUSA", "recusada pela regra"}},
        {"disco cheio",
         Erro("I/O error during \"write\" operation for file \"/srv/fb/dados da loja/loja.fdb\"\n"
              "-Error while trying to write to file\n-No space left on device",
              "HY000", {335544344, 335544737}),
         "O disco do servidor está cheio... avise o responsável pelo servidor",
         "I/O error during \"write\" operation for file \"…\"\n"
         "-Error while trying to write to file\n-No space left on device"},
        {"conflito", Erro("lock conflict on no wait transaction", "40001", {335544345}), emUso,
         "lock conflict on no wait transaction"},
        {"desconhecida", Erro("Some other failure for file \"/srv/x.fdb\"", "HY000", {335544382}),
         "", "Some other failure for file \"…\""},
        {"caminho do Windows",
         Erro("I/O error during \"open\" operation for file \"D:\\dados da loja\\X.FDB\"\n"
              "-Error while trying to open file",
              "HY000", {335544344, 335544734}),
         disco,
         "I/O error during \"open\" operation for file \"…\"\n-Error while trying to open file"},
        {"caminho do Windows com o servidor, sem aspas",
         Erro("database srv:C:\\Tessmor\\Dorvel\\TESSMARONDO16.FDB shutdown", "HY000", {335544528}),
         fechado, "database … shutdown"},
        {"caminho do Unix sem aspas", Erro("database /srv/x.fdb shutdown", "HY000", {335544528}),
         fechado, "database … shutdown"},
        {"pasta compartilhada",
         Erro("file \\\\srv\\dados\\X.FDB is not a valid database", "HY000", {335544323}), "",
         "file … is not a valid database"},
        // A value with slashes is no path.
        {"data", Erro("conversion error from string \"12/05/2024\"", "22018", {335544334}), "",
         "conversion error from string \"12/05/2024\""},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        const QString texto = plat::db::TextoErro(c.erro);
        const QString lead = c.explicacao.isEmpty() ? plat::db::MsgFalhaBanco : c.explicacao;
        const QString rotulo = "\n\nDetalhe técnico: ";
        // Must stop the case here: the detail is cut out by the length of the sentence and label,
        // and with another opening the cut would fall in the wrong place.
        ASSERT_TRUE(texto.startsWith(lead + rotulo)) << texto.toStdString();
        const QString detalhe = texto.mid(lead.size() + rotulo.size());
        if (!c.detalhe.isEmpty()) {
            EXPECT_EQ(detalhe, c.detalhe);
        }
        for (const QString& parte : c.contem)
            EXPECT_TRUE(detalhe.contains(parte)) << detalhe.toStdString();
        // A window's sentence leads; the general one would only repeat it.
        const QString explicado = c.explicacao.isEmpty() ? QString() : c.explicacao + "\n\n";
        // For "conflito" this is MsgFalhaGravacao, a blank line, emUso, a blank line and the
        // labelled detail. For "desconhecida" the middle sentence is missing and the detail
        // follows MsgFalhaGravacao directly.
        EXPECT_EQ(plat::db::TextoFalhaGravacao(c.erro),
                  plat::db::MsgFalhaGravacao + "\n\n" + explicado + "Detalhe técnico: " + detalhe);
    }
    // Code 335544528 also stands in two cases above, where the engine's text gets an explanation
    // and a detail. Here the text is already the program's own and comes back alone, so the code
    // by itself does not decide.
    const std::pair<QString, std::intptr_t> proprios[] = {{plat::db::MsgConexaoPerdida, 335544721},
                                                          {plat::db::MsgBancoFechado, 335544528}};
    for (const auto& [proprio, codigo] : proprios) {
        const Erro e(proprio.toStdString(), "08006", {codigo});
        EXPECT_EQ(plat::db::TextoErro(e), proprio);
        EXPECT_EQ(plat::db::TextoFalhaGravacao(e), plat::db::MsgFalhaGravacao + "\n\n" + proprio);
    }
    Erro duvida("Unable to complete network request", "08006", {335544721});
    // The mark wins over text and codes: both functions now give MsgGravacaoIncerta by itself,
    // with no detail and no sentence saying that the write failed.
    duvida.marcaEmDuvida();
    EXPECT_EQ(plat::db::TextoFalhaGravacao(duvida), plat::db::MsgGravacaoIncerta);
    EXPECT_EQ(plat::db::TextoErro(duvida), plat::db::MsgGravacaoIncerta);
}

// The observer sees an error even when its caller swallows it, and sees it no more once it
// ends; one set inside it is the only one called while it lives.
TEST_F(BancoTest, ObservadorVeErroEngolidoEnquantoVive) {
    // The codes of the errors seen by the outer observer and by the inner one, kept apart to show
    // which of them was called.
    std::vector<std::vector<std::intptr_t>> vistos, internos;
    {
        const plat::db::ObservaErros observa([&](const Erro& e) { vistos.push_back(e.codigos()); });
        con->executa("insert into T (ID) values (1)");
        try {
            con->executa("insert into T (ID) values (null)");
        } catch (const Erro&) {
        }
        {
            const plat::db::ObservaErros dentro(
                [&](const Erro& e) { internos.push_back(e.codigos()); });
            EXPECT_THROW(con->executa("select * from NAO_EXISTE"), Erro);
        }
        // The inner observer has ended, so the outer one must be called again.
        EXPECT_THROW(con->executa("insert into T (ID) values (null)"), Erro);
    }
    EXPECT_THROW(con->executa("insert into T (ID) values (null)"), Erro);
    // Two of the four errors belong to the outer observer: the swallowed one and the one after the
    // inner block. The missing table went to the inner observer, and the last error came when none
    // was left.
    ASSERT_EQ(vistos.size(), 2u);
    EXPECT_FALSE(vistos[0].empty());
    // The same statement fails in the same way both times, so the codes must match; those of the
    // missing table must differ.
    EXPECT_EQ(vistos[1], vistos[0]);
    ASSERT_EQ(internos.size(), 1u);
    EXPECT_NE(internos[0], vistos[0]);
}

// Errors raised on other threads while observers come and go: each is called only while it
// lives, and none is torn down under a call.
TEST(ObservaErrosTest, ErrosDeOutrasLinhasSoVeemOObservadorVivo) {
    std::atomic<bool> fim{false};
    // No ASSERT may stand between here and the joins: returning early would destroy running
    // threads, which ends the whole process.
    std::vector<std::thread> linhas;
    // The threads build Erro objects without throwing them, so no exception can leave a thread
    // function and end the process.
    for (int i = 0; i < 4; ++i)
        linhas.emplace_back([&] {
            while (!fim) Erro("erro de outra linha", "HY000", {1});
        });
    int foraDoTempo = 0;
    for (int i = 0; i < 20000; ++i) {
        // Each round has its own flag and counter, held by the callback through shared pointers. A
        // call that came late would still find valid memory and would count against its own round.
        auto vivo = std::make_shared<std::atomic<bool>>(true);
        auto chamadas = std::make_shared<std::atomic<int>>(0);
        {
            const plat::db::ObservaErros observa([vivo, chamadas](const Erro&) {
                if (!*vivo) ++*chamadas;
            });
            Erro("erro desta linha", "HY000", {2});
        }
        *vivo = false;
        // The observer is gone and the flag is down, so a call caused by this error, or by one
        // from the other threads, would raise the counter.
        Erro("erro depois", "HY000", {3});
        foraDoTempo += *chamadas;
    }
    // Must come before the joins, as the threads loop until they see it.
    fim = true;
    for (auto& l : linhas) l.join();
    EXPECT_EQ(foraDoTempo, 0);
}

TEST_F(BancoTest, ValorNaoFinitoNaoChegaAoBanco) {
    for (const double v :
         {std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity(),
          std::numeric_limits<double>::quiet_NaN()}) {
        SCOPED_TRACE(v);
        auto tr = con->inicia();
        try {
            // The bad value is the second of the list, and the message has to name it as
            // "parâmetro 2", counting from 1.
            tr->executa("insert into T (ID, VALOR) values (?, ?)", {1, v});
            FAIL();
        } catch (const Erro& e) {
            EXPECT_NE(std::string(e.what()).find("infinito ou NaN"), std::string::npos);
            EXPECT_NE(std::string(e.what()).find("parâmetro 2"), std::string::npos);
        }
        // The transaction goes on.
        tr->executa("insert into T (ID, VALOR) values (?, ?)", {2, 1e308});
        // 1e308 was accepted just above: it is close to the largest double but finite, so size
        // alone is no reason to refuse. The rollback leaves the table empty for the next value and
        // for the check at the end.
        tr->rollback();
    }
    EXPECT_TRUE(con->executa("select * from T").vazio());
}

// The engine tells a lock wait that ran out as it tells a lost race: the wait kept whole is
// marked, not tried again, and told in the caller's words.
TEST_F(BancoTest, EsperaEsgotadaSeDistingueDeCorridaPerdida) {
    con->executa("insert into T (ID, VALOR) values (1, 0)");
    Opcoes op;
    op.banco = dir.filePath("t.fdb");
    // A second connection to the same file, so that its transactions meet the row lock held by one
    // from con.
    auto outra = Conexao::conecta(op);
    auto dono = con->inicia();
    // Left uncommitted until the rollback further down, so every attempt in between finds the row
    // held.
    dono->executa("update T set VALOR = 1 where ID = 1");
    for (const char* sql :
         {"select ID from T where ID = 1 with lock", "update T set VALOR = 2 where ID = 1"}) {
        int tentativas = 0;
        try {
            // The transaction is opened inside the function, so a repeated attempt would start
            // with a new one. Ocupado carries the words the caller wants shown when the row stays
            // held.
            plat::db::ComRetentativa(
                [&] {
                    ++tentativas;
                    auto espera = outra->inicia(2);
                    espera->executa(sql);
                },
                3, plat::db::Ocupado("linha presa"));
            ADD_FAILURE() << sql;
        } catch (const plat::db::Ocupado& e) {
            EXPECT_EQ(e.texto(), "linha presa");
        }
        // One run in spite of the 3 passed above: a wait that ran out is not repeated, or the user
        // would sit through it several times.
        EXPECT_EQ(tentativas, 1) << sql;
        try {
            // The same statement without ComRetentativa shows the raw error, which counts as a
            // conflict and also as a wait that ran out.
            outra->inicia(2)->executa(sql);
            ADD_FAILURE() << sql;
        } catch (const Erro& e) {
            EXPECT_TRUE(e.conflito()) << e.what();
            EXPECT_TRUE(e.esperaEsgotada()) << e.what();
        }
    }
    // Without a wait the row held is a plain conflict, and any other fault keeps its text.
    auto semEspera = outra->inicia(0);
    try {
        semEspera->executa("update T set VALOR = 2 where ID = 1");
        ADD_FAILURE();
    } catch (const Erro& e) {
        EXPECT_TRUE(e.conflito());
        EXPECT_FALSE(e.esperaEsgotada()) << e.what();
    }
    semEspera->rollback();
    // Frees the row. Without this, the update through EmTransacao below would find it still held.
    dono->rollback();
    try {
        // An unknown column is no conflict, so the error must arrive with its own text and not as
        // "linha presa".
        plat::db::EmTransacao(
            *outra, [](plat::db::Transacao& tr) { tr.executa("select NADA from T"); }, 3,
            plat::db::Ocupado("linha presa"));
        ADD_FAILURE();
    } catch (const Erro& e) {
        EXPECT_TRUE(QString(e.what()).contains("NADA")) << e.what();
    }
    // Committed by EmTransacao.
    EXPECT_EQ(plat::db::EmTransacao(
                  *outra,
                  [](plat::db::Transacao& tr) {
                      // The function's result passes out through EmTransacao, here the 1 row
                      // changed. Reading 3 through con, the other connection, then proves the
                      // commit.
                      return tr.executa("update T set VALOR = 3 where ID = 1").afetadas();
                  },
                  3, plat::db::Ocupado("linha presa")),
              1);
    EXPECT_EQ(con->executa("select VALOR from T").primeiro("VALOR").toDouble(), 3);
}

TEST(BancoRede, ServidorAusenteEhInacessivel) {
    Opcoes op;
    op.banco = "127.0.0.2/3050:/tmp/nada.fdb";
    // Keeps the test short should the address not answer at all instead of refusing at once.
    op.esperaRedeMs = 500;
    try {
        Conexao::conecta(op);
        FAIL();
    } catch (const Erro& e) {
        EXPECT_TRUE(e.servidorInacessivel());
    }
    // Every code the engine gives for a server out of reach, each alone, is a loss; a row held
    // by another transaction is none.
    struct Codigo {
        const char* nome;
        std::intptr_t codigo;
        bool perda;
    };
    for (const Codigo& c :
         {Codigo{"network_error", 335544721, true}, Codigo{"net_connect_err", 335544722, true},
          Codigo{"net_connect_listen_err", 335544723, true},
          Codigo{"net_read_err", 335544726, true}, Codigo{"net_write_err", 335544727, true},
          Codigo{"unavailable", 335544375, true}, Codigo{"conn_lost", 335544648, true},
          Codigo{"lock_conflict", 335544345, false}})
        EXPECT_EQ(Erro("x", "08006", {c.codigo}).servidorInacessivel(), c.perda) << c.nome;
    // The host is what stands before the first colon, unless that is a drive letter: "c:\..." has
    // no host, and neither has a Unix path, which holds no colon.
    EXPECT_EQ(Conexao::hostDe("192.168.0.10:c:\\Tessmor\\Dorvel\\TESSMARONDO16.FDB"),
              "192.168.0.10");
    EXPECT_EQ(Conexao::hostDe("c:\\Tessmor\\Dorvel\\TESSMARONDO16.FDB"), "");
    EXPECT_EQ(Conexao::hostDe("/var/x.fdb"), "");
}

TEST(BancoRede, ServidorDeVerdadeConcorre) {
    const auto s = teste::servidorTeste();
    EXIGE_SERVIDOR(s);
    Opcoes op;
    // The process number in the name keeps test runs going on at the same time on one server from
    // sharing a database.
    op.banco = s.banco("rede-" + QString::number(QCoreApplication::applicationPid()) + ".fdb");
    op.senha = s.senha;
    auto a = Conexao::cria(op);
    a->executa("create table T (ID integer, NOME varchar(10))");
    auto b = Conexao::conecta(op);
    auto trA = a->inicia();
    trA->executa("insert into T values (1, 'a')");
    EXPECT_TRUE(b->executa("select * from T").vazio());  // read committed: not yet
    // From here the row is visible to b, whose next select is a new statement and finds 1 row
    // where the one before found none.
    trA->commit();
    EXPECT_EQ(b->executa("select * from T").tamanho(), 1u);
}

}  // namespace
