/*
 * Aborts a test program that hangs. A listener marks the start and end of each test, ComecaFim()
 * marks the final stage, and a detached thread sleeps on the shared state until the stage changes
 * or its deadline passes. VigiaPrazos() must run first, since it creates that state. Between one
 * test and the next no deadline counts.
 */
#include "tests/support/Prazos.h"

#include <unistd.h>

#include <gtest/gtest.h>

#include <condition_variable>
#include <cstdint>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>

namespace teste {

namespace {

using Relogio = std::chrono::steady_clock;

struct Estado {
    std::mutex m;
    std::condition_variable cv;
    std::chrono::seconds porTeste{0}, noFim{0};
    std::string etapa;   // what runs now: a test, or the end after the last one
    std::string ultimo;  // the last test begun
    std::chrono::seconds limite{0};
    Relogio::time_point prazo;
    bool contando = false;
    std::uint64_t vez = 0;  // bumped whenever the stage changes
};

// Never freed: the watch goes on past main(), into the exit's own clean-up.
Estado* estado = nullptr;

void Marca(std::string etapa, std::chrono::seconds limite) {
    {
        const std::lock_guard l(estado->m);
        estado->etapa = std::move(etapa);
        estado->limite = limite;
        estado->prazo = Relogio::now() + limite;
        estado->contando = true;
        ++estado->vez;
    }
    // Notified after the lock is released, so the woken watch does not at once block on it.
    estado->cv.notify_one();
}

void Livre() {
    {
        const std::lock_guard l(estado->m);
        estado->contando = false;
        ++estado->vez;
    }
    estado->cv.notify_one();
}

// Written by hand: the hung thread may hold any lock of the program, stdio's included.
[[noreturn]] void Aborta(const std::string& etapa, std::chrono::seconds limite) {
    const std::string texto = "\n*** " + etapa + " passou de " + std::to_string(limite.count()) +
                              " s sem terminar: o programa de testes é abortado\n";
    (void)!::write(STDERR_FILENO, texto.data(), texto.size());
    std::abort();
}

void Vigia() {
    std::unique_lock l(estado->m);
    for (;;) {
        const std::uint64_t vez = estado->vez;
        // Compares the counter, not contando: one test may end and the next begin before the watch
        // wakes, leaving the flag as it was though the deadline is new.
        const auto mudou = [&] { return estado->vez != vez; };
        if (!estado->contando) {
            estado->cv.wait(l, mudou);
        } else if (!estado->cv.wait_until(l, estado->prazo, mudou)) {
            // Reached only when the deadline passes with the stage unchanged. It runs with the
            // mutex held, which does no harm as it never returns.
            Aborta(estado->etapa, estado->limite);
        }
    }
}

class Ouvinte : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo& t) override {
        const std::string nome = std::string(t.test_suite_name()) + "." + t.name();
        {
            const std::lock_guard l(estado->m);
            estado->ultimo = nome;
        }
        Marca("o teste " + nome, estado->porTeste);
    }
    void OnTestEnd(const ::testing::TestInfo&) override { Livre(); }
};

}  // namespace

void VigiaPrazos(std::chrono::seconds porTeste, std::chrono::seconds noFim) {
    // Set before the listener and the thread exist, since both use it without a null check.
    estado = new Estado;
    estado->porTeste = porTeste;
    estado->noFim = noFim;
    ::testing::UnitTest::GetInstance()->listeners().Append(new Ouvinte);
    // Detached, so nothing has to join it and it can still abort an exit that hangs.
    std::thread(Vigia).detach();
}

void ComecaFim() {
    std::string etapa = "o fim do programa de testes";
    {
        const std::lock_guard l(estado->m);
        // The last test's name outlives its end, so a hang in the clean-up can be traced to what
        // ran before it. The lock is released before Marca(), which takes the same non-recursive
        // mutex.
        if (!estado->ultimo.empty()) etapa += " (depois de " + estado->ultimo + ")";
    }
    Marca(std::move(etapa), estado->noFim);
}

}  // namespace teste
