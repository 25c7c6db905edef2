#pragma once

#include <QByteArray>
#include <QString>
#include <QTcpServer>

namespace teste {

// A raw queue of the private CUPS daemon that scripts/test starts (CUPS_SERVER), whose device
// is a socket this object listens on: what the printer gets is read back as bytes. The queue
// is removed with the object.
class FilaBruta {
  public:
    static bool disponivel() { return !qEnvironmentVariable("CUPS_SERVER").isEmpty(); }
    explicit FilaBruta(const QString& prefixo);
    ~FilaBruta();
    FilaBruta(const FilaBruta&) = delete;
    FilaBruta& operator=(const FilaBruta&) = delete;

    bool criada() const { return criada_; }
    const QString& nome() const { return nome_; }
    // The bytes of the next job to reach the printer; "nada" when none comes within a minute.
    QByteArray proximoTrabalho();

  private:
    QTcpServer impressora_;
    QString nome_;
    bool criada_ = false;
};

// In CI a missing daemon is a failure; on a developer's machine the test is skipped.
#define EXIGE_CUPS()                                                       \
    do {                                                                   \
        if (!teste::FilaBruta::disponivel()) {                             \
            if (qEnvironmentVariableIsSet("CI"))                           \
                FAIL() << "servidor CUPS de teste ausente (scripts/test)"; \
            GTEST_SKIP() << "sem servidor CUPS de teste";                  \
        }                                                                  \
    } while (0)

}  // namespace teste
