#include "platform/db/LeituraEmFundo.h"

#include "platform/db/Fim.h"
#include "tests/support/Servidor.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <optional>

using plat::db::Conexao;
using plat::db::LeituraEmFundo;
using plat::db::Opcoes;
using plat::db::Resultado;

namespace {

using Resposta = LeituraEmFundo::Resposta;

// What the answers of a reader were, as its thread of origin got them.
struct Respostas {
    std::vector<Resposta> lista;
    bool foraDaOrigem = false;
    LeituraEmFundo::Entrega entrega() {
        return [this](const Resposta& r) {
            if (QThread::currentThread() != qApp->thread()) foraDaOrigem = true;
            lista.push_back(r);
        };
    }
    bool espera(std::size_t n) {
        return QTest::qWaitFor([&] { return lista.size() >= n; }, 60000);
    }
};

LeituraEmFundo::Leitura Le(const char* sql) {
    return [sql](Conexao& c) { return c.executa(QString::fromLatin1(sql)); };
}

class LeituraEmFundoTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        Opcoes op;
        op.banco = dir.filePath("t.fdb");
        con = Conexao::cria(op);
        con->executa("create table T (ID integer not null)");
        con->executa("insert into T values (1)");
    }
    QTemporaryDir dir;
    std::unique_ptr<Conexao> con;
};

// On a second attachment to the same local file, made and used on the reader's own thread; the
// answer comes back on the thread of origin; a read asked while one runs is refused, not queued.
TEST_F(LeituraEmFundoTest, LeNumaConexaoPropriaUmaDeCadaVez) {
    LeituraEmFundo l(con->opcoes());
    Respostas rs;
    std::atomic<bool> solta{false};
    std::atomic<Conexao*> usada{nullptr};
    std::atomic<QThread*> onde{nullptr};
    ASSERT_TRUE(l.le(
        [&](Conexao& c) {
            usada = &c;
            onde = QThread::currentThread();
            while (!solta) QThread::msleep(1);
            return c.executa("select ID from T");
        },
        rs.entrega()));
    EXPECT_FALSE(l.le(Le("select ID from T"), rs.entrega()));
    solta = true;
    ASSERT_TRUE(rs.espera(1));
    EXPECT_NE(usada.load(), con.get());
    EXPECT_NE(onde.load(), qApp->thread());
    EXPECT_FALSE(rs.foraDaOrigem);
    EXPECT_EQ(rs.lista[0].valor().tamanho(), 1u);

    // The window's commits are seen; a failure comes back as such and leaves the reader usable.
    con->executa("insert into T values (2)");
    ASSERT_TRUE(l.le(Le("select ID from T"), rs.entrega()));
    ASSERT_TRUE(rs.espera(2));
    EXPECT_EQ(rs.lista[1].valor().tamanho(), 2u);
    ASSERT_TRUE(l.le(Le("select ID from NADA"), rs.entrega()));
    ASSERT_TRUE(rs.espera(3));
    EXPECT_FALSE(rs.lista[2].linhas);
    EXPECT_THROW(rs.lista[2].valor(), plat::db::Erro);
    ASSERT_TRUE(l.le(Le("select ID from T"), rs.entrega()));
    ASSERT_TRUE(rs.espera(4));
    EXPECT_EQ(rs.lista[3].valor().tamanho(), 2u);
}

// A reader kept for the program's whole life ends its attachment at the program's end, before
// the engine does.
TEST_F(LeituraEmFundoTest, VivaAteOFimEncerraSeuAnexo) {
    LeituraEmFundo l(con->opcoes());
    Respostas rs;
    ASSERT_TRUE(l.le(Le("select CURRENT_CONNECTION from RDB$DATABASE"), rs.entrega()));
    ASSERT_TRUE(rs.espera(1));
    const qint64 id = rs.lista[0].valor().linha(0).at(0).toLongLong();
    // The monitoring tables as a new transaction sees them.
    const auto anexos = [&] {
        return con->inicia()
            ->executa("select count(*) from MON$ATTACHMENTS where MON$ATTACHMENT_ID = ?", {id})
            .linha(0)
            .at(0)
            .toInt();
    };
    ASSERT_EQ(anexos(), 1);
    plat::db::EncerraLeiturasEmFundo();
    plat::db::MarcaEncerramento(false);
    EXPECT_EQ(anexos(), 0);
}

// Tears the reader down as its answer's event is being handed over, before the handler runs.
class DestroiNaEntrega : public QObject {
  public:
    explicit DestroiNaEntrega(std::unique_ptr<LeituraEmFundo>& l) : l_(l) {}
    bool eventFilter(QObject* alvo, QEvent* e) override {
        if (e->type() == QEvent::MetaCall && alvo->objectName() == "LeituraEmFundo" && l_) {
            l_.reset();
            ++vezes;
        }
        return false;
    }
    int vezes = 0;

