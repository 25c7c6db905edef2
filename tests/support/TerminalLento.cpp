#include "tests/support/TerminalLento.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QThread>

#include <fcntl.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>

namespace teste {

namespace {
// What the reader's side of a terminal holds at most (the kernel's N_TTY_BUF_SIZE).
constexpr int kLeituraTerminal = 4096;
}  // namespace

TerminalLento::TerminalLento(Ritmo ritmo) : ritmo_(ritmo) {
    mestre_ = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC | O_NONBLOCK);
    char nome[128];
    if (mestre_ < 0 || ::grantpt(mestre_) != 0 || ::unlockpt(mestre_) != 0 ||
        ::ptsname_r(mestre_, nome, sizeof nome) != 0)
        return;
    caminho_ = QFile::decodeName(nome);
    aparelho_ = ::open(nome, O_RDWR | O_NOCTTY | O_CLOEXEC | O_NONBLOCK);
    termios t{};
    if (aparelho_ >= 0 && ::tcgetattr(aparelho_, &t) == 0) {
        ::cfmakeraw(&t);
        t.c_cflag |= CLOCAL;
        ::tcsetattr(aparelho_, TCSANOW, &t);
    }
    leitor_ = std::thread([this] { le(); });
}

TerminalLento::~TerminalLento() {
    {
        std::lock_guard<std::mutex> g(trava_);
        fim_ = true;
    }
    aviso_.notify_all();
    leitor_.join();
    if (aparelho_ >= 0) ::close(aparelho_);
    if (mestre_ >= 0) ::close(mestre_);
}

// The buffer is full once the reader's side holds all it can and the writer's takes nothing:
// the system moves the bytes from one to the other a moment after they are written.
QByteArray TerminalLento::enche(const QByteArray& linha) {
    QByteArray foi;
    const QDeadlineTimer limite(60000);
    int naLeitura = 0;
    while (!limite.hasExpired()) {
        ssize_t n;
        while ((n = ::write(aparelho_, linha.constData(), size_t(linha.size()))) > 0)
            foi += linha.left(n);
        if (::ioctl(mestre_, FIONREAD, &naLeitura) == 0 && naLeitura >= kLeituraTerminal - 1) break;
        QThread::msleep(10);
    }
    return foi;
}

void TerminalLento::comeca() {
    {
        std::lock_guard<std::mutex> g(trava_);
        lendo_ = true;
    }
    aviso_.notify_all();
}

void TerminalLento::esvazia() {
    {
        std::lock_guard<std::mutex> g(trava_);
        lendo_ = depressa_ = true;
    }
    aviso_.notify_all();
}

QByteArray TerminalLento::recebido() const {
    std::lock_guard<std::mutex> g(trava_);
    return recebido_;
}

// Paced by the clock, not by its naps, so that a late wake-up on a loaded machine catches up;
// the time the terminal runs dry earns no credit.
void TerminalLento::le() {
    using Relogio = std::chrono::steady_clock;
    std::unique_lock<std::mutex> g(trava_);
    aviso_.wait(g, [this] { return lendo_ || fim_; });
    auto inicio = Relogio::now();
    long long feitos = 0;  // bytes, or lines
    while (!aviso_.wait_for(g, std::chrono::milliseconds(20), [this] { return fim_; })) {
        const auto ms =
            std::chrono::duration_cast<std::chrono::milliseconds>(Relogio::now() - inicio).count();
        const long long devidos =
            depressa_ ? 1 << 20
            : ritmo_.bytesPorSegundo > 0
                ? ms * ritmo_.bytesPorSegundo / 1000 - feitos
                : ms / std::max<long long>(1, ritmo_.porLinha.count()) - feitos;
        long long lidos = 0;
        char c[4096];
        while (lidos < devidos) {
            const bool porLinha = !depressa_ && ritmo_.bytesPorSegundo <= 0;
            const size_t quer =
                porLinha ? 1 : size_t(std::min<long long>(devidos - lidos, sizeof c));
            const ssize_t n = ::read(mestre_, c, quer);
            if (n <= 0) break;
            recebido_.append(c, n);
            if (!porLinha)
                lidos += n;
            else if (c[0] == '\n')
                ++lidos;
        }
        feitos += lidos;
        if (lidos < devidos && !depressa_) {
            inicio = Relogio::now();
            feitos = 0;
        }
    }
}

}  // namespace teste
