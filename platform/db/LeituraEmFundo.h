#pragma once

#include "platform/db/Banco.h"

#include <chrono>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <thread>

class QObject;

namespace plat::db {

// The reads a window's timer starts, run on a thread of their own through an attachment of their
// own (the window's options), so that a server that stops answering holds that thread and never
// the window's. One read at a time; its answer comes back on the thread that made the reader.
class LeituraEmFundo {
  public:
    // The rows read, or the failure the read met.
    struct Resposta {
        std::optional<Resultado> linhas;
        std::exception_ptr falha;
        // The rows, or the failure thrown again.
        const Resultado& valor() const;
    };
    using Leitura = std::function<Resultado(Conexao&)>;
    using Entrega = std::function<void(const Resposta&)>;

    explicit LeituraEmFundo(const Opcoes& op);
    // Never waits on a server: the thread ends by itself once its call returns, ending its
    // attachment, and an answer not yet handed over is dropped. A local file is waited for.
    ~LeituraEmFundo();
    LeituraEmFundo(const LeituraEmFundo&) = delete;
    LeituraEmFundo& operator=(const LeituraEmFundo&) = delete;

    // Runs `leitura` on the reader's connection, attached at the first read and again by the
    // connection itself after a loss; `entrega` then gets its answer on the reader's thread of
    // origin. While a read is in flight nothing starts and the answer is false: a tick skipped.
    bool le(Leitura leitura, Entrega entrega);

  private:
    struct Estado;
    std::shared_ptr<Estado> estado_;
    // Where the answers are posted, on the thread of origin.
    QObject* receptor_;
    std::thread thread_;
};

// Waits up to `limite` for the threads of the readers already destroyed; whether all ended.
bool AguardaLeiturasEmFundo(std::chrono::milliseconds limite);

// At the program's end, after the window's last detach: the readers' calls are told the program
// ends, so that one still waiting on a server is given up after the short grace of the end
// notice, and their threads are waited for; one still held past a bound is left behind, so that
// the program ends all the same.
void EncerraLeiturasEmFundo();

}  // namespace plat::db
