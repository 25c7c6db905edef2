/*
 * Gives a test a raw CUPS queue that prints to a loopback socket held by the object, so that the
 * bytes meant for a printer can be compared. The constructor listens and then registers the port
 * with lpadmin; recebe takes one connection as one job.
 */
#include "tests/support/FilaCups.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QProcess>
#include <QTcpSocket>

namespace teste {

namespace {

bool lpadmin(const QStringList& args) {
    QProcess p;
    p.start(QStringLiteral("lpadmin"),
            QStringList{"-h", qEnvironmentVariable("CUPS_SERVER")} + args);
    return p.waitForFinished(30000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

}  // namespace

bool FilaBrutaCups::disponivel() {
    return !qEnvironmentVariable("CUPS_SERVER").isEmpty();
}

// Port 0 lets the system pick a free one, which serverPort then tells.
FilaBrutaCups::FilaBrutaCups(const QString& prefixo)
    : nome_(prefixo + QString::number(QCoreApplication::applicationPid())) {
    if (!impressora_.listen(QHostAddress::LocalHost, 0)) return;
    criada_ = lpadmin({"-p", nome_, "-E", "-v",
                       QStringLiteral("socket://127.0.0.1:%1").arg(impressora_.serverPort()), "-m",
                       "raw"});
}

FilaBrutaCups::~FilaBrutaCups() {
    if (criada_) lpadmin({"-x", nome_});
}

// Empty when no connection comes within 60 seconds, and also when one closes without sending. The
// socket stays a child of the server object, which deletes it.
QByteArray FilaBrutaCups::recebe() {
    if (!impressora_.waitForNewConnection(60000)) return {};
    QTcpSocket* s = impressora_.nextPendingConnection();
    QByteArray recebido;
    const QDeadlineTimer prazo(30000);
    while (s->state() == QAbstractSocket::ConnectedState && !prazo.hasExpired()) {
        s->waitForReadyRead(200);
        recebido += s->readAll();
    }
    return recebido + s->readAll();
}

}  // namespace teste
