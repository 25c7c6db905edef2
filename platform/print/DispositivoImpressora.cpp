#include "platform/print/Interno.h"

#include "platform/text/ArquivoLinhas.h"

#include <linux/lp.h>
#include <poll.h>
#include <sys/ioctl.h>

#include <cerrno>

namespace plat::print::interno {

QString motivoDoEstado(int estado) {
    if (estado & LP_POUTPA) return QStringLiteral("sem papel");
    if (!(estado & LP_PSELECD)) return QStringLiteral("desligada");
    return QString();
}

namespace {
// Where the driver answers LPGETSTATUS (the USB and the parallel printer drivers), its status
// byte; a driver that cannot reach the printer says why in its error.
QString motivo(int fd) {
    int estado = 0;
    if (::ioctl(fd, LPGETSTATUS, &estado) == 0) return motivoDoEstado(estado);
    if (errno == ENOTTY || errno == EINVAL || errno == ENOSYS) return QString();
    return text::motivoSistema(errno);
}

// The USB printer driver returns from a write opened without blocking as soon as it submitted
// the block, tells of room only once the printer took it, and kills the block still in flight
// at the close: the job is the printer's only once the device is writable again. The parallel
// printer driver writes through before it returns and has no poll of its own, which the system
// answers as writable. A device that fails (pulled out) holds what it had: -1.
int emVoo(int fd) {
    pollfd p{fd, POLLOUT, 0};
    if (::poll(&p, 1, 0) != 1) return 1;
    if (p.revents & (POLLERR | POLLHUP | POLLNVAL)) return -1;
    return p.revents & POLLOUT ? 0 : 1;
}
}  // namespace

const Modo& modoImpressora() {
    static const Modo m{emVoo, POLLOUT, motivo, [](int) {}};
    return m;
}

}  // namespace plat::print::interno
