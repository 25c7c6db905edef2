#pragma once

#include <sys/resource.h>

namespace teste {

// While it lives, no file of the process grows past `bytes` (SIGXFSZ ignored): a write across
// the limit is cut short and the next one fails, as on a disk that fills part-way. The limit and
// the signal's handling are put back when it goes, however the test ends.
class LimiteArquivo {
  public:
    explicit LimiteArquivo(rlim_t bytes);
    ~LimiteArquivo();
    LimiteArquivo(const LimiteArquivo&) = delete;
    LimiteArquivo& operator=(const LimiteArquivo&) = delete;

  private:
    rlimit antes_{};
    void (*sinal_)(int) = nullptr;
};

}  // namespace teste
