/*
 * Opens, probes and ends Firebird attachments and transactions, and turns the engine's failures
 * into Erro. An attach to a server first tries its port with plain sockets, then hands a parameter
 * buffer to the client library; anexaNoLimite runs both on a second thread so that the caller's
 * wait is bounded. Engine calls made through Status throw FbException: protegido converts it in
 * anexa, while dpbPara and iniciaTransacao let it through to their caller. The functions that end
 * a handle take it by reference and null it, so ending it twice does nothing.
 */
#include "platform/db/Fb.h"

#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace plat::db::motor {

namespace {

// The client library answers SIGINT and SIGTERM with an engine shutdown on a thread of its own,
// which races the program's own ending (windows closing, the logoff row, the last detach):
// the program ends itself and shuts the engine down after that (EncerraMotor).
int recusaEncerramentoPorSinal(const int motivo, const int, void*) {
    return motivo == fb_shutrsn_signal ? 1 : 0;  // non-zero declines
}

}  // namespace

fb::IMaster* master() {
    // The initializer of a local static runs once even when several threads arrive together, so
    // the callback is registered a single time, before anyone gets the interface.
    static fb::IMaster* m = [] {
        fb::IMaster* mestre = fb::fb_get_master_interface();
        ISC_STATUS_ARRAY st{};
        fb_shutdown_callback(st, recusaEncerramentoPorSinal, fb_shut_confirmation, nullptr);
        return mestre;
    }();
    return m;
}

void lanca(const fb::FbException& e) {
    fb::IStatus* s = e.getStatus();
    char texto[4096];
    master()->getUtilInterface()->formatStatus(texto, sizeof texto, s);
    std::vector<std::intptr_t> codigos;
    const std::intptr_t* v = s->getErrors();
    // The vector is a run of tagged entries: a tag and one value, except isc_arg_cstring, which
    // carries a length and a pointer. Skipping one slot there would take the pointer for the next
    // tag. For example gds, A, string, text, gds, B, end yields the codes A and B.
    for (const std::intptr_t* p = v; p && *p != isc_arg_end;) {
        const std::intptr_t tipo = *p++;
        if (tipo == isc_arg_gds)
            codigos.push_back(*p++);
        else if (tipo == isc_arg_cstring)
            p += 2;
        else
            ++p;
    }
    // An SQLSTATE is five characters and a terminator.
    char estado[6] = {};
    fb_sqlstate(estado, reinterpret_cast<const ISC_STATUS*>(v));
    std::string msg(texto);
    while (!msg.empty() && (msg.back() == '\n' || msg.back() == ' ')) msg.pop_back();
    throw Erro(msg, std::string(estado, strnlen(estado, 5)), std::move(codigos));
}

bool separaServidor(const QString& banco, QString& host, int& porta) {
    if (banco.startsWith(u'/')) return false;
    const qsizetype dois = banco.indexOf(u':');
    // A colon at index 1 is a drive letter ("C:\x.fdb"), so a host needs at least two characters.
    // On false, host and porta keep what the caller put in them.
    if (dois <= 1) return false;
    QString h = banco.left(dois);
    porta = 3050;
    const qsizetype barra = h.indexOf(u'/');
    // "srv/3051:/d/a.fdb" gives the host "srv" and the port 3051; without the slash the port stays
    // 3050.
    if (barra >= 0) {
        porta = h.mid(barra + 1).toInt();
        h = h.left(barra);
    }
    host = h;
    return true;
}

// The connect wait goes in whole seconds, rounded up and at least one: a probe's wait of 2500 ms
// becomes (2500 + 999) / 1000 = 3 s, and 0 becomes 1 s.
QByteArray dpbPara(Status& st, const Opcoes& op, int tamanhoPagina, int gravacaoForcada) {
    fb::IXpbBuilder* dpb =
        master()->getUtilInterface()->getXpbBuilder(&st, fb::IXpbBuilder::DPB, nullptr, 0);
    dpb->insertString(&st, isc_dpb_user_name, op.usuario.toUtf8().constData());
    if (!op.senha.isEmpty())
        dpb->insertString(&st, isc_dpb_password, op.senha.toUtf8().constData());
    dpb->insertString(&st, isc_dpb_lc_ctype, "UTF8");
    if (tamanhoPagina > 0) {
        dpb->insertInt(&st, isc_dpb_page_size, tamanhoPagina);
        dpb->insertString(&st, isc_dpb_set_db_charset, "UTF8");
        dpb->insertInt(&st, isc_dpb_sql_dialect, 3);
    }
    // Zero is a setting of its own here, so only a negative value leaves the entry out.
    if (gravacaoForcada >= 0) dpb->insertInt(&st, isc_dpb_force_write, gravacaoForcada);
    // A server that takes the connection and never answers (its process frozen) is given up
    // after the probe's wait instead of the client library's three minutes.
    if (!Conexao::hostDe(op.banco).isEmpty())
        dpb->insertInt(&st, isc_dpb_connect_timeout, std::max(1, (op.esperaRedeMs + 999) / 1000));
    // Copied out before dispose(), which takes the builder's buffer with it.
    QByteArray b(reinterpret_cast<const char*>(dpb->getBuffer(&st)),
                 static_cast<int>(dpb->getBufferLength(&st)));
    dpb->dispose();
    return b;
}

