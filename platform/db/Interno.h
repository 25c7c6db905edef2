#pragma once

// What the connection, its transactions and its statements share inside the database layer.

#include "platform/db/Anexo.h"
#include "platform/db/Banco.h"
#include "platform/db/Fb.h"

#include <type_traits>
#include <vector>

namespace plat::db {

struct Transacao::Impl {
    motor::fb::ITransaction* tra = nullptr;
    int esperaBloqueioSegundos = 0;
    // The attachment's generation it was begun in: after a loss it only fails.
    std::uint64_t geracao = 0;
    // The connection's list of live transactions; null once the connection is gone.
    std::vector<Transacao::Impl*>* vivas = nullptr;
};

// Counts a write as committed for GravacoesConfirmadas: its commit answered, or a commit in doubt
// found standing.
void ContaGravacao();

struct Conexao::Impl {
    Impl(const Opcoes& op, motor::fb::IAttachment* att) : anexo(op, att) {}
    Anexo anexo;
    // The transactions alive, whose handles go with a lost attachment.
    std::vector<Transacao::Impl*> transacoes;
    int semLimite = 0;
    int profundidade = 0;
    // The call under way sent a commit: lost now, it may stand on the server.
    bool commitEnviado = false;
};

struct Comando::Fb {
    motor::fb::IAttachment* att;
    motor::fb::ITransaction* tra;
};

// Every outermost call of the connection: attaches again first when the last attachment was
// lost, watches the call against the bound, and turns a loss into the program's words, marked
// in doubt when a commit was sent. A call nested in another runs as part of it. A call outside a
// transaction that finds the attachment dead runs once more on a new one, unless its commit was
// sent: the server rolled back what it had begun.
template <typename F>
auto Conexao::chamada(Transacao* tr, F&& f) -> decltype(f()) {
    Impl& i = *impl_;
    if (i.profundidade > 0) return f();
    // The idle check found the attachment dead: its handles are given back on this thread.
    if (i.anexo.morto()) perde();
    if (tr && tr->impl_->geracao != i.anexo.geracao()) {
        throw motor::erroConexaoPerdida();
    }
    // One deadline for the call, the attach made again included, and for its run once more.
    const Anexo::Relogio::time_point ate =
        i.semLimite > 0 ? Anexo::Relogio::time_point::max() : i.anexo.prazo();
    struct Nivel {
        Impl& i;
        bool vigiada = true;
        bool desistiu = false;
        explicit Nivel(Impl& im, Anexo::Relogio::time_point prazo) : i(im) {
            ++i.profundidade;
            i.commitEnviado = false;
            i.anexo.inicioChamada(prazo);
        }
        bool fim() {
            if (vigiada) desistiu = i.anexo.fimChamada();
            vigiada = false;
            return desistiu;
        }
        ~Nivel() {
            fim();
            --i.profundidade;
        }
    };
    // A call alone found dead runs once more on a new attachment while its deadline lasts.
    Repeticao repeticao;
    for (;;) {
        Nivel nivel(i, ate);
        bool anexou = false;
        try {
            // Found dead by the idle check this call waited for: met as a dead attachment, run
            // again on a new one unless the check was given up at the bound.
            if (i.anexo.morto()) {
                anexou = true;
                throw motor::erroConexaoPerdida();
            }
            i.anexo.garante(ate);
            anexou = true;
            if constexpr (std::is_void_v<decltype(f())>) {
                f();
                // An abort that landed just after the answer came: lost all the same.
                if (nivel.fim()) perde();
                return;
            } else {
                auto r = f();
                if (nivel.fim()) perde();
                return r;
            }
        } catch (const Erro& e) {
            // A server that ended the attachment may first answer with a state error of its own
            // (a cursor it kept open): an unexpected failure is checked against a live attachment.
            const bool morto = e.servidorInacessivel() || e.tem(isc_att_shutdown) ||
                               (!e.conflito() && !e.chaveDuplicada() && !i.anexo.vivo());
            const bool desistiu = nivel.fim();
            if (!desistiu && !morto) throw;
            // Given up with no sign from the server, at the deadline or the end's grace, or an
            // attach that found it away until the deadline: the one bound is spent.
            const bool esgotado = e.prazoEsgotado() || (desistiu && i.anexo.semSinal());
            perde();
            // With no commit sent the server rolls back all the action began once its old
            // attachment is ended (the next attach does that first): it may run again.
            Erro perdida = motor::erroConexaoPerdida(e.codigos(), i.commitEnviado);
            if (esgotado) perdida.marcaPrazoEsgotado();
            // A call given up once the server said it was idle lost only its answer: run again
            // while the deadline lasts. A failed attach already asked the server again.
            if (!tr && anexou && !esgotado && Anexo::Relogio::now() < ate &&
                repeticao.outraVez(perdida))
                continue;
            throw perdida;
        }
    }
}

}  // namespace plat::db
