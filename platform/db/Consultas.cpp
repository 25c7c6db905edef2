#include "platform/db/Consultas.h"

#include <chrono>
#include <condition_variable>

namespace plat::db {

using namespace motor;

// One question of the watch, by a second short attachment, whose thread may outlive it.
struct Consultas::Consulta {
    std::mutex m;
    std::condition_variable cv;
    bool pronta = false;
    bool trabalha = false;
    bool terminou = false;
    fb::IAttachment* att = nullptr;

    void para() {
        const std::lock_guard l(m);
        if (att) aborta(att);
    }
    bool terminada() {
        const std::lock_guard l(m);
        return terminou;
    }
};

Consultas::Consultas(const Opcoes& op) : op_(op) {}

Consultas::~Consultas() {
    fecha();
}

bool Consultas::trabalha(std::int64_t id, std::chrono::milliseconds espera) {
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
        bool trabalha = false;
        fb::IAttachment* att = nullptr;
        try {
            att = anexa(op);
            att->addRef();
            {
                const std::lock_guard l(c->m);
                c->att = att;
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
    bool trabalha = false;
    {
        std::unique_lock l(c->m);
        if (!c->cv.wait_for(l, espera, [&] { return c->pronta; }) && c->att) aborta(c->att);
        trabalha = c->pronta && c->trabalha;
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
