#include "foundation/Impressao.h"
#include "foundation/UnitAbrFec.h"
#include "foundation/UnitLogon.h"
#include "ordering/UnitBalcao.h"
#include "tests/support/Estacao.h"

#include <QElapsedTimer>
#include <QLabel>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

#include <algorithm>

namespace {

class MonitorRedeTest : public teste::EstacaoTest {};

TEST_F(MonitorRedeTest, ServidorParadoNaoPrendeAEstacaoEOMonitorAvisa) {
    // The attach's usual wait: a tick that waited on the server would hold the window seconds.
    conecta([](plat::db::Opcoes& op) { op.limiteRespostaSegundos = 2; });
    AbreCaixa(Logon(), QDate(2026, 3, 5), 10, "MARIA");
    const auto item = [](const char* produto) {
        ItemMonitor i;
        i.mesa = "000012";
        i.produto = produto;
        i.quant = 1;
        return i;
    };
    GravaMonitorCozinha(Logon(), item("PIZZA"));
    TFormBalcao f;
    f.show();
    f.PageControl1->setCurrentIndex(3);
    ASSERT_EQ(f.DBGridMonitor->rowCount(), 1);
    ASSERT_TRUE(f.Timer5->isActive());
    int ticks = 0;
    QObject::connect(f.Timer5, &QTimer::timeout, [&ticks] { ++ticks; });
    EXPECT_TRUE(f.LabelServidorMonitor->isHidden());

    proprio.congela();
    // The first refresh meets the bound; from then on the server is told away.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !f.LabelServidorMonitor->isHidden(); }, 120000));
    EXPECT_EQ(f.LabelServidorMonitor->text(),
              "Servidor sem resposta... a lista abaixo é a última lida");
    // Tick after tick the station's events are handled at once.
    const int inicio = ticks;
    qint64 pior = 0;
    while (ticks < inicio + 3) {
        QElapsedTimer relogio;
        relogio.start();
        bool atendido = false;
        QTimer::singleShot(0, [&atendido] { atendido = true; });
        ASSERT_TRUE(QTest::qWaitFor([&] { return atendido; }, 60000));
        pior = std::max(pior, relogio.elapsed());
    }
    EXPECT_LT(pior, 1000);
    EXPECT_FALSE(f.LabelServidorMonitor->isHidden());
    EXPECT_EQ(f.DBGridMonitor->rowCount(), 1);

    // Back: the refresh reads again and the notice goes.
    proprio.descongela();
    GravaMonitorCozinha(*plat::db::Conexao::conecta(OpcoesLogon(banco)), item("SUCO"));
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return f.LabelServidorMonitor->isHidden() && f.DBGridMonitor->rowCount() == 2; },
        120000));
    f.reject();
}

}  // namespace
