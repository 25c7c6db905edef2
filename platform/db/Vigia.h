#pragma once

#include "platform/db/Fim.h"

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>

namespace plat::db {

// Watches the calls of one attachment to a server from a thread of its own. A call the server
// has not answered for a few seconds is asked about (`trabalha`, by a second, short attachment),
// and again every few seconds while it waits: a server that shows it at work moves its bound on;
// one that answers, twice, that the attachment is idle or gone has long answered a call whose
// answer was lost, and the call is given up then; with no answer to the question either (the
// network gone), the call is given up at its bound, or once the question in flight then returns.
// Told that the program ends, a call still waiting is given up once the end's grace ran out (a
// call begun after that has a short moment of its own). The calls only mark their start and end;
// the thread wakes a few times a second while one runs and sleeps otherwise.
class Vigia {
  public:
    using Duracao = std::chrono::milliseconds;
    struct Acoes {
        // Gives the call up (the engine's abort): the call fails at once. Called with the
        // watch's lock held, so that fim() waits for it: it must not call back into the watch.
        std::function<void()> desiste;
        // Whether the server still works on the call: true, false (idle, or the attachment gone),
        // or empty when it could not tell. Waits no longer than `espera`, and stops waiting once
        // `basta` says the answer is not wanted any more; called without the lock.
        std::function<std::optional<bool>(Duracao espera, const std::function<bool()>& basta)>
            trabalha;
        // Whether the program was told to end.
        std::function<bool()> fimAvisado;
        // When the end's grace runs out (time_point::max() before the end).
        std::function<std::chrono::steady_clock::time_point()> prazoDoFim;
    };

    // `espera`: how long a question may wait for its answer.
    explicit Vigia(Acoes acoes, Duracao intervalo = Duracao(200), Duracao espera = Duracao(1000));
    ~Vigia();
    Vigia(const Vigia&) = delete;
    Vigia& operator=(const Vigia&) = delete;

    // A call starts; `limite` 0: no bound, only the end notice.
    void inicio(Duracao limite);
    // The call ended; whether it was given up.
    bool fim();
    // Whether the call under way was given up, the watch going on.
    bool desistiu();
    // Whether the last call given up had no sign from the server: no question answered that its
    // attachment was idle (the network gone, or the end's grace out), rather than an answer lost.
    bool semSinal();
    // How long a call waits unanswered before the server is asked about it, and between
    // questions; half the bound at most.
    static constexpr Duracao kPergunta{3000};
    // An idle answer is asked once more this much later before the call is given up: an answer
    // on its way meanwhile ends the call first.
    static constexpr Duracao kConfirma{1000};
    // A call begun once the end's grace ran out still has this long.
    static constexpr Duracao kFolgaNoFim{250};
    static constexpr Duracao kCarencia = kCarenciaDoFim;

  private:
    void roda();

    Acoes acoes_;
    Duracao intervalo_;
    Duracao espera_;
    std::mutex m_;
    std::condition_variable cv_;
    bool parar_ = false;
    bool emCurso_ = false;
    bool desistiu_ = false;
    std::uint64_t geracao_ = 0;
    Duracao limite_{0};
    std::chrono::steady_clock::time_point comeco_;
    // The bound of the call under way, moved on while the server works on it.
    std::chrono::steady_clock::time_point ate_;
    std::chrono::steady_clock::time_point proximaPergunta_;
    // Idle answers in a row, and whether any came during the call.
    int parado_ = 0;
    bool viuParado_ = false;
    bool semSinal_ = false;
    std::optional<std::chrono::steady_clock::time_point> avisoEm_;
    std::thread thread_;
};

}  // namespace plat::db
