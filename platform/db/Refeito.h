#pragma once

#include "platform/db/Banco.h"
#include "platform/db/Fb.h"
#include "platform/db/Identidade.h"
#include "platform/db/Vigia.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

namespace plat::db {

// An attachment made off the caller's thread, its identity asked and the old attachments ended
// there too, so that taking it costs the caller nothing. Every step counts against one deadline
// from its start. The thread keeps it alive: a caller that stops waiting leaves it to end by
// itself, and what it made is noted in the file as soon as its identity is known, so that a later
// attachment or start ends it as any old one.
struct Refeito {
    using Relogio = std::chrono::steady_clock;

    Opcoes op;
    std::vector<IdentidadeAnexo> anteriores;
    Relogio::time_point ate;
    std::mutex m;
    std::condition_variable cv;
    bool pronto = false;
    bool parar = false;
    motor::fb::IAttachment* att = nullptr;  // made, once ready
    motor::fb::IAttachment* emCurso = nullptr;
    IdentidadeAnexo identidade;
    std::optional<Erro> erro;
    // Made and lost before it was ready: the server may still hold it.
    std::optional<IdentidadeAnexo> sobra;
    // Taken by its owner, or not wanted (another attempt won, the connection ends): then the
    // thread ends what it made.
    bool tomado = false;
    bool dispensado = false;
    bool acabou = false;
    std::thread t;

    static std::shared_ptr<Refeito> inicia(const Opcoes& o, std::vector<IdentidadeAnexo> a) {
        auto f = std::make_shared<Refeito>(o, std::move(a));
        f->t = std::thread([f] { f->roda(); });
        return f;
    }
    Refeito(const Opcoes& o, std::vector<IdentidadeAnexo> a)
        : op(o),
          anteriores(std::move(a)),
          ate(Relogio::now() + std::chrono::seconds(std::max(1, o.limiteRespostaSegundos))) {}
    ~Refeito() {
        // The last owner may be the thread itself, once every waiter left.
        if (t.joinable()) {
            if (t.get_id() == std::this_thread::get_id())
                t.detach();
            else
                t.join();
        }
        // Never taken: given up without a wait; the file still names it.
        motor::larga(att);
    }
    bool feito() {
        const std::lock_guard l(m);
        return pronto;
    }
    // Whether it was ready by `limite`.
    bool espera(Relogio::time_point limite) {
        std::unique_lock l(m);
        if (limite == Relogio::time_point::max()) cv.wait(l, [&] { return pronto; });
        return cv.wait_until(l, limite, [&] { return pronto; });
    }
    // What it still waits on the server for is given up.
    void para() {
        const std::lock_guard l(m);
        parar = true;
        if (emCurso) motor::aborta(emCurso);
    }
    void dispensa() {
        {
            const std::lock_guard l(m);
            dispensado = true;
        }
        cv.notify_all();
    }
    // Whether its thread ended by `limite`.
    bool termina(Relogio::time_point limite) {
        std::unique_lock l(m);
        return cv.wait_until(l, limite, [&] { return acabou; });
    }
    void roda();
    void encerraDispensado(Vigia& vigia);
};

// The lost connection, or the program's words of an attachment the server refused (password,
// database file, shutdown), keeping the engine's codes.
[[noreturn]] void lancaFalhaAnexo(const Erro& e);
// Whether an attach failed on the way to the server (away, restarting, the connection refused or
// reset) rather than by the server's refusal: nothing of a call was sent, it may be tried again.
bool falhaDeRede(const Erro& e);

}  // namespace plat::db
