/*
 * Starts the writer program and gathers its standard output until it says "gravando", ends by
 * itself or exhausts the time. The destructor kills it through mata(), which does nothing to a
 * process already ended.
 */
#include "tests/support/GravacaoParada.h"

#include <QDeadlineTimer>

namespace teste {

GravacaoParada::GravacaoParada(const QStringList& argumentos) {
    processo_.start(QStringLiteral(CALVIRA_GRAVA_RASCUNHO), argumentos);
    // Far beyond what the start takes on a loaded machine.
    const QDeadlineTimer limite(60000);
    while (!saida_.contains("gravando\n") && processo_.state() != QProcess::NotRunning &&
           !limite.hasExpired()) {
        // Waits only for what is left of the one limit, so output arriving in pieces does not
        // restart the 60 seconds.
        processo_.waitForReadyRead(int(limite.remainingTime()));
        saida_ += processo_.readAllStandardOutput();
    }
    parada_ = saida_.contains("gravando\n");
}

GravacaoParada::~GravacaoParada() {
    mata();
}

QString GravacaoParada::relato() const {
    return QStringLiteral("saída %1, estado %2, código %3")
        .arg(QString::fromLocal8Bit(saida_))
        .arg(int(processo_.state()))
        .arg(processo_.exitCode());
}

void GravacaoParada::mata() {
    if (processo_.state() == QProcess::NotRunning) return;
    processo_.kill();
    processo_.waitForFinished(60000);
}

}  // namespace teste
