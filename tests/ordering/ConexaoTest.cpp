#include "checkout/RegistroCaixa.h"
#include "checkout/UnitFecCom.h"
#include "checkout/UnitRecDin.h"
#include "checkout/Venda.h"
#include "checkout/VendaBalcao.h"
#include "foundation/Config.h"
#include "foundation/Globais.h"
#include "foundation/Janelas.h"
#include "foundation/UnitAbrFec.h"
#include "foundation/UnitLogon.h"
#include "foundation/UnitTabela.h"
#include "ordering/Lancamento.h"
#include "ordering/UnitBalcao.h"
#include "platform/db/Fim.h"
#include "platform/db/Notas.h"
#include "platform/ui/Guarda.h"
#include "platform/ui/Mensagem.h"
#include "platform/ui/Modal.h"
#include "tests/ordering/CaixaDeTeste.h"
#include "tests/support/Janela.h"
#include "tests/support/Proxy.h"
#include "tests/support/Raiz.h"
#include "tests/support/Servidor.h"

#include <QElapsedTimer>
#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <future>
#include <set>
#include <thread>

namespace {

namespace db = plat::db;
namespace ui = plat::ui;

int Conta(db::Conexao& c, const QString& sql) {
    return c.executa(sql).linha(0).at(0).toInt();
}

// A workstation on a server of the test's own, which the test stops, restarts or freezes.
class ConexaoTest : public ::testing::Test {
  protected:
    void SetUp() override {
        EXIGE_SERVIDOR(proprio.servidor());
        banco = teste::CriaBancoDoTeste(proprio.servidor(), "conexao");
    }
    teste::RaizTemporaria raiz;
    teste::ServidorProprio proprio;
    QString banco;
};

// The calls alone meet what happened to the server: no idle check replaces the attachment first.
db::Opcoes SemChecagem(db::Opcoes op) {
    op.checagemSegundos = 0;
    return op;
}

// What `f` is refused with (empty when it works), run on a thread of its own: when it has not
// returned within a minute, `socorro` frees it (the server thawed) and the answer says so, so that
// the test fails here and not at the runner's timeout.
QString RecusaNoPrazo(const std::function<void()>& f, const std::function<void()>& socorro) {
    std::promise<void> feito;
    std::future<void> fim = feito.get_future();
    QString dito;
    std::thread t([&] {
        dito = teste::Recusa(f);
        feito.set_value();
    });
    const bool ok = fim.wait_for(std::chrono::minutes(1)) == std::future_status::ready;
    if (!ok) socorro();
    t.join();
    return ok ? dito : "sem resposta no prazo; depois: " + dito;
}

// What a window's handler shows for `f`, through the handler guard: the cashier's box.
QString Caixa(const std::function<void()>& f) {
    ui::Respostas::liga();
    ui::Guarda(f);
    const QStringList ditas = ui::Respostas::textos();
    ui::Respostas::desliga();
    return ditas.join(u'|');
}

// How long a count on `c` took to be told the lost connection; `socorro` frees the server when
// it has not been told within a minute.
qint64 MsAtePerdida(db::Conexao& c, const std::function<void()>& socorro) {
    QElapsedTimer relogio;
    relogio.start();
    EXPECT_EQ(RecusaNoPrazo([&] { Conta(c, "select count(*) from RDB$DATABASE"); }, socorro),
              db::MsgConexaoPerdida);
    return relogio.elapsed();
}

// A transaction under way when the server restarts only fails; the first new call of each kind
// finds the attachment dead, attaches again and runs as if nothing had happened.
TEST_F(ConexaoTest, ServidorReiniciadoVoltaNaProximaAcao) {
    auto c = db::Conexao::conecta(SemChecagem(OpcoesLogon(banco)));
    ASSERT_EQ(Conta(*c, "select count(*) from FORMAPAGA where CD = 7"), 0);
    // A write under way when the server goes is rolled back by it, and only fails after.
    auto tr = c->inicia();
    tr->executa("insert into FORMAPAGA (CD, NOME, BX) values (7, 'VALE', 'N')");
    struct Caso {
        const char* nome;
        std::function<void()> acao;
    };
    const Caso casos[] = {
        {"leitura",
         [&] { EXPECT_EQ(Conta(*c, "select count(*) from FORMAPAGA where CD = 7"), 0); }},
        {"gravação avulsa",
         [&] { c->executa("insert into FORMAPAGA (CD, NOME, BX) values (8, 'VALE', 'N')"); }},
        {"transação",
         [&] {
             auto nova = c->inicia();
             nova->executa("insert into FORMAPAGA (CD, NOME, BX) values (9, 'VALE', 'N')");
             nova->commit();
         }},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nome);
        proprio.reinicia();
        EXPECT_EQ(teste::Recusa(caso.acao), "");
    }
    EXPECT_EQ(teste::Recusa([&] { tr->commit(); }), db::MsgConexaoPerdida);
    EXPECT_EQ(teste::Recusa([&] { tr->executa("select 1 from RDB$DATABASE"); }),
              db::MsgConexaoPerdida);
    tr.reset();
    EXPECT_EQ(Conta(*c, "select count(*) from FORMAPAGA where CD in (7, 8, 9)"), 2);
}

// The same through the windows, at two tills: after a restart, each till's first action (a counter
// sale at one, a bill closing at the other) goes through with no box and no new login.
TEST_F(ConexaoTest, PrimeiraAcaoDepoisDoReinicioFunciona) {
    const db::Opcoes op = SemChecagem(OpcoesLogon(banco));
    auto segunda = db::Conexao::conecta(op);
    DefineLogon(db::Conexao::conecta(op));
    ui::Respostas::liga();
    ui::Roteiro::liga();
    ui::CancelaEncerramento();
    AbreCaixaDaMaria();
    Logon().executa(
        "insert into PRODUTOS (CODIGO, NOME, VALOR, CLAS) values "
        "('000010', 'CHOPP', 5, '0')");
    Logon().executa(
        "insert into CABMESA (MESA, CLIENTE, VALOR, TAXA, COUVER) values "
        "('000012', 1, 0, 'N', 'N')");
    Logon().executa(
        "insert into MESA (MESA, CODIGO, NOMEP, QUANT, VALOR, VEND) values "
        "('000012', '10', 'CHOPP', 2, 5, 2)");
    GravaConfig("fechasim.ini", {"N"});
    // Read once at the second till too, so that it holds prepared statements on its attachment.
    ASSERT_EQ(Conta(*segunda, "select count(*) from CABMESA"), 1);
    std::unique_ptr<db::Conexao> primeira;
    {
        TFormBalcao f;
        f.PageControl1->setCurrentIndex(1);
        f.Edit16Enter();
        f.Edit16->setText("000010");
        f.Edit16Exit();
        f.Edit17->setText("2");
        auto tecla = [&](int k) {
            QKeyEvent e(QEvent::KeyPress, k, Qt::NoModifier);
            f.TeclaBalcao(e);
        };
        tecla(Qt::Key_F4);
        tecla(Qt::Key_F9);
        f.Edit45->setText("01");
        f.Edit46->setText("10");
        f.BitBtn6->click();
        ui::Respostas::limpa();
        proprio.reinicia();

        tecla(Qt::Key_F7);
        EXPECT_TRUE(ui::Respostas::textos().isEmpty())
            << ui::Respostas::textos().join("|").toStdString();
        EXPECT_EQ(Conta(Logon(), "select count(*) from FATURA where BALCAO = 1"), 1);

        // The other till closes the slip: its first call meets its attachment dead too.
        primeira = LiberaLogon();
        DefineLogon(std::move(segunda));
        f.Edit1->setText("12");
        ui::Roteiro::enfileira([](QDialog& d) {
            if (auto* w = qobject_cast<TFormRecDin*>(&d)) w->BitBtn14->click();
        });
        ui::Roteiro::enfileira([](QDialog& d) {
            auto* w = qobject_cast<TFormFecCom*>(&d);
            if (!w) return;
            w->Edit30->setText("01");
            w->Edit31->setText("10");
            w->BitBtn6->click();
            w->BitBtn3->click();
        });
        f.AdvGlowButton10->click();
        EXPECT_TRUE(ui::Respostas::textos().isEmpty())
            << ui::Respostas::textos().join("|").toStdString();
    }
    EXPECT_EQ(Conta(Logon(), "select count(*) from FATURA where COMANDA = 12"), 1);
    EXPECT_EQ(Conta(Logon(), "select count(*) from CABMESA"), 0);
    EXPECT_EQ(Conta(Logon(), "select count(*) from FATURA"), 2);
    Tabela().FechaTodos();
    Janelas::Limpa();
    ui::Respostas::desliga();
    ui::Roteiro::desliga();
    LiberaLogon();
}

