#include "tests/support/Servidor.h"

#include "foundation/Config.h"
#include "foundation/Esquema.h"
#include "foundation/UnitLogon.h"
#include "tests/support/BancoTeste.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>

#include <cstdio>

#include <pwd.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

namespace teste {

Servidor servidorTeste() {
    return {qEnvironmentVariable("CALVIRA_FB_HOST"), qEnvironmentVariable("CALVIRA_FB_SENHA"),
            qEnvironmentVariable("CALVIRA_FB_PASTA")};
}

namespace {
// The test program keeps SIGTERM and SIGINT blocked for its main loop, and QProcess runs no fork
// handlers: the scripts and the server get them back, so that a stop ends the server in order.
void LiberaSinais(QProcess& p) {
    p.setChildProcessModifier([] {
        sigset_t nenhum;
        sigemptyset(&nenhum);
        ::sigprocmask(SIG_SETMASK, &nenhum, nullptr);
    });
}
}  // namespace

ServidorProprio::ServidorProprio() {
    // The watcher first, so that no moment of the server's life goes unwatched. Its standard
    // input is the pipe; its output goes nowhere, so that it holds no pipe of the test runner.
    vigia_.setProgram(QStringLiteral("setsid"));
    vigia_.setArguments({QStringLiteral(CALVIRA_FONTES "/scripts/fb-server"),
                         QStringLiteral("vigia"), dir_.path()});
    vigia_.setStandardOutputFile(QProcess::nullDevice());
    vigia_.setStandardErrorFile(QProcess::nullDevice());
    LiberaSinais(vigia_);
    vigia_.start();
    if (!vigia_.waitForStarted(-1) || !roda(QStringLiteral("start"))) s_ = {};
}

// The same road as when the test process dies: the watcher stops the server, frozen or not, and
// removes its folder. Thrown away with that folder, the server is killed first rather than
// given the seconds of its own orderly stop.
ServidorProprio::~ServidorProprio() {
    if (s_.disponivel()) sinal(SIGKILL);
    vigia_.closeWriteChannel();
    vigia_.waitForFinished(-1);
}

void ServidorProprio::reinicia() {
    ASSERT_TRUE(roda(QStringLiteral("restart")));
}

void ServidorProprio::para() {
    ASSERT_TRUE(roda(QStringLiteral("stop")));
}

void ServidorProprio::congela() {
    sinal(SIGSTOP);
    congelado_ = true;
}

void ServidorProprio::descongela() {
    if (!congelado_) return;
    sinal(SIGCONT);
    congelado_ = false;
}

qint64 ServidorProprio::sessao() const {
    QFile f(dir_.filePath(QStringLiteral("server.pid")));
    return f.open(QIODevice::ReadOnly) ? f.readAll().trimmed().toLongLong() : 0;
}

void ServidorProprio::sinal(int sinal) {
    const qint64 sid = sessao();
    ASSERT_GT(sid, 0);
    // Every process of its session: runuser and the server, which has a group of its own.
    int achados = 0;
    for (const QString& nome : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        bool numero = false;
        const qint64 pid = nome.toLongLong(&numero);
        if (!numero) continue;
        QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
        if (!stat.open(QIODevice::ReadOnly)) continue;
        const QByteArray linha = stat.readAll();
        // pid (comm) state ppid pgrp session ...
        const QList<QByteArray> campos = linha.mid(linha.lastIndexOf(')') + 2).split(' ');
        if (campos.size() > 3 && campos[3].toLongLong() == sid) {
            ASSERT_EQ(::kill(static_cast<pid_t>(pid), sinal), 0);
            ++achados;
        }
    }
    ASSERT_GE(achados, 2);
}

bool ServidorProprio::roda(const QString& acao) {
    QProcess p;
    LiberaSinais(p);
    p.start(QStringLiteral(CALVIRA_FONTES "/scripts/fb-server"), {acao, dir_.path()});
    if (!p.waitForFinished(-1) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        // Why it did not start, in the test's output: the script's words and the server's log.
        std::fputs(p.readAllStandardError().constData(), stderr);
        return false;
    }
    for (const QByteArray& l : p.readAllStandardOutput().split('\n')) {
        const QString linha = QString::fromUtf8(l).trimmed().remove(QStringLiteral("export "));
        const qsizetype eq = linha.indexOf(u'=');
        if (eq < 0) continue;
        const QString chave = linha.left(eq), valor = linha.mid(eq + 1);
        if (chave == u"CALVIRA_FB_HOST") s_.host = valor;
        if (chave == u"CALVIRA_FB_SENHA") s_.senha = valor;
        if (chave == u"CALVIRA_FB_PASTA") s_.pasta = valor;
    }
    return true;
}

namespace {
// The test program's template, copied into the server's folder and given to the server's user:
// building the schema on a server takes a second or so per test. False where it cannot be.
bool CopiaDoModelo(const QString& arquivo) {
    const passwd* dono = ::getpwnam("firebird");
    const QByteArray nome = QFile::encodeName(arquivo);
    if (dono && QFile::copy(ModeloDoBanco(), arquivo) &&
        ::chown(nome.constData(), dono->pw_uid, dono->pw_gid) == 0 &&
        ::chmod(nome.constData(), 0660) == 0)
        return true;
    QFile::remove(arquivo);
    return false;
}
}  // namespace

QString CriaBancoDoTeste(const Servidor& s, const QString& prefixo) {
    Instalacao::grava(QStringLiteral("SenhaAdministrador"), s.senha);
    // A parameterised test's name holds a "/", which no file name may.
    const QString teste =
        QString::fromUtf8(::testing::UnitTest::GetInstance()->current_test_info()->name())
            .replace(u'/', u'-');
    const QString nome = prefixo + u'-' + QString::number(QCoreApplication::applicationPid()) +
                         u'-' + teste + QStringLiteral(".fdb");
    const QString banco = s.banco(nome);
    if (!CopiaDoModelo(s.pasta + u'/' + nome))
        CriaBancoNovo(*plat::db::Conexao::cria(OpcoesLogon(banco)));
    return banco;
}

}  // namespace teste
