#pragma once

#include "tests/support/Servidor.h"

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

namespace teste {

// A TCP proxy of the tests' own on a free loopback port, between the program and a server, for
// the network faults a test brings about at a moment of its choosing: answers that never come,
// nothing crossing, or the program's side cut while the server's stays open (half-open, as after
// a pulled cable). Each accepted connection is forwarded to the destination; one thread of its
// own polls every socket.
//
// Every call below has taken effect when it returns. A hold (SeguraRespostas, SeguraTudo) lets
// through what the proxy had already read in that direction and keeps everything read after:
// the held side's bytes are still read and kept, not delivered. Holds add up; only solta ends
// them. A cut connection stays half-open (the server's side open, no longer read, as with a
// pulled cable) until the server closes it, fechaServidor() or the destructor.
//
// The destructor ends the thread and closes every socket, on every path.
//
// A commit whose answer is lost, the commit carried out all the same:
//   Proxy proxy(proprio.servidor());
//   auto c = Conexao::conecta(OpcoesLogon(CriaBancoDoTeste(proxy.servidor(), "x")));
//   ... inicia, executa ...
//   proxy.arma(Proxy::Acao::SeguraRespostas);  // the next packet is the commit's request
//   tr->commit();  // waits for an answer the proxy keeps, up to the program's bound
class Proxy {
  public:
    enum class Acao {
        SeguraRespostas,  // server->client held, client->server still forwarded
        SeguraTudo,       // both directions held: nothing crosses
        FechaCliente,     // the program's side closed (it reads the end), the server's kept
        ReiniciaCliente,  // the same with a reset (the program sees ECONNRESET)
    };
    // What solta does with what was held.
    enum class Retidos { Entrega, Descarta };

    // A snapshot. Bytes are counted over all connections since the start.
    struct Contagem {
        int64_t conexoes = 0;       // accepted
        int64_t abertas = 0;        // with the program's side open
        int64_t cortadas = 0;       // program's side cut, server's still open
        int64_t disparos = 0;       // armed triggers that went off
        int64_t fimDoCliente = 0;   // connections the program ended (end of stream or error)
        int64_t fimDoServidor = 0;  // connections the server ended or refused, half-open included
        int64_t doCliente = 0;      // read from the program
        int64_t aoServidor = 0;     // written to the server
        int64_t doServidor = 0;     // read from the server
        int64_t aoCliente = 0;      // written to the program
        int64_t pendentesAoServidor = 0;  // read and not yet written: held, or on their way
        int64_t pendentesAoCliente = 0;
    };

    // To 127.0.0.1:portaDestino.
    explicit Proxy(uint16_t portaDestino);
    // To the server's "host/port".
    explicit Proxy(const Servidor& destino);
    ~Proxy();
    Proxy(const Proxy&) = delete;
    Proxy& operator=(const Proxy&) = delete;

    uint16_t porta() const { return porta_; }
    // The destination as the program reaches it through the proxy: host "127.0.0.1/<porta()>",
    // password and folder the destination's; banco() gives "127.0.0.1/<porta()>:<file>".
    Servidor servidor() const;

    // `acao` now, on every connection whose program side is open; with tambemNovas, on each
    // connection accepted later too (the last such action), until solta.
    void aplica(Acao acao, bool tambemNovas = false);
    // `acao` on each connection accepted from now on, the open ones left as they are, until
    // solta.
    void aplicaNasNovas(Acao acao);
    // `acao` on a connection the moment its program sends more than `depoisDe` bytes from now
    // (0: its next packet), each open connection counted on its own (with tambemNovas, each
    // later one from its start). The first `depoisDe` bytes pass as before; the one that trips
    // the trigger and the rest of its read are taken by the action: forwarded under
    // SeguraRespostas, FechaCliente and ReiniciaCliente (the request reaches the server, its
    // answer or the program's side is lost), held under SeguraTudo. A trigger goes off once.
    void arma(Acao acao, int64_t depoisDe = 0, bool tambemNovas = false);
    void desarma();
    // Ends every hold and disarms every trigger: what was held is delivered or dropped. A cut
    // connection stays cut.
    void solta(Retidos retidos);
    // Closes the server's side of the half-open connections: the server sees the end.
    void fechaServidor();

    Contagem contagem() const;
    // Waits until `pronto` holds for the counts, as they change; false when `limite` passed
    // first (a bound for a fault, far from any normal wait). `pronto` runs under the proxy's
    // lock and must not call it.
    bool espera(const std::function<bool(const Contagem&)>& pronto,
                std::chrono::milliseconds limite = std::chrono::minutes(2)) const;

  private:
    struct Sentido;
    struct Conexao;

    void inicia(const QString& host, uint16_t portaDestino);
    void laco();
    void aceita();
    void executa(Conexao& c, Acao acao);
    void le(Conexao& c, bool doCliente);
    bool escreve(Conexao& c, bool aoCliente);
    void corta(Conexao& c);
    void encerra(Conexao& c);
    void arruma(Conexao& c);
    void pede(std::unique_lock<std::mutex>& g);
    Contagem contagemTravada() const;

    Servidor destino_;
    std::vector<char> endereco_;  // the destination's sockaddr
    uint16_t porta_ = 0;
    int escuta_ = -1;
    int acorda_[2] = {-1, -1};

    mutable std::mutex trava_;
    mutable std::condition_variable mudou_;
    std::vector<std::unique_ptr<Conexao>> conexoes_;
    std::optional<Acao> acaoNovas_;
    std::optional<std::pair<Acao, int64_t>> gatilhoNovas_;
    bool fechaCortadas_ = false;
    bool fim_ = false;
    uint64_t pedido_ = 0, atendido_ = 0;
    Contagem conta_;
    std::thread laco_;
};

}  // namespace teste