TEST_F(ConexaoTest, ServidorQueNaoRespondeDesisteNoLimite) {
    db::Opcoes op = SemChecagem(OpcoesLogon(banco));
    op.limiteRespostaSegundos = 2;
    auto c = db::Conexao::conecta(op);
    ASSERT_EQ(Conta(*c, "select count(*) from FORMAPAGA where CD = 7"), 0);
    // The server stops answering while a write is under way: given up at the bound, and
    // rolled back by the server once it goes on.
    auto tr = c->inicia();
    proprio.congela();
    const auto descongela = [&] { proprio.descongela(); };
    QElapsedTimer relogio;
    relogio.start();
    EXPECT_EQ(
        RecusaNoPrazo(
            [&] { tr->executa("insert into FORMAPAGA (CD, NOME, BX) values (7, 'VALE', 'N')"); },
            descongela),
        db::MsgConexaoPerdida);
    // Not before the bound, and long before the default bound of 30 s would: the bound given is
    // the one kept, plus the short look at whether the server still works on the call.
    EXPECT_GE(relogio.elapsed(), 2000);
    EXPECT_LT(relogio.elapsed(), 25000);
    // While it still answers nothing, the next call fails within the attach's wait, the same.
    relogio.restart();
    EXPECT_EQ(RecusaNoPrazo([&] { Conta(*c, "select count(*) from FORMAPAGA where CD = 7"); },
                            descongela),
              db::MsgConexaoPerdida);
    EXPECT_LT(relogio.elapsed(), 25000);
    proprio.descongela();
    EXPECT_EQ(Conta(*c, "select count(*) from FORMAPAGA where CD = 7"), 0);
    EXPECT_EQ(teste::Recusa([&] { tr->commit(); }), db::MsgConexaoPerdida);
}

// The test's database reached through a proxy of the test's own.
QString PeloProxy(const teste::Proxy& proxy, const QString& banco) {
    return proxy.servidor().host + banco.mid(banco.indexOf(u':'));
}

// A commit whose answer never comes is in doubt, never told as not done; once the server answers
// again, the look by its key tells whether it stands: one the server carried out stands, one held
// before it reached the server does not.
TEST_F(ConexaoTest, CommitSemRespostaFicaEmDuvida) {
    teste::Proxy proxy(proprio.servidor());
    db::Opcoes op = OpcoesLogon(PeloProxy(proxy, banco));
    op.limiteRespostaSegundos = 2;
    auto c = db::Conexao::conecta(op);
    struct Caso {
        teste::Proxy::Acao acao;
        int cd;
        bool gravado;
    };
    for (const Caso caso : {Caso{teste::Proxy::Acao::SeguraRespostas, 7, true},
                            Caso{teste::Proxy::Acao::SeguraTudo, 8, false}}) {
        auto tr = c->inicia();
        tr->executa("insert into FORMAPAGA (CD, NOME, BX) values (?, 'VALE', 'N')", {caso.cd});
        // The next packet the program sends is the commit; later connections pass.
        proxy.arma(caso.acao);
        bool emDuvida = false;
        try {
            tr->commit();
        } catch (const db::Erro& e) {
            emDuvida = e.emDuvida();
            EXPECT_EQ(QString::fromUtf8(e.what()), db::MsgConexaoPerdida);
        }
        EXPECT_TRUE(emDuvida) << caso.cd;
        EXPECT_EQ(c->apura("select 1 from FORMAPAGA where CD = ?", {caso.cd}), caso.gravado)
            << caso.cd;
        proxy.solta(teste::Proxy::Retidos::Descarta);
        EXPECT_EQ(Conta(*c, QString("select count(*) from FORMAPAGA where CD = %1").arg(caso.cd)),
                  caso.gravado ? 1 : 0);
    }
    // A write lost before its commit was sent is surely not done: no doubt.
    auto tr = c->inicia();
    proxy.arma(teste::Proxy::Acao::SeguraTudo);
    try {
        tr->executa("insert into FORMAPAGA (CD, NOME, BX) values (9, 'VALE', 'N')");
        ADD_FAILURE();
    } catch (const db::Erro& e) {
        EXPECT_FALSE(e.emDuvida());
    }
    proxy.solta(teste::Proxy::Retidos::Descarta);
    EXPECT_EQ(Conta(*c, "select count(*) from FORMAPAGA where CD = 9"), 0);
}

// A connection cut with the server's side left open (a pulled cable) keeps no row locked once the
// program attaches again: its own old attachment is ended on the server, no other.
TEST_F(ConexaoTest, AnexoAntigoEncerradoAoReligar) {
    teste::Proxy proxy(proprio.servidor());
    auto c = db::Conexao::conecta(SemChecagem(OpcoesLogon(PeloProxy(proxy, banco))));
    auto outra = db::Conexao::conecta(OpcoesLogon(banco));
    const auto antigo = Conta(*c, "select CURRENT_CONNECTION from RDB$DATABASE");
    const auto vizinho = Conta(*outra, "select CURRENT_CONNECTION from RDB$DATABASE");
    outra->executa("insert into FORMAPAGA (CD, NOME, BX) values (7, 'VALE', 'N')");
    auto tr = c->inicia();
    tr->executa("update FORMAPAGA set NOME = 'CHEQUE' where CD = 7");
    proxy.aplica(teste::Proxy::Acao::FechaCliente);
    EXPECT_EQ(teste::Recusa([&] { tr->executa("select 1 from RDB$DATABASE"); }),
              db::MsgConexaoPerdida);
    ASSERT_EQ(Conta(*outra, QString("select count(*) from MON$ATTACHMENTS where "
                                    "MON$ATTACHMENT_ID = %1")
                                .arg(antigo)),
              1);
    // The next call attaches again and ends the old attachment before it answers.
    EXPECT_EQ(Conta(*c, "select count(*) from RDB$DATABASE"), 1);
    auto livre = outra->inicia(0);
    livre->executa("update FORMAPAGA set NOME = 'PIX' where CD = 7");
    livre->commit();
    auto existe = [&](int id) {
        auto t = outra->inicia(db::Isolamento::Instantanea);
        return t->executa("select count(*) from MON$ATTACHMENTS where MON$ATTACHMENT_ID = ?", {id})
                   .linha(0)
                   .at(0)
                   .toInt() > 0;
    };
    EXPECT_FALSE(existe(antigo));
    EXPECT_TRUE(existe(vizinho));
}

// Whether the attachment numbered `id` is on the server, seen from `c` in a snapshot of its own.
bool Existe(db::Conexao& c, int id) {
    auto t = c.inicia(db::Isolamento::Instantanea);
    return t->executa("select count(*) from MON$ATTACHMENTS where MON$ATTACHMENT_ID = ?", {id})
               .linha(0)
               .at(0)
               .toInt() > 0;
}

// A till whose connection is cut with the server's side left open, inside a transaction that
// keeps a row locked: the lost attachment is listed, still on the server.
struct TillCortada {
    teste::Proxy proxy;
    std::unique_ptr<db::Conexao> c;
    std::unique_ptr<db::Transacao> tr;
    int antigo = 0;

    TillCortada(const teste::Servidor& s, const QString& banco, db::Conexao& outra)
        : proxy(s), c(db::Conexao::conecta(SemChecagem(OpcoesLogon(PeloProxy(proxy, banco))))) {
        outra.executa("insert into FORMAPAGA (CD, NOME, BX) values (7, 'VALE', 'N')");
        antigo = Conta(*c, "select CURRENT_CONNECTION from RDB$DATABASE");
        tr = c->inicia();
        tr->executa("update FORMAPAGA set NOME = 'CHEQUE' where CD = 7");
        proxy.aplica(teste::Proxy::Acao::FechaCliente);
        EXPECT_EQ(teste::Recusa([&] { tr->executa("select 1 from RDB$DATABASE"); }),
                  db::MsgConexaoPerdida);
    }
};

