#pragma once

#include <QByteArray>
#include <QString>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace teste {

// A pseudo-terminal standing for a serial printer that prints slowly: once started, a reader
// takes from its other end `bytesPorSegundo` bytes a second, or else one line each `porLinha`,
// and keeps them (recebido()). Its room shows only after the reader has taken a chunk. The device
// is held open here too, as a port's device stays, so that the program's close loses nothing.
class TerminalLento {
  public:
    struct Ritmo {
        int bytesPorSegundo = 0;
        std::chrono::milliseconds porLinha{0};
    };
    explicit TerminalLento(Ritmo ritmo);
    ~TerminalLento();
    TerminalLento(const TerminalLento&) = delete;
    TerminalLento& operator=(const TerminalLento&) = delete;

    bool pronto() const { return mestre_ >= 0 && aparelho_ >= 0; }
    QString caminho() const { return caminho_; }
    // Writes through the device, as another writer, until its buffer is full; answers what went.
    QByteArray enche(const QByteArray& linha);
    void comeca();
    // From now on the reader takes all there is at once.
    void esvazia();
    QByteArray recebido() const;

  private:
    void le();

    Ritmo ritmo_;
    QString caminho_;
    int mestre_ = -1;
    int aparelho_ = -1;
    bool lendo_ = false;
    bool depressa_ = false;
    bool fim_ = false;
    mutable std::mutex trava_;
    std::condition_variable aviso_;
    QByteArray recebido_;
    std::thread leitor_;
};

}  // namespace teste