void sondaServidor(const Opcoes& op, const std::function<bool()>& desiste) {
    QString host;
    int porta = 0;
    if (!separaServidor(op.banco, host, porta)) return;
    // No engine call was made, so there is no status vector to convert: the text, state and codes
    // are put together here for callers that tell a network failure by them.
    if (!portaAlcancavel(host, porta, op.esperaRedeMs, desiste))
        throw Erro("Unable to complete network request to host \"" + host.toStdString() +
                       "\".\n-Failed to establish a connection.",
                   "08006", {isc_network_error, isc_net_connect_err});
}

fb::IAttachment* anexa(const Opcoes& op, const std::function<bool()>& desiste) {
    sondaServidor(op, desiste);
    // Asked once more because the attach below cannot be stopped by `desiste`, and because a local
    // file skips the probe and would otherwise never ask.
    if (desiste && desiste()) throw erroConexaoPerdida();
    return protegido([&] {
        Status st;
        const QByteArray dpb = dpbPara(st, op, 0);
        Ref<fb::IProvider> prov(master()->getDispatcher());
        return prov->attachDatabase(&st, op.banco.toUtf8().constData(),
                                    static_cast<unsigned>(dpb.size()),
                                    reinterpret_cast<const unsigned char*>(dpb.data()));
    });
}

// The caller and the thread settle under `m` who owns the attachment. If `pronta` comes first, the
// caller takes it; if `largada` does, the thread detaches what it made.
fb::IAttachment* anexaNoLimite(const Opcoes& op) {
    if (Conexao::hostDe(op.banco).isEmpty()) return anexa(op);
    struct Tentativa {
        std::mutex m;
        std::condition_variable cv;
        bool pronta = false;
        bool largada = false;
        fb::IAttachment* att = nullptr;
        std::exception_ptr falha;
    };
    auto t = std::make_shared<Tentativa>();
    // The thread may outlive this call, so it holds the shared state by shared_ptr and its own
    // copy of the options.
    std::thread([t, op] {
        fb::IAttachment* a = nullptr;
        std::exception_ptr falha;
        try {
            a = anexa(op);
        } catch (...) {
            falha = std::current_exception();
        }
        std::unique_lock l(t->m);
        if (t->largada) {
            // The detach may wait on the server, so it runs without the lock; after a failed
            // attach `a` is null and nothing is done.
            l.unlock();
            encerra(a);
            return;
        }
        t->att = a;
        t->falha = falha;
        t->pronta = true;
        t->cv.notify_all();
    }).detach();
    std::unique_lock l(t->m);
    const auto limite = std::chrono::seconds(std::max(1, op.limiteRespostaSegundos));
    // wait_for checks the predicate again with the lock held before it reports a timeout, so
    // `largada` is never set once an attachment has been handed over.
    if (!t->cv.wait_for(l, limite, [&] { return t->pronta; })) {
        t->largada = true;
        throw erroConexaoPerdida();
    }
    if (t->falha) std::rethrow_exception(t->falha);
    return t->att;
}

fb::ITransaction* iniciaTransacao(fb::IAttachment* att, bool escrita, int esperaSegundos,
                                  Isolamento isolamento) {
    Status st;
    fb::IXpbBuilder* tpb =
        master()->getUtilInterface()->getXpbBuilder(&st, fb::IXpbBuilder::TPB, nullptr, 0);
    tpb->insertTag(&st, escrita ? isc_tpb_write : isc_tpb_read);
    switch (isolamento) {
        // Reads the last committed version of a row that another transaction is changing, without
        // waiting for it.
        case Isolamento::Confirmada:
            tpb->insertTag(&st, isc_tpb_read_committed);
            tpb->insertTag(&st, isc_tpb_rec_version);
            break;
        // Meeting another's uncommitted change, a read waits or fails by the wait chosen below,
        // instead of taking the older version.
        case Isolamento::AguardaPendentes:
            tpb->insertTag(&st, isc_tpb_read_committed);
            tpb->insertTag(&st, isc_tpb_no_rec_version);
            break;
        case Isolamento::Instantanea:
            tpb->insertTag(&st, isc_tpb_concurrency);
            break;
    }
    // The lock timeout goes only with a waiting transaction: 5 asks to wait up to 5 s, while 0 or
    // less asks for no wait.
    if (esperaSegundos > 0) {
        tpb->insertTag(&st, isc_tpb_wait);
        tpb->insertInt(&st, isc_tpb_lock_timeout, esperaSegundos);
    } else {
        tpb->insertTag(&st, isc_tpb_nowait);
    }
    fb::ITransaction* t =
        att->startTransaction(&st, tpb->getBufferLength(&st), tpb->getBuffer(&st));
    tpb->dispose();
    return t;
}