// The network fails again while the new attachment ends the old one: nothing of the action was
// sent, so it attaches once more within its deadline, ends what is left and works, with no box.
TEST_F(ConexaoTest, FalhaAoEncerrarAnterioresEhPerda) {
    auto outra = db::Conexao::conecta(OpcoesLogon(banco));
    TillCortada till(proprio.servidor(), banco, *outra);
    ASSERT_TRUE(Existe(*outra, till.antigo));
    // The bytes a new attachment sends until it has asked its identity: the cut comes with the
    // first request after them, the old attachment's end.
    const int64_t antes = till.proxy.contagem().doCliente;
    auto medida = db::Conexao::conecta(SemChecagem(OpcoesLogon(PeloProxy(till.proxy, banco))));
    const int64_t anexar = till.proxy.contagem().doCliente - antes;
    medida.reset();
    till.proxy.arma(teste::Proxy::Acao::ReiniciaCliente, anexar + 8, true);
    // The first attempt cut; the next ones pass.
    std::thread desarma([&] {
        till.proxy.espera([](const teste::Proxy::Contagem& k) { return k.disparos >= 1; });
        till.proxy.desarma();
    });
    const QString dito = Caixa([&] { Conta(*till.c, "select count(*) from RDB$DATABASE"); });
    desarma.join();
    EXPECT_EQ(dito, "");
    EXPECT_EQ(till.proxy.contagem().disparos, 1);
    EXPECT_EQ(Caixa([&] { EXPECT_EQ(Conta(*till.c, "select count(*) from RDB$DATABASE"), 1); }),
              "");
    EXPECT_FALSE(Existe(*outra, till.antigo));
    auto livre = outra->inicia(0);
    livre->executa("update FORMAPAGA set NOME = 'PIX' where CD = 7");
    livre->commit();
}

// The connection closed, then the answers held while the next call attaches again: at the attach,
// at the identity's read, at the old attachment's end. The call is given up at its bound, never
// waiting for the attach left behind; once the answers come back, the next call works.
TEST_F(ConexaoTest, ReanexacaoSemRespostaDesisteNoLimite) {
    teste::Proxy proxy(proprio.servidor());
    db::Opcoes op = SemChecagem(OpcoesLogon(PeloProxy(proxy, banco)));
    op.limiteRespostaSegundos = 2;
    auto c = db::Conexao::conecta(op);
    // The bytes a new attachment sends until it has asked its identity.
    const int64_t antes = proxy.contagem().doCliente;
    db::Conexao::conecta(op).reset();
    const int64_t anexar = proxy.contagem().doCliente - antes;
    for (const int64_t depoisDe :
         {int64_t(0), anexar / 3, 2 * anexar / 3, anexar - 1, anexar + 8}) {
        SCOPED_TRACE(depoisDe);
        ASSERT_EQ(Conta(*c, "select count(*) from RDB$DATABASE"), 1);
        proxy.aplica(teste::Proxy::Acao::FechaCliente);
        proxy.arma(teste::Proxy::Acao::SeguraRespostas, depoisDe, true);
        const auto solta = [&] { proxy.solta(teste::Proxy::Retidos::Entrega); };
        EXPECT_LT(MsAtePerdida(*c, solta), 3000);
        solta();
        EXPECT_EQ(Caixa([&] { EXPECT_EQ(Conta(*c, "select count(*) from RDB$DATABASE"), 1); }), "");
    }
}

// The first attach of a start, its answers held at its moments: given up at the bound, and the
// next start after the answers come back works.
TEST_F(ConexaoTest, PrimeiroAnexoSemRespostaDesisteNoLimite) {
    teste::Proxy proxy(proprio.servidor());
    db::Opcoes op = SemChecagem(OpcoesLogon(PeloProxy(proxy, banco)));
    op.limiteRespostaSegundos = 2;
    // The engine's own connect timeout far past the bound: an attach not given up at the bound
    // would wait it.
    op.esperaRedeMs = 20000;
    const int64_t antes = proxy.contagem().doCliente;
    db::Conexao::conecta(op).reset();
    const int64_t anexar = proxy.contagem().doCliente - antes;
    for (const int64_t depoisDe : {int64_t(0), anexar / 3, 2 * anexar / 3}) {
        SCOPED_TRACE(depoisDe);
        proxy.arma(teste::Proxy::Acao::SeguraRespostas, depoisDe, true);
        const auto solta = [&] { proxy.solta(teste::Proxy::Retidos::Entrega); };
        QElapsedTimer relogio;
        relogio.start();
        EXPECT_EQ(RecusaNoPrazo([&] { db::Conexao::conecta(op); }, solta), db::MsgConexaoPerdida);
        EXPECT_LT(relogio.elapsed(), 3000);
        solta();
        EXPECT_EQ(Conta(*db::Conexao::conecta(op), "select count(*) from RDB$DATABASE"), 1);
    }
}

// Taking an attachment made in the background costs the window's thread nothing: a server that
// freezes just then does not hold it.
TEST_F(ConexaoTest, AdocaoNaoEsperaServidorParado) {
    auto outra = db::Conexao::conecta(OpcoesLogon(banco));
    TillCortada till(proprio.servidor(), banco, *outra);
    EXPECT_FALSE(till.c->disponivel());
    // Made in the background: the old attachment is ended there too.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !Existe(*outra, till.antigo); }, 30000));
    proprio.congela();
    QElapsedTimer relogio;
    relogio.start();
    EXPECT_EQ(RecusaNoPrazo([&] { till.c->disponivel(); }, [&] { proprio.descongela(); }), "");
    EXPECT_LT(relogio.elapsed(), 1000);
    proprio.descongela();
    EXPECT_TRUE(QTest::qWaitFor([&] { return till.c->disponivel(); }, 30000));
    EXPECT_EQ(Conta(*till.c, "select count(*) from RDB$DATABASE"), 1);
}

// A till left idle with its connection cut, holding a row's lock: its idle check finds the
// attachment dead, makes it again and ends the old one, so that another station gets the row
// within seconds; the next call takes the new attachment without attaching itself.
TEST_F(ConexaoTest, EstacaoOciosaLargaOAnexoMorto) {
    teste::Proxy proxy(proprio.servidor());
    auto c = db::Conexao::conecta(OpcoesLogon(PeloProxy(proxy, banco)));
    auto outra = db::Conexao::conecta(OpcoesLogon(banco));
    outra->executa("insert into FORMAPAGA (CD, NOME, BX) values (7, 'VALE', 'N')");
    const int antigo = Conta(*c, "select CURRENT_CONNECTION from RDB$DATABASE");
    auto tr = c->inicia();
    tr->executa("update FORMAPAGA set NOME = 'CHEQUE' where CD = 7");
    proxy.aplica(teste::Proxy::Acao::FechaCliente);
    auto espera = outra->inicia(15);
    EXPECT_EQ(teste::Recusa([&] {
                  espera->executa("update FORMAPAGA set NOME = 'PIX' where CD = 7");
                  espera->commit();
              }),
              "");
    EXPECT_FALSE(Existe(*outra, antigo));
    EXPECT_EQ(teste::Recusa([&] { tr->commit(); }), db::MsgConexaoPerdida);
    const int64_t conexoes = proxy.contagem().conexoes;
    EXPECT_NE(Conta(*c, "select CURRENT_CONNECTION from RDB$DATABASE"), antigo);
    EXPECT_EQ(proxy.contagem().conexoes, conexoes);
}

// A till through a proxy at the bound as shipped, its attachment numbered `antigo`, and another
// station reaching the server directly.
struct TillPeloProxy {
    teste::Proxy proxy;
    std::unique_ptr<db::Conexao> c;
    std::unique_ptr<db::Conexao> outra;
    int antigo = 0;

    TillPeloProxy(const teste::Servidor& s, const QString& banco)
        : proxy(s),
          c(db::Conexao::conecta(OpcoesLogon(PeloProxy(proxy, banco)))),
          outra(db::Conexao::conecta(OpcoesLogon(banco))) {
        EXPECT_EQ(c->opcoes().limiteRespostaSegundos, 30);
        antigo = Conta(*c, "select CURRENT_CONNECTION from RDB$DATABASE");
    }
};

// A till's side cut while the server's stays open (the proxy holding both ways, nothing closed),
// at the bound as shipped: the idle check's ping, bound on its own, finds the attachment dead, and
// the old one is gone from the server within seconds; the next key works on the new one.
TEST_F(ConexaoTest, MeioAbertaEncontradaEmSegundos) {
    TillPeloProxy till(proprio.servidor(), banco);
    auto& [proxy, c, outra, antigo] = till;
    proxy.aplica(teste::Proxy::Acao::SeguraTudo);
    QElapsedTimer relogio;
    relogio.start();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !Existe(*outra, antigo); }, 60000));
    EXPECT_LT(relogio.elapsed(), 15000);
    relogio.restart();
    EXPECT_EQ(
        Caixa([&] { EXPECT_NE(Conta(*c, "select CURRENT_CONNECTION from RDB$DATABASE"), antigo); }),
        "");
    EXPECT_LT(relogio.elapsed(), 5000);
    proxy.solta(teste::Proxy::Retidos::Descarta);
}

