#pragma once

// The engine's interfaces as the database layer uses them; seen by no file outside this folder.

#include "platform/db/Banco.h"

#include <firebird/Interface.h>
#include <ibase.h>

#include <QByteArray>
#include <QString>

#include <functional>

namespace plat::db::motor {

namespace fb = Firebird;

fb::IMaster* master();

// A throwing status for one call sequence; disposed with the scope.
struct Status {
    fb::ThrowStatusWrapper w{master()->getStatus()};
    ~Status() { w.dispose(); }
    Status() = default;
    Status(const Status&) = delete;
    Status& operator=(const Status&) = delete;
    fb::ThrowStatusWrapper* operator&() { return &w; }
};

// Holds one engine reference and gives it back however the scope ends; a call that gives it
// back itself (close, commit) is followed by p = nullptr.
template <typename T>
struct Ref {
    T* p;
    explicit Ref(T* q) : p(q) {}
    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;
    ~Ref() {
        if (p) p->release();
    }
    T* operator->() const { return p; }
    T* get() const { return p; }
};

// The engine's exception as ours.
[[noreturn]] void lanca(const fb::FbException& e);

template <typename F>
auto protegido(F&& f) -> decltype(f()) {
    try {
        return f();
    } catch (const fb::FbException& e) {
        lanca(e);
    }
}

// A lost attachment, in the program's words, with the network codes (servidorInacessivel());
// `emDuvida` for a commit sent whose answer never came.
Erro erroConexaoPerdida(std::vector<std::intptr_t> codigos = {}, bool emDuvida = false);

// "host:path" or "host/port:path"; a drive letter or a leading '/' means a local file.
bool separaServidor(const QString& banco, QString& host, int& porta);

// The attachment parameters; `gravacaoForcada` < 0 leaves the database's forced writes as they
// are, `tamanhoPagina` > 0 is for a CREATE.
QByteArray dpbPara(Status& st, const Opcoes& op, int tamanhoPagina, int gravacaoForcada = -1);

// Throws a network Erro when the server's port does not open within the probe's wait.
// `desiste`, asked a few times a second, stops the wait early.
void sondaServidor(const Opcoes& op, const std::function<bool()>& desiste = {});

// An attachment with the options' database string and credentials, the server probed first.
// `desiste` gives the probe up early, and the attach before it starts.
fb::IAttachment* anexa(const Opcoes& op, const std::function<bool()>& desiste = {});
// The same on a server within the bound: an attach the server leaves unanswered is given up
// then (the lost connection), and what it makes later is detached by itself.
fb::IAttachment* anexaNoLimite(const Opcoes& op);

// A transaction of the given isolation; a wait of 0 fails at once on a held row.
fb::ITransaction* iniciaTransacao(fb::IAttachment* att, bool escrita, int esperaSegundos,
                                  Isolamento isolamento = Isolamento::Confirmada);

// The engine's abort of what `att` waits for: the call fails at once, and the attachment is lost.
void aborta(fb::IAttachment* att);

// Gives a handle back, with a word to the server when it still answers, without one otherwise.
void encerra(fb::ITransaction*& t, bool confirma);
// Whether the server took the detach.
bool encerra(fb::IAttachment*& a);
// An attachment given up, with no wait on the server: aborted, then detached, which fails at
// once. A bare release would leave its port on the client library's list, and the library's
// shutdown walks that list after the port's memory went to something else.
void larga(fb::IAttachment*& a);

}  // namespace plat::db::motor
