/*
 * Forwards TCP bytes between accepted clients and one destination, and holds or cuts them on
 * request. One thread sleeps in poll, reads each socket into one of its connection's two Sentido
 * buffers, writes out what may pass and lets arruma hand on the ends. Public calls only change
 * state under trava_; pede then wakes the thread through a pipe and waits until a round has acted
 * on the change. Connection sockets are used by that thread alone until the destructor has joined
 * it.
 */
#include "tests/support/Proxy.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <string>

namespace teste {

namespace {
// What a direction that is forwarding may keep before it stops reading its source.
constexpr size_t kLimite = 1 << 20;

// True when a failed call only has to be tried again in a later round. It reads errno, so no other
// call may come between the socket call and this test.
bool Tenta(ssize_t n) {
    return n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR);
}

// Turns Nagle's algorithm off, so that a small packet is not delayed until an earlier one is
// acknowledged.
void SemAtraso(int fd) {
    const int um = 1;
    ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &um, sizeof um);
}

// Closed with a reset instead of an orderly end.
void FechaComReset(int fd) {
    // Lingering switched on with a time of zero makes close drop unsent data and send a reset.
    const linger l{1, 0};
    ::setsockopt(fd, SOL_SOCKET, SO_LINGER, &l, sizeof l);
    ::close(fd);
}
}  // namespace

struct Proxy::Sentido {
    std::string buf;    // read, not yet written
    size_t livres = 0;  // of buf, read before the hold began: they pass anyway
    bool segura = false;
    bool fim = false;      // the source ended
    bool fechado = false;  // its end passed on to the destination

    size_t podeEscrever() const { return segura ? livres : buf.size(); }
    // A held direction reads past kLimite, so that its sender is not blocked by the hold.
    // Otherwise a full buffer stops the reads and TCP slows the source down.
    bool podeLer() const { return !fim && (segura || buf.size() < kLimite); }
    void prende() {
        // A second hold must not move the boundary: with 100 bytes free and 50 held, taking
        // buf.size() again would let all 150 pass.
        if (segura) return;
        segura = true;
        livres = buf.size();
    }
    void larga(Retidos r) {
        if (!segura) return;
        // The free bytes are at the front, so shortening drops just the held ones: with 300
        // buffered and 100 free, the last 200 go.
        if (r == Retidos::Descarta) buf.resize(livres);
        segura = false;
        livres = 0;
    }
    void escrito(size_t n) {
        buf.erase(0, n);
        livres = livres > n ? livres - n : 0;
    }
};

// A descriptor of -1 means that side is closed; laco removes the connection once both are.
struct Proxy::Conexao {
    int cliente = -1;
    int servidor = -1;
    bool conectando = true;
    bool cortada = false;
    std::optional<Acao> corte;  // asked for, done by the thread
    bool fimCliente = false, fimServidor = false;
    Sentido ida, volta;                               // client->server, server->client
    std::optional<std::pair<Acao, int64_t>> gatilho;  // the action and the bytes still to pass
};

Proxy::Proxy(uint16_t portaDestino) {
    destino_.host = QStringLiteral("127.0.0.1/%1").arg(portaDestino);
    inicia(QStringLiteral("127.0.0.1"), portaDestino);
}

Proxy::Proxy(const Servidor& destino) : destino_(destino) {
    const qsizetype barra = destino.host.indexOf(u'/');
    const QString host = barra < 0 ? destino.host : destino.host.left(barra);
    // Without a slash the port is 3050, Firebird's usual one; "db/3051" gives host "db" and port
    // 3051.
    const uint16_t numero = barra < 0 ? 3050 : destino.host.mid(barra + 1).toUShort();
    inicia(host, numero);
}

