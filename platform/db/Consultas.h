#pragma once

#include "platform/db/Banco.h"
#include "platform/db/Identidade.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <utility>
#include <vector>

namespace plat::db {

// The watch's question to the server, by a second short attachment: whether an attachment of
// this program works on a call now. A question may meet a server that stopped answering: it is
// then given up after its wait, and its thread left to end by itself (within its attach's short
// wait, for fecha to join).
class Consultas {
  public:
    explicit Consultas(const Opcoes& op);
    ~Consultas();
    Consultas(const Consultas&) = delete;
    Consultas& operator=(const Consultas&) = delete;

    // Whether the attachment numbered `id` runs a request now (false: idle, or gone from the
    // server); empty when not told within `espera`, or once `basta` says the answer is no longer
    // wanted.
    std::optional<bool> trabalha(std::int64_t id, std::chrono::milliseconds espera,
                                 const std::function<bool()>& basta = {});
    // The questions still under way are given up, and their threads joined.
    void fecha();

  private:
    struct Consulta;
    Opcoes op_;
    std::mutex m_;
    std::vector<std::pair<std::thread, std::shared_ptr<Consulta>>> lista_;
};

}  // namespace plat::db
