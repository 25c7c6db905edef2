#pragma once

#include <QByteArray>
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
// Lenta and Parada stand for a 9600-baud printer with a 4 KB pipe: Lenta reads about 1,000 bytes
// a second and keeps them (recebido()); Parada takes the first 4 KB and then no more.
class PortaMuda {
  public:
    enum Estado { Desligada, SemPapel, Lenta, Parada };
    PortaMuda(const QString& caminho, Estado estado);
    ~PortaMuda();
    PortaMuda(const PortaMuda&) = delete;
    PortaMuda& operator=(const PortaMuda&) = delete;

    QString caminho() const { return caminho_; }
    bool socorreu() const { return socorreu_; }
    QByteArray recebido() const;

  private:
    void socorre();
    void leDevagar();

    QString caminho_;
    int leitor_ = -1;
    std::atomic<bool> socorreu_{false};
    bool fim_ = false;
    mutable std::mutex trava_;
    std::condition_variable aviso_;
    QByteArray recebido_;
    std::thread socorro_;
};

}  // namespace teste