void Proxy::inicia(const QString& host, uint16_t portaDestino) {
    addrinfo dica{};
    dica.ai_socktype = SOCK_STREAM;
    addrinfo* achado = nullptr;
    const std::string servico = std::to_string(portaDestino);
    if (::getaddrinfo(host.toStdString().c_str(), servico.c_str(), &dica, &achado) != 0 || !achado)
        throw std::runtime_error("proxy: destino desconhecido " + host.toStdString());
    // Only the first address found is used. It is kept as raw bytes with its length, and aceita
    // takes the family from it, so IPv4 and IPv6 both fit.
    const auto* sa = reinterpret_cast<const char*>(achado->ai_addr);
    endereco_.assign(sa, sa + achado->ai_addrlen);
    ::freeaddrinfo(achado);

    // Runs inside a constructor, whose throw means the destructor will not run, so the descriptors
    // are closed here. The message is built first because close may change errno.
    auto falha = [this](const char* o_que) {
        const std::string erro = std::string("proxy: ") + o_que + ": " + std::strerror(errno);
        for (int fd : {escuta_, acorda_[0], acorda_[1]})
            if (fd >= 0) ::close(fd);
        throw std::runtime_error(erro);
    };
    // Non-blocking at both ends: the thread drains the pipe until a read fails, and a caller
    // holding the lock cannot get stuck on a full pipe.
    if (::pipe2(acorda_, O_NONBLOCK | O_CLOEXEC) != 0) falha("pipe");
    escuta_ = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (escuta_ < 0) falha("socket");
    sockaddr_in local{};
    local.sin_family = AF_INET;
    local.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    local.sin_port = 0;  // the system's choice: free at run time
    socklen_t tam = sizeof local;
    if (::bind(escuta_, reinterpret_cast<sockaddr*>(&local), sizeof local) != 0) falha("bind");
    if (::listen(escuta_, 64) != 0) falha("listen");
    if (::getsockname(escuta_, reinterpret_cast<sockaddr*>(&local), &tam) != 0)
        falha("getsockname");
    porta_ = ntohs(local.sin_port);
    // Started last, since the thread uses the pipe, the listening socket and the address set up
    // above.
    laco_ = std::thread([this] { laco(); });
}

Proxy::~Proxy() {
    {
        std::lock_guard<std::mutex> g(trava_);
        fim_ = true;
    }
    // poll has no time limit, so without this byte the join could wait forever.
    const char b = 1;
    [[maybe_unused]] const ssize_t n = ::write(acorda_[1], &b, 1);
    laco_.join();
    for (auto& c : conexoes_) encerra(*c);
    for (int fd : {escuta_, acorda_[0], acorda_[1]}) ::close(fd);
}

Servidor Proxy::servidor() const {
    Servidor s = destino_;
    s.host = QStringLiteral("127.0.0.1/%1").arg(porta_);
    return s;
}

// A cut is only noted here and carried out by the thread, which may be polling those very
// descriptors.
void Proxy::aplica(Acao acao, bool tambemNovas) {
    std::unique_lock<std::mutex> g(trava_);
    for (auto& c : conexoes_)
        if (c->cliente >= 0) executa(*c, acao);
    if (tambemNovas) acaoNovas_ = acao;
    pede(g);
}

void Proxy::aplicaNasNovas(Acao acao) {
    std::unique_lock<std::mutex> g(trava_);
    acaoNovas_ = acao;
    pede(g);
}

// Replaces a trigger already armed. Each connection gets its own copy to count down.
void Proxy::arma(Acao acao, int64_t depoisDe, bool tambemNovas) {
    std::unique_lock<std::mutex> g(trava_);
    for (auto& c : conexoes_)
        if (c->cliente >= 0) c->gatilho = std::make_pair(acao, depoisDe);
    if (tambemNovas) gatilhoNovas_ = std::make_pair(acao, depoisDe);
    pede(g);
}

void Proxy::desarma() {
    std::unique_lock<std::mutex> g(trava_);
    for (auto& c : conexoes_) c->gatilho.reset();
    gatilhoNovas_.reset();
    pede(g);
}

void Proxy::solta(Retidos retidos) {
    std::unique_lock<std::mutex> g(trava_);
    for (auto& c : conexoes_) {
        c->ida.larga(retidos);
        c->volta.larga(retidos);
        // A trigger left armed could start a new hold on the client's next bytes.
        c->gatilho.reset();
    }
    acaoNovas_.reset();
    gatilhoNovas_.reset();
    pede(g);
}

void Proxy::fechaServidor() {
    std::unique_lock<std::mutex> g(trava_);
    fechaCortadas_ = true;
    pede(g);
}

