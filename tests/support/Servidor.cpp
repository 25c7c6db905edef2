#include "tests/support/Servidor.h"

#include "foundation/Config.h"
#include "foundation/Esquema.h"
#include "foundation/UnitLogon.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>

#include <signal.h>

#include <gtest/gtest.h>

namespace teste {

Servidor servidorTeste() {
    return {qEnvironmentVariable("CALVIRA_FB_HOST"), qEnvironmentVariable("CALVIRA_FB_SENHA"),
            qEnvironmentVariable("CALVIRA_FB_PASTA")};
}

ServidorProprio::ServidorProprio() {
    // The server runs as its own user, which must reach its folder inside this one.
    QFile::setPermissions(dir_.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                           QFileDevice::ExeOwner | QFileDevice::ReadOther |
                                           QFileDevice::ExeOther | QFileDevice::ReadGroup |
                                           QFileDevice::ExeGroup);
    if (!roda(QStringLiteral("start"))) s_ = {};
}

ServidorProprio::~ServidorProprio() {
    descongela();
    roda(QStringLiteral("stop"));
}

void ServidorProprio::reinicia() {
    ASSERT_TRUE(roda(QStringLiteral("restart")));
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

void ServidorProprio::sinal(int sinal) {
    QFile f(dir_.filePath(QStringLiteral("fb/server.pid")));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const qint64 sessao = f.readAll().trimmed().toLongLong();
    ASSERT_GT(sessao, 0);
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
        if (campos.size() > 3 && campos[3].toLongLong() == sessao) {
            ASSERT_EQ(::kill(static_cast<pid_t>(pid), sinal), 0);
            ++achados;
        }
    }
    ASSERT_GE(achados, 2);
}

bool ServidorProprio::roda(const QString& acao) {
    QProcess p;
    p.start(QStringLiteral(CALVIRA_FONTES "/scripts/fb-server"),
            {acao, dir_.filePath(QStringLiteral("fb"))});
    if (!p.waitForFinished(-1) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        return false;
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

QString CriaBancoDoTeste(const Servidor& s, const QString& prefixo) {
    Instalacao::grava(QStringLiteral("SenhaAdministrador"), s.senha);
    // A parameterised test's name holds a "/", which no file name may.
    const QString teste =
        QString::fromUtf8(::testing::UnitTest::GetInstance()->current_test_info()->name())
            .replace(u'/', u'-');
    const QString banco =
        s.banco(prefixo + u'-' + QString::number(QCoreApplication::applicationPid()) + u'-' +
                teste + QStringLiteral(".fdb"));
    CriaBancoNovo(*plat::db::Conexao::cria(OpcoesLogon(banco)));
    return banco;
}

}  // namespace teste
