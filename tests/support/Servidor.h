#pragma once

#include <QString>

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
