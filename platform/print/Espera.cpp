#include "platform/print/Interno.h"

#include "platform/ui/Aplicacao.h"
#include "platform/ui/Modal.h"

#include <QCoreApplication>
#include <QThread>

#include <poll.h>
#include <sys/eventfd.h>

#include <algorithm>
#include <cerrno>

namespace plat::print::interno {

namespace ui = plat::ui;

std::atomic<bool> parando{false};

// Written by the queues' end, read by their threads' waits.
int avisoParada() {
    static const int fd = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    return fd;
}

// A printer that takes nothing must not keep SIGTERM waiting.
Espera espera(int fd, short eventos, Relogio::time_point limite) {
    const bool janela = qApp && QThread::currentThread() == qApp->thread();
    for (;;) {
        if ((janela && ui::ProgramaEncerrando()) || parando) return Espera::Fim;
        const auto falta =
            std::chrono::ceil<std::chrono::milliseconds>(limite - Relogio::now()).count();
        if (falta <= 0) return Espera::Prazo;
        pollfd p[3] = {{eventos ? fd : -1, eventos, 0},
                       {ui::AvisoDeFim(), POLLIN, 0},
                       {avisoParada(), POLLIN, 0}};
        const int n = ::poll(p, 3, int(std::min<long long>(falta, 60000)));
        if (n < 0 && errno != EINTR) return Espera::Pronta;  // the write tells why
        if ((p[1].revents | p[2].revents) & POLLIN) return Espera::Fim;
        if (p[0].revents) return Espera::Pronta;
    }
}

}  // namespace plat::print::interno
