#include "foundation/Config.h"
#include "foundation/Impressao.h"
#include "platform/print/Impressora.h"
#include "tests/support/Raiz.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QProcess>
#include <QTcpServer>
#include <QTcpSocket>

#include <gtest/gtest.h>

namespace {

bool lpadmin(const QStringList& args) {
    QProcess p;
    p.start(QStringLiteral("lpadmin"),
            QStringList{"-h", qEnvironmentVariable("CUPS_SERVER")} + args);
    return p.waitForFinished(30000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

// A ticket through the private CUPS daemon of scripts/test to a raw queue whose device is a
// socket this test listens on: the printer gets the routing's bytes unchanged.
TEST(ImpressaoCups, FilaBrutaRecebeOsBytesDoCupom) {
    if (qEnvironmentVariable("CUPS_SERVER").isEmpty()) {
        if (qEnvironmentVariableIsSet("CI"))
            FAIL() << "servidor CUPS de teste ausente (scripts/test)";
        GTEST_SKIP() << "sem servidor CUPS de teste";
    }
    QTcpServer impressora;
    ASSERT_TRUE(impressora.listen(QHostAddress::LocalHost, 0));
    const QString fila = QStringLiteral("Recibo%1").arg(QCoreApplication::applicationPid());
    ASSERT_TRUE(lpadmin({"-p", fila, "-E", "-v",
                         QStringLiteral("socket://127.0.0.1:%1").arg(impressora.serverPort()), "-m",
                         "raw"}));
    struct Remove {
        QString fila;
        ~Remove() { lpadmin({"-x", fila}); }
    } remove{fila};

    bool bruta = false;
    for (const auto& f : plat::print::filas())
        if (f.nome == fila) bruta = f.bruta;
    EXPECT_TRUE(bruta);

    teste::RaizTemporaria raiz;
    QStringList setup(23);
    setup[6] = "S";
    setup[8] = "2";
    setup[15] = fila;
    GravaConfig("setup.INI", setup);
    BufferImpressao cupom;
    cupom.adiciona("        FECHAMENTO DA CONTA");
    cupom.adiciona("Café     2x4,50=9,00");
    cupom.adiciona("");
    Imprime(cupom, Chamador::CupomBalcao);

    ASSERT_TRUE(impressora.waitForNewConnection(60000)) << "o CUPS não entregou o trabalho";
    QTcpSocket* s = impressora.nextPendingConnection();
    QByteArray recebido;
    const QDeadlineTimer prazo(30000);
    while (s->state() == QAbstractSocket::ConnectedState && !prazo.hasExpired()) {
        s->waitForReadyRead(200);
        recebido += s->readAll();
    }
    recebido += s->readAll();
    EXPECT_EQ(recebido, QByteArray("\x0E\r\n        FECHAMENTO DA CONTA\r\nCaf\xE9     "
                                   "2x4,50=9,00\r\n\r\n\x1B\x76\x64\r\n"));
}

}  // namespace
