#include "platform/db/Anexo.h"

#include "platform/db/Anteriores.h"
#include "platform/db/Fim.h"
#include "platform/db/Notas.h"
#include "platform/db/Refeito.h"

#include <algorithm>
#include <functional>
#include <optional>
#include <thread>

namespace plat::db {

using namespace motor;

Anexo::Anexo(const Opcoes& op, fb::IAttachment* att) : opcoes_(op), att_(att) {
    if (Conexao::hostDe(op.banco).isEmpty()) return;
    attVigiado_ = att_;
    ultimoUso_ = Relogio::now();
    Vigia::Acoes acoes;
    acoes.desiste = [this] {
        // Under the watch's lock: the caller's fimChamada waits for it.
        const std::lock_guard l(mAtt_);
        if (attVigiado_) aborta(attVigiado_);
    };
    acoes.trabalha = [this](Vigia::Duracao espera, const std::function<bool()>& basta) {
        return trabalhando(espera, basta);
    };
    acoes.fimAvisado = FimAvisado;
    acoes.prazoDoFim = PrazoDoFim;
    vigia_ = std::make_unique<Vigia>(std::move(acoes), Vigia::Duracao(200), pergunta());
    // Its identity, and the attachments an earlier run left on the server, each step as a call.
    const std::vector<IdentidadeAnexo> deixadas = deixados(opcoes_.arquivoAnexos);
    const Relogio::time_point ate = prazo();
    const Vigiado vigiado = [this, ate](const std::function<void()>& passo) {
        inicioChamada(ate);
        try {
            passo();
        } catch (...) {
            fimChamada();
            throw;
        }
        if (fimChamada()) throw erroConexaoPerdida();
    };
    try {
        vigiado([&] { identidade_ = identidadeDe(att_); });
        id_ = identidade_.id;
        encerraAnteriores(att_, deixadas, ate, vigiado);
    } catch (...) {
        vigia_.reset();
        consultas_.fecha();
        motor::encerra(att_);
        throw;
    }
    anota(opcoes_.arquivoAnexos, deixadas, identidade_);
    if (opcoes_.checagemSegundos > 0) checagem_ = std::thread([this] { checa(); });
}

Anexo::~Anexo() {
    silencia();
    std::shared_ptr<Refeito> f;
    {
        const std::lock_guard l(mEstado_);
        f = std::move(emFundo_);
    }
    if (f) {
        f->para();
        f->dispensa();
        f->termina(prazoDeEspera());
    }
    f.reset();
    vigia_.reset();
    consultas_.fecha();
    perde();
}

fb::ITransaction* Anexo::leitura() {
    if (!leitura_) leitura_ = iniciaTransacao(att_, false, 0);
    return leitura_;
}

void Anexo::retira() {
    {
        const std::lock_guard l(mAtt_);
        attVigiado_ = nullptr;
    }
    // A check still at it ends first: the handles are given back here, never under it.
    std::unique_lock l(mUso_);
    cvUso_.wait(l, [&] { return !checando_; });
}

void Anexo::perde() {
    {
        // Listed for its end before the idle check can see it gone: an attachment it makes
        // again meanwhile ends this one too, with the locks it may hold.
        const std::lock_guard l(mEstado_);
        if (att_) listaParaEncerrar();
    }
    retira();
    if (leitura_) leitura_->release();
    leitura_ = nullptr;
    if (att_) {
        motor::larga(att_);
        ++geracao_;
        const std::lock_guard l(mEstado_);
        identidade_ = {};
        id_ = 0;
    }
    att_ = nullptr;
    morto_ = false;
}

std::shared_ptr<Refeito> Anexo::refaz(bool fim, bool& novo) {
    const std::lock_guard l(mEstado_);
    novo = false;
    if (emFundo_ && (!emFundo_->feito() || emFundo_->att)) return emFundo_;
    return outroRefeito(fim, novo);
}

std::shared_ptr<Refeito> Anexo::outroRefeito(bool fim, bool& novo) {
    if (emFundo_ && emFundo_->feito()) {
        recolhe(*emFundo_);
        emFundo_->dispensa();
    }
    Opcoes op = opcoes_;
    // An attach made again, whose connect the engine cannot abort, waits no longer than the end's
    // grace, so that one under way when the end comes is over within it; the end's own one waits
    // only what is left of the grace.
    int espera = int(kCarenciaDoFim.count());
    if (fim) {
        const auto resta =
            std::chrono::ceil<std::chrono::milliseconds>(PrazoDoFim() - Relogio::now());
        espera = int(std::clamp<std::int64_t>(resta.count(), Vigia::kFolgaNoFim.count(), espera));
    }
    op.esperaRedeMs = std::min(op.esperaRedeMs, espera);
    emFundo_ = Refeito::inicia(op, anteriores_);
    novo = true;
    return emFundo_;
}

void Anexo::recolhe(Refeito& f) {
    if (f.sobra && !contem(anteriores_, *f.sobra)) anteriores_.push_back(*f.sobra);
    f.sobra.reset();
}

void Anexo::listaParaEncerrar() {
    if (identidade_.id && !contem(anteriores_, identidade_)) anteriores_.push_back(identidade_);
}

void Anexo::adota(Refeito& f) {
    {
        const std::lock_guard l(f.m);
        att_ = f.att;
        f.att = nullptr;
        f.tomado = true;
    }
    f.cv.notify_all();
    {
        const std::lock_guard l(mEstado_);
        identidade_ = f.identidade;
        std::erase_if(anteriores_,
                      [&](const IdentidadeAnexo& i) { return contem(f.anteriores, i); });
        if (emFundo_.get() == &f) emFundo_.reset();
        // Another one still under way is not wanted any more.
        if (emFundo_) {
            recolhe(*emFundo_);
            emFundo_->dispensa();
            emFundo_.reset();
        }
    }
    id_ = identidade_.id;
    {
        const std::lock_guard l(mAtt_);
        attVigiado_ = att_;
    }
    morto_ = false;
}

void Anexo::garante(Relogio::time_point ate) {
    if (att_) return;
    const Relogio::time_point comeco = Relogio::now();
    const bool fim = FimAvisado();
    if (fim) {
        // The end writes its last rows once more, never waiting on a server that is away.
        if (tentouNoFim_) throw erroConexaoPerdida();
        tentouNoFim_ = true;
    }
    // Within the end's grace once the program was told to end, whenever that came.
    const auto limite = [&] {
        return FimAvisado() ? std::min(ate, std::max(PrazoDoFim(), comeco + Vigia::kFolgaNoFim))
                            : ate;
    };
    const auto esgotado = [] {
        Erro e = erroConexaoPerdida();
        e.marcaPrazoEsgotado();
        return e;
    };
    bool novo = false;
    std::vector<std::shared_ptr<Refeito>> tentativas{refaz(fim, novo)};
    // One begun before this call may wait on a server that answers again only now, or have
    // failed: a new one runs beside it, and the first made is taken.
    if (!novo &&
        !(tentativas[0]->espera(std::min(limite(), Relogio::now() + kEsperaPelaAnterior)) &&
          tentativas[0]->att)) {
        const std::lock_guard l(mEstado_);
        tentativas.push_back(outroRefeito(fim, novo));
    }
    // The ones not taken end by themselves; the newest stays for a later call.
    struct Sobras {
        Anexo& a;
        std::vector<std::shared_ptr<Refeito>>& lista;
        std::shared_ptr<Refeito> tomado;
        ~Sobras() {
            const std::lock_guard l(a.mEstado_);
            for (const auto& f : lista) {
                if (f == tomado || f == a.emFundo_) continue;
                if (f->feito()) a.recolhe(*f);
                f->dispensa();
            }
        }
    } sobras{*this, tentativas, nullptr};
    std::shared_ptr<Refeito> feito;
    for (;;) {
        bool todas = true;
        for (const auto& f : tentativas) {
            if (!f->feito())
                todas = false;
            else if (f->att && !feito)
                feito = f;
        }
        if (feito) break;
        if (todas) {
            // A server away (restarting, a refused or reset connection) is asked again a few
            // times a second while the deadline lasts: nothing of the action was sent yet. A
            // refusal of the server's own is told at once.
            const std::shared_ptr<Refeito> f = tentativas.back();
            const auto proxima = Relogio::now() + kPausaEntreTentativas;
            if (!falhaDeRede(*f->erro) || proxima >= limite()) {
                {
                    const std::lock_guard l(mEstado_);
                    if (emFundo_ == f) {
                        recolhe(*f);
                        emFundo_.reset();
                    }
                }
                if (!falhaDeRede(*f->erro)) lancaFalhaAnexo(*f->erro);
                throw esgotado();
            }
            std::this_thread::sleep_until(proxima);
            const std::lock_guard l(mEstado_);
            tentativas.push_back(outroRefeito(fim, novo));
            continue;
        }
        // An attempt not done by the deadline goes on in the background, for a later call.
        if (Relogio::now() >= limite()) throw esgotado();
        tentativas.back()->espera(
            std::min(limite(), Relogio::now() + std::chrono::milliseconds(20)));
    }
    sobras.tomado = feito;
    adota(*feito);
}

bool Anexo::disponivel() {
    if (att_) return !morto_;
    if (!servidor() || FimAvisado()) return false;
    std::shared_ptr<Refeito> f;
    {
        const std::lock_guard l(mEstado_);
        f = emFundo_;
    }
    if (f && f->feito() && f->att) {
        // Not while the idle check pings it.
        const std::lock_guard l(mUso_);
        if (checando_) return false;
        adota(*f);
        return true;
    }
    bool novo = false;
    refaz(false, novo);
    return false;
}

std::optional<bool> Anexo::trabalhando(Vigia::Duracao espera, const std::function<bool()>& basta) {
    const std::int64_t id = id_;
    if (!id) return std::nullopt;
    return consultas_.trabalha(id, espera, basta);
}

Vigia::Duracao Anexo::pergunta() const {
    // The question's own attach may wait its probe and its connect timeout, a second each at
    // most; half the bound at most.
    return std::min<Vigia::Duracao>(
        Vigia::Duracao(2 * std::min(opcoes_.esperaRedeMs, 1000) + 1000),
        std::chrono::milliseconds(500 * std::max(1, opcoes_.limiteRespostaSegundos)));
}

Anexo::Relogio::time_point Anexo::prazoDeEspera() const {
    return std::min(prazo(), FimAvisado()
                                 ? std::max(PrazoDoFim(), Relogio::now() + Vigia::kFolgaNoFim)
                                 : Relogio::time_point::max());
}

Anexo::Relogio::time_point Anexo::prazo() const {
    return Relogio::now() + std::chrono::seconds(std::max(1, opcoes_.limiteRespostaSegundos));
}

void Anexo::inicioChamada(Relogio::time_point ate) {
    if (!vigia_) return;
    std::unique_lock l(mUso_);
    // A call that starts while the check's ping is under way waits for it here, not inside the
    // engine beside it (the abort of the one would pull the connection from under the other).
    // The ping keeps its own short bound; the call is watched from then on with what is left of
    // its own, or with none at all.
    cvUso_.wait(l, [&] { return !checando_; });
    const bool semLimite = ate == Relogio::time_point::max();
    vigia_->inicio(semLimite ? Vigia::Duracao(0)
                             : std::max(Vigia::Duracao(1),
                                        std::chrono::ceil<Vigia::Duracao>(ate - Relogio::now())));
    ++emUso_;
}

bool Anexo::fimChamada() {
    if (!vigia_) return false;
    const std::lock_guard l(mUso_);
    const bool desistiu = --emUso_ == 0 ? vigia_->fim() : vigia_->desistiu();
    semSinal_ = desistiu && vigia_->semSinal();
    ultimoUso_ = Relogio::now();
    cvUso_.notify_all();
    return desistiu;
}

void Anexo::silencia() {
    {
        const std::lock_guard l(mUso_);
        pararChecagem_ = true;
    }
    cvUso_.notify_all();
    if (checagem_.joinable()) checagem_.join();
}

bool Anexo::encerraVigiado(fb::IAttachment*& att, fb::ITransaction*& leitura) {
    // The last words to a server that stopped answering are given up as any call. The extra
    // reference keeps the attachment for an abort that meets the detach.
    fb::IAttachment* ref = att;
    ref->addRef();
    {
        const std::lock_guard l(mAtt_);
        attVigiado_ = att;
    }
    inicioChamada(prazo());
    motor::encerra(leitura, true);
    const bool ok = motor::encerra(att);
    fimChamada();
    {
        const std::lock_guard l(mAtt_);
        attVigiado_ = nullptr;
    }
    ref->release();
    return ok;
}

void Anexo::encerra() {
    silencia();
    std::shared_ptr<Refeito> f;
    {
        const std::lock_guard l(mEstado_);
        f = std::move(emFundo_);
    }
    if (f) {
        // One made in the background and never taken ends there; what it still waited for is
        // given up, and left to the next start.
        f->para();
        f->dispensa();
        f->termina(prazoDeEspera());
    }
    if (!att_) return;
    const IdentidadeAnexo eu = identidade_;
    if (encerraVigiado(att_, leitura_)) anota(opcoes_.arquivoAnexos, {eu}, std::nullopt);
}

}  // namespace plat::db