// A call that comes while the idle check's request waits on a server that stopped answering
// waits for it outside the engine: never longer than its own bound, whatever the check had waited
// already.
TEST_F(ConexaoTest, ChecagemNaoAlongaAChamada) {
    teste::Proxy proxy(proprio.servidor());
    db::Opcoes op = OpcoesLogon(PeloProxy(proxy, banco));
    op.checagemSegundos = 1;
    op.limiteRespostaSegundos = 4;
    auto c = db::Conexao::conecta(op);
    ASSERT_EQ(Conta(*c, "select count(*) from RDB$DATABASE"), 1);
    const int64_t antes = proxy.contagem().doCliente;
    proxy.aplica(teste::Proxy::Acao::SeguraTudo);
    // The check's request, held.
    ASSERT_TRUE(
        proxy.espera([antes](const teste::Proxy::Contagem& k) { return k.doCliente > antes; }));
    std::this_thread::sleep_for(std::chrono::milliseconds(3200));
    const auto solta = [&] { proxy.solta(teste::Proxy::Retidos::Descarta); };
    // The check given up within its own 4 s, the server showing the attachment idle: the call
    // then runs on a new attachment, in well under its own bound of 4 s.
    QElapsedTimer relogio;
    relogio.start();
    EXPECT_EQ(
        RecusaNoPrazo([&] { EXPECT_EQ(Conta(*c, "select count(*) from RDB$DATABASE"), 1); }, solta),
        "");
    EXPECT_LT(relogio.elapsed(), 3000);
    solta();
    EXPECT_EQ(Conta(*c, "select count(*) from RDB$DATABASE"), 1);
}

// The watch's look at whether the server works on a call is a short attachment of its own: its
// detach, held on the server, never holds the watch, and the call is given up at its bound.
TEST_F(ConexaoTest, VigiaNaoEsperaASaidaDaConsulta) {
    auto outra = db::Conexao::conecta(OpcoesLogon(banco));
    // Once armed, a detach waits for a row the test keeps.
    for (const char* sql : {"create table ARMA (N integer)", "insert into ARMA (N) values (0)",
                            "create table LIBERA (N integer)", "insert into LIBERA (N) values (0)",
                            "create trigger SAIDA_PRESA on disconnect as begin "
                            "if ((select N from ARMA) = 1) then update LIBERA set N = N + 1; end"})
        outra->executa(sql);
    teste::Proxy proxy(proprio.servidor());
    db::Opcoes op = SemChecagem(OpcoesLogon(PeloProxy(proxy, banco)));
    op.limiteRespostaSegundos = 2;
    auto c = db::Conexao::conecta(op);
    ASSERT_EQ(Conta(*c, "select count(*) from RDB$DATABASE"), 1);
    outra->executa("update ARMA set N = 1");
    auto trava = outra->inicia();
    trava->executa("update LIBERA set N = -1");
    // The call reaches the server and is done there; its answer never comes back.
    proxy.aplica(teste::Proxy::Acao::SeguraRespostas);
    const auto libera = [&] {
        if (trava->ativa()) trava->rollback();
    };
    EXPECT_LT(MsAtePerdida(*c, libera), 15000);
    libera();
    outra->executa("update ARMA set N = 0");
    proxy.solta(teste::Proxy::Retidos::Descarta);
}

// A till started again after a crash or a cut ends the attachment its earlier run left on the
// server, matched by its number, process and moment: one of another station numbered so but made
// by another process at another moment is never ended.
TEST_F(ConexaoTest, ReinicioEncerraOAnexoDeixado) {
    auto outra = db::Conexao::conecta(OpcoesLogon(banco));
    const int vizinho = Conta(*outra, "select CURRENT_CONNECTION from RDB$DATABASE");
    const QString antes = raiz.caminho() + "/antes.dat";
    const QString depois = raiz.caminho() + "/depois.dat";
    {
        teste::Proxy proxy(proprio.servidor());
        db::Opcoes op = SemChecagem(OpcoesLogon(PeloProxy(proxy, banco)));
        op.arquivoAnexos = antes;
        auto velha = db::Conexao::conecta(op);
        const int antigo = Conta(*velha, "select CURRENT_CONNECTION from RDB$DATABASE");
        outra->executa("insert into FORMAPAGA (CD, NOME, BX) values (7, 'VALE', 'N')");
        auto tr = velha->inicia();
        tr->executa("update FORMAPAGA set NOME = 'CHEQUE' where CD = 7");
        proxy.aplica(teste::Proxy::Acao::FechaCliente);
        // The run ends without a word to the server: its file is what the next start finds, with
        // a line naming the neighbour's number with this run's process and moment.
        QFile f(antes);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QByteArray linha = f.readAll().trimmed();
        ASSERT_TRUE(linha.startsWith(QByteArray::number(antigo) + ' ')) << linha.toStdString();
        QFile novo(depois);
        ASSERT_TRUE(novo.open(QIODevice::WriteOnly));
        novo.write(linha + '\n' + QByteArray::number(vizinho) +
                   linha.mid(QByteArray::number(antigo).size()) + '\n');
        novo.close();

        db::Opcoes op2 = SemChecagem(OpcoesLogon(banco));
        op2.arquivoAnexos = depois;
        auto nova = db::Conexao::conecta(op2);
        EXPECT_FALSE(Existe(*outra, antigo));
        EXPECT_TRUE(Existe(*outra, vizinho));
        auto livre = outra->inicia(0);
        livre->executa("update FORMAPAGA set NOME = 'PIX' where CD = 7");
        livre->commit();
        // What it ended is off the file, and the new attachment on it, owner-only.
        QFile lido(depois);
        ASSERT_TRUE(lido.open(QIODevice::ReadOnly));
        const QByteArray agora = lido.readAll();
        EXPECT_EQ(agora.count('\n'), 1) << agora.toStdString();
        EXPECT_TRUE(agora.startsWith(
            QByteArray::number(Conta(*nova, "select CURRENT_CONNECTION from RDB$DATABASE")) + ' '))
            << agora.toStdString();
        struct stat modo {};
        ASSERT_EQ(::stat(QFile::encodeName(depois).constData(), &modo), 0);
        EXPECT_EQ(modo.st_mode & 0777, 0600u);
    }
}

// The line a connection made on `op` (with its notes file) wrote for itself: "id pid moment
// machine".
QList<QByteArray> LinhaDaNota(const db::Opcoes& op) {
    QFile f(op.arquivoAnexos);
    if (!f.open(QIODevice::ReadOnly)) return {};
    return f.readAll().trimmed().split(' ');
}

// This machine's name in the notes, from a note of this process in `arquivo`.
QByteArray EstaMaquina(db::Opcoes op, const QString& arquivo) {
    op.arquivoAnexos = arquivo;
    const auto c = db::Conexao::conecta(op);
    return LinhaDaNota(op).value(3);
}

// A start ends only what its own machine's earlier runs left: a line of another machine (a root
// folder shared by two) is left alone, whatever its process number, and so is a line of the
// format without the machine, which any machine sharing the root may have written. The machine
// is named without its private identity.
TEST_F(ConexaoTest, RaizDeOutraMaquinaNadaEncerra) {
    auto outra = db::Conexao::conecta(OpcoesLogon(banco));
    struct Caso {
        const char* nome;
        std::function<QByteArray(const QList<QByteArray>&)> linha;
        bool fica;
    };
    const auto sem = [](const QList<QByteArray>& c) { return c.mid(0, 3).join(' '); };
    const Caso casos[] = {
        {"outra máquina", [&](const QList<QByteArray>& c) { return sem(c) + " outra-maquina"; },
         true},
        {"sem máquina, de outra", sem, true},
        {"esta máquina", [](const QList<QByteArray>& c) { return c.join(' '); }, false},
    };
    QFile id(QStringLiteral("/etc/machine-id"));
    const QByteArray identidade = id.open(QIODevice::ReadOnly) ? id.readAll().trimmed() : "";
    int k = 0;
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nome);
        db::Opcoes op = SemChecagem(OpcoesLogon(banco));
        op.arquivoAnexos = raiz.caminho() + QString("/propria%1.dat").arg(k);
        auto velha = db::Conexao::conecta(op);
        const int antigo = Conta(*velha, "select CURRENT_CONNECTION from RDB$DATABASE");
        const QList<QByteArray> campos = LinhaDaNota(op);
        ASSERT_EQ(campos.size(), 4) << campos.join(' ').toStdString();
        ASSERT_EQ(campos[0].toInt(), antigo);
        EXPECT_TRUE(identidade.isEmpty() || campos[3] != identidade) << campos[3].toStdString();
        // Another start on a root holding that line, as this process's own earlier run's.
        op.arquivoAnexos = raiz.caminho() + QString("/comum%1.dat").arg(k++);
        QFile f(op.arquivoAnexos);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        const QByteArray linha = caso.linha(campos);
        f.write(linha + '\n');
        f.close();
        auto nova = db::Conexao::conecta(op);
        EXPECT_EQ(Existe(*outra, antigo), caso.fica);
        // A line left alone stays in the file beside the new one.
        QFile lido(op.arquivoAnexos);
        ASSERT_TRUE(lido.open(QIODevice::ReadOnly));
        const QList<QByteArray> linhas = lido.readAll().split('\n');
        EXPECT_EQ(linhas.contains(linha), caso.fica);
        EXPECT_EQ(linhas.size(), caso.fica ? 3 : 2);
    }
    // Two writers at once, as two machines sharing the root: every line each notes is kept.
    const QString arquivo = raiz.caminho() + "/dois.dat";
    constexpr int kNotas = 50;
    const auto escreve = [&](std::int64_t base) {
        for (int n = 0; n < kNotas; ++n)
            db::anota(arquivo, {}, db::IdentidadeAnexo{base + n, ::getpid(), n});
    };
    const pid_t filho = ::fork();
    ASSERT_GE(filho, 0);
    if (filho == 0) {
        escreve(200000);
        ::_exit(0);
    }
    escreve(100000);
    int estado = -1;
    ASSERT_TRUE(QTest::qWaitFor([&] { return ::waitpid(filho, &estado, WNOHANG) == filho; }, 60000))
        << "o outro escritor não terminou";
    ASSERT_TRUE(WIFEXITED(estado) && WEXITSTATUS(estado) == 0);
    QFile lido(arquivo);
    ASSERT_TRUE(lido.open(QIODevice::ReadOnly));
    std::set<std::int64_t> ids;
    for (const QByteArray& l : lido.readAll().split('\n'))
        if (!l.isEmpty()) ids.insert(l.split(' ').at(0).toLongLong());
    EXPECT_EQ(ids.size(), std::size_t(2 * kNotas));
}

