#include "platform/print/Interno.h"

#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

namespace plat::print::interno {

void modoBruto(int fd) {
    if (!::isatty(fd)) return;
    termios t{};
    if (::tcgetattr(fd, &t) != 0) return;
    ::cfmakeraw(&t);
    t.c_cflag |= CLOCAL;
    ::tcsetattr(fd, TCSANOW, &t);
}

namespace {
int naFila(int fd) {
    int n = 0;
    return ::ioctl(fd, TIOCOUTQ, &n) == 0 ? n : 0;
}
}  // namespace

// A serial line: a write fills its output queue, which the line sends on at its speed; the job
// is the printer's once the queue is empty (TIOCOUTQ), and a queue that shrinks is progress. A
// line held by its handshake cannot say why. What it has not sent of a job given up is dropped,
// so that its close does not wait.
const Modo& modoSerial() {
    static const Modo m{naFila, 0, [](int) { return QString(); },
                        [](int fd) {
                            if (naFila(fd) > 0) ::tcflush(fd, TCOFLUSH);
                        }};
    return m;
}

}  // namespace plat::print::interno
