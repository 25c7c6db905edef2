#include "tests/support/Servidor.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QThread>

#include <signal.h>

#include <gtest/gtest.h>

namespace {

// Processes of the session still running (zombies left out).
int Vivos(qint64 sessao) {
    int vivos = 0;
    for (const QString& nome : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        QFile stat(QStringLiteral("/proc/%1/stat").arg(nome));
        if (!stat.open(QIODevice::ReadOnly)) continue;
        const QByteArray linha = stat.readAll();
        // pid (comm) state ppid pgrp session ...
        const QList<QByteArray> campos = linha.mid(linha.lastIndexOf(')') + 2).split(' ');
        if (campos.size() > 3 && campos[3].toLongLong() == sessao && campos[0] != "Z") ++vivos;
    }
    return vivos;
}

// Far beyond the watcher's stop (up to 15 seconds); only a server left behind meets it.
template <typename F>
bool Ate(F pronto) {
    QDeadlineTimer limite(std::chrono::minutes(2));
    while (!pronto()) {
        if (limite.hasExpired()) return false;
        QThread::msleep(20);
    }
    return true;
}

struct Morte {
    const char* modo;
    int sinal;  // sent by the test; 0 when the process dies by itself
};
void PrintTo(const Morte& m, std::ostream* os) {
    *os << m.modo << ' ' << m.sinal;
}

// A test process that dies with its own server running, frozen or not, leaves no server behind.
class FimDoProcessoTest : public ::testing::TestWithParam<Morte> {};

TEST_P(FimDoProcessoTest, LevaOServidorJunto) {
    QProcess filho;
    filho.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    filho.start(QStringLiteral(CALVIRA_SERVIDOR_FILHO), {QString::fromLatin1(GetParam().modo)});
    while (!filho.canReadLine() && filho.waitForReadyRead(-1)) {
    }
    if (!filho.canReadLine()) {
        filho.waitForFinished(-1);
        if (filho.exitCode() == 3 && !qEnvironmentVariableIsSet("CI"))
            GTEST_SKIP() << "sem servidor Firebird";
        FAIL() << "o filho terminou sem servidor: " << filho.exitCode();
    }
    const QList<QByteArray> linha = filho.readLine().trimmed().split(' ');
    ASSERT_EQ(linha.size(), 2);
    const qint64 sessao = linha[0].toLongLong();
    // The data folder lies in the server's own one, which the watcher removes.
    const QString pasta = QFileInfo(QString::fromLocal8Bit(linha[1])).path();
    ASSERT_GT(sessao, 0);
    ASSERT_GE(Vivos(sessao), 2);
    ASSERT_TRUE(QFileInfo::exists(pasta));

    if (GetParam().sinal) ::kill(static_cast<pid_t>(filho.processId()), GetParam().sinal);
    ASSERT_TRUE(filho.waitForFinished(-1));
    EXPECT_EQ(filho.exitStatus(), QProcess::CrashExit);
    EXPECT_TRUE(Ate([&] { return Vivos(sessao) == 0; })) << Vivos(sessao) << " vivos";
    EXPECT_TRUE(Ate([&] { return !QFileInfo::exists(pasta); })) << pasta.toStdString();
    if (QFileInfo::exists(pasta)) {
        // Left behind: stopped here, so that the failure leaves no server running.
        QProcess::execute(QStringLiteral(CALVIRA_FONTES "/scripts/fb-server"),
                          {QStringLiteral("stop"), pasta});
        QDir(pasta).removeRecursively();
    }
}

INSTANTIATE_TEST_SUITE_P(Mortes, FimDoProcessoTest,
                         ::testing::Values(Morte{"espera", SIGKILL}, Morte{"espera", SIGTERM},
                                           Morte{"congela", SIGKILL}, Morte{"aborta", 0},
                                           Morte{"falha", 0}),
                         [](const auto& i) {
                             return std::string(i.param.modo) + std::to_string(i.param.sinal);
                         });

}  // namespace
