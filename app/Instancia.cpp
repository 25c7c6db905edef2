/*
 * Holds a local socket name per user and installation root, so that a second start finds the
 * first. The constructor probes the name as a client: if a copy answers, it sends its request and
 * never listens; otherwise it takes the name over. Later starts then reach chamado through the
 * event loop.
 */
#include "app/Instancia.h"

#include "foundation/Config.h"

#include <QApplication>
#include <QCryptographicHash>
#include <QLocalServer>
#include <QLocalSocket>
#include <QWidget>

#include <unistd.h>

InstanciaUnica::InstanciaUnica(const QString& titulo) {
    // One copy per user and installation root.
    const QByteArray raiz =
        QCryptographicHash::hash(PastaTessmor().toUtf8(), QCryptographicHash::Sha1)
            .toHex()
            .left(12);
    // Two roots of one user give different hash parts, so their copies run side by side.
    const QString nome = titulo + QStringLiteral("-") + QString::number(::getuid()) + u'-' +
                         QString::fromLatin1(raiz);
    QLocalSocket sonda;
    sonda.connectToServer(nome);
    if (sonda.waitForConnected(500)) {
        sonda.write("frente\n");
        sonda.waitForBytesWritten(500);
        sonda.disconnectFromServer();
        outra_ = true;
        return;
    }
    // A name left by a copy that crashed would refuse the listen.
    QLocalServer::removeServer(nome);
    servidor_ = new QLocalServer(this);
    servidor_->listen(nome);
    connect(servidor_, &QLocalServer::newConnection, this, &InstanciaUnica::chamado);
}

// The connection itself is the request: the bytes sent are not read.
void InstanciaUnica::chamado() {
    while (QLocalSocket* s = servidor_->nextPendingConnection()) {
        connect(s, &QLocalSocket::disconnected, s, &QObject::deleteLater);
        TrazAFrente();
    }
}

void InstanciaUnica::TrazAFrente() {
    // A modal dialog comes first, as it blocks the windows behind it.
    QWidget* w = QApplication::activeModalWidget();
    if (!w) w = QApplication::activeWindow();
    if (!w) {
        for (QWidget* t : QApplication::topLevelWidgets())
            if (t->isVisible()) w = t;
    }
    if (!w) return;
    // Minimising keeps the maximised flag beside the minimised one.
    if (w->isMinimized()) w->setWindowState(w->windowState() & ~Qt::WindowMinimized);
    w->raise();
    w->activateWindow();
}
