#include "platform/db/Anexo.h"

#include "platform/db/Fim.h"

#include <chrono>
#include <condition_variable>
#include <optional>
#include <thread>

namespace plat::db {

using namespace motor;

namespace {

// One BIGINT in, the first column of the one row out (0 without a row): enough for the few
// statements the attachment runs on itself, below the statement cache.
std::int64_t umValor(fb::IAttachment* att, fb::ITransaction* tra, const char* sql,
                     std::optional<std::int64_t> parametro) {
    Status st;
    Ref<fb::IStatement> stmt(
        att->prepare(&st, tra, 0, sql, SQL_DIALECT_V6, fb::IStatement::PREPARE_PREFETCH_METADATA));
    struct Mensagem {
        ISC_INT64 valor;
        short nulo;
    };
    Mensagem entrada{parametro.value_or(0), 0};
    Mensagem saida{0, -1};
    Ref<fb::IMetadataBuilder> bIn(master()->getMetadataBuilder(&st, parametro ? 1 : 0));
    if (parametro) {
        bIn->setType(&st, 0, SQL_INT64 + 1);
        bIn->setLength(&st, 0, sizeof(ISC_INT64));
        bIn->setScale(&st, 0, 0);
    }
    Ref<fb::IMessageMetadata> in(bIn->getMetadata(&st));
    Ref<fb::IMessageMetadata> orig(stmt->getOutputMetadata(&st));
    if (orig->getCount(&st) == 0) {
        stmt->execute(&st, tra, in.get(), &entrada, nullptr, nullptr);
        return 0;
    }
    Ref<fb::IMetadataBuilder> bOut(master()->getMetadataBuilder(&st, 1));
    bOut->setType(&st, 0, SQL_INT64 + 1);
    bOut->setLength(&st, 0, sizeof(ISC_INT64));
    bOut->setScale(&st, 0, 0);
    Ref<fb::IMessageMetadata> out(bOut->getMetadata(&st));
    Ref<fb::IResultSet> rs(stmt->openCursor(&st, tra, in.get(), &entrada, out.get(), 0));
    const bool linha = rs->fetchNext(&st, &saida) == fb::IStatus::RESULT_OK;
    rs->close(&st);
    rs.p = nullptr;
    return linha && !saida.nulo ? saida.valor : 0;
}

std::int64_t identidade(fb::IAttachment* att) {
    return protegido([&] {
        fb::ITransaction* t = iniciaTransacao(att, false, 0);
        const std::int64_t id =
            umValor(att, t, "select CURRENT_CONNECTION from RDB$DATABASE", std::nullopt);
        motor::encerra(t, true);
        return id;
    });
}

// The program's words for an attachment the server refused; none for a network failure.
std::optional<QString> recusa(const Erro& e) {
    if (e.servidorInacessivel()) return std::nullopt;
    if (e.tem(isc_login)) return MsgAcessoRecusado;
    if (e.tem(isc_shutdown) || e.tem(isc_shutinprog) || e.tem(isc_att_shutdown))
        return MsgBancoFechado;
    if (e.tem(isc_io_error) || e.tem(isc_bad_db_format)) return MsgBancoAusente;
    return std::nullopt;
}

// The lost connection, or the program's words of a refusal, keeping the engine's codes.
[[noreturn]] void lancaFalhaAnexo(const Erro& e) {
    const auto texto = recusa(e);
    throw Erro((texto ? *texto : MsgConexaoPerdida).toStdString(), e.sqlState(),
               texto ? e.codigos() : erroConexaoPerdida(e.codigos()).codigos());
}

}  // namespace

// An attachment made off the caller's thread, adopted by the next call that needs it.
struct Anexo::EmFundo {
    std::mutex m;
    bool pronto = false;
    fb::IAttachment* att = nullptr;
    std::optional<Erro> erro;
    std::thread t;