// A copy of the program still running on the same root keeps its attachment: another process
// of this machine (here isql) noted in the file is left alone while it lives.
TEST_F(ConexaoTest, CopiaAindaRodandoMantemOAnexo) {
    auto outra = db::Conexao::conecta(OpcoesLogon(banco));
    QProcess isql;
    isql.start("isql-fb", {"-user", "SYSDBA", "-password", proprio.servidor().senha, banco});
    ASSERT_TRUE(isql.waitForStarted(30000));
    isql.write("select 1 from RDB$DATABASE;\n");
    const auto seu = [&] {
        auto t = outra->inicia(db::Isolamento::Instantanea);
        return t->executa(
            "select MON$ATTACHMENT_ID, MON$REMOTE_PID, cast(datediff(millisecond from timestamp "
            "'2000-01-01 00:00:00' to MON$TIMESTAMP) as bigint) from MON$ATTACHMENTS "
            "where MON$REMOTE_PID = ?",
            {qlonglong(isql.processId())});
    };
    ASSERT_TRUE(QTest::qWaitFor([&] { return !seu().vazio(); }, 30000));
    const db::Resultado r = seu();
    db::Opcoes op = SemChecagem(OpcoesLogon(banco));
    const QByteArray maquina = EstaMaquina(op, raiz.caminho() + "/propria.dat");
    ASSERT_FALSE(maquina.isEmpty());
    op.arquivoAnexos = raiz.caminho() + "/comum.dat";
    QFile f(op.arquivoAnexos);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    QStringList linha;
    for (const QVariant& v : r.linha(0)) linha << v.toString();
    f.write((linha.join(u' ') + u' ').toUtf8() + maquina + '\n');
    f.close();
    auto nova = db::Conexao::conecta(op);
    EXPECT_TRUE(Existe(*outra, r.linha(0).at(0).toInt()));
    isql.closeWriteChannel();
    EXPECT_TRUE(isql.waitForFinished(30000));
}

// An old attachment that the server does not end at once is waited for, and no longer than the
// bound: here one of the server's own, which a delete leaves alone, named in the file as if an
// earlier run had left it. The start fails as the lost connection, never going on beside it.
TEST_F(ConexaoTest, AnexoQueNaoSaiEsperadoAteOLimite) {
    auto outra = db::Conexao::conecta(OpcoesLogon(banco));
    const db::Resultado sistema = outra->executa(
        "select first 1 MON$ATTACHMENT_ID, coalesce(MON$REMOTE_PID, 0), "
        "cast(datediff(millisecond from timestamp '2000-01-01 00:00:00' to MON$TIMESTAMP) "
        "as bigint) from MON$ATTACHMENTS where MON$SYSTEM_FLAG = 1");
    ASSERT_FALSE(sistema.vazio());
    db::Opcoes op = SemChecagem(OpcoesLogon(banco));
    op.limiteRespostaSegundos = 2;
    const QByteArray maquina = EstaMaquina(op, raiz.caminho() + "/propria.dat");
    ASSERT_FALSE(maquina.isEmpty());
    op.arquivoAnexos = raiz.caminho() + "/deixados.dat";
    QFile f(op.arquivoAnexos);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    QStringList campos;
    for (const QVariant& v : sistema.linha(0)) campos << v.toString();
    f.write((campos.join(u' ') + u' ').toUtf8() + maquina + '\n');
    f.close();
    QElapsedTimer relogio;
    relogio.start();
    // Polled for ever without the bound: the restart frees it.
    EXPECT_EQ(RecusaNoPrazo([&] { db::Conexao::conecta(op); }, [&] { proprio.reinicia(); }),
              db::MsgConexaoPerdida);
    EXPECT_GE(relogio.elapsed(), 2000);
}

// A transaction lost before its commit was sent runs once more on a new attachment, without a
// word; lost a second time, the loss is told with nothing written; a commit whose answer was lost
// is never sent again.
TEST_F(ConexaoTest, TransacaoPerdidaAntesDoCommitRodaDeNovo) {
    teste::Proxy proxy(proprio.servidor());
    db::Opcoes op = SemChecagem(OpcoesLogon(PeloProxy(proxy, banco)));
    op.limiteRespostaSegundos = 2;
    auto c = db::Conexao::conecta(op);
    struct Caso {
        const char* nome;
        int cd;
        int cortes;          // runs whose connection is cut before their second statement
        bool cortaNoCommit;  // the commit reaches the server, its answer does not come back
        int vezes;
        QString dito;
        int gravados;
    };
    const Caso casos[] = {
        {"perdida uma vez", 7, 1, false, 2, "", 1},
        {"perdida duas vezes", 8, 2, false, 2, db::MsgConexaoPerdida, 0},
        {"commit sem resposta", 9, 0, true, 1, db::MsgConexaoPerdida, 1},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nome);
        int vezes = 0;
        bool emDuvida = false;
        const QString dito = teste::Recusa([&] {
            try {
                db::EmTransacao(
                    *c,
                    [&](db::Transacao& tr) {
                        ++vezes;
                        tr.executa("insert into FORMAPAGA (CD, NOME, BX) values (?, 'VALE', 'N')",
                                   {caso.cd});
                        if (vezes <= caso.cortes) proxy.aplica(teste::Proxy::Acao::FechaCliente);
                        tr.executa("select 1 from RDB$DATABASE");
                        if (caso.cortaNoCommit) proxy.arma(teste::Proxy::Acao::FechaCliente);
                    },
                    3, db::Ocupado("ocupado"));
            } catch (const db::Erro& e) {
                emDuvida = e.emDuvida();
                throw;
            }
        });
        proxy.solta(teste::Proxy::Retidos::Entrega);
        EXPECT_EQ(vezes, caso.vezes);
        EXPECT_EQ(dito, caso.dito);
        EXPECT_EQ(emDuvida, caso.cortaNoCommit);
        EXPECT_EQ(Conta(*c, QString("select count(*) from FORMAPAGA where CD = %1").arg(caso.cd)),
                  caso.gravados);
    }
}

// The till logged on through `op`, with the register open and product 000010 (CHOPP) registered.
void TillComChopp(const db::Opcoes& op) {
    DefineLogon(db::Conexao::conecta(op));
    AbreCaixaDaMaria();
    Logon().executa(
        "insert into PRODUTOS (CODIGO, NOME, VALOR, CLAS) values ('000010', 'CHOPP', 5, '0')");
}

// A counter sale (F7) of one CHOPP paid in cash, product 000010 registered.
void VendeNoBalcao() {
    PedidoBalcao p;
    p.dados.data = QDate(2026, 3, 5);
    p.dados.itens = {{"000010", 1, 5, "AV000001", "CHOPP", "0", ""}};
    p.dados.pagamentos = {{1, "DINHEIRO", 5, "S"}};
    FechaVendaBalcao(Logon(), p);
}

