#pragma once

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

#include <condition_variable>
#include <mutex>
#include <thread>

struct fuse_session;
struct fuse_pollhandle;

namespace teste {

// A file of a FUSE mount of the test's own that answers write, poll and close as the kernel's
// USB printer driver does for a descriptor opened without blocking: a write hands up to 8 KB to
// one block in flight and returns at once; while a block is in flight a write is refused with
// EAGAIN and poll tells no room; the block completes only once the printer took all of it, at
// its own pace; a close drops what is still in flight (largados()); and it is open to one
// descriptor at a time (a second open fails with EBUSY). The printer takes
// `bytesPorSegundo` (none: it takes nothing, as one out of paper) and keeps what it took.
class ImpressoraUsb {
  public:
    explicit ImpressoraUsb(int bytesPorSegundo);
    ~ImpressoraUsb();
    ImpressoraUsb(const ImpressoraUsb&) = delete;
    ImpressoraUsb& operator=(const ImpressoraUsb&) = delete;

    // False, with erro() saying why, when the mount could not be made.
    bool pronto() const { return pronto_; }
    QString erro() const { return erro_; }
    QString caminho() const { return caminho_; }

    void defineRitmo(int bytesPorSegundo);
    // While on, every write fails with EIO, as a printer pulled out.
    void recusa(bool sim);
    // Pulled out (true): the block in flight is lost, poll tells a hang-up, opens and writes fail
    // with ENODEV; plugged in again (false).
    void desliga(bool sim);
    // The status request (LPGETSTATUS) fails with `erro`, as the USB printer's driver's does
    // (EIO) when the printer does not answer it; 0: the file answers no such request (ENOTTY).
    // The file system cannot hand a status byte back: its requests carry only what their number
    // encodes, and this one's encodes none.
    void falhaNoEstado(int erro);
    QByteArray recebido() const;
    qsizetype largados() const;
    // The largest block one write handed over.
    qsizetype maiorBloco() const;

    // For the mount's handlers.
    struct Handlers;

  private:
    void imprime();
    void avisaQueCabe();

    QTemporaryDir dir_;
    QString ponto_;
    QString caminho_;
    bool pronto_ = false;
    QString erro_;
    fuse_session* sessao_ = nullptr;
    std::thread laco_;
    std::thread impressora_;

    mutable std::mutex trava_;
    std::condition_variable aviso_;
    bool fim_ = false;
    int ritmo_ = 0;
    bool recusa_ = false;
    bool aberto_ = false;
    bool desligada_ = false;
    int erroEstado_ = 0;
    QByteArray emVoo_;       // the block in flight
    qsizetype tomados_ = 0;  // of it, what the printer took
    QByteArray recebido_;
    qsizetype largados_ = 0;
    qsizetype maiorBloco_ = 0;
    fuse_pollhandle* aguarda_ = nullptr;  // the poll to be told when the block completes
};

}  // namespace teste
