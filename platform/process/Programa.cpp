#include "platform/process/Programa.h"

#include <QFile>
#include <QStandardPaths>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <vector>

namespace plat::process {

namespace {

// Every descriptor above the standard three closes at the exec; the pipe that tells a failed
// exec stays usable until then. Older kernels lack the flag: each one is marked instead.
void FechaNoExec(int ultimo) {
    if (::close_range(3, ~0U, CLOSE_RANGE_CLOEXEC) == 0) return;
    for (int fd = 3; fd <= ultimo; ++fd) ::fcntl(fd, F_SETFD, FD_CLOEXEC);
}

}  // namespace

bool IniciaPrograma(const QString& programa, const QStringList& argumentos) {
    const QString caminho =
        programa.contains(u'/') ? programa : QStandardPaths::findExecutable(programa);
    if (caminho.isEmpty()) return false;
    // Everything the children use is made before the fork: after it, only calls that are safe
    // in the copy of a process with threads.
    std::vector<QByteArray> textos{QFile::encodeName(caminho)};
    for (const QString& a : argumentos) textos.push_back(a.toLocal8Bit());
    std::vector<char*> argv;
    for (QByteArray& t : textos) argv.push_back(t.data());
    argv.push_back(nullptr);
    rlimit limite{1 << 20, 1 << 20};
    ::getrlimit(RLIMIT_NOFILE, &limite);
    const int ultimo = int(std::min<rlim_t>(limite.rlim_cur, 1 << 20)) - 1;

    int aviso[2];
    if (::pipe2(aviso, O_CLOEXEC) != 0) return false;
    const pid_t filho = ::fork();
    if (filho == 0) {
        // Its own session, and a grandchild for the program: ours need not reap it.
        ::close(aviso[0]);
        ::setsid();
        const pid_t neto = ::fork();
        if (neto != 0) {
            int erro = errno;
            if (neto < 0) (void)!::write(aviso[1], &erro, sizeof erro);
            ::_exit(neto < 0 ? 1 : 0);
        }
        ::signal(SIGPIPE, SIG_DFL);
        FechaNoExec(ultimo);
        ::execv(argv[0], argv.data());
        int erro = errno;
        (void)!::write(aviso[1], &erro, sizeof erro);
        ::_exit(127);
    }
    ::close(aviso[1]);
    if (filho < 0) {
        ::close(aviso[0]);
        return false;
    }
    while (::waitpid(filho, nullptr, 0) < 0 && errno == EINTR) {
    }
    // Nothing comes through when the exec closed the pipe.
    int erro = 0;
    ssize_t n;
    while ((n = ::read(aviso[0], &erro, sizeof erro)) < 0 && errno == EINTR) {
    }
    ::close(aviso[0]);
    return n == 0;
}

}  // namespace plat::process
