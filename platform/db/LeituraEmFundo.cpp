#include "platform/db/LeituraEmFundo.h"

#include "platform/db/Anexo.h"
#include "platform/db/Fim.h"

#include <QMetaObject>
#include <QObject>

#include <algorithm>
#include <condition_variable>
#include <functional>
#include <list>
#include <mutex>
#include <stdexcept>
#include <vector>

namespace plat::db {

// Whether a reader's thread ended; under the list's lock. Named outside the unnamed namespace,
// since a reader's state holds it.
struct VidaLeitura {
    bool terminou = false;
};

namespace {

// At the end, past the end notice's grace on a call: room for an attach under way to fail
// first (the port probe and the connect wait) and for the bound's question to the server.
constexpr std::chrono::seconds kEsperaNoFim{15};

// The threads of the readers destroyed while still running, until they end.
struct Orfas {
    struct Orfa {
        std::thread thread;
        std::shared_ptr<VidaLeitura> vida;
    };
    std::mutex m;
    std::condition_variable cv;
    std::list<Orfa> lista;

    // Called with the lock held.
    void colhe() {
        for (auto it = lista.begin(); it != lista.end();) {
            if (it->vida->terminou) {
                it->thread.join();
                it = lista.erase(it);
            } else {
                ++it;
            }
        }
    }
};

// Never destroyed: a reader's thread let go at the end may still reach the list while the
// program's statics go.
Orfas& orfas() {
    static Orfas* o = new Orfas;
    return *o;
}

// The readers alive: the program's end stops their threads, and with them their attachments,
// before the engine ends, whenever their owners go.
struct Vivas {
    struct Viva {
        std::shared_ptr<VidaLeitura> vida;
        std::function<void()> para;
    };
    std::mutex m;
    std::list<Viva> lista;
};

Vivas& vivas() {
    static Vivas* v = new Vivas;
    return *v;
}

// A timer's read is short: a server that gives no answer within a ping's bound and shows no work
// on it is told away by then, not at the bound a window's write may need.
Opcoes OpcoesDaLeitura(Opcoes op) {
    op.limiteRespostaSegundos =
        std::min(op.limiteRespostaSegundos, int(Anexo::kLimitePing.count()));
    return op;
}

}  // namespace

struct LeituraEmFundo::Estado {
    explicit Estado(const Opcoes& o) : op(OpcoesDaLeitura(o)) {}
    const Opcoes op;
    std::shared_ptr<VidaLeitura> vida = std::make_shared<VidaLeitura>();

    std::mutex m;
    std::condition_variable cv;
    struct Pedido {
        Leitura leitura;
        Entrega entrega;
    };
    std::optional<Pedido> pedido;
    bool parar = false;
    // Null once the reader is gone: nothing more is posted.
    QObject* receptor = nullptr;

    // Of the thread of origin only: from the start of a read until its answer is handed over.
    bool emCurso = false;
    bool abandonada = false;