Proxy::Contagem Proxy::contagem() const {
    std::lock_guard<std::mutex> g(trava_);
    return contagemTravada();
}

bool Proxy::espera(const std::function<bool(const Contagem&)>& pronto,
                   std::chrono::milliseconds limite) const {
    std::unique_lock<std::mutex> g(trava_);
    // The running thread gives the lock up only while in poll and notifies after a completed
    // round, so `pronto` sees counts between rounds. It is tested at once, and a last time when
    // the limit passes.
    return mudou_.wait_for(g, limite, [&] { return pronto(contagemTravada()); });
}

Proxy::Contagem Proxy::contagemTravada() const {
    // conta_ holds the running totals; the open, cut and pending figures stay zero there and are
    // worked out from the live connections.
    Contagem c = conta_;
    for (const auto& x : conexoes_) {
        if (x->cliente >= 0) ++c.abertas;
        if (x->cortada && x->servidor >= 0) ++c.cortadas;
        c.pendentesAoServidor += static_cast<int64_t>(x->ida.buf.size());
        c.pendentesAoCliente += static_cast<int64_t>(x->volta.buf.size());
    }
    return c;
}

// The thread applies what the caller changed before it answers, so that a call has taken effect
// when it returns.
void Proxy::pede(std::unique_lock<std::mutex>& g) {
    // Requests are numbered, so one round can answer several: if it finds pedido_ at 6, callers 5
    // and 6 both return. The wait releases the lock, which the thread needs to get there. A write
    // refused by a full pipe does no harm, as the bytes already in it wake poll.
    const uint64_t meu = ++pedido_;
    const char b = 1;
    [[maybe_unused]] const ssize_t n = ::write(acorda_[1], &b, 1);
    mudou_.wait(g, [&] { return atendido_ >= meu; });
}

void Proxy::executa(Conexao& c, Acao acao) {
    switch (acao) {
        case Acao::SeguraTudo:
            c.ida.prende();
            [[fallthrough]];
        case Acao::SeguraRespostas:
            c.volta.prende();
            break;
        case Acao::FechaCliente:
        case Acao::ReiniciaCliente:
            // The first cut asked for wins. It waits for arruma, because le may still have bytes
            // to append after a trigger fires.
            if (!c.corte) c.corte = acao;
            break;
    }
}

