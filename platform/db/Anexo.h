#pragma once

#include "platform/db/Banco.h"
#include "platform/db/Consultas.h"
#include "platform/db/Fb.h"
#include "platform/db/Identidade.h"
#include "platform/db/Vigia.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

namespace plat::db {

struct Refeito;

// The attachment of one Conexao and everything that makes it again. On a server, each attachment
// tells its identity (Identidade) when it is made, noted in the workstation's file (Notas); after
// a loss the next attachment (Refeito) first ends the program's own earlier ones there, waiting
// until they are gone (Anteriores), so that nothing more of them is carried out and their locks go
// at once, and the first one of a start ends those an earlier run left. A generation number tells
// what was begun on an attachment since lost. Each call, the attach made again included, is
// watched against one deadline from its start (Vigia, asking the server through Consultas);
// between calls a thread of its own pings an idle attachment now and then (Checagem.cpp), and
// makes a dead one again in the background for the next call to take.
class Anexo {
  public:
    using Relogio = std::chrono::steady_clock;
    // The idle check's ping (and a timer's short read) is given up this long after it was sent,
    // unless the server shows it at work.
    static constexpr std::chrono::seconds kLimitePing{4};
    Anexo(const Opcoes& op, motor::fb::IAttachment* att);
    ~Anexo();
    Anexo(const Anexo&) = delete;
    Anexo& operator=(const Anexo&) = delete;

    bool servidor() const { return vigia_ != nullptr; }
    motor::fb::IAttachment* att() const { return att_; }
    bool perdido() const { return att_ == nullptr; }
    // Bumped by every loss: a transaction begun in an older one only fails.
    std::uint64_t geracao() const { return geracao_; }
    // The idle check found the attachment dead: the caller gives back what it made on it and
    // calls perde() before its next call.
    bool morto() const { return morto_; }

    // Read-only read committed: each read sees the latest commits, and such a transaction holds
    // back no garbage collection, so it stays open for the connection's reads.
    motor::fb::ITransaction* leitura();

    // Attaches again when the last attachment was lost, taking the one made in the background
    // or waiting for it until `ate`; the old one is ended on the server first. Throws the lost
    // connection's Erro while the server does not answer by then, and the program's own words
    // when it refuses the attachment (password, database file, shutdown). Once the program was
    // told to end, it tries once, for the end's last writes, within the end's grace.
    void garante(Relogio::time_point ate);
    // Whether a call can be made now without waiting on a server that is away: a lost
    // attachment is then made again off the caller's thread, and taken by a later call.
    bool disponivel();

    // Whether the attachment still answers; true for an embedded one.
    bool vivo();

    // No check nor abort reaches the attachment any more: the handles made on it can be given
    // back (a check under way ends first).
    void retira();
    // Gives the read transaction and the attachment back without a word to the server, which
    // rolls back what was open. The caller first gives back what it made on the attachment.
    void perde();

    // How long before a call's bound the watch asks the server whether it still works on it, and
    // how long it waits for the answer.
    Vigia::Duracao pergunta() const;
    // The deadline of an action starting now: the bound from now.
    Relogio::time_point prazo() const;
    // The watch of one call until `ate`; Relogio::time_point::max() keeps only the end notice.
    // Waits for the idle check under way: the attachment may be found dead (morto) once it
    // returns.
    void inicioChamada(Relogio::time_point ate);
    // Whether the call was given up.
    bool fimChamada();
    // Whether the last call given up had no sign from the server (Vigia::semSinal): its
    // deadline is spent, and the action is told rather than run again.
    bool semSinal() const { return semSinal_; }

    // No more checks of the idle attachment: the connection ends.
    void silencia();
    // Ends the attachment: what is still open, then the detach, bounded as any call.
    void encerra();

  private:
    // The attachment being made in the background, or a new attempt when there is none or it
    // failed (`novo`); the end's attempt waits no longer than the end's grace.
    std::shared_ptr<Refeito> refaz(bool fim, bool& novo);
    // A new attempt in place of the one in emFundo_; under mEstado_.
    std::shared_ptr<Refeito> outroRefeito(bool fim, bool& novo);
    // How long a call waits for an attempt begun before it until it starts one of its own, and
    // between attempts at a server that is away.
    static constexpr std::chrono::milliseconds kEsperaPelaAnterior{500};
    static constexpr std::chrono::milliseconds kPausaEntreTentativas{250};
    // The bound of a wait on the way out: the bound, or the end's grace once told to end.
    Relogio::time_point prazoDeEspera() const;
    void adota(Refeito& f);
    // What a failed attempt left on the server joins the old attachments; under mEstado_.
    void recolhe(Refeito& f);
    // The attachment in use joins the old attachments, to be ended; under mEstado_.
    void listaParaEncerrar();
    std::optional<bool> trabalhando(Vigia::Duracao espera, const std::function<bool()>& basta);
    void checa();
    bool encerraVigiado(motor::fb::IAttachment*& att, motor::fb::ITransaction*& leitura);

    Opcoes opcoes_;
    motor::fb::IAttachment* att_ = nullptr;
    motor::fb::ITransaction* leitura_ = nullptr;
    std::uint64_t geracao_ = 0;
    // The one attempt the end may make.
    bool tentouNoFim_ = false;
    bool semSinal_ = false;

    // This attachment's identity, the lost ones not seen gone yet, and the attachment being made
    // in the background.
    std::mutex mEstado_;
    IdentidadeAnexo identidade_;
    std::vector<IdentidadeAnexo> anteriores_;
    std::shared_ptr<Refeito> emFundo_;
    // Its MON$ATTACHMENT_ID, for the watch's question.
    std::atomic<std::int64_t> id_{0};
    std::atomic<bool> morto_{false};

    // What the watch aborts; read under its lock.
    std::mutex mAtt_;
    motor::fb::IAttachment* attVigiado_ = nullptr;

    // The calls under way (the caller's and the check's), which share one watch, and when the
    // last one ended.
    std::mutex mUso_;
    std::condition_variable cvUso_;
    int emUso_ = 0;
    bool checando_ = false;
    bool pararChecagem_ = false;
    Relogio::time_point ultimoUso_;
    std::thread checagem_;

    // The watch's questions that have not ended yet.
    Consultas consultas_{opcoes_};

    std::unique_ptr<Vigia> vigia_;
};

}  // namespace plat::db
