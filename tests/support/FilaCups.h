#pragma once

#include <QByteArray>
#include <QString>
#include <QTcpServer>

namespace teste {

// A raw queue of the private CUPS daemon of scripts/test whose device is a socket the test
// listens on: what reaches it is what the printer would get. Removed when the object goes.
class FilaBrutaCups {
  public:
    // False when no daemon runs (the test then fails under CI and skips elsewhere).
    static bool disponivel();
    explicit FilaBrutaCups(const QString& prefixo);
    ~FilaBrutaCups();
    FilaBrutaCups(const FilaBrutaCups&) = delete;
    FilaBrutaCups& operator=(const FilaBrutaCups&) = delete;

    bool criada() const { return criada_; }
    const QString& nome() const { return nome_; }
    // The bytes of the next job; empty when none arrives.
    QByteArray recebe();

  private:
    QTcpServer impressora_;
    QString nome_;
    bool criada_ = false;
};

}  // namespace teste

#define EXIGE_CUPS()                                                       \
    do {                                                                   \
        if (!teste::FilaBrutaCups::disponivel()) {                         \
            if (qEnvironmentVariableIsSet("CI"))                           \
                FAIL() << "servidor CUPS de teste ausente (scripts/test)"; \
            GTEST_SKIP() << "sem servidor CUPS de teste";                  \
        }                                                                  \
    } while (0)