void Proxy::laco() {
    std::unique_lock<std::mutex> g(trava_);
    std::vector<pollfd> fds;
    std::vector<Conexao*> donos;
    while (!fim_) {
        // The first two entries are fixed; from there on, fds[i] belongs to donos[i - 2], and a
        // connection with both sides open has two entries.
        fds.assign({{acorda_[0], POLLIN, 0}, {escuta_, POLLIN, 0}});
        donos.clear();
        for (auto& p : conexoes_) {
            Conexao& c = *p;
            if (c.cliente >= 0) {
                short ev = 0;
                if (c.ida.podeLer()) ev |= POLLIN;
                if (c.volta.podeEscrever()) ev |= POLLOUT;
                fds.push_back({c.cliente, ev, 0});
                donos.push_back(&c);
            }
            if (c.servidor >= 0) {
                short ev = 0;
                if (c.conectando) {
                    // A non-blocking connect reports its outcome, success or failure, as writable.
                    ev = POLLOUT;
                } else {
                    // A cut connection's server side is no longer read, as with a pulled cable;
                    // only its end is watched.
                    if (c.cortada)
                        ev |= POLLRDHUP;
                    else if (c.volta.podeLer())
                        ev |= POLLIN;
                    if (c.ida.podeEscrever()) ev |= POLLOUT;
                }
                fds.push_back({c.servidor, ev, 0});
                donos.push_back(&c);
            }
        }
        // Callers may change holds, triggers and requests meanwhile, but they neither add or
        // remove connections nor close sockets, so the pointers in donos stay valid.
        g.unlock();
        const int r = ::poll(fds.data(), fds.size(), -1);
        g.lock();
        if (r < 0) continue;
        char lixo[256];
        while (::read(acorda_[0], lixo, sizeof lixo) > 0) {
        }
        // Requests up to this number have already changed the state, so the round below acts on
        // them before their callers are released.
        const uint64_t pedidos = pedido_;
        if (fechaCortadas_) {
            for (auto& c : conexoes_)
                if (c->cortada && c->servidor >= 0) {
                    ::close(c->servidor);
                    c->servidor = -1;
                }
            fechaCortadas_ = false;
        }
        // Cuts asked for go before the polled events, so that nothing more is read from a client
        // already meant to be gone.
        for (auto& c : conexoes_) arruma(*c);
        for (size_t i = 2; i < fds.size(); ++i) {
            Conexao& c = *donos[i - 2];
            const short ev = fds[i].revents;
            if (!ev) continue;
            // A side closed earlier in this round is now -1 and matches neither branch, so its
            // outdated event is skipped.
            if (fds[i].fd == c.cliente) {
                if (ev & (POLLIN | POLLHUP | POLLERR)) le(c, true);
                // The read may have closed the connection, hence the second look at the
                // descriptor.
                if (c.cliente == fds[i].fd && (ev & POLLOUT)) escreve(c, true);
            } else if (fds[i].fd == c.servidor) {
                if (c.conectando) {
                    int erro = 0;
                    socklen_t tam = sizeof erro;
                    ::getsockopt(c.servidor, SOL_SOCKET, SO_ERROR, &erro, &tam);
                    // Writable alone does not mean connected; SO_ERROR tells the two outcomes
                    // apart.
                    if (erro == 0) {
                        c.conectando = false;
                    } else {
                        // Refused: the program sees a reset, as when nothing listens.
                        if (!c.fimServidor) ++conta_.fimDoServidor;
                        c.fimServidor = true;
                        if (c.cliente >= 0) FechaComReset(c.cliente);
                        c.cliente = -1;
                        encerra(c);
                    }
                } else if (c.cortada) {
                    if (ev & POLLOUT) escreve(c, false);
                    if (c.servidor >= 0 && (ev & (POLLRDHUP | POLLHUP | POLLERR))) {
                        if (!c.fimServidor) ++conta_.fimDoServidor;
                        c.fimServidor = true;
                        ::close(c.servidor);
                        c.servidor = -1;
                    }
                } else {
                    if (ev & (POLLIN | POLLHUP | POLLERR)) le(c, false);
                    if (c.servidor == fds[i].fd && (ev & POLLOUT)) escreve(c, false);
                }
            }
            arruma(c);
        }
        // Accepted after the events, since a new socket may reuse a descriptor number closed in
        // this round.
        if (fds[1].revents & POLLIN) aceita();
        for (auto& c : conexoes_) arruma(*c);
        // Erased only here, as donos points into these objects during the loop.
        std::erase_if(conexoes_, [](const auto& c) { return c->cliente < 0 && c->servidor < 0; });
        atendido_ = pedidos;
        mudou_.notify_all();
    }
}

