#include "platform/db/Fim.h"

#include <poll.h>

#include <atomic>

namespace plat::db {

namespace {
std::atomic<int> avisoDeFim{-1};
std::atomic<bool> encerrando{false};
}  // namespace

void DefineAvisoDeFim(int descritor) {
    avisoDeFim = descritor;
}

void MarcaEncerramento(bool sim) {
    encerrando = sim;
}

bool FimAvisado() {
    if (encerrando.load()) return true;
    const int fd = avisoDeFim.load();
    if (fd < 0) return false;
    pollfd p{fd, POLLIN, 0};
    return ::poll(&p, 1, 0) > 0 && (p.revents & POLLIN);
}

}  // namespace plat::db