  private:
    std::unique_ptr<LeituraEmFundo>& l_;
};

// A reader gone drops the answer it had already posted, and may go from inside its own
// handler.
TEST_F(LeituraEmFundoTest, LeitorDesfeitoNaoEntregaMais) {
    auto l = std::make_unique<LeituraEmFundo>(con->opcoes());
    Respostas rs;
    DestroiNaEntrega filtro(l);
    qApp->installEventFilter(&filtro);
    ASSERT_TRUE(l->le(Le("select ID from T"), rs.entrega()));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !l; }, 60000));
    qApp->removeEventFilter(&filtro);
    QTest::qWait(0);
    EXPECT_EQ(filtro.vezes, 1);
    EXPECT_TRUE(rs.lista.empty());

    l = std::make_unique<LeituraEmFundo>(con->opcoes());
    bool entregue = false;
    ASSERT_TRUE(l->le(Le("select ID from T"), [&](const Resposta&) {
        l.reset();
        entregue = true;
    }));
    ASSERT_TRUE(QTest::qWaitFor([&] { return entregue; }, 60000));
    QTest::qWait(0);
}

// A database of the test's own on `proprio`, with its table T.
Opcoes BancoDaLeitura(const teste::ServidorProprio& proprio) {
    Opcoes op;
    op.banco = proprio.servidor().banco(
        QStringLiteral("leitura-%1.fdb").arg(QCoreApplication::applicationPid()));
    op.senha = proprio.servidor().senha;
    Conexao::cria(op)->executa("create table T (ID integer)");
    return op;
}

// On a server that stops answering, the read holds only its own thread: the reader goes at once
// with it still waiting, and the end notice frees the thread within its grace.
TEST(LeituraEmFundoRede, ServidorParadoNaoPrendeQuemDesfazNemOFim) {
    teste::ServidorProprio proprio;
    EXIGE_SERVIDOR(proprio.servidor());
    const Opcoes op = BancoDaLeitura(proprio);

    auto l = std::make_unique<LeituraEmFundo>(op);
    Respostas rs;
    ASSERT_TRUE(l->le(Le("select ID from T"), rs.entrega()));
    ASSERT_TRUE(rs.espera(1));
    ASSERT_NO_THROW(rs.lista[0].valor());

    proprio.congela();
    std::atomic<bool> chamou{false};
    ASSERT_TRUE(l->le(
        [&](Conexao& c) {
            chamou = true;
            return c.executa("select ID from T");
        },
        rs.entrega()));
    ASSERT_TRUE(QTest::qWaitFor([&] { return chamou.load(); }, 60000));
    QElapsedTimer relogio;
    relogio.start();
    l.reset();
    EXPECT_LT(relogio.elapsed(), 1000);
    // Still held by the server: only the bound or the end frees it.
    EXPECT_FALSE(plat::db::AguardaLeiturasEmFundo(std::chrono::milliseconds(500)));

    relogio.restart();
    plat::db::EncerraLeiturasEmFundo();
    const qint64 fim = relogio.elapsed();
    plat::db::MarcaEncerramento(false);
    EXPECT_LT(fim, 10000);
    EXPECT_TRUE(plat::db::AguardaLeiturasEmFundo(std::chrono::milliseconds(0)));
    QTest::qWait(0);
    EXPECT_EQ(rs.lista.size(), 1u);
    proprio.descongela();
}

// At the bound as shipped, a read on a server that froze is told within a few seconds, as a
// server away: the kitchen monitor says so long before a window's write would give up.
TEST(LeituraEmFundoRede, ServidorParadoDitoEmSegundos) {
    teste::ServidorProprio proprio;
    EXIGE_SERVIDOR(proprio.servidor());
    const Opcoes op = BancoDaLeitura(proprio);
    ASSERT_EQ(op.limiteRespostaSegundos, 30);
    LeituraEmFundo l(op);
    Respostas rs;
    ASSERT_TRUE(l.le(Le("select ID from T"), rs.entrega()));
    ASSERT_TRUE(rs.espera(1));
    proprio.congela();
    QElapsedTimer relogio;
    relogio.start();
    ASSERT_TRUE(l.le(Le("select ID from T"), rs.entrega()));
    ASSERT_TRUE(rs.espera(2));
    EXPECT_LT(relogio.elapsed(), 15000);
    bool ausente = false;
    try {
        rs.lista[1].valor();
    } catch (const plat::db::Erro& e) {
        ausente = e.servidorInacessivel();
    }
    EXPECT_TRUE(ausente);
    proprio.descongela();
}

}  // namespace