void Proxy::aceita() {
    const auto* sa = reinterpret_cast<const sockaddr*>(endereco_.data());
    const auto tam = static_cast<socklen_t>(endereco_.size());
    for (;;) {
        const int fd = ::accept4(escuta_, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (fd < 0) return;
        ++conta_.conexoes;
        SemAtraso(fd);
        auto c = std::make_unique<Conexao>();
        c->cliente = fd;
        c->servidor = ::socket(sa->sa_family, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
        // EINPROGRESS is the normal answer of a non-blocking connect; the connection stays in
        // `conectando` until poll reports it.
        if (c->servidor < 0 || (::connect(c->servidor, sa, tam) != 0 && errno != EINPROGRESS)) {
            ++conta_.fimDoServidor;
            FechaComReset(c->cliente);
            if (c->servidor >= 0) ::close(c->servidor);
            continue;
        }
        SemAtraso(c->servidor);
        // Applied before anything is read, so a hold starts with empty buffers and lets no byte
        // through.
        if (acaoNovas_) executa(*c, *acaoNovas_);
        c->gatilho = gatilhoNovas_;
        conexoes_.push_back(std::move(c));
    }
}

void Proxy::le(Conexao& c, bool doCliente) {
    char b[65536];
    Sentido& s = doCliente ? c.ida : c.volta;
    const ssize_t n = ::recv(doCliente ? c.cliente : c.servidor, b, sizeof b, 0);
    if (Tenta(n)) return;
    if (n <= 0) {
        bool& visto = doCliente ? c.fimCliente : c.fimServidor;
        // Reading and writing can both notice the same end; the flag keeps it counted once.
        if (!visto) ++(doCliente ? conta_.fimDoCliente : conta_.fimDoServidor);
        visto = true;
        // An error ends both directions, while an end of stream closes only this one and the other
        // may still deliver.
        if (n < 0)
            encerra(c);
        else
            s.fim = true;
        return;
    }
    (doCliente ? conta_.doCliente : conta_.doServidor) += n;
    size_t antes = 0;
    if (doCliente && c.gatilho) {
        auto [acao, faltam] = *c.gatilho;
        // Armed with 100, a read of 60 leaves 40. A following read of 50 first queues 40 under the
        // old rules, fires, and queues the last 10 under the action. A read of exactly the
        // remainder does not fire.
        if (n <= faltam) {
            c.gatilho->second -= n;
        } else {
            antes = static_cast<size_t>(faltam);
            s.buf.append(b, antes);
            c.gatilho.reset();
            ++conta_.disparos;
            executa(c, acao);
        }
    }
    s.buf.append(b + antes, static_cast<size_t>(n) - antes);
}

bool Proxy::escreve(Conexao& c, bool aoCliente) {
    Sentido& s = aoCliente ? c.volta : c.ida;
    const int fd = aoCliente ? c.cliente : c.servidor;
    while (const size_t k = s.podeEscrever()) {
        // MSG_NOSIGNAL turns a write to a closed peer into an error instead of a SIGPIPE that
        // would end the test program.
        const ssize_t n = ::send(fd, s.buf.data(), k, MSG_NOSIGNAL);
        if (Tenta(n)) return true;
        if (n <= 0) {
            bool& visto = aoCliente ? c.fimCliente : c.fimServidor;
            if (!visto) ++(aoCliente ? conta_.fimDoCliente : conta_.fimDoServidor);
            visto = true;
            encerra(c);
            return false;
        }
        s.escrito(static_cast<size_t>(n));
        (aoCliente ? conta_.aoCliente : conta_.aoServidor) += n;
    }
    return true;
}

// The program's side goes; what it had sent and was not held still reaches the server, what was
// on its way back is lost.
void Proxy::corta(Conexao& c) {
    const Acao a = *c.corte;
    c.corte.reset();
    if (c.cliente < 0) return;
    if (a == Acao::ReiniciaCliente)
        FechaComReset(c.cliente);
    else
        ::close(c.cliente);
    c.cliente = -1;
    c.cortada = true;
    c.volta = {};
    // Must come before the hold is lifted, because podeEscrever counts only the free bytes while
    // it lasts. The rest is then sent normally.
    c.ida.buf.resize(c.ida.podeEscrever());
    c.ida.segura = false;
    c.ida.livres = 0;
}

void Proxy::encerra(Conexao& c) {
    for (int* fd : {&c.cliente, &c.servidor})
        if (*fd >= 0) {
            ::close(*fd);
            *fd = -1;
        }
    c.ida = {};
    c.volta = {};
}

// Passes each end on once its direction has delivered everything before it.
void Proxy::arruma(Conexao& c) {
    if (c.corte) corta(c);
    // While connecting, an end has to wait. After a cut none is passed on, or the server would
    // notice what should look like a pulled cable.
    if (c.conectando || c.cortada) return;
    // A hold keeps back the end as well as the bytes, so the other side sees silence and not a
    // close.
    if (c.servidor >= 0 && c.ida.fim && !c.ida.fechado && c.ida.buf.empty() && !c.ida.segura) {
        ::shutdown(c.servidor, SHUT_WR);
        c.ida.fechado = true;
    }
    if (c.cliente >= 0 && c.volta.fim && !c.volta.fechado && c.volta.buf.empty() &&
        !c.volta.segura) {
        ::shutdown(c.cliente, SHUT_WR);
        c.volta.fechado = true;
    }
    if (c.ida.fechado && c.volta.fechado) encerra(c);
}

}  // namespace teste
