/*
 * Bounds each call on an attachment with one thread that sleeps between calls and wakes every
 * `intervalo_` during one. inicio and fim mark the call under m_, and roda decides from that
 * shared state whether to ask the server, move the bound on or give up. geracao_ numbers the
 * calls, so an answer or a wait that belongs to an earlier one is not applied to the next.
 */
#include "platform/db/Vigia.h"

#include <algorithm>

namespace plat::db {

using Relogio = std::chrono::steady_clock;

// The thread member is declared last, so the other fields are built before roda reads them.
Vigia::Vigia(Acoes acoes, Duracao intervalo, Duracao espera)
    : acoes_(std::move(acoes)),
      intervalo_(intervalo),
      espera_(espera),
      thread_([this] { roda(); }) {}

Vigia::~Vigia() {
    {
        const std::lock_guard l(m_);
        parar_ = true;
    }
    cv_.notify_one();
    thread_.join();
}

void Vigia::inicio(Duracao limite) {
    {
        const std::lock_guard l(m_);
        limite_ = limite;
        comeco_ = Relogio::now();
        ate_ = comeco_ + limite;
        // With a bound of 20 s the first question comes after 3 s; with 2 s, after 1 s.
        proximaPergunta_ = comeco_ + std::min(kPergunta, limite / 2);
        parado_ = 0;
        viuParado_ = false;
        semSinal_ = false;
        emCurso_ = true;
        desistiu_ = false;
        ++geracao_;
    }
    cv_.notify_one();
}

bool Vigia::fim() {
    // Taking the lock waits for an abort under way, so the caller may release the attachment
    // afterwards.
    const std::lock_guard l(m_);
    emCurso_ = false;
    return desistiu_;
}

bool Vigia::desistiu() {
    const std::lock_guard l(m_);
    return desistiu_;
}

bool Vigia::semSinal() {
    const std::lock_guard l(m_);
    return semSinal_;
}

void Vigia::roda() {
    std::unique_lock l(m_);
    while (!parar_) {
        if (!emCurso_) {
            cv_.wait(l, [&] { return parar_ || emCurso_; });
            continue;
        }
        const std::uint64_t chamada = geracao_;
        const auto noFim = [&] {
            if (!acoes_.fimAvisado || !acoes_.fimAvisado()) return false;
            // Without the program's own, the grace counts from when this watch first saw the end.
            if (!avisoEm_) avisoEm_ = Relogio::now();
            const Relogio::time_point prazo =
                acoes_.prazoDoFim ? acoes_.prazoDoFim() : *avisoEm_ + kCarencia;
            // If the grace ran out at 10.00 s, a call begun at 10.10 s still has until 10.35 s.
            return Relogio::now() >= std::max(prazo, comeco_ + kFolgaNoFim);
        };
        bool desiste = noFim();
        if (!desiste && limite_.count() > 0 && !desistiu_) {
            const bool fim = acoes_.fimAvisado && acoes_.fimAvisado();
            if (acoes_.trabalha && !fim && Relogio::now() >= proximaPergunta_) {
                // Asked without the lock, as the answer may take the question's attach.
                l.unlock();
                const auto basta = [&] {
                    {
                        const std::lock_guard g(m_);
                        if (parar_ || !emCurso_ || geracao_ != chamada) return true;
                    }
                    return noFim();
                };
                const std::optional<bool> trabalhando = acoes_.trabalha(espera_, basta);
                l.lock();
                // The lock was open during the question: the call may have ended and another
                // begun, which this answer says nothing about.
                if (parar_ || !emCurso_ || geracao_ != chamada) continue;
                const auto agora = Relogio::now();
                const Duracao entre = std::min(kPergunta, limite_ / 2);
                if (trabalhando == true) {
                    // The bound counts anew from the answer and never moves back: with 20 s, a
                    // working server seen at 3 s moves it to 23 s.
                    ate_ = std::max(ate_, agora + limite_);
                    parado_ = 0;
                    proximaPergunta_ = agora + entre;
                } else if (trabalhando == false) {
                    viuParado_ = true;
                    // A first idle answer at 3 s only brings the next question to 4 s; a second in
                    // a row gives up. A working or empty answer between them starts the count
                    // again.
                    desiste = ++parado_ >= 2;
                    proximaPergunta_ = agora + kConfirma;
                } else {
                    parado_ = 0;
                    proximaPergunta_ = agora + entre;
                }
            }
            desiste = desiste || Relogio::now() >= ate_ || noFim();
        }
        // Done once per call: the loop goes on until fim(), and desistiu_ keeps the abort from
        // being repeated.
        if (desiste && !desistiu_) {
            desistiu_ = true;
            semSinal_ = !viuParado_ || noFim();
            if (acoes_.desiste) acoes_.desiste();
        }
        cv_.wait_for(l, intervalo_, [&] { return parar_ || !emCurso_ || geracao_ != chamada; });
    }
}

}  // namespace plat::db