// A failure is swallowed, so a caller that must know whether its commit stood cannot learn it
// here.
void encerra(fb::ITransaction*& t, bool confirma) {
    if (!t) return;
    try {
        Status st;
        if (confirma)
            t->commit(&st);
        else
            t->rollback(&st);
    } catch (const fb::FbException&) {
        // A commit or rollback that succeeds gives the reference back itself; one that throws
        // leaves it to be released here.
        t->release();
    }
    t = nullptr;
}

bool encerra(fb::IAttachment*& a) {
    if (!a) return true;
    bool ok = true;
    try {
        Status st;
        a->detach(&st);
    } catch (const fb::FbException&) {
        // As with a transaction, only a failed detach leaves the reference to release.
        a->release();
        ok = false;
    }
    a = nullptr;
    return ok;
}

void larga(fb::IAttachment*& a) {
    if (!a) return;
    aborta(a);
    encerra(a);
}

// Uses a Status of its own, so it can run on another thread while the call it ends is still using
// its own. A failure is ignored, since the attachment is being given up anyway.
void aborta(fb::IAttachment* att) {
    try {
        Status st;
        att->cancelOperation(&st, fb_cancel_abort);
    } catch (const fb::FbException&) {
    }
}

Erro erroConexaoPerdida(std::vector<std::intptr_t> codigos, bool emDuvida) {
    // The codes given are kept and the network one is added only when missing, so the error always
    // counts as a network loss, whatever ended the attachment.
    if (std::find(codigos.begin(), codigos.end(), isc_network_error) == codigos.end())
        codigos.push_back(isc_network_error);
    Erro e(MsgConexaoPerdida.toStdString(), "08006", std::move(codigos));
    e.marca(emDuvida ? Desfecho::EmDuvida : Desfecho::NaoEnviada);
    return e;
}

}  // namespace plat::db::motor

namespace plat::db {

bool portaAlcancavel(const QString& host, int porta, int esperaMs,
                     const std::function<bool()>& desiste) {
    // One deadline for the whole probe: the time the name lookup and earlier addresses took is no
    // longer there for the next one.
    const auto ate = std::chrono::steady_clock::now() + std::chrono::milliseconds(esperaMs);
    addrinfo dica{};
    dica.ai_family = AF_UNSPEC;
    dica.ai_socktype = SOCK_STREAM;
    addrinfo* lista = nullptr;
    if (::getaddrinfo(host.toUtf8().constData(), std::to_string(porta).c_str(), &dica, &lista) != 0)
        return false;
    bool ok = false;
    for (const addrinfo* a = lista; a && !ok; a = a->ai_next) {
        const int fd =
            ::socket(a->ai_family, a->ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC, a->ai_protocol);
        if (fd < 0) continue;
        if (::connect(fd, a->ai_addr, a->ai_addrlen) == 0) {
            ok = true;
        } else if (errno == EINPROGRESS) {
            // In short slices, so that an owner that stops waiting is not kept for the whole wait.
            for (;;) {
                // Rounded up, so that the last fraction of a millisecond is still waited for; with
                // 120 ms left the slices are about 50, 50 and 20 ms.
                const auto resta = std::chrono::ceil<std::chrono::milliseconds>(
                    ate - std::chrono::steady_clock::now());
                if (resta.count() <= 0 || (desiste && desiste())) break;
                pollfd p{fd, POLLOUT, 0};
                const int r = ::poll(&p, 1, int(std::min<std::int64_t>(resta.count(), 50)));
                if (r < 0 && errno != EINTR) break;
                // The slice ran out or a signal interrupted it: the time left is worked out again.
                if (r <= 0) continue;
                int erro = 0;
                socklen_t n = sizeof erro;
                // poll returns when the connect has finished, refused or not; SO_ERROR tells
                // which.
                ok = ::getsockopt(fd, SOL_SOCKET, SO_ERROR, &erro, &n) == 0 && erro == 0;
                break;
            }
        }
        ::close(fd);
    }
    ::freeaddrinfo(lista);
    return ok;
}

}  // namespace plat::db