    ~EmFundo() {
        if (t.joinable()) t.join();
        motor::encerra(att);
    }
};

Anexo::Anexo(const Opcoes& op, fb::IAttachment* att) : opcoes_(op), att_(att) {
    if (Conexao::hostDe(op.banco).isEmpty()) return;
    attVigiado_ = att_;
    vigia_ = std::make_unique<Vigia>(Vigia::Acoes{[this] {
                                                      // Under the watch's lock: the caller's
                                                      // fimChamada waits for it.
                                                      const std::lock_guard l(mAtt_);
                                                      if (!attVigiado_) return;
                                                      try {
                                                          Status st;
                                                          attVigiado_->cancelOperation(
                                                              &st, fb_cancel_abort);
                                                      } catch (const fb::FbException&) {
                                                      }
                                                  },
                                                  [this] { return trabalhando(); }, FimAvisado});
    try {
        id_ = identidade(att_);
    } catch (...) {
        vigia_.reset();
        motor::encerra(att_);
        throw;
    }
}

Anexo::~Anexo() {
    emFundo_.reset();
    vigia_.reset();
    perde();
}

fb::ITransaction* Anexo::leitura() {
    if (!leitura_) leitura_ = iniciaTransacao(att_, false, 0);
    return leitura_;
}

bool Anexo::vivo() {
    if (!servidor() || !att_) return true;
    try {
        Status st;
        att_->ping(&st);
        return true;
    } catch (const fb::FbException&) {
        return false;
    }
}

void Anexo::perde() {
    if (leitura_) leitura_->release();
    leitura_ = nullptr;
    {
        const std::lock_guard l(mAtt_);
        attVigiado_ = nullptr;
    }
    if (att_) {
        att_->release();
        ++geracao_;
        if (id_) anteriores_.push_back(id_);
        id_ = 0;
    }
    att_ = nullptr;
}

void Anexo::adota(fb::IAttachment* att) {
    att_ = att;
    {
        const std::lock_guard l(mAtt_);
        attVigiado_ = att_;
    }
    try {
        id_ = identidade(att_);
        encerraAnteriores();
    } catch (const Erro&) {
        perde();
        throw;
    }
}

void Anexo::garante() {
    if (att_) return;
    if (FimAvisado()) throw erroConexaoPerdida();
    fb::IAttachment* novo = nullptr;
    if (auto f = std::move(emFundo_)) {
        // One made meanwhile off the window's thread; one that failed is tried again now.
        f->t.join();
        std::swap(novo, f->att);
    }
    try {
        if (!novo) novo = anexa(opcoes_);
    } catch (const Erro& e) {
        lancaFalhaAnexo(e);
    }
    try {
        adota(novo);
    } catch (const Erro& e) {
        lancaFalhaAnexo(e);
    }
}

bool Anexo::disponivel() {
    if (att_) return true;
    if (!servidor() || FimAvisado()) return false;
    if (emFundo_) {
        bool pronto = false;
        {
            const std::lock_guard l(emFundo_->m);
            pronto = emFundo_->pronto;
        }
        if (!pronto) return false;
        if (emFundo_->att) {
            try {
                garante();
                return true;
            } catch (const Erro&) {
                return false;
            }
        }
        emFundo_.reset();
    }
    auto f = std::make_shared<EmFundo>();
    f->t = std::thread([fundo = f.get(), op = opcoes_] {
        fb::IAttachment* att = nullptr;
        std::optional<Erro> erro;
        try {
            att = anexa(op);
        } catch (const Erro& e) {
            erro = e;
        }
        const std::lock_guard l(fundo->m);
        fundo->att = att;
        fundo->erro = erro;
        fundo->pronto = true;
    });
    emFundo_ = std::move(f);
    return false;
}

void Anexo::encerraAnteriores() {
    if (anteriores_.empty()) return;
    // Its transaction rolled back and its locks freed now, not when the server's keepalive
    // gives up on a connection whose other end is gone.
    for (const std::int64_t id : anteriores_) {
        fb::ITransaction* t = iniciaTransacao(att_, true, 0);
        try {
            umValor(att_, t, "delete from MON$ATTACHMENTS where MON$ATTACHMENT_ID = ?", id);
        } catch (...) {
            motor::encerra(t, false);
            throw;
        }
        motor::encerra(t, true);
    }
    // The delete only marks them; each snapshot of the monitoring tables needs a transaction of
    // its own.
    const auto ate = std::chrono::steady_clock::now() +
                     std::chrono::seconds(std::max(1, opcoes_.limiteRespostaSegundos));
    while (!anteriores_.empty()) {
        fb::ITransaction* t = iniciaTransacao(att_, false, 0);
        std::vector<std::int64_t> vivos;
        try {
            for (const std::int64_t id : anteriores_)
                if (umValor(att_, t,
                            "select count(*) from MON$ATTACHMENTS where MON$ATTACHMENT_ID = ?",
                            id) > 0)
                    vivos.push_back(id);
        } catch (...) {
            motor::encerra(t, false);
            throw;
        }
        motor::encerra(t, true);
        anteriores_ = std::move(vivos);
        if (anteriores_.empty()) break;
        if (std::chrono::steady_clock::now() >= ate)
            throw Erro(MsgConexaoPerdida.toStdString(), "08006", {isc_network_error});
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
}

bool Anexo::trabalhando() {
    const std::int64_t id = id_;
    if (!id) return false;
    // A second, short attachment asks the server whether this one is at work. It may itself meet
    // a server that stopped answering: then it is aborted after the attach's wait.
    struct Consulta {
        std::mutex m;
        std::condition_variable cv;
        bool pronta = false;
        bool trabalha = false;
        fb::IAttachment* att = nullptr;
    };
    auto c = std::make_shared<Consulta>();
    std::thread t([c, op = opcoes_, id] {
        bool trabalha = false;
        fb::IAttachment* att = nullptr;
        try {
            att = anexa(op);
            {
                const std::lock_guard l(c->m);
                c->att = att;
            }
            protegido([&] {
                fb::ITransaction* tra = iniciaTransacao(att, false, 0);
                // MON$STATE 1: the attachment runs a request now.
                trabalha = umValor(att, tra,
                                   "select MON$STATE from MON$ATTACHMENTS "
                                   "where MON$ATTACHMENT_ID = ?",
                                   id) == 1;
                motor::encerra(tra, true);
            });
        } catch (const Erro&) {
        }
        {
            const std::lock_guard l(c->m);
            c->att = nullptr;
        }
        motor::encerra(att);
        const std::lock_guard l(c->m);
        c->pronta = true;
        c->trabalha = trabalha;
        c->cv.notify_all();
    });
    std::unique_lock l(c->m);
    const auto espera = std::chrono::milliseconds(2 * opcoes_.esperaRedeMs + 1000);
    if (!c->cv.wait_for(l, espera, [&] { return c->pronta; })) {
        if (c->att) {
            try {
                Status st;
                c->att->cancelOperation(&st, fb_cancel_abort);
            } catch (const fb::FbException&) {
            }
        }
    }
    l.unlock();
    t.join();
    return c->trabalha;
}

void Anexo::inicioChamada(bool semLimite) {
    if (vigia_)
        vigia_->inicio(std::chrono::seconds(semLimite ? 0 : opcoes_.limiteRespostaSegundos));
}

bool Anexo::fimChamada() {
    return vigia_ && vigia_->fim();
}

void Anexo::encerra() {
    if (!att_) return;
    // The last words to a server that stopped answering are given up as any call. The extra
    // reference keeps the attachment for an abort that meets the detach.
    fb::IAttachment* a = att_;
    a->addRef();
    inicioChamada(false);
    motor::encerra(leitura_, true);
    motor::encerra(att_);
    fimChamada();
    {
        const std::lock_guard l(mAtt_);
        attVigiado_ = nullptr;
    }
    a->release();
}

}  // namespace plat::db
