#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>

namespace plat::db {

// Watches the calls of one attachment to a server from a thread of its own. A call still
// unanswered at the bound is given up only when the server does not show it at work: `trabalha`
// asks it (by a second, short attachment) `antecedencia` before the bound (half the bound at
// most), so that its answer counts against the bound too; while it says yes, the watch asks again
// a bound later, and once it says no, the call is given up at its bound. Told that the program
// ends, a call still waiting after a short grace is given up at once. The calls only mark their
// start and end; the thread wakes a few times a second while one runs and sleeps otherwise.
class Vigia {
  public:
    struct Acoes {
        // Gives the call up (the engine's abort): the call fails at once. Called with the
        // watch's lock held, so that fim() waits for it: it must not call back into the watch.
        std::function<void()> desiste;
        // Whether the server still works on the call; may take a few seconds, and is called
        // without the lock.
        std::function<bool()> trabalha;
        // Whether the program was told to end.
        std::function<bool()> fimAvisado;
    };
    using Duracao = std::chrono::milliseconds;

    explicit Vigia(Acoes acoes, Duracao intervalo = Duracao(200),
                   Duracao antecedencia = Duracao(0));
    ~Vigia();
    Vigia(const Vigia&) = delete;
    Vigia& operator=(const Vigia&) = delete;

    // A call starts; `limite` 0: no bound, only the end notice.
    void inicio(Duracao limite);
    // The call ended; whether it was given up.
    bool fim();
    // Whether the call under way was given up, the watch going on.
    bool desistiu();
    // Once the program was told to end, a call still waiting this long is given up.
    static constexpr Duracao kCarencia{2000};

  private:
    void roda();

    Acoes acoes_;
    Duracao intervalo_;
    Duracao antecedencia_;
    std::mutex m_;
    std::condition_variable cv_;
    bool parar_ = false;
    bool emCurso_ = false;
    bool desistiu_ = false;
    std::uint64_t geracao_ = 0;
    Duracao limite_{0};
    std::chrono::steady_clock::time_point comeco_;
    // The bound of the call under way, moved on while the server works on it; once it said it
    // does not, the call is given up there.
    std::chrono::steady_clock::time_point proximaConsulta_;
    bool parado_ = false;
    std::thread thread_;
};

}  // namespace plat::db