// The closing (F11) of slip number `n` with one CHOPP paid in cash; the slip's rows are written
// here, before the closing runs.
PedidoFechamento ComandaParaFechar(int n) {
    const QString mesa = QString("%1").arg(n, 6, 10, QChar('0'));
    Logon().executa(
        "insert into CABMESA (MESA, CLIENTE, VALOR, TAXA, COUVER) values (?, 1, 0, 'N', 'N')",
        {mesa});
    Logon().executa(
        "insert into MESA (MESA, CODIGO, NOMEP, QUANT, VALOR, VEND) values "
        "(?, '000010', 'CHOPP', 1, 5, 2)",
        {mesa});
    PedidoFechamento p;
    p.mesas = {mesa};
    p.itensVistos = ItensDasMesas(Logon(), p.mesas);
    p.dados.data = p.dados.vencimento = QDate(2026, 3, 5);
    p.dados.rotuloComanda = mesa + " - CONSUMIDOR";
    p.dados.cliente = 1;
    p.dados.somaItens = p.dados.totalItens = p.dados.devido = 5;
    p.dados.pagamentos = {{1, "DINHEIRO", 5, "S"}};
    return p;
}

// The answers held between the statements of a counter sale, of a slip's closing and of the
// register's closing, before their commit: the watch gives the call up, the old attachment is
// ended and the action runs once more from its start on a new one, with no box, written once.
TEST_F(ConexaoTest, PerdaNoMeioDaTransacaoRodaDeNovo) {
    teste::Proxy proxy(proprio.servidor());
    db::Opcoes op = SemChecagem(OpcoesLogon(PeloProxy(proxy, banco)));
    op.limiteRespostaSegundos = 2;
    TillComChopp(op);
    int comanda = 10;
    const auto balcao = VendeNoBalcao;
    const auto fechamento = [&] { return ComandaParaFechar(++comanda); };
    struct Caso {
        const char* nome;
        std::function<std::function<void()>()> prepara;  // the action, its rows made first
        QString feitas;                                  // counts the action's rows
    };
    const Caso casos[] = {
        {"venda de balcão", [&] { return std::function<void()>(balcao); },
         "select count(*) from FATURA where BALCAO = 1"},
        {"fechamento de comanda",
         [&] {
             const PedidoFechamento p = fechamento();
             return std::function<void()>([&, p] { FechaVenda(Logon(), p); });
         },
         "select count(*) from FATURA where COMANDA is not null and COMANDA > 0"},
        {"fechamento do caixa",
         [&] {
             if (CaixaAtual(Logon()) == 0) AbreCaixa(Logon(), QDate(2026, 3, 5), 10, "MARIA");
             return std::function<void()>([&] { ASSERT_TRUE(FechaCaixa(Logon(), "MARIA")); });
         },
         "select count(*) from HISTORICO where ACAO = 'Fechou Caixa'"},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nome);
        // A first run prepares the statements; the second tells the bytes of one, the commit last.
        int64_t bytes = 0;
        for (int vez = 0; vez < 2; ++vez) {
            const auto acao = caso.prepara();
            const int64_t antes = proxy.contagem().doCliente;
            ASSERT_EQ(Caixa(acao), "");
            bytes = proxy.contagem().doCliente - antes;
        }
        const int feitas = Conta(Logon(), caso.feitas);
        const auto acao = caso.prepara();
        const int64_t disparos = proxy.contagem().disparos;
        proxy.arma(teste::Proxy::Acao::SeguraRespostas, bytes / 2);
        EXPECT_EQ(Caixa(acao), "");
        EXPECT_EQ(proxy.contagem().disparos, disparos + 1);
        proxy.solta(teste::Proxy::Retidos::Descarta);
        EXPECT_EQ(Conta(Logon(), caso.feitas), feitas + 1);
    }
    Janelas::Limpa();
    LiberaLogon();
}

// A write alone whose commit reached the server before the connection went is in doubt, and is
// never run again by itself; one that met a dead attachment before is run again, and stands once.
TEST_F(ConexaoTest, GravacaoAvulsaComCommitEnviadoNaoSeRepete) {
    teste::Proxy proxy(proprio.servidor());
    auto c = db::Conexao::conecta(SemChecagem(OpcoesLogon(PeloProxy(proxy, banco))));
    const QString grava = "insert into FORMAPAGA (CD, NOME, BX) values (?, 'VALE', 'N')";
    // Prepared, and the bytes of one more: its commit is the last request.
    c->executa(grava, {5});
    int64_t antes = proxy.contagem().doCliente;
    c->executa(grava, {6});
    const int64_t bytes = proxy.contagem().doCliente - antes;
    proxy.arma(teste::Proxy::Acao::FechaCliente, bytes - 1);
    bool emDuvida = false;
    try {
        c->executa(grava, {7});
        ADD_FAILURE();
    } catch (const db::Erro& e) {
        emDuvida = e.emDuvida();
    }
    EXPECT_TRUE(emDuvida);
    EXPECT_EQ(Conta(*c, "select count(*) from FORMAPAGA where CD = 7"), 1);
    proxy.aplica(teste::Proxy::Acao::FechaCliente);
    EXPECT_EQ(teste::Recusa([&] { c->executa(grava, {8}); }), "");
    EXPECT_EQ(Conta(*c, "select count(*) from FORMAPAGA where CD = 8"), 1);
}

// The program told to end while it lives.
struct Encerrando {
    Encerrando() { db::MarcaEncerramento(true); }
    ~Encerrando() { db::MarcaEncerramento(false); }
};

// Told to end after a loss, the program still writes its last rows (the logoff) once the server
// answers again, and gives up within the end's grace on one that does not.
TEST_F(ConexaoTest, FimGravaComServidorDeVolta) {
    db::Opcoes op = SemChecagem(OpcoesLogon(banco));
    // Only the end's own bound limits its attach.
    op.esperaRedeMs = 20000;
    auto c = db::Conexao::conecta(op);
    auto congelada = db::Conexao::conecta(op);
    auto tr = c->inicia();
    auto tr2 = congelada->inicia();
    proprio.reinicia();
    for (db::Transacao* t : {tr.get(), tr2.get()})
        EXPECT_EQ(teste::Recusa([&] { t->executa("select 1 from RDB$DATABASE"); }),
                  db::MsgConexaoPerdida);
    {
        const Encerrando fim;
        EXPECT_EQ(teste::Recusa([&] {
                      c->executa("insert into FORMAPAGA (CD, NOME, BX) values (7, 'VALE', 'N')");
                  }),
                  "");
        proprio.congela();
        QElapsedTimer relogio;
        relogio.start();
        EXPECT_EQ(RecusaNoPrazo([&] { Conta(*congelada, "select 1 from RDB$DATABASE"); },
                                [&] { proprio.descongela(); }),
                  db::MsgConexaoPerdida);
        EXPECT_LT(relogio.elapsed(), 10000);
        proprio.descongela();
    }
    EXPECT_EQ(Conta(*c, "select count(*) from FORMAPAGA where CD = 7"), 1);
}

// A statement the server works on for longer than the bound is no dead server: it finishes. A
// frozen server is still given up.
TEST_F(ConexaoTest, ServidorOcupadoNaoEhDesistido) {
    db::Opcoes op = OpcoesLogon(banco);
    op.limiteRespostaSegundos = 2;
    auto c = db::Conexao::conecta(op);
    QElapsedTimer relogio;
    relogio.start();
    // Busy on the server for 5 s whatever the machine's speed: 'NOW' is read anew each time.
    c->executa(
        "execute block as declare t timestamp; begin t = cast('NOW' as timestamp); "
        "while (datediff(millisecond from t to cast('NOW' as timestamp)) < 5000) do begin end "
        "end");
    // The server's clock and ours tick apart by some milliseconds: well past the 2 s bound is
    // what counts.
    EXPECT_GE(relogio.elapsed(), 4500);
    EXPECT_EQ(Conta(*c, "select count(*) from RDB$DATABASE"), 1);

    auto tr = c->inicia();
    proprio.congela();
    relogio.restart();
    EXPECT_EQ(RecusaNoPrazo([&] { tr->executa("select count(*) from FORMAPAGA"); },
                            [&] { proprio.descongela(); }),
              db::MsgConexaoPerdida);
    EXPECT_LT(relogio.elapsed(), 25000);
    proprio.descongela();
    EXPECT_EQ(Conta(*c, "select count(*) from RDB$DATABASE"), 1);
}

// How long a connection with a transaction open takes to end once the server froze, the program
// told to end first or not; the test fails when the end outran its own rescue.
qint64 FimComServidorParado(teste::ServidorProprio& proprio, const db::Opcoes& op,
                            bool fimAvisado) {
    auto c = db::Conexao::conecta(op);
    auto tr = c->inicia();
    tr->executa("insert into FORMAPAGA (CD, NOME, BX) values (7, 'VALE', 'N')");
    proprio.congela();
    struct Fim {
        bool ligado;
        explicit Fim(bool l) : ligado(l) {
            if (ligado) db::MarcaEncerramento(true);
        }
        ~Fim() {
            if (ligado) db::MarcaEncerramento(false);
        }
    } fim(fimAvisado);
    QElapsedTimer relogio;
    relogio.start();
    EXPECT_EQ(RecusaNoPrazo(
                  [&] {
                      tr.reset();
                      c.reset();
                  },
                  [&] { proprio.descongela(); }),
              "");
    const qint64 levou = relogio.elapsed();
    proprio.descongela();
    return levou;
}

