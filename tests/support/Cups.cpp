/*
 * Makes a raw print queue with the lpadmin command, its device a loopback port this process
 * listens on, and reads back what arrives there. The listening comes first because the port number
 * goes into the queue's device address.
 */
#include "tests/support/Cups.h"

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

// The process id in the name keeps the queues of programs running side by side apart.
FilaBruta::FilaBruta(const QString& prefixo)
    : nome_(prefixo + QString::number(QCoreApplication::applicationPid())) {
    if (!impressora_.listen(QHostAddress::LocalHost, 0)) return;
    criada_ = lpadmin({"-p", nome_, "-E", "-v",
                       QStringLiteral("socket://127.0.0.1:%1").arg(impressora_.serverPort()), "-m",
                       "raw"});
}

FilaBruta::~FilaBruta() {
    if (criada_) lpadmin({"-x", nome_});
}

QByteArray FilaBruta::proximoTrabalho() {
    if (!impressora_.waitForNewConnection(60000)) return "nada";
    QTcpSocket* s = impressora_.nextPendingConnection();
    QByteArray recebido;
    const QDeadlineTimer prazo(30000);
    // The sender's disconnect marks the end of the job; one that stays connected is cut after 30
    // seconds.
    while (s->state() == QAbstractSocket::ConnectedState && !prazo.hasExpired()) {
        s->waitForReadyRead(200);
        recebido += s->readAll();
    }
    recebido += s->readAll();
    delete s;
    return recebido;
}

}  // namespace teste
