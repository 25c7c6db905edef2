#include "tests/support/PortaMuda.h"

#include <QFile>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <stdexcept>

namespace teste {

namespace {
// Far beyond any deadline of the program: only a write that never ends meets it.
constexpr std::chrono::seconds kSocorro{30};
}  // namespace

PortaMuda::PortaMuda(const QString& caminho, Estado estado) : caminho_(caminho) {
    const QByteArray c = QFile::encodeName(caminho);
    if (::mkfifo(c.constData(), 0600) != 0) throw std::runtime_error("mkfifo " + c.toStdString());
    if (estado == SemPapel) {
        leitor_ = ::open(c.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        const int enche = ::open(c.constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
        if (leitor_ < 0 || enche < 0) throw std::runtime_error("fifo " + c.toStdString());
        const char bloco[4096] = {};
        while (::write(enche, bloco, sizeof bloco) > 0) {
        }
        ::close(enche);
    }
    socorro_ = std::thread([this] { socorre(); });
}

PortaMuda::~PortaMuda() {
    {
        std::lock_guard<std::mutex> g(trava_);
        fim_ = true;
    }
    aviso_.notify_all();
    socorro_.join();
    if (leitor_ >= 0) ::close(leitor_);
    ::unlink(QFile::encodeName(caminho_).constData());
}

void PortaMuda::socorre() {
    std::unique_lock<std::mutex> g(trava_);
    if (aviso_.wait_for(g, kSocorro, [this] { return fim_; })) return;
    socorreu_ = true;
    const int fd = leitor_ >= 0 ? leitor_
                                : ::open(QFile::encodeName(caminho_).constData(),
                                         O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    char lixo[4096];
    while (!aviso_.wait_for(g, std::chrono::milliseconds(20), [this] { return fim_; }))
        while (::read(fd, lixo, sizeof lixo) > 0) {
        }
    if (fd != leitor_) ::close(fd);
}

}  // namespace teste