// The end of the program never waits on a server that stopped answering past the bound.
TEST_F(ConexaoTest, FimNaoEsperaServidorParado) {
    db::Opcoes op = OpcoesLogon(banco);
    op.limiteRespostaSegundos = 2;
    EXPECT_LT(FimComServidorParado(proprio, op, false), 25000);
}

// Told to end, the program never waits the bound as shipped on a server that froze: its last
// rollback and detach are given up within the end's grace.
TEST_F(ConexaoTest, FimComServidorParadoDentroDaCarencia) {
    const db::Opcoes op = OpcoesLogon(banco);
    ASSERT_EQ(op.limiteRespostaSegundos, 30);
    EXPECT_LT(FimComServidorParado(proprio, op, true), 10000);
}

// gfix's shutdown ends the attachment (isc_att_shutdown): while the database stays shut, the
// attachment made again is refused in the program's words; back online, it works. The same for a
// password the server no longer takes and a database file that is gone.
TEST_F(ConexaoTest, ReligacaoRecusadaDizPorque) {
    const teste::Servidor& s = proprio.servidor();
    auto c = db::Conexao::conecta(OpcoesLogon(banco));
    ASSERT_EQ(Conta(*c, "select count(*) from RDB$DATABASE"), 1);
    auto gfix = [&](const QStringList& args) {
        QProcess p;
        p.start("gfix",
                QStringList{"-user", "SYSDBA", "-password", s.senha} + args + QStringList{banco});
        ASSERT_TRUE(p.waitForFinished(60000));
        ASSERT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    };
    gfix({"-shut", "full", "-force", "0"});
    // The first call finds its attachment ended and attaches again at once: refused, told why.
    for (int vez = 1; vez <= 2; ++vez)
        EXPECT_EQ(teste::Recusa([&] { Conta(*c, "select count(*) from RDB$DATABASE"); }),
                  db::MsgBancoFechado)
            << vez;
    gfix({"-online"});
    EXPECT_EQ(Conta(*c, "select count(*) from RDB$DATABASE"), 1);

    // The file moved away on the server, then back.
    const QString arquivo = banco.mid(banco.indexOf(':') + 1);
    ASSERT_TRUE(QFile::rename(arquivo, arquivo + ".fora"));
    proprio.reinicia();
    const QString perdida = teste::Recusa([&] { Conta(*c, "select count(*) from RDB$DATABASE"); });
    EXPECT_TRUE(perdida == db::MsgConexaoPerdida || perdida == db::MsgBancoAusente)
        << perdida.toStdString();
    EXPECT_EQ(teste::Recusa([&] { Conta(*c, "select count(*) from RDB$DATABASE"); }),
              db::MsgBancoAusente);
    ASSERT_TRUE(QFile::rename(arquivo + ".fora", arquivo));
    EXPECT_EQ(Conta(*c, "select count(*) from RDB$DATABASE"), 1);

    // A password the server no longer takes.
    c->executa("alter user SYSDBA password 'outra123' using plugin Srp");
    proprio.reinicia();
    teste::Recusa([&] { Conta(*c, "select count(*) from RDB$DATABASE"); });
    EXPECT_EQ(teste::Recusa([&] { Conta(*c, "select count(*) from RDB$DATABASE"); }),
              db::MsgAcessoRecusado);
}

// An item launch of one CHOPP on slip `mesa`, whose header is written first; `noMonitor`, with
// its row for the kitchen monitor.
std::function<void()> LancamentoEm(const QString& mesa, bool noMonitor = false) {
    Logon().executa(
        "insert into CABMESA (MESA, CLIENTE, VALOR, TAXA, COUVER) values (?, 1, 0, 'N', 'N')",
        {mesa});
    return [mesa, noMonitor] {
        ItemLancado i;
        i.mesa = mesa;
        i.codigo = "000010";
        i.nome = "CHOPP";
        i.quant = i.valor = 1;
        i.hora = QTime(12, 0);
        if (noMonitor) i.monitor = {{mesa, "1", 10, "CHOPP", 1, "", QVariant(), ""}};
        LancaItem(Logon(), i);
    };
}

// The actions of a till that write: an item launch, a counter sale (F7) and a slip's closing
// (F11), each with the count of the rows it writes.
struct AcaoQueGrava {
    const char* nome;
    std::function<std::function<void()>()> prepara;  // the action, its rows made first
    QString feitas;
};

std::vector<AcaoQueGrava> AcoesQueGravam() {
    static int comanda = 40;
    return {
        {"lançamento", [] { return LancamentoEm(QString("%1").arg(++comanda, 6, 10, QChar('0'))); },
         "select count(*) from MESA where COMPLEMENTO is not null"},
        {"venda de balcão", [] { return std::function<void()>(VendeNoBalcao); },
         "select count(*) from FATURA where BALCAO = 1"},
        {"fechamento de comanda",
         [] {
             const PedidoFechamento p = ComandaParaFechar(++comanda);
             return std::function<void()>([p] { FechaVenda(Logon(), p); });
         },
         "select count(*) from FATURA where COMANDA is not null and COMANDA > 0"},
    };
}

// A till whose server goes away for a restart: each action started while it is down meets a
// refused connection, attaches again a few times a second within its own deadline, and is written
// once when the server answers, with no box.
TEST_F(ConexaoTest, ReinicioDoServidorNaoRecusaNada) {
    TillComChopp(SemChecagem(OpcoesLogon(banco)));
    for (const AcaoQueGrava& caso : AcoesQueGravam()) {
        SCOPED_TRACE(caso.nome);
        const auto acao = caso.prepara();
        const int feitas = Conta(Logon(), caso.feitas);
        proprio.para();
        // Back a few seconds later, as a restart takes.
        std::thread volta([&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(2500));
            proprio.reinicia();
        });
        QElapsedTimer relogio;
        relogio.start();
        const QString dito = Caixa(acao);
        volta.join();
        EXPECT_EQ(dito, "");
        EXPECT_GE(relogio.elapsed(), 2000);
        EXPECT_EQ(Conta(Logon(), caso.feitas), feitas + 1);
    }
    Janelas::Limpa();
    LiberaLogon();
}

// A till cut half-open inside a call, its request done by the server and the answer lost, at the
// bound as shipped: the server, asked within seconds, shows the attachment idle, so the call is
// given up then and run again on a new attachment, which ends the old one with what it locked
// in about ten seconds, not the bound's thirty.
TEST_F(ConexaoTest, MeioAbertaNoMeioDaChamadaEmSegundos) {
    TillPeloProxy till(proprio.servidor(), banco);
    auto& [proxy, c, outra, antigo] = till;
    int vezes = 0;
    QElapsedTimer relogio;
    relogio.start();
    auto acao = std::async(std::launch::async, [&] {
        return teste::Recusa([&] {
            db::EmTransacao(
                *c,
                [&](db::Transacao& tr) {
                    if (++vezes == 1) proxy.arma(teste::Proxy::Acao::SeguraRespostas);
                    tr.executa("insert into FORMAPAGA (CD, NOME, BX) values (7, 'VALE', 'N')");
                },
                3, db::Ocupado("ocupado"));
        });
    });
    const bool saiu = QTest::qWaitFor([&] { return !Existe(*outra, antigo); }, 60000);
    const qint64 levou = relogio.elapsed();
    proxy.solta(teste::Proxy::Retidos::Descarta);
    EXPECT_TRUE(saiu);
    EXPECT_LT(levou, 15000);
    EXPECT_EQ(acao.get(), "");
    EXPECT_EQ(vezes, 2);
    EXPECT_EQ(Conta(*outra, "select count(*) from FORMAPAGA where CD = 7"), 1);
}

