/*
 * Makes one attachment on a thread of its own and hands it over under the mutex m. roda attaches,
 * asks the identity, ends the old attachments, then publishes the result or the failure and sets
 * pronto. After a success the thread stays in encerraDispensado until the owner takes or dismisses
 * the attachment. The watch's abort takes m while the watch's own lock is held, so the watch must
 * not be called with m held.
 */
#include "platform/db/Refeito.h"

#include "platform/db/Anteriores.h"
#include "platform/db/Fim.h"
#include "platform/db/Notas.h"

#include <functional>

namespace plat::db {

using namespace motor;

// The program's words for an attachment the server refused; none for a network failure.
namespace {

std::optional<QString> recusa(const Erro& e) {
    if (e.servidorInacessivel()) return std::nullopt;
    if (e.tem(isc_login)) return MsgAcessoRecusado;
    if (e.tem(isc_shutdown) || e.tem(isc_shutinprog) || e.tem(isc_att_shutdown))
        return MsgBancoFechado;
    if (e.tem(isc_io_error) || e.tem(isc_bad_db_format)) return MsgBancoAusente;
    return std::nullopt;
}

}  // namespace

[[noreturn]] void lancaFalhaAnexo(const Erro& e) {
    const auto texto = recusa(e);
    throw Erro((texto ? *texto : MsgConexaoPerdida).toStdString(), e.sqlState(),
               texto ? e.codigos() : erroConexaoPerdida(e.codigos()).codigos());
}

// An error recusa has no words for counts as a network failure, an unlisted engine code included.
bool falhaDeRede(const Erro& e) {
    return !recusa(e);
}

void Refeito::roda() {
    Vigia vigia(Vigia::Acoes{[this] {
                                 const std::lock_guard l(m);
                                 if (emCurso) aborta(emCurso);
                             },
                             {},
                             FimAvisado,
                             PrazoDoFim});
    fb::IAttachment* a = nullptr;
    IdentidadeAnexo id;
    std::optional<Erro> falha;
    // A step gets only what is left until `ate`: with 10 s in all and 4 s spent attaching, the
    // identity has 6 s. Nothing left is refused here, as the watch reads a bound of 0 as no bound.
    const Vigiado vigiado = [&](const std::function<void()>& passo) {
        const auto resta = std::chrono::ceil<Vigia::Duracao>(ate - Relogio::now());
        if (resta.count() <= 0) throw erroConexaoPerdida();
        vigia.inicio(resta);
        try {
            passo();
        } catch (...) {
            vigia.fim();
            throw;
        }
        if (vigia.fim()) throw erroConexaoPerdida();
    };
    try {
        // The probe gives up as soon as the owner stops waiting; the attach after it is bounded
        // by its connect timeout.
        a = anexa(op, [this] {
            const std::lock_guard l(m);
            return parar || Relogio::now() >= ate;
        });
        // Kept for an abort that meets the end of a failed attempt.
        a->addRef();
        {
            const std::lock_guard l(m);
            emCurso = a;
            // Read under the lock that publishes emCurso: an earlier para() found nothing to abort
            // and is noticed here, a later one aborts the attachment.
            if (parar) throw erroConexaoPerdida();
        }
        vigiado([&] { id = identidadeDe(a); });
        anota(op.arquivoAnexos, {}, id);
        encerraAnteriores(a, anteriores, ate, vigiado);
        // The old lines leave the file only after this step went through; a throw before it keeps
        // them for a later attachment.
        anota(op.arquivoAnexos, anteriores, std::nullopt);
    } catch (const Erro& e) {
        falha = e;
    }
    fb::IAttachment* ref = a;
    bool saiu = true;
    if (falha && a) {
        bool parado = false;
        {
            const std::lock_guard l(m);
            parado = parar;
        }
        if (parado) {
            // No more waits on a server the owner stopped waiting on.
            motor::larga(a);
            saiu = false;
        } else {
            // A fresh bound, not the rest of `ate`, which may be what just ran out.
            vigia.inicio(std::chrono::seconds(std::max(1, op.limiteRespostaSegundos)));
            saiu = motor::encerra(a);
            vigia.fim();
        }
        if (saiu) anota(op.arquivoAnexos, {id}, std::nullopt);
    }
    {
        const std::lock_guard l(m);
        emCurso = nullptr;
        att = a;
        identidade = id;
        erro = falha;
        if (!saiu && id.id) sobra = id;
        pronto = true;
    }
    // Released only once emCurso is null, so that para() cannot abort an attachment already freed.
    if (ref) ref->release();
    cv.notify_all();
    if (!falha) encerraDispensado(vigia);
    {
        const std::lock_guard l(m);
        acabou = true;
    }
    cv.notify_all();
}

void Refeito::encerraDispensado(Vigia& vigia) {
    fb::IAttachment* a = nullptr;
    {
        // Not a wait on the server: its owner takes it or lets it go.
        std::unique_lock l(m);
        cv.wait(l, [&] { return tomado || dispensado; });
        if (tomado || !att) return;
        a = att;
        // Ownership moves to this thread under the lock, so the destructor finds nothing left to
        // let go.
        att = nullptr;
        emCurso = a;
    }
    a->addRef();
    vigia.inicio(std::chrono::seconds(std::max(1, op.limiteRespostaSegundos)));
    fb::IAttachment* ref = a;
    if (motor::encerra(a)) anota(op.arquivoAnexos, {identidade}, std::nullopt);
    vigia.fim();
    {
        const std::lock_guard l(m);
        emCurso = nullptr;
    }
    ref->release();
}

}  // namespace plat::db
