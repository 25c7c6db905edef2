#include "platform/db/Anexo.h"

#include "platform/db/Fim.h"
#include "platform/db/Refeito.h"

// The health check of an attachment: a ping now and then while no call uses it, and on demand.
namespace plat::db {

using namespace motor;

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

void Anexo::checa() {
    const auto intervalo = std::chrono::seconds(opcoes_.checagemSegundos);
    // A ping asks nothing of the disk: a half-open connection is found in seconds, not at the
    // bound a statement may need.
    const auto limite = std::min<std::chrono::seconds>(
        kLimitePing, std::chrono::seconds(std::max(1, opcoes_.limiteRespostaSegundos)));
    bool novo = false;
    std::unique_lock l(mUso_);
    while (!pararChecagem_) {
        if (emUso_ > 0) {
            cvUso_.wait(l);
            continue;
        }
        const auto quando = ultimoUso_ + intervalo;
        if (Relogio::now() < quando) {
            cvUso_.wait_until(l, quando);
            continue;
        }
        ultimoUso_ = Relogio::now();
        if (FimAvisado()) continue;
        fb::IAttachment* a = nullptr;
        if (!morto_) {
            const std::lock_guard g(mAtt_);
            a = attVigiado_;
        }
        // One made in the background and not taken yet is checked as the one in use: a server
        // that went again since must not leave it there for the next call, or the end, to meet.
        std::shared_ptr<Refeito> fundo;
        fb::IAttachment* emUso = nullptr;
        if (!a) {
            {
                const std::lock_guard g(mEstado_);
                fundo = emFundo_;
            }
            if (fundo && fundo->feito()) {
                const std::lock_guard g(fundo->m);
                a = fundo->att;
            }
            if (a) {
                const std::lock_guard g(mAtt_);
                emUso = attVigiado_;
                attVigiado_ = a;
            } else {
                fundo.reset();
            }
        }
        if (!a) {
            // Lost, or found dead and not given back yet: made again in the background, the old
            // one ended on the server and its locks freed, for the next call to take.
            l.unlock();
            refaz(false, novo);
            l.lock();
            continue;
        }
        // One round trip, watched as a call: a server that does not answer it is given up by the
        // watch's rules, and a call that comes meanwhile waits for it no longer than for itself.
        ++emUso_;
        vigia_->inicio(limite);
        checando_ = true;
        l.unlock();
        bool responde = true;
        try {
            Status st;
            a->ping(&st);
        } catch (const fb::FbException&) {
            responde = false;
        }
        l.lock();
        const bool desistiu = --emUso_ == 0 ? vigia_->fim() : vigia_->desistiu();
        bool perdeu = false;
        if (!responde || desistiu) {
            // Not if the caller gave it back meanwhile, having met the loss itself.
            const std::lock_guard g(mAtt_);
            perdeu = attVigiado_ == a;
        }
        if (fundo) {
            {
                const std::lock_guard g(mAtt_);
                if (attVigiado_ == a) attVigiado_ = emUso;
            }
            if (perdeu) {
                // Dead before it was taken: its thread ends it, and another attempt begins.
                const std::lock_guard g(mEstado_);
                if (emFundo_ == fundo) {
                    if (fundo->identidade.id && !contem(anteriores_, fundo->identidade))
                        anteriores_.push_back(fundo->identidade);
                    fundo->dispensa();
                    emFundo_.reset();
                }
            }
        } else if (perdeu) {
            const std::lock_guard g(mEstado_);
            listaParaEncerrar();
            morto_ = true;
        }
        checando_ = false;
        ultimoUso_ = Relogio::now();
        cvUso_.notify_all();
        if (perdeu) {
            l.unlock();
            refaz(false, novo);
            l.lock();
        }
    }
}

}  // namespace plat::db
