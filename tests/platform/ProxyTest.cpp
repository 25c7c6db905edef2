#include "tests/support/Proxy.h"

#include "foundation/UnitLogon.h"
#include "platform/db/Banco.h"
#include "tests/support/Raiz.h"
#include "tests/support/Servidor.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <thread>

#include <gtest/gtest.h>

namespace {

using teste::Proxy;
using Acao = teste::Proxy::Acao;
using Contagem = teste::Proxy::Contagem;

// A TCP echo server of the test's own on a free loopback port: it sends back what it reads,
// ends a connection when its client ends it, and tells what each connection saw.
class Eco {
  public:
    struct Lado {
        int64_t recebidos = 0;
        bool fim = false;  // its client's side ended
    };

    Eco() {
        escuta_ = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t tam = sizeof a;
        if (escuta_ < 0 || ::bind(escuta_, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 ||
            ::listen(escuta_, 16) != 0 ||
            ::getsockname(escuta_, reinterpret_cast<sockaddr*>(&a), &tam) != 0 ||
            ::pipe2(acorda_, O_NONBLOCK | O_CLOEXEC) != 0)
            throw std::runtime_error("eco");
        porta_ = ntohs(a.sin_port);
        laco_ = std::thread([this] { laco(); });
    }
    ~Eco() {
        {
            std::lock_guard<std::mutex> g(trava_);
            fim_ = true;
        }
        [[maybe_unused]] const ssize_t n = ::write(acorda_[1], "x", 1);
        laco_.join();
        for (int fd : fds_)
            if (fd >= 0) ::close(fd);
        for (int fd : {escuta_, acorda_[0], acorda_[1]}) ::close(fd);
    }

    uint16_t porta() const { return porta_; }
    std::vector<Lado> lados() const {
        std::lock_guard<std::mutex> g(trava_);
        return lados_;
    }
    bool espera(const std::function<bool(const std::vector<Lado>&)>& pronto) const {
        std::unique_lock<std::mutex> g(trava_);
        return mudou_.wait_for(g, std::chrono::minutes(1), [&] { return pronto(lados_); });
    }
    // The server ends connection i: shutdown leaves the descriptor to the thread.
    void fecha(size_t i) {
        std::lock_guard<std::mutex> g(trava_);
        ::shutdown(fds_.at(i), SHUT_RDWR);
    }

  private:
    void laco() {
        std::unique_lock<std::mutex> g(trava_);
        while (!fim_) {
            std::vector<pollfd> p{{acorda_[0], POLLIN, 0}, {escuta_, POLLIN, 0}};
            std::vector<size_t> quem;
            for (size_t i = 0; i < fds_.size(); ++i)
                if (fds_[i] >= 0) {
                    p.push_back({fds_[i], POLLIN, 0});
                    quem.push_back(i);
                }
            g.unlock();
            ::poll(p.data(), p.size(), -1);
            g.lock();
            for (size_t i = 2; i < p.size(); ++i) {
                if (!p[i].revents) continue;
                const size_t k = quem[i - 2];
                char b[4096];
                const ssize_t n = ::recv(fds_[k], b, sizeof b, MSG_DONTWAIT);
                if (n > 0) {
                    lados_[k].recebidos += n;
                    for (ssize_t feito = 0, w = 0; feito < n && w >= 0; feito += w)
                        w = ::send(fds_[k], b + feito, n - feito, MSG_NOSIGNAL);
                } else if (n == 0 || errno != EAGAIN) {
                    lados_[k].fim = true;
                    ::close(fds_[k]);
                    fds_[k] = -1;
                }
            }
            if (p[1].revents) {
                // Blocking, so that an echo is sent whole.
                const int fd = ::accept4(escuta_, nullptr, nullptr, SOCK_CLOEXEC);
                if (fd >= 0) {
                    fds_.push_back(fd);
                    lados_.push_back({});
                }
            }
            mudou_.notify_all();
        }
    }

    int escuta_ = -1;
    int acorda_[2] = {-1, -1};
    uint16_t porta_ = 0;
    mutable std::mutex trava_;
    mutable std::condition_variable mudou_;
    std::vector<int> fds_;
    std::vector<Lado> lados_;
    bool fim_ = false;
    std::thread laco_;
};

// The program's side: a blocking socket whose reads give up after a bound far beyond any
// normal wait, so that a fault fails the test instead of hanging it.
class Cliente {
  public:
    explicit Cliente(uint16_t porta) {
        fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        const timeval limite{60, 0};
        ::setsockopt(fd_, SOL_SOCKET, SO_RCVTIMEO, &limite, sizeof limite);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        a.sin_port = htons(porta);
        if (::connect(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0)
            throw std::runtime_error("connect");
    }
    ~Cliente() { ::close(fd_); }
    Cliente(const Cliente&) = delete;
    Cliente& operator=(const Cliente&) = delete;

    void envia(const std::string& s) {
        ASSERT_EQ(::send(fd_, s.data(), s.size(), MSG_NOSIGNAL), static_cast<ssize_t>(s.size()));
    }
    // Up to n bytes, fewer when the connection ends first.
    std::string recebe(size_t n) {
        std::string s;
        while (s.size() < n) {
            char b[4096];
            const ssize_t k = ::recv(fd_, b, std::min(sizeof b, n - s.size()), 0);
            if (k <= 0) break;
            s.append(b, static_cast<size_t>(k));
        }
        return s;
    }
    // What a read gives at the end: 0 for an orderly close, -errno for a failure.
    int fim() {
        char b;
        const ssize_t k = ::recv(fd_, &b, 1, 0);
        return k < 0 ? -errno : static_cast<int>(k);
    }
    bool nadaChegou() {
        pollfd p{fd_, POLLIN, 0};
        return ::poll(&p, 1, 0) == 0;
    }
    void terminaEnvio() { ::shutdown(fd_, SHUT_WR); }

  private:
    int fd_ = -1;
};

// Answered once through the proxy: the connection is up on both sides.
void IdaEVolta(Cliente& c, const std::string& s) {
    c.envia(s);
    EXPECT_EQ(c.recebe(s.size()), s);
}

// An echo server of the test's own behind the proxy.
class ProxyEco : public ::testing::Test {
  protected:
    Eco eco;
    Proxy proxy{eco.porta()};
};

TEST_F(ProxyEco, EncaminhaCadaConexaoESeuFim) {
    EXPECT_EQ(proxy.servidor().host, QStringLiteral("127.0.0.1/%1").arg(proxy.porta()));
    Cliente a(proxy.porta()), b(proxy.porta());
    IdaEVolta(a, "primeiro");
    IdaEVolta(b, "segundo");
    IdaEVolta(a, std::string(300000, 'x'));  // more than one read and one socket buffer
    Contagem c = proxy.contagem();
    EXPECT_EQ(c.conexoes, 2);
    EXPECT_EQ(c.abertas, 2);
    EXPECT_EQ(c.doCliente, 300015);
    EXPECT_EQ(c.aoCliente, 300015);

    // The program's end reaches the server; the server's end comes back.
    a.terminaEnvio();
    EXPECT_EQ(a.fim(), 0);
    EXPECT_TRUE(eco.lados()[0].fim);
    ASSERT_TRUE(proxy.espera([](const Contagem& k) { return k.abertas == 1; }));
    EXPECT_EQ(proxy.contagem().fimDoCliente, 1);
    EXPECT_EQ(proxy.contagem().fimDoServidor, 1);
    // And the other way round: the server ends, the program sees it.
    eco.fecha(1);
    EXPECT_EQ(b.fim(), 0);
}

TEST(Proxy, DestinoQueRecusaReiniciaOPrograma) {
    uint16_t livre;
    {
        Eco fechado;
        livre = fechado.porta();
    }
    Proxy proxy(livre);
    Cliente c(proxy.porta());
    EXPECT_EQ(c.fim(), -ECONNRESET);
    EXPECT_EQ(proxy.contagem().fimDoServidor, 1);
}

// The request reaches the server and is answered; the answer waits in the proxy until let go,
// and only on the connections open at the call.
TEST_F(ProxyEco, SeguraAsRespostasEEntregaOuDescarta) {
    Cliente c(proxy.porta());
    IdaEVolta(c, "antes");
    proxy.aplica(Acao::SeguraRespostas);
    c.envia("pedido");
    ASSERT_TRUE(proxy.espera([](const Contagem& k) { return k.pendentesAoCliente == 6; }));
    EXPECT_EQ(eco.lados()[0].recebidos, 11);
    EXPECT_TRUE(c.nadaChegou());
    Cliente nova(proxy.porta());
    IdaEVolta(nova, "nova");

    proxy.solta(Proxy::Retidos::Entrega);
    EXPECT_EQ(c.recebe(6), "pedido");

    proxy.aplica(Acao::SeguraRespostas);
    c.envia("perdido");
    ASSERT_TRUE(proxy.espera([](const Contagem& k) { return k.pendentesAoCliente == 7; }));
    proxy.solta(Proxy::Retidos::Descarta);
    IdaEVolta(c, "depois");
    EXPECT_EQ(proxy.contagem().pendentesAoCliente, 0);
}

// Nothing crosses either way, on the open connections and on new ones, until let go.
TEST_F(ProxyEco, SeguraTudoTambemNasNovas) {
    Cliente a(proxy.porta());
    IdaEVolta(a, "a");
    proxy.aplica(Acao::SeguraTudo, true);
    Cliente b(proxy.porta());
    a.envia("abc");
    b.envia("de");
    ASSERT_TRUE(proxy.espera([](const Contagem& k) { return k.pendentesAoServidor == 5; }));
    const auto lados = eco.lados();
    EXPECT_EQ(lados[0].recebidos, 1);
    if (lados.size() > 1) {
        EXPECT_EQ(lados[1].recebidos, 0);
    }
    EXPECT_TRUE(a.nadaChegou());
    EXPECT_TRUE(b.nadaChegou());

    proxy.solta(Proxy::Retidos::Entrega);
    EXPECT_EQ(a.recebe(3), "abc");
    EXPECT_EQ(b.recebe(2), "de");
    Cliente depois(proxy.porta());
    IdaEVolta(depois, "livre");
}

// Half-open: the program's side closed or reset, the server's kept open and told nothing until
// the server ends it or the proxy is told to.
class CorteTest : public ProxyEco, public ::testing::WithParamInterface<Acao> {};

TEST_P(CorteTest, OServidorNadaVe) {
    const int esperado = GetParam() == Acao::FechaCliente ? 0 : -ECONNRESET;
    Cliente a(proxy.porta()), b(proxy.porta());
    IdaEVolta(a, "a");
    IdaEVolta(b, "b");
    proxy.aplica(GetParam());
    EXPECT_EQ(a.fim(), esperado);
    EXPECT_EQ(b.fim(), esperado);
    Contagem c = proxy.contagem();
    EXPECT_EQ(c.abertas, 0);
    EXPECT_EQ(c.cortadas, 2);
    // A later connection is not cut; once it has gone round, the server still sees both open.
    Cliente nova(proxy.porta());
    IdaEVolta(nova, "nova");
    auto lados = eco.lados();
    ASSERT_EQ(lados.size(), 3u);
    EXPECT_FALSE(lados[0].fim);
    EXPECT_FALSE(lados[1].fim);

    // The server ends one of them; the proxy closes the other's server side when told.
    eco.fecha(0);
    ASSERT_TRUE(proxy.espera([](const Contagem& k) { return k.cortadas == 1; }));
    EXPECT_EQ(proxy.contagem().fimDoServidor, 1);
    proxy.fechaServidor();
    EXPECT_EQ(proxy.contagem().cortadas, 0);
    EXPECT_TRUE(eco.espera([](const auto& l) { return l[1].fim; }));
    EXPECT_FALSE(eco.lados()[2].fim);
}

INSTANTIATE_TEST_SUITE_P(Cortes, CorteTest,
                         ::testing::Values(Acao::FechaCliente, Acao::ReiniciaCliente),
                         [](const auto& i) {
                             return i.param == Acao::FechaCliente ? "Fecha" : "Reinicia";
                         });

// Armed, nothing changes until the program's next packet: that one reaches the server and its
// answer is held; a connection opened after arming goes on.
TEST_F(ProxyEco, GatilhoNoProximoPacoteSeguraSuaResposta) {
    Cliente c(proxy.porta());
    IdaEVolta(c, "antes");
    proxy.arma(Acao::SeguraRespostas);
    Cliente nova(proxy.porta());
    IdaEVolta(nova, "nova");
    EXPECT_EQ(proxy.contagem().disparos, 0);
    c.envia("commit");
    ASSERT_TRUE(proxy.espera([](const Contagem& k) { return k.pendentesAoCliente == 6; }));
    EXPECT_EQ(proxy.contagem().disparos, 1);
    EXPECT_EQ(eco.lados()[0].recebidos, 11);
    EXPECT_TRUE(c.nadaChegou());
    proxy.solta(Proxy::Retidos::Entrega);
    EXPECT_EQ(c.recebe(6), "commit");
}

// The next packet reaches the server, and then the program's side goes: the request is carried
// out, its answer lost and the server's side left open.
TEST_F(ProxyEco, GatilhoCortaDepoisDoPedido) {
    Cliente c(proxy.porta());
    IdaEVolta(c, "antes");
    proxy.arma(Acao::ReiniciaCliente);
    c.envia("commit");
    EXPECT_EQ(c.fim(), -ECONNRESET);
    ASSERT_TRUE(eco.espera([](const auto& l) { return l[0].recebidos == 11; }));
    EXPECT_FALSE(eco.lados()[0].fim);
    EXPECT_EQ(proxy.contagem().cortadas, 1);
}

// After N bytes: those pass, the rest is held and so is every answer after the trigger; on new
// connections each counts from its own start.
TEST_F(ProxyEco, GatilhoDepoisDeNBytes) {
    proxy.arma(Acao::SeguraTudo, 4, true);
    Cliente c(proxy.porta());
    c.envia("0123456789");
    ASSERT_TRUE(proxy.espera(
        [](const Contagem& k) { return k.pendentesAoServidor == 6 && k.pendentesAoCliente == 4; }));
    EXPECT_EQ(eco.lados()[0].recebidos, 4);
    EXPECT_TRUE(c.nadaChegou());
    proxy.solta(Proxy::Retidos::Descarta);
    IdaEVolta(c, "ok");
    EXPECT_EQ(eco.lados()[0].recebidos, 6);
}

int Conta(plat::db::Conexao& c, const QString& sql) {
    return c.executa(sql).linha(0).at(0).toInt();
}

// Through the proxy to a real server: the commit's answer held, the commit is carried out all
// the same, and the program's call ends once the answer is let go.
TEST(ProxyFirebird, CommitFeitoComARespostaRetida) {
    const teste::Servidor s = teste::servidorTeste();
    EXIGE_SERVIDOR(s);
    teste::RaizTemporaria raiz;
    Proxy proxy(s);
    const QString banco = teste::CriaBancoDoTeste(proxy.servidor(), QStringLiteral("proxy"));
    const QString direto = s.host + banco.mid(proxy.servidor().host.size());
    auto c = plat::db::Conexao::conecta(OpcoesLogon(banco));
    auto outra = plat::db::Conexao::conecta(OpcoesLogon(direto));
    auto tr = c->inicia();
    tr->executa("insert into FORMAPAGA (CD, NOME, BX) values (7, 'VALE', 'N')");
    proxy.arma(Acao::SeguraRespostas);
    std::string erro = "nao terminou";
    std::thread commit([&] {
        try {
            tr->commit();
            erro.clear();
        } catch (const std::exception& e) {
            erro = e.what();
        }
    });
    const bool retida = proxy.espera([](const Contagem& k) { return k.pendentesAoCliente > 0; });
    const int vistas = Conta(*outra, "select count(*) from FORMAPAGA where CD = 7");
    proxy.solta(Proxy::Retidos::Entrega);
    commit.join();
    EXPECT_TRUE(retida);
    EXPECT_EQ(proxy.contagem().disparos, 1);
    EXPECT_EQ(vistas, 1);
    EXPECT_EQ(erro, "");
    EXPECT_EQ(Conta(*c, "select count(*) from FORMAPAGA where CD = 7"), 1);
}

}  // namespace
