#include "platform/db/Vigia.h"

#include <algorithm>
#include <optional>

namespace plat::db {

Vigia::Vigia(Acoes acoes, Duracao intervalo, Duracao antecedencia)
    : acoes_(std::move(acoes)),
      intervalo_(intervalo),
      antecedencia_(antecedencia),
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
        comeco_ = std::chrono::steady_clock::now();
        proximaConsulta_ = comeco_ + limite;
        parado_ = false;
        emCurso_ = true;
        desistiu_ = false;
        ++geracao_;
    }
    cv_.notify_one();
}

bool Vigia::fim() {
    const std::lock_guard l(m_);
    emCurso_ = false;
    return desistiu_;
}

bool Vigia::desistiu() {
    const std::lock_guard l(m_);
    return desistiu_;
}

void Vigia::roda() {
    std::unique_lock l(m_);
    std::optional<std::chrono::steady_clock::time_point> avisoEm;
    while (!parar_) {
        if (!emCurso_) {
            cv_.wait(l, [&] { return parar_ || emCurso_; });
            continue;
        }
        const std::uint64_t chamada = geracao_;
        const auto agora = std::chrono::steady_clock::now();
        bool desiste = false;
        if (acoes_.fimAvisado && acoes_.fimAvisado()) {
            if (!avisoEm) avisoEm = agora;
            desiste = agora - std::max(comeco_, *avisoEm) >= kCarencia;
        }
        if (!desiste && limite_.count() > 0 && !desistiu_) {
            if (parado_) {
                desiste = agora >= proximaConsulta_;
            } else if (agora >= proximaConsulta_ - std::min(antecedencia_, limite_ / 2)) {
                // A server still at work on a long statement is no dead server: asked without
                // the lock, as the answer may take the attach's wait.
                l.unlock();
                const bool trabalhando = acoes_.trabalha && acoes_.trabalha();
                l.lock();
                if (parar_ || !emCurso_ || geracao_ != chamada) continue;
                if (trabalhando)
                    proximaConsulta_ = std::chrono::steady_clock::now() + limite_;
                else
                    parado_ = true;
                desiste = parado_ && std::chrono::steady_clock::now() >= proximaConsulta_;
            }
        }
        if (desiste && !desistiu_) {
            desistiu_ = true;
            if (acoes_.desiste) acoes_.desiste();
        }
        cv_.wait_for(l, intervalo_, [&] { return parar_ || !emCurso_ || geracao_ != chamada; });
    }
}

}  // namespace plat::db
