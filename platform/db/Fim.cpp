/*
 * Tells whether the program was told to end and until when its calls may still wait. The flag is
 * asked first, then the descriptor, polled with no wait and left unread so that the main loop
 * still finds its signal. Whichever call first sees the end fixes the moment the grace counts
 * from.
 */
#include "platform/db/Fim.h"

#include <poll.h>

#include <atomic>

namespace plat::db {

namespace {
std::atomic<int> avisoDeFim{-1};
std::atomic<bool> encerrando{false};
// When the end was first seen (steady clock ticks), 0 while it was not.
std::atomic<std::chrono::steady_clock::rep> vistoEm{0};

bool avisado() {
    if (encerrando.load()) return true;
    const int fd = avisoDeFim.load();
    if (fd < 0) return false;
    pollfd p{fd, POLLIN, 0};
    return ::poll(&p, 1, 0) > 0 && (p.revents & POLLIN);
}
}  // namespace

void DefineAvisoDeFim(int descritor) {
    avisoDeFim = descritor;
}

void MarcaEncerramento(bool sim) {
    // Cleared so that a later end gets a full grace.
    if (!sim) vistoEm = 0;
    encerrando = sim;
    if (sim) FimAvisado();
}

bool FimAvisado() {
    if (!avisado()) return false;
    std::chrono::steady_clock::rep nenhum = 0;
    // Stores only over 0, so later calls do not move the deadline: first seen at 10 s, it stays at
    // 12 s.
    vistoEm.compare_exchange_strong(nenhum,
                                    std::chrono::steady_clock::now().time_since_epoch().count());
    return true;
}

std::chrono::steady_clock::time_point PrazoDoFim() {
    if (!FimAvisado()) return std::chrono::steady_clock::time_point::max();
    return std::chrono::steady_clock::time_point(std::chrono::steady_clock::duration(vistoEm)) +
           kCarenciaDoFim;
}

}  // namespace plat::db
