/*
 * Makes the FIFO and puts it in the state asked for, then leaves one background thread with it. In
 * Lenta that thread reads at a steady pace; in the other states it sleeps until the object goes or
 * kSocorro passes, and then drains the FIFO to free a stuck writer. The destructor wakes the
 * thread through fim_ and aviso_.
 */
#include "tests/support/PortaMuda.h"

#include <QFile>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <stdexcept>

namespace teste {

namespace {
// Far beyond any deadline of the program: only a write that never ends meets it.
constexpr std::chrono::seconds kSocorro{30};
constexpr long long kBytesPorSegundo = 1000;
}  // namespace

PortaMuda::PortaMuda(const QString& caminho, Estado estado) : caminho_(caminho) {
    const QByteArray c = QFile::encodeName(caminho);
    if (::mkfifo(c.constData(), 0600) != 0) throw std::runtime_error("mkfifo " + c.toStdString());
    if (estado == Desligada) {
        socorro_ = std::thread([this] { socorre(); });
        return;
    }
    // Opened without blocking, as no writer exists yet. It must also come before the filling end
    // below, whose non-blocking open fails while the FIFO has no reader.
    leitor_ = ::open(c.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (leitor_ < 0) throw std::runtime_error("fifo " + c.toStdString());
    if (estado == SemPapel) {
        const int enche = ::open(c.constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
        if (enche < 0) throw std::runtime_error("fifo " + c.toStdString());
        const char bloco[4096] = {};
        // Writes until the full pipe refuses more. The bytes stay there after this end closes,
        // because leitor_ keeps the pipe alive.
        while (::write(enche, bloco, sizeof bloco) > 0) {
        }
        ::close(enche);
    } else if (::fcntl(leitor_, F_SETPIPE_SZ, 4096) < 0) {
        throw std::runtime_error("F_SETPIPE_SZ " + c.toStdString());
    }
    if (estado == Lenta)
        socorro_ = std::thread([this] { leDevagar(); });
    else
        socorro_ = std::thread([this] { socorre(); });
}

PortaMuda::~PortaMuda() {
    {
        std::lock_guard<std::mutex> g(trava_);
        fim_ = true;
    }
    aviso_.notify_all();
    // Joined before the close, as the thread reads from leitor_.
    socorro_.join();
    if (leitor_ >= 0) ::close(leitor_);
    ::unlink(QFile::encodeName(caminho_).constData());
}

QByteArray PortaMuda::recebido() const {
    std::lock_guard<std::mutex> g(trava_);
    return recebido_;
}

void PortaMuda::socorre() {
    std::unique_lock<std::mutex> g(trava_);
    // True means the object is going, so nothing needed rescue.
    if (aviso_.wait_for(g, kSocorro, [this] { return fim_; })) return;
    socorreu_ = true;
    // With no reader so far (Desligada), this open alone releases a writer blocked in its own
    // open.
    const int fd = leitor_ >= 0 ? leitor_
                                : ::open(QFile::encodeName(caminho_).constData(),
                                         O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    char lixo[4096];
    while (!aviso_.wait_for(g, std::chrono::milliseconds(20), [this] { return fim_; }))
        while (::read(fd, lixo, sizeof lixo) > 0) {
        }
    if (fd != leitor_) ::close(fd);
}

// Paced by the clock, not by its naps, so that a late wake-up on a loaded machine catches up;
// the time the pipe runs dry earns no credit.
void PortaMuda::leDevagar() {
    using Relogio = std::chrono::steady_clock;
    std::unique_lock<std::mutex> g(trava_);
    auto inicio = Relogio::now();
    long long lidos = 0;
    char bloco[4096];
    while (!aviso_.wait_for(g, std::chrono::milliseconds(20), [this] { return fim_; })) {
        const auto ms =
            std::chrono::duration_cast<std::chrono::milliseconds>(Relogio::now() - inicio);
        // After 500 ms with 480 bytes read, 20 are due.
        const long long devidos = ms.count() * kBytesPorSegundo / 1000 - lidos;
        if (devidos <= 0) continue;
        const ssize_t n =
            ::read(leitor_, bloco, static_cast<size_t>(std::min<long long>(devidos, sizeof bloco)));
        if (n > 0) {
            lidos += n;
            recebido_.append(bloco, n);
        }
        // A short or failed read means the pipe ran dry, so the count starts again from now.
        if (n < devidos) {
            inicio = Relogio::now();
            lidos = 0;
        }
    }
}

}  // namespace teste
