#pragma once

#include <QProcess>
#include <QString>
#include <QTemporaryDir>

namespace teste {

// Two pseudo-terminals joined by socat: what one end's device writes the other end reads, as
// over a null-modem cable. The ends are symbolic links in a temporary folder.
class ParSerial {
  public:
    ParSerial();
    ~ParSerial();
    bool pronto() const { return pronto_; }
    QString programa() const { return dir_.path() + QStringLiteral("/programa"); }
    QString aparelho() const { return dir_.path() + QStringLiteral("/aparelho"); }

  private:
    QTemporaryDir dir_;
    QProcess socat_;
    bool pronto_ = false;
};

}  // namespace teste
