#include "foundation/Impressao.h"
#include "foundation/UnitAbrFec.h"
#include "foundation/UnitLogon.h"
#include "ordering/UnitBalcao.h"
#include "platform/db/LeituraEmFundo.h"
#include "tests/support/Estacao.h"

#include <QElapsedTimer>
#include <QLabel>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <chrono>

namespace {

class MonitorRedeTest : public teste::EstacaoTest {
  protected:
    void TearDown() override {
        proprio.descongela();
        // The monitor's threads end with the server back, before the next test.
        EXPECT_TRUE(plat::db::AguardaLeiturasEmFundo(std::chrono::minutes(2)));
        teste::EstacaoTest::TearDown();
    }
};

ItemMonitor Item(const char* produto) {
    ItemMonitor i;
    i.mesa = "000012";
    i.produto = produto;
    i.quant = 1;
    return i;
}

// How long the window's thread takes to get to an event posted now.
qint64 Demora() {
    QElapsedTimer relogio;
    relogio.start();
    bool atendido = false;
    QObject contexto;  // a timer not handled within the wait goes with it
    QTimer::singleShot(0, &contexto, [&atendido] { atendido = true; });
    // Not handled at all within the wait: the elapsed time says so.
    (void)QTest::qWaitFor([&atendido] { return atendido; }, 120000);
    return relogio.elapsed();
}

// Its first read after the server stops holds only the monitor's own thread, tick after tick
// the station's events are handled at once, and the notice shows once that read gives up.
TEST_F(MonitorRedeTest, ServidorParadoNaoPrendeAEstacaoEOMonitorAvisa) {
    // A short bound, which the monitor's reads take from the station's connection.
    conecta([](plat::db::Opcoes& op) {
        op.limiteRespostaSegundos = 2;
        op.esperaRedeMs = 500;
    });
    AbreCaixa(Logon(), QDate(2026, 3, 5), 10, "MARIA");
    GravaMonitorCozinha(Logon(), Item("PIZZA"));
    TFormBalcao f;
    f.show();
    f.PageControl1->setCurrentIndex(3);
    ASSERT_TRUE(QTest::qWaitFor([&] { return f.DBGridMonitor->rowCount() == 1; }, 60000));
    ASSERT_TRUE(f.Timer5->isActive());
    // The opening's last step, the map drawn a moment after the window shows, is done.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !f.Timer1->isActive(); }, 60000));
    int ticks = 0;
    QObject::connect(f.Timer5, &QTimer::timeout, [&ticks] { ++ticks; });
    EXPECT_TRUE(f.LabelServidorMonitor->isHidden());

    proprio.congela();
    qint64 pior = 0;
    int aviso = -1;
    QElapsedTimer total;
    total.start();
    while (aviso < 0 || ticks < aviso + 3) {
        pior = std::max(pior, Demora());
        if (aviso < 0 && !f.LabelServidorMonitor->isHidden()) aviso = ticks;
        ASSERT_LT(total.elapsed(), 120000) << "sem aviso do servidor parado";
    }
    EXPECT_LT(pior, 1000);
    EXPECT_EQ(f.LabelServidorMonitor->text(),
              "Servidor sem resposta... a lista abaixo é a última lida");
    EXPECT_EQ(f.DBGridMonitor->rowCount(), 1);

    // Back: the refresh reads again and the notice goes.
    proprio.descongela();
    GravaMonitorCozinha(*plat::db::Conexao::conecta(OpcoesLogon(banco)), Item("SUCO"));
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return f.LabelServidorMonitor->isHidden() && f.DBGridMonitor->rowCount() == 2; },
        120000));

    // Stopped again, with a read waiting on it: leaving the page goes at once, and what that
    // read brings back later is dropped.
    const auto esperaLeitura = [&] {
        proprio.congela();
        const int parado = ticks;
        return QTest::qWaitFor([&] { return ticks >= parado + 2; }, 60000);
    };
    ASSERT_TRUE(esperaLeitura());
    QElapsedTimer relogio;
    relogio.start();
    f.PageControl1->setCurrentIndex(0);
    EXPECT_LT(relogio.elapsed(), 1000);
    EXPECT_EQ(f.DBGridMonitor->rowCount(), 0);
    proprio.descongela();
    EXPECT_TRUE(plat::db::AguardaLeiturasEmFundo(std::chrono::minutes(2)));
    QTest::qWait(0);
    EXPECT_EQ(f.DBGridMonitor->rowCount(), 0);

    // The same for closing the window, which takes the monitor's attachment with it.
    f.PageControl1->setCurrentIndex(3);
    ASSERT_TRUE(QTest::qWaitFor([&] { return f.DBGridMonitor->rowCount() == 2; }, 60000));
    ASSERT_TRUE(esperaLeitura());
    relogio.restart();
    f.reject();
    EXPECT_LT(relogio.elapsed(), 1000);
    proprio.descongela();
    EXPECT_TRUE(plat::db::AguardaLeiturasEmFundo(std::chrono::minutes(2)));
    // Only the window's own connection is left, besides the count's.
    const auto outras = [&] {
        return conta(
            "select count(*) from MON$ATTACHMENTS where MON$SYSTEM_FLAG = 0 and "
            "MON$ATTACHMENT_ID <> CURRENT_CONNECTION");
    };
    EXPECT_TRUE(QTest::qWaitFor([&] { return outras() == 1; }, 30000));
}

}  // namespace