    static void roda(const std::shared_ptr<Estado>& e);
};

const Resultado& LeituraEmFundo::Resposta::valor() const {
    if (falha) std::rethrow_exception(falha);
    return *linhas;
}

void LeituraEmFundo::Estado::roda(const std::shared_ptr<Estado>& e) {
    std::unique_ptr<Conexao> c;
    for (;;) {
        Pedido p;
        {
            std::unique_lock l(e->m);
            e->cv.wait(l, [&] { return e->parar || e->pedido; });
            if (e->parar) break;
            p = std::move(*e->pedido);
            e->pedido.reset();
        }
        Resposta r;
        try {
            // No new attachment once the program ends.
            if (!c && FimAvisado()) throw std::runtime_error("programa terminando");
            if (!c) c = Conexao::conecta(e->op);
            r.linhas = p.leitura(*c);
        } catch (...) {
            r.falha = std::current_exception();
        }
        const std::lock_guard l(e->m);
        if (!e->receptor) continue;
        QMetaObject::invokeMethod(
            e->receptor,
            [e, r = std::move(r), entrega = std::move(p.entrega)] {
                if (e->abandonada) return;
                e->emCurso = false;
                entrega(r);
            },
            Qt::QueuedConnection);
    }
    // The attachment ends here too: its detach may wait on the server.
    c.reset();
    {
        const std::lock_guard l(orfas().m);
        e->vida->terminou = true;
    }
    orfas().cv.notify_all();
}

LeituraEmFundo::LeituraEmFundo(const Opcoes& op)
    : estado_(std::make_shared<Estado>(op)), receptor_(new QObject) {
    receptor_->setObjectName(QStringLiteral("LeituraEmFundo"));
    estado_->receptor = receptor_;
    thread_ = std::thread([e = estado_] { Estado::roda(e); });
    const std::lock_guard l(vivas().m);
    vivas().lista.push_back({estado_->vida, [w = std::weak_ptr<Estado>(estado_)] {
                                 const auto e = w.lock();
                                 if (!e) return;
                                 {
                                     const std::lock_guard le(e->m);
                                     e->parar = true;
                                 }
                                 e->cv.notify_one();
                             }});
}

LeituraEmFundo::~LeituraEmFundo() {
    Estado& e = *estado_;
    {
        const std::lock_guard l(vivas().m);
        vivas().lista.remove_if([&](const Vivas::Viva& v) { return v.vida == e.vida; });
    }
    e.abandonada = true;
    {
        const std::lock_guard l(e.m);
        e.parar = true;
        e.receptor = nullptr;
    }
    e.cv.notify_one();
    // Later: this may run inside its own answer's handler. An answer posted meanwhile finds the
    // reader abandoned.
    receptor_->deleteLater();
    if (Conexao::hostDe(e.op.banco).isEmpty()) {
        // A local file has no network to wait on.
        thread_.join();
        return;
    }
    Orfas& o = orfas();
    const std::lock_guard l(o.m);
    o.colhe();
    o.lista.push_back({std::move(thread_), e.vida});
}

bool LeituraEmFundo::le(Leitura leitura, Entrega entrega) {
    Estado& e = *estado_;
    if (e.emCurso) return false;
    e.emCurso = true;
    {
        const std::lock_guard l(e.m);
        e.pedido = Estado::Pedido{std::move(leitura), std::move(entrega)};
    }
    e.cv.notify_one();
    return true;
}

bool AguardaLeiturasEmFundo(std::chrono::milliseconds limite) {
    Orfas& o = orfas();
    std::unique_lock l(o.m);
    o.cv.wait_for(l, limite, [&] {
        return std::all_of(o.lista.begin(), o.lista.end(),
                           [](const Orfas::Orfa& orfa) { return orfa.vida->terminou; });
    });
    o.colhe();
    return o.lista.empty();
}

void EncerraLeiturasEmFundo() {
    MarcaEncerramento(true);
    // Those whose owners outlive the engine (a window's or a service's kept for the program's
    // life) end their attachments now, as the destroyed ones do.
    std::vector<std::shared_ptr<VidaLeitura>> paradas;
    {
        const std::lock_guard l(vivas().m);
        for (const Vivas::Viva& v : vivas().lista) {
            v.para();
            paradas.push_back(v.vida);
        }
    }
    const auto ate = std::chrono::steady_clock::now() + kEsperaNoFim;
    {
        std::unique_lock l(orfas().m);
        orfas().cv.wait_until(l, ate, [&] {
            return std::all_of(paradas.begin(), paradas.end(),
                               [](const std::shared_ptr<VidaLeitura>& v) { return v->terminou; });
        });
    }
    if (AguardaLeiturasEmFundo(std::chrono::duration_cast<std::chrono::milliseconds>(std::max(
            ate - std::chrono::steady_clock::now(), std::chrono::steady_clock::duration::zero()))))
        return;
    Orfas& o = orfas();
    const std::lock_guard l(o.m);
    for (auto& orfa : o.lista) orfa.thread.detach();
    o.lista.clear();
}

}  // namespace plat::db
