#include "checkout/RegistroCaixa.h"
#include "checkout/UnitFecCom.h"
#include "checkout/UnitRecDin.h"
#include "foundation/Config.h"
#include "foundation/Globais.h"
#include "foundation/Janelas.h"
#include "foundation/UnitAbrFec.h"
#include "foundation/UnitLogon.h"
#include "foundation/UnitTabela.h"
#include "ordering/UnitBalcao.h"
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
#include <QToolButton>

#include <gtest/gtest.h>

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

TEST_F(ConexaoTest, ServidorReiniciadoVoltaNaProximaAcao) {
    {
        auto c = db::Conexao::conecta(OpcoesLogon(banco));
        ASSERT_EQ(Conta(*c, "select count(*) from FORMAPAGA where CD = 7"), 0);
        // A write under way when the server goes is rolled back by it, and only fails after.
        auto tr = c->inicia();
        tr->executa("insert into FORMAPAGA (CD, NOME, BX) values (7, 'VALE', 'N')");
        proprio.reinicia();
        const QString primeira =
            teste::Recusa([&] { Conta(*c, "select count(*) from FORMAPAGA where CD = 7"); });
        EXPECT_TRUE(primeira.isEmpty() || primeira == db::MsgConexaoPerdida)
            << primeira.toStdString();
        EXPECT_EQ(Conta(*c, "select count(*) from FORMAPAGA where CD = 7"), 0);
        EXPECT_EQ(teste::Recusa([&] { tr->commit(); }), db::MsgConexaoPerdida);
        EXPECT_EQ(teste::Recusa([&] { tr->executa("select 1 from RDB$DATABASE"); }),
                  db::MsgConexaoPerdida);
        tr.reset();
        EXPECT_EQ(Conta(*c, "select count(*) from FORMAPAGA where CD = 7"), 0);
    }

    // The same through the windows: the till goes on with no restart and no new login.
    DefineLogon(db::Conexao::conecta(OpcoesLogon(banco)));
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
        proprio.reinicia();
        // The first sale after the restart may find the attachment lost: told once, in the
        // program's words, nothing written; the cashier confirms again and it is written once.
        tecla(Qt::Key_F7);
        const QStringList ditas = ui::Respostas::textos();
        if (!ditas.isEmpty()) {
            ASSERT_EQ(ditas.size(), 1) << ditas.join("|").toStdString();
            EXPECT_TRUE(ditas[0].contains(db::MsgConexaoPerdida)) << ditas[0].toStdString();
            EXPECT_EQ(Conta(Logon(), "select count(*) from FATURA"), 0);
            ui::Respostas::limpa();
            tecla(Qt::Key_F7);
        }
        EXPECT_TRUE(ui::Respostas::textos().isEmpty())
            << ui::Respostas::textos().join("|").toStdString();
        EXPECT_EQ(Conta(Logon(), "select count(*) from FATURA where BALCAO = 1"), 1);

        // A bill closing after the next restart.
        proprio.reinicia();
        ui::Respostas::limpa();
        auto fecha = [&] {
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
        };
        fecha();
        const QStringList ditas2 = ui::Respostas::textos();
        if (Conta(Logon(), "select count(*) from FATURA where COMANDA = 12") == 0) {
            ASSERT_EQ(ditas2.size(), 1) << ditas2.join("|").toStdString();
            EXPECT_TRUE(ditas2[0].contains(db::MsgConexaoPerdida)) << ditas2[0].toStdString();
            ui::Respostas::limpa();
            ui::Roteiro::desliga();
            ui::Roteiro::liga();
            Tabela().FechaTodos();
            fecha();
        }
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
    db::Opcoes op = OpcoesLogon(banco);
    op.limiteRespostaSegundos = 2;
    auto c = db::Conexao::conecta(op);
    ASSERT_EQ(Conta(*c, "select count(*) from FORMAPAGA where CD = 7"), 0);
    // The server stops answering while a write is under way: given up at the bound, and
    // rolled back by the server once it goes on.
    auto tr = c->inicia();
    proprio.congela();
    QElapsedTimer relogio;
    relogio.start();
    EXPECT_EQ(teste::Recusa([&] {
                  tr->executa("insert into FORMAPAGA (CD, NOME, BX) values (7, 'VALE', 'N')");
              }),
              db::MsgConexaoPerdida);
    // Not before the bound, and long before the default bound of 30 s would: the bound given is
    // the one kept, plus the short look at whether the server still works on the call.
    EXPECT_GE(relogio.elapsed(), 2000);
    EXPECT_LT(relogio.elapsed(), 25000);
    // While it still answers nothing, the next call fails within the attach's wait, the same.
    relogio.restart();
    EXPECT_EQ(teste::Recusa([&] { Conta(*c, "select count(*) from FORMAPAGA where CD = 7"); }),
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
    auto c = db::Conexao::conecta(OpcoesLogon(PeloProxy(proxy, banco)));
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
    EXPECT_GE(relogio.elapsed(), 5000);
    EXPECT_EQ(Conta(*c, "select count(*) from RDB$DATABASE"), 1);

    auto tr = c->inicia();
    proprio.congela();
    relogio.restart();
    EXPECT_EQ(teste::Recusa([&] { tr->executa("select count(*) from FORMAPAGA"); }),
              db::MsgConexaoPerdida);
    EXPECT_LT(relogio.elapsed(), 25000);
    proprio.descongela();
    EXPECT_EQ(Conta(*c, "select count(*) from RDB$DATABASE"), 1);
}

// The end of the program never waits on a server that stopped answering past the bound.
TEST_F(ConexaoTest, FimNaoEsperaServidorParado) {
    db::Opcoes op = OpcoesLogon(banco);
    op.limiteRespostaSegundos = 2;
    auto c = db::Conexao::conecta(op);
    auto tr = c->inicia();
    tr->executa("insert into FORMAPAGA (CD, NOME, BX) values (7, 'VALE', 'N')");
    proprio.congela();
    QElapsedTimer relogio;
    relogio.start();
    tr.reset();
    c.reset();
    EXPECT_LT(relogio.elapsed(), 25000);
    proprio.descongela();
}

// gfix's shutdown ends the attachment (isc_att_shutdown): lost, and while the database stays
// shut, the attachment made again is refused in the program's words; back online, it works. The
// same for a password the server no longer takes and a database file that is gone.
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
    EXPECT_EQ(teste::Recusa([&] { Conta(*c, "select count(*) from RDB$DATABASE"); }),
              db::MsgConexaoPerdida);
    EXPECT_EQ(teste::Recusa([&] { Conta(*c, "select count(*) from RDB$DATABASE"); }),
              db::MsgBancoFechado);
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

}  // namespace