// A call that starts while the idle check's ping waits for its answer waits for the ping, then is
// watched from there with its own bound (30 s), not the ping's 4 s: kept busy by the server for 6
// s while the watch's question cannot reach the server, it is not given up. The same for a call
// with no bound, which never takes the ping's bound away: a ping never answered is still given up.
TEST_F(ConexaoTest, ChamadaDuranteOPingTemSeuLimite) {
    teste::Proxy proxy(proprio.servidor());
    db::Opcoes op = OpcoesLogon(PeloProxy(proxy, banco));
    op.checagemSegundos = 1;
    ASSERT_EQ(op.limiteRespostaSegundos, 30);
    auto c = db::Conexao::conecta(op);
    ASSERT_EQ(Conta(*c, "select count(*) from RDB$DATABASE"), 1);
    // The ping's request seen, its answer held.
    const auto pingEmCurso = [&] {
        const int64_t antes = proxy.contagem().doCliente;
        proxy.aplica(teste::Proxy::Acao::SeguraRespostas);
        return proxy.espera(
            [antes](const teste::Proxy::Contagem& k) { return k.doCliente > antes; });
    };
    // Busy on the server for 6 s whatever the machine's speed.
    const QString ocupa =
        "execute block as declare t timestamp; begin t = cast('NOW' as timestamp); "
        "while (datediff(millisecond from t to cast('NOW' as timestamp)) < 6000) do begin end "
        "end";
    ASSERT_TRUE(pingEmCurso());
    QElapsedTimer relogio;
    relogio.start();
    auto chamada =
        std::async(std::launch::async, [&] { return teste::Recusa([&] { c->executa(ocupa); }); });
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    // The ping answered; the watch's questions refused from here on.
    proxy.solta(teste::Proxy::Retidos::Entrega);
    proxy.aplicaNasNovas(teste::Proxy::Acao::ReiniciaCliente);
    EXPECT_EQ(chamada.get(), "");
    EXPECT_GE(relogio.elapsed(), 6000);
    proxy.solta(teste::Proxy::Retidos::Entrega);

    // A call with no bound while a ping is never answered: the ping is given up at its own bound,
    // and the call runs on a new attachment.
    ASSERT_EQ(Conta(*c, "select count(*) from RDB$DATABASE"), 1);
    ASSERT_TRUE(pingEmCurso());
    relogio.restart();
    const QString dito = RecusaNoPrazo(
        [&] {
            const db::Conexao::SemLimite sem(*c);
            EXPECT_EQ(Conta(*c, "select count(*) from RDB$DATABASE"), 1);
        },
        // A ping with no bound any more is freed by cutting its connection.
        [&] { proxy.aplica(teste::Proxy::Acao::FechaCliente); });
    proxy.solta(teste::Proxy::Retidos::Descarta);
    EXPECT_EQ(dito, "");
    EXPECT_LT(relogio.elapsed(), 20000);
}

// The network gone at a launch, nothing crossing either way, new connections included: the launch
// is told once, at its bound plus the watch's question, never run again or attached again past
// it. The program's end with the network still gone, an idle check's ping and its question under
// way, ends within its grace: its last write and the connection's end wait on nothing more.
TEST_F(ConexaoTest, CorteMudoUmAvisoNoLimite) {
    teste::Proxy proxy(proprio.servidor());
    db::Opcoes op = SemChecagem(OpcoesLogon(PeloProxy(proxy, banco)));
    op.limiteRespostaSegundos = 4;
    TillComChopp(op);
    const auto lanca = LancamentoEm("000031");
    proxy.aplica(teste::Proxy::Acao::SeguraTudo, true);
    QElapsedTimer relogio;
    relogio.start();
    const QString dito = Caixa(lanca);
    const qint64 levou = relogio.elapsed();
    EXPECT_TRUE(dito.startsWith(db::MsgConexaoPerdida)) << dito.toStdString();
    EXPECT_FALSE(dito.contains(u'|')) << dito.toStdString();
    // 4 s and the question's 2 s; one run more and its attach would take 4 s more.
    EXPECT_GE(levou, 4000);
    EXPECT_LT(levou, 7500);
    Janelas::Limpa();
    LiberaLogon();
    proxy.solta(teste::Proxy::Retidos::Descarta);

    // The end, at the bound as shipped, while the idle check's ping and its question wait.
    db::Opcoes fim = OpcoesLogon(PeloProxy(proxy, banco));
    fim.checagemSegundos = 1;
    auto c = db::Conexao::conecta(fim);
    ASSERT_EQ(Conta(*c, "select count(*) from RDB$DATABASE"), 1);
    const int64_t antes = proxy.contagem().doCliente;
    proxy.aplica(teste::Proxy::Acao::SeguraTudo, true);
    ASSERT_TRUE(
        proxy.espera([antes](const teste::Proxy::Contagem& k) { return k.doCliente > antes; }));
    std::this_thread::sleep_for(std::chrono::milliseconds(2500));
    const Encerrando avisado;
    relogio.restart();
    EXPECT_EQ(
        RecusaNoPrazo(
            [&] {
                teste::Recusa([&] {
                    c->executa("insert into FORMAPAGA (CD, NOME, BX) values (7, 'VALE', 'N')");
                });
                c.reset();
            },
            [&] { proxy.solta(teste::Proxy::Retidos::Descarta); }),
        "");
    EXPECT_LT(relogio.elapsed(), 3500);
    proxy.solta(teste::Proxy::Retidos::Descarta);
}

// Three restarts 8 s apart under an idle till: the idle check keeps attaching again, so that the
// till holds a live attachment afterwards, and its end writes its last row.
TEST_F(ConexaoTest, TresReiniciosDepoisAnexaDeNovo) {
    auto c = db::Conexao::conecta(OpcoesLogon(banco));
    auto outra = db::Conexao::conecta(SemChecagem(OpcoesLogon(banco)));
    ASSERT_EQ(Conta(*c, "select count(*) from RDB$DATABASE"), 1);
    for (int vez = 0; vez < 3; ++vez) {
        proprio.reinicia();
        std::this_thread::sleep_for(std::chrono::seconds(8));
    }
    // Attached again by the check alone: the attachment in use or the one made for it.
    const auto anexos = [&] {
        return Conta(*outra,
                     "select count(*) from MON$ATTACHMENTS where MON$REMOTE_PROCESS is not null "
                     "and MON$ATTACHMENT_ID <> CURRENT_CONNECTION");
    };
    EXPECT_TRUE(QTest::qWaitFor([&] { return anexos() >= 1; }, 30000));
    {
        const Encerrando fim;
        EXPECT_EQ(teste::Recusa([&] {
                      c->executa("insert into FORMAPAGA (CD, NOME, BX) values (7, 'VALE', 'N')");
                  }),
                  "");
    }
    EXPECT_EQ(Conta(*outra, "select count(*) from FORMAPAGA where CD = 7"), 1);
}

// The item's commit reaches the server, and the server stays away for the look-up that follows:
// the launch is told in doubt, and the kitchen monitor's row already stands with the item, as no
// run after the commit could write it. The server itself refuses a monitor row written outside
// the transaction of its slip's item.
TEST_F(ConexaoTest, MonitorDaCozinhaGravadoComOItem) {
    {
        auto dono = db::Conexao::conecta(OpcoesLogon(banco));
        dono->executa("create exception FORA_DO_ITEM 'fora do item'");
        dono->executa(
            "create trigger ITEM_NA_TRANSACAO for MESA after insert as begin "
            "rdb$set_context('USER_TRANSACTION', 'ITEM', new.MESA); end");
        dono->executa(
            "create trigger MONITOR_COM_O_ITEM for COZINHA2 before insert as begin "
            "if (rdb$get_context('USER_TRANSACTION', 'ITEM') is distinct from new.MESA) then "
            "exception FORA_DO_ITEM; end");
    }
    teste::Proxy proxy(proprio.servidor());
    db::Opcoes op = SemChecagem(OpcoesLogon(PeloProxy(proxy, banco)));
    op.limiteRespostaSegundos = 2;
    TillComChopp(op);
    // A first launch prepares the statements; the second tells the bytes of one, the commit last.
    int64_t bytes = 0;
    for (const char* mesa : {"000051", "000052"}) {
        const auto lanca = LancamentoEm(mesa, true);
        const int64_t antes = proxy.contagem().doCliente;
        ASSERT_EQ(Caixa(lanca), "");
        bytes = proxy.contagem().doCliente - antes;
    }
    const auto lanca = LancamentoEm("000053", true);
    proxy.aplicaNasNovas(teste::Proxy::Acao::SeguraTudo);
    proxy.arma(teste::Proxy::Acao::SeguraRespostas, bytes - 1);
    bool emDuvida = false;
    try {
        lanca();
    } catch (const LancamentoEmDuvida&) {
        emDuvida = true;
    }
    EXPECT_TRUE(emDuvida);
    EXPECT_EQ(proxy.contagem().disparos, 1);
    proxy.solta(teste::Proxy::Retidos::Descarta);
    auto outra = db::Conexao::conecta(OpcoesLogon(banco));
    EXPECT_EQ(Conta(*outra, "select count(*) from MESA where MESA = '000053'"), 1);
    EXPECT_EQ(Conta(*outra, "select count(*) from COZINHA2 where MESA = '000053'"), 1);
    Janelas::Limpa();
    LiberaLogon();
}

}  // namespace
