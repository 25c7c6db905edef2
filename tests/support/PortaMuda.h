#pragma once

#include <QString>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace teste {

// A FIFO standing for a printer that takes nothing: with no reader (switched off), or with a
// reader that never reads and a full pipe (out of paper). A write that waits for it without end
// is set free after a while by reading the FIFO, so that the test fails instead of hanging;
// socorreu() then tells.
class PortaMuda {
  public:
    enum Estado { Desligada, SemPapel };
    PortaMuda(const QString& caminho, Estado estado);
    ~PortaMuda();
    PortaMuda(const PortaMuda&) = delete;
    PortaMuda& operator=(const PortaMuda&) = delete;

    QString caminho() const { return caminho_; }
    bool socorreu() const { return socorreu_; }

  private:
    void socorre();

    QString caminho_;
    int leitor_ = -1;
    std::atomic<bool> socorreu_{false};
    bool fim_ = false;
    std::mutex trava_;
    std::condition_variable aviso_;
    std::thread socorro_;
};

}  // namespace teste
