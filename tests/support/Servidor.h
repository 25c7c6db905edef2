#pragma once

#include <QProcess>
#include <QString>
#include <QTemporaryDir>

namespace teste {

// The Firebird server on loopback that scripts/test starts: CALVIRA_FB_HOST ("127.0.0.1/port"),
// CALVIRA_FB_SENHA (its SYSDBA password) and CALVIRA_FB_PASTA (a folder the server can write).
// Empty host when none runs; tests then fail under CI and skip elsewhere.
struct Servidor {
    QString host;
    QString senha;
    QString pasta;
    bool disponivel() const { return !host.isEmpty(); }
    // "host/port:pasta/nome" for a database file of the server.
    QString banco(const QString& nome) const { return host + u':' + pasta + u'/' + nome; }
};

Servidor servidorTeste();

// A Firebird server of the test's own on loopback (scripts/fb-server in the test's folder), for a
// test that stops or freezes it: the server the other tests share is never touched. Not
// disponivel() where no server can be started (the package missing).
// It ends with its test process however that ends (a failed assertion, an exception, a crash, a
// kill): a watcher in a session of its own (scripts/fb-server vigia) stops it and removes its
// folder once the pipe this process holds closes, and the destructor closes it and waits.
class ServidorProprio {
  public:
    ServidorProprio();
    ~ServidorProprio();
    ServidorProprio(const ServidorProprio&) = delete;
    ServidorProprio& operator=(const ServidorProprio&) = delete;

    const Servidor& servidor() const { return s_; }
    // Stopped and started again on the same port, password and folder, as after a reboot.
    void reinicia();
    // Stopped, for reinicia to start again on the same port, password and folder.
    void para();
    // Its processes stopped (SIGSTOP): the system still takes connections, nothing answers, as
    // with a cable pulled. descongela lets them go on.
    void congela();
    void descongela();
    // The session of the server's processes, for a test that checks they ended.
    qint64 sessao() const;

  private:
    bool roda(const QString& acao);
    void sinal(int sinal);
    QTemporaryDir dir_;
    QProcess vigia_;
    Servidor s_;
    bool congelado_ = false;
};

// A new database on the server for the running test, "<prefixo>-<pid>-<test>.fdb", with its
// schema and first-run rows; answers its name for OpcoesLogon. The installation's administrator
// password becomes the server's.
QString CriaBancoDoTeste(const Servidor& s, const QString& prefixo);

// In CI a missing server is a failure; on a developer's machine the test is skipped.
#define EXIGE_SERVIDOR(s)                                                      \
    do {                                                                       \
        if (!(s).disponivel()) {                                               \
            if (qEnvironmentVariableIsSet("CI"))                               \
                FAIL() << "servidor Firebird de teste ausente (scripts/test)"; \
            else                                                               \
                GTEST_SKIP() << "sem servidor Firebird de teste";              \
        }                                                                      \
    } while (0)

}  // namespace teste
