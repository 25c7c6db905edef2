/*
 * Runs socat with both ends linked into the temporary folder and polls until the two links exist,
 * since a started process does not yet mean ready terminals.
 */
#include "tests/support/ParSerial.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QThread>

namespace teste {

ParSerial::ParSerial() {
    const auto ponta = [](const QString& link) {
        return QStringLiteral("pty,raw,echo=0,link=") + link;
    };
    socat_.start(QStringLiteral("socat"), {ponta(programa()), ponta(aparelho())});
    if (!socat_.waitForStarted(5000)) return;
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < 10000) {
        if (QFileInfo::exists(programa()) && QFileInfo::exists(aparelho())) {
            pronto_ = true;
            return;
        }
        QThread::msleep(20);
    }
}

ParSerial::~ParSerial() {
    // Asked to end first, and killed only if still running after three seconds.
    socat_.terminate();
    if (!socat_.waitForFinished(3000)) socat_.kill();
    socat_.waitForFinished(3000);
}

}  // namespace teste
