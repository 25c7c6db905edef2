#include "platform/db/Consultas.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>

namespace plat::db {

using namespace motor;

// One question of the watch, by a second short attachment, whose thread may outlive it.
struct Consultas::Consulta {
    std::mutex m;
    std::condition_variable cv;
    bool pronta = false;
    std::optional<bool> trabalha;
    bool terminou = false;
    bool parada = false;
    fb::IAttachment* att = nullptr;

    void para() {
        const std::lock_guard l(m);
        parada = true;
        if (att) aborta(att);
    }
    bool foiParada() {
        const std::lock_guard l(m);
        return parada;
    }
    bool terminada() {
        const std::lock_guard l(m);
        return terminou;
    }
};

// The question's own attach waits a second at most: a server that answers at all answers a
// connect in far less, and the end joins the questions still under way.
Consultas::Consultas(const Opcoes& op) : op_(op) {
    op_.esperaRedeMs = std::min(op_.esperaRedeMs, 1000);
}

Consultas::~Consultas() {
    fecha();
}

std::optional<bool> Consultas::trabalha(std::int64_t id, std::chrono::milliseconds espera,
                                        const std::function<bool()>& basta) {
    {
        // Those that ended are joined here; the others with the attachment.
        const std::lock_guard l(m_);
        std::erase_if(lista_, [](auto& c) {
            if (!c.second->terminada()) return false;
            c.first.join();
            return true;
        });
    }
    // A second, short attachment asks the server whether this one is at work. It may itself meet
    // a server that stopped answering: then it is aborted after the attach's wait, and its thread
    // left to end by itself.
    auto c = std::make_shared<Consulta>();
    std::thread t([c, op = op_, id] {
        std::optional<bool> trabalha;
        fb::IAttachment* att = nullptr;
        try {
            att = anexa(op, [c] { return c->foiParada(); });
            att->addRef();
            {
                const std::lock_guard l(c->m);
                c->att = att;
                if (c->parada) aborta(att);
            }
            protegido([&] {
                fb::ITransaction* tra = iniciaTransacao(att, false, 0);
                try {
                    // MON$STATE 1: the attachment runs a request now.
                    trabalha = linhaDeInteiros(att, tra,
                                               "select MON$STATE from MON$ATTACHMENTS "
                                               "where MON$ATTACHMENT_ID = ?",
                                               {id})
                                   .value_or(std::vector<std::int64_t>{0})
                                   .at(0) == 1;
                } catch (...) {
                    motor::encerra(tra, false);
                    throw;
                }
                motor::encerra(tra, true);
            });
        } catch (const Erro&) {
        }
        {
            // The answer before the detach, which a server that froze meanwhile may hold.
            const std::lock_guard l(c->m);
            c->pronta = true;
            c->trabalha = trabalha;
        }
        c->cv.notify_all();
        fb::IAttachment* ref = att;
        motor::encerra(att);
        {
            const std::lock_guard l(c->m);
            c->att = nullptr;
            c->terminou = true;
        }
        if (ref) ref->release();
    });
    std::optional<bool> trabalha;
    {
        // In short slices, so that an answer no longer wanted is not waited for.
        const auto ate = std::chrono::steady_clock::now() + espera;
        std::unique_lock l(c->m);
        while (!c->pronta && std::chrono::steady_clock::now() < ate) {
            c->cv.wait_until(
                l, std::min(ate, std::chrono::steady_clock::now() + std::chrono::milliseconds(50)));
            if (c->pronta || !basta) continue;
            l.unlock();
            const bool chega = basta();
            l.lock();
            if (chega) break;
        }
        if (!c->pronta) {
            c->parada = true;
            if (c->att) aborta(c->att);
        }
        if (c->pronta) trabalha = c->trabalha;
    }
    const std::lock_guard l(m_);
    lista_.emplace_back(std::move(t), c);
    return trabalha;
}

void Consultas::fecha() {
    std::vector<std::pair<std::thread, std::shared_ptr<Consulta>>> consultas;
    {
        const std::lock_guard l(m_);
        consultas.swap(lista_);
    }
    for (auto& [t, c] : consultas) c->para();
    for (auto& [t, c] : consultas) t.join();
}

}  // namespace plat::db
