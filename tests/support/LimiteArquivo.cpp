/*
 * Saves the file size limit and the signal's handler, then swaps both for the object's lifetime.
 */
#include "tests/support/LimiteArquivo.h"

#include <csignal>
#include <stdexcept>

namespace teste {

LimiteArquivo::LimiteArquivo(rlim_t bytes) {
    if (::getrlimit(RLIMIT_FSIZE, &antes_) != 0) throw std::runtime_error("getrlimit falhou");
    sinal_ = std::signal(SIGXFSZ, SIG_IGN);
    // Only the soft limit is lowered; the hard one stays, so the destructor may raise it back.
    rlimit limite = antes_;
    limite.rlim_cur = bytes;
    if (::setrlimit(RLIMIT_FSIZE, &limite) != 0) {
        std::signal(SIGXFSZ, sinal_);
        throw std::runtime_error("setrlimit falhou");
    }
}

LimiteArquivo::~LimiteArquivo() {
    ::setrlimit(RLIMIT_FSIZE, &antes_);
    std::signal(SIGXFSZ, sinal_);
}

}  // namespace teste
