#pragma once

#include "platform/db/Banco.h"
#include "platform/db/Fb.h"
#include "platform/db/Vigia.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

namespace plat::db {

// The attachment of one Conexao and everything that makes it again. On a server, each attachment
// tells its identity on the server when it is made; after a loss the next attachment first ends
// the program's own earlier ones there, waiting until they are gone, so that nothing more of
// them is carried out and their locks go at once. A generation number tells what was begun on
// an attachment since lost. Calls are watched against the bound (Vigia).
class Anexo {
  public:
    Anexo(const Opcoes& op, motor::fb::IAttachment* att);
    ~Anexo();
    Anexo(const Anexo&) = delete;
    Anexo& operator=(const Anexo&) = delete;

    bool servidor() const { return vigia_ != nullptr; }
    motor::fb::IAttachment* att() const { return att_; }
    bool perdido() const { return att_ == nullptr; }
    // Bumped by every loss: a transaction begun in an older one only fails.
    std::uint64_t geracao() const { return geracao_; }

    // Read-only read committed: each read sees the latest commits, and such a transaction holds
    // back no garbage collection, so it stays open for the connection's reads.
    motor::fb::ITransaction* leitura();

    // Attaches again when the last attachment was lost, ending the old one on the server first.
    // Throws the lost connection's Erro while the server does not answer, and the program's
    // own words when it refuses the attachment (password, database file, shutdown).
    void garante();
    // Whether a call can be made now without waiting on a server that is away: a lost
    // attachment is then made again off the caller's thread, and adopted by a later call.
    bool disponivel();

    // Whether the attachment still answers; true for an embedded one.
    bool vivo();

    // Gives the read transaction and the attachment back without a word to the server, which
    // rolls back what was open. The caller first gives back what it made on the attachment.
    void perde();

    // The watch of one call; `semLimite` keeps only the end notice.
    void inicioChamada(bool semLimite);
    // Whether the call was given up.
    bool fimChamada();

    // Ends the attachment: what is still open, then the detach, bounded as any call.
    void encerra();

  private:
    struct EmFundo;
    void adota(motor::fb::IAttachment* att);
    void encerraAnteriores();
    bool trabalhando();

    Opcoes opcoes_;
    motor::fb::IAttachment* att_ = nullptr;
    motor::fb::ITransaction* leitura_ = nullptr;
    std::uint64_t geracao_ = 0;
    // This attachment's MON$ATTACHMENT_ID, and those of the lost ones not seen gone yet.
    std::atomic<std::int64_t> id_{0};
    std::vector<std::int64_t> anteriores_;
    // What the watch aborts; read under its lock.
    std::mutex mAtt_;
    motor::fb::IAttachment* attVigiado_ = nullptr;
    std::shared_ptr<EmFundo> emFundo_;
    std::unique_ptr<Vigia> vigia_;
};

}  // namespace plat::db
