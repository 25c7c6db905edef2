#include "platform/db/Anexo.h"

#include "platform/db/Fim.h"
#include "platform/text/ArquivoLinhas.h"

#include <QFile>
#include <QSysInfo>

#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <functional>
#include <optional>
#include <set>
#include <string>

namespace plat::db {

using namespace motor;

namespace {

// The first row of one of the few statements the attachment runs on itself, below the statement
// cache: BIGINT values in, every column read as a BIGINT (a null as 0). Empty without a row, and
// for a statement that gives none.
std::optional<std::vector<std::int64_t>> linha(fb::IAttachment* att, fb::ITransaction* tra,
                                               const std::string& sql,
                                               const std::vector<std::int64_t>& valores = {}) {
    Status st;
    Ref<fb::IStatement> stmt(att->prepare(&st, tra, 0, sql.c_str(), SQL_DIALECT_V6,
                                          fb::IStatement::PREPARE_PREFETCH_METADATA));
    const auto inteiros = [&](unsigned n) {
        Ref<fb::IMetadataBuilder> b(master()->getMetadataBuilder(&st, n));
        for (unsigned k = 0; k < n; ++k) {
            b->setType(&st, k, SQL_INT64 + 1);
            b->setLength(&st, k, sizeof(ISC_INT64));
            b->setScale(&st, k, 0);
        }
        return b->getMetadata(&st);
    };
    const auto n = static_cast<unsigned>(valores.size());
    Ref<fb::IMessageMetadata> in(inteiros(n));
    std::vector<unsigned char> entrada(std::max(1u, in->getMessageLength(&st)));
    for (unsigned k = 0; k < n; ++k) {
        const ISC_INT64 v = valores[k];
        const short nulo = 0;
        std::memcpy(entrada.data() + in->getOffset(&st, k), &v, sizeof v);
        std::memcpy(entrada.data() + in->getNullOffset(&st, k), &nulo, sizeof nulo);
    }
    Ref<fb::IMessageMetadata> orig(stmt->getOutputMetadata(&st));
    const unsigned colunas = orig->getCount(&st);
    if (colunas == 0) {
        stmt->execute(&st, tra, in.get(), entrada.data(), nullptr, nullptr);
        return std::nullopt;
    }
    Ref<fb::IMessageMetadata> out(inteiros(colunas));
    std::vector<unsigned char> saida(out->getMessageLength(&st));
    Ref<fb::IResultSet> rs(stmt->openCursor(&st, tra, in.get(), entrada.data(), out.get(), 0));
    std::optional<std::vector<std::int64_t>> r;
    if (rs->fetchNext(&st, saida.data()) == fb::IStatus::RESULT_OK) {
        r.emplace(colunas);
        for (unsigned k = 0; k < colunas; ++k) {
            short nulo = 0;
            ISC_INT64 v = 0;
            std::memcpy(&nulo, saida.data() + out->getNullOffset(&st, k), sizeof nulo);
            std::memcpy(&v, saida.data() + out->getOffset(&st, k), sizeof v);
            (*r)[k] = nulo ? 0 : v;
        }
    }
    rs->close(&st);
    rs.p = nullptr;
    return r;
}

// An attachment is matched by its whole identity, so that none of another workstation's (nor
// one numbered alike after a restore) is ever ended.
const std::string kMomento =
    "cast(datediff(millisecond from timestamp '2000-01-01 00:00:00' to MON$TIMESTAMP) as bigint)";
const std::string kDaIdentidade =
    " from MON$ATTACHMENTS where MON$ATTACHMENT_ID = ? and "
    "coalesce(MON$REMOTE_PID, 0) = ? and " +
    kMomento + " = ?";

IdentidadeAnexo identidadeDe(fb::IAttachment* att) {
    return protegido([&] {
        fb::ITransaction* t = iniciaTransacao(att, false, 0);
        std::optional<std::vector<std::int64_t>> l;
        try {
            l = linha(att, t,
                      "select MON$ATTACHMENT_ID, coalesce(MON$REMOTE_PID, 0), " + kMomento +
                          " from MON$ATTACHMENTS where MON$ATTACHMENT_ID = CURRENT_CONNECTION");
        } catch (...) {
            motor::encerra(t, false);
            throw;
        }
        motor::encerra(t, true);
        return l ? IdentidadeAnexo{(*l)[0], (*l)[1], (*l)[2]} : IdentidadeAnexo{};
    });
}

// Runs one step of statements under a watch, throwing the lost connection when it was given up.
using Vigiado = std::function<void(const std::function<void()>&)>;

// Ends the program's own earlier attachments on the server and waits until they are gone, no
// later than `ate`: their transactions are rolled back and their locks freed now, not when the
// server's keepalive gives up on a connection whose other end is gone. Each step is watched as a
// call against the same deadline. Throws the lost connection when one stays.
void encerraAnteriores(fb::IAttachment* att, const std::vector<IdentidadeAnexo>& anteriores,
                       std::chrono::steady_clock::time_point ate, const Vigiado& vigiado) {
    if (anteriores.empty()) return;
    for (const IdentidadeAnexo& a : anteriores)
        vigiado([&] {
            protegido([&] {
                fb::ITransaction* t = iniciaTransacao(att, true, 0);
                try {
                    linha(att, t, "delete" + kDaIdentidade, {a.id, a.pid, a.momento});
                    Status st;
                    t->commit(&st);
                    t = nullptr;
                } catch (...) {
                    motor::encerra(t, false);
                    throw;
                }
            });
        });
    // The server may answer the delete before the attachment is gone; each snapshot of the
    // monitoring tables needs a transaction of its own.
    std::vector<IdentidadeAnexo> restam = anteriores;
    for (;;) {
        vigiado([&] {
            protegido([&] {
                fb::ITransaction* t = iniciaTransacao(att, false, 0);
                std::vector<IdentidadeAnexo> vivos;
                try {
                    for (const IdentidadeAnexo& a : restam)
                        if (linha(att, t, "select count(*)" + kDaIdentidade,
                                  {a.id, a.pid, a.momento})
                                ->at(0) > 0)
                            vivos.push_back(a);
                } catch (...) {
                    motor::encerra(t, false);
                    throw;
                }
                motor::encerra(t, true);
                restam = std::move(vivos);
            });
        });
        if (restam.empty()) return;
        if (std::chrono::steady_clock::now() >= ate)
            throw Erro(MsgConexaoPerdida.toStdString(), "08006", {isc_network_error});
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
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

void aborta(fb::IAttachment* att) {
    try {
        Status st;
        att->cancelOperation(&st, fb_cancel_abort);
    } catch (const fb::FbException&) {
    }
}

bool contem(const std::vector<IdentidadeAnexo>& lista, const IdentidadeAnexo& i) {
    return std::find(lista.begin(), lista.end(), i) != lista.end();
}

// The workstation's file of its attachments to the server, a line "id pid momento maquina" each.
// The process notes its own as they are made and ended; the first attachment of a start takes
// the whole file as left by an earlier run, later ones only what other processes noted. A root
// shared by machines holds the others' lines too: a process number tells nothing of another
// machine, so those are left alone.
struct Registro {
    std::mutex m;
    std::set<QString> lidos;
};

Registro& registro() {
    static Registro r;
    return r;
}

// This machine, as its lines name it: its systemd identity, or its host name where it has none.
const QByteArray& maquina() {
    static const QByteArray m = [] {
        QByteArray id;
        QFile f(QStringLiteral("/etc/machine-id"));
        if (f.open(QIODevice::ReadOnly)) id = f.readAll().trimmed();
        if (id.isEmpty()) id = QSysInfo::machineHostName().toUtf8();
        id.replace(' ', '_');
        return id.isEmpty() ? QByteArray("?") : id;
    }();
    return m;
}

struct Nota {
    IdentidadeAnexo anexo;
    QByteArray origem;  // the machine
    bool daqui() const { return origem == maquina(); }
};

std::vector<Nota> leRegistro(const QString& arquivo) {
    std::vector<Nota> r;
    QFile f(arquivo);
    if (!f.open(QIODevice::ReadOnly)) return r;
    for (const QByteArray& l : f.readAll().split('\n')) {
        const QList<QByteArray> c = l.simplified().split(' ');
        // A line of an earlier version, without its machine, is this one's.
        if (c.size() != 3 && c.size() != 4) continue;
        bool ok[3] = {};
        const IdentidadeAnexo i{c[0].toLongLong(&ok[0]), c[1].toLongLong(&ok[1]),
                                c[2].toLongLong(&ok[2])};
        if (ok[0] && ok[1] && ok[2] && i.id > 0) r.push_back({i, c.size() == 4 ? c[3] : maquina()});
    }
    return r;
}

// Whether another process of this machine runs under the number: one the server saw as 0 or
// less is none.
bool outroProcessoVivo(std::int64_t pid) {
    if (pid <= 0 || pid == ::getpid()) return false;
    return ::kill(pid_t(pid), 0) == 0 || errno == EPERM;
}

// What earlier runs of this machine left: at the start, every entry of a process that is gone and
// those of this number (an earlier run's, the number taken again); later, only those of processes
// gone since. A copy still running on the same root keeps its own.
std::vector<IdentidadeAnexo> deixados(const QString& arquivo) {
    if (arquivo.isEmpty()) return {};
    Registro& reg = registro();
    const std::lock_guard l(reg.m);
    const bool inicio = !reg.lidos.count(arquivo);
    std::vector<IdentidadeAnexo> r;
    for (const Nota& n : leRegistro(arquivo)) {
        if (!n.daqui()) continue;
        const bool deste = n.anexo.pid == ::getpid();
        if (deste ? inicio : !outroProcessoVivo(n.anexo.pid)) r.push_back(n.anexo);
    }
    return r;
}

// Takes `sai` off this machine's lines and notes `entra`. A file that cannot be written costs
// only the next start's clean-up: the server's keepalive still ends what it kept.
void anota(const QString& arquivo, const std::vector<IdentidadeAnexo>& sai,
           const std::optional<IdentidadeAnexo>& entra) {
    if (arquivo.isEmpty()) return;
    Registro& reg = registro();
    const std::lock_guard l(reg.m);
    reg.lidos.insert(arquivo);
    std::vector<Nota> lista = leRegistro(arquivo);
    std::erase_if(lista, [&](const Nota& n) { return n.daqui() && contem(sai, n.anexo); });
    if (entra && entra->id > 0 && std::none_of(lista.begin(), lista.end(), [&](const Nota& n) {
            return n.daqui() && n.anexo == *entra;
        }))
        lista.push_back({*entra, maquina()});
    QByteArray dados;
    for (const Nota& n : lista)
        dados += QByteArray::number(qlonglong(n.anexo.id)) + ' ' +
                 QByteArray::number(qlonglong(n.anexo.pid)) + ' ' +
                 QByteArray::number(qlonglong(n.anexo.momento)) + ' ' + n.origem + '\n';
    try {
        plat::text::gravaArquivo(arquivo, dados);
    } catch (const std::exception&) {
    }
}

}  // namespace

// An attachment made off the caller's thread, its identity asked and the old attachments ended
// there too, so that taking it costs the caller nothing. Every step counts against one deadline
// from its start. The thread keeps it alive: a caller that stops waiting leaves it to end by
// itself, and what it made is noted in the file as soon as its identity is known, so that a later
// attachment or start ends it as any old one.
struct Anexo::Refeito {
    Opcoes op;
    std::vector<IdentidadeAnexo> anteriores;
    Relogio::time_point ate;
    std::mutex m;
    std::condition_variable cv;
    bool pronto = false;
    bool parar = false;
    fb::IAttachment* att = nullptr;  // made, once ready
    fb::IAttachment* emCurso = nullptr;
    IdentidadeAnexo identidade;
    std::optional<Erro> erro;
    // Made and lost before it was ready: the server may still hold it.
    std::optional<IdentidadeAnexo> sobra;
    // Taken by its owner, or not wanted (another attempt won, the connection ends): then the
    // thread ends what it made.
    bool tomado = false;
    bool dispensado = false;
    bool acabou = false;
    std::thread t;

    static std::shared_ptr<Refeito> inicia(const Opcoes& o, std::vector<IdentidadeAnexo> a) {
        auto f = std::make_shared<Refeito>(o, std::move(a));
        f->t = std::thread([f] { f->roda(); });
        return f;
    }
    Refeito(const Opcoes& o, std::vector<IdentidadeAnexo> a)
        : op(o),
          anteriores(std::move(a)),
          ate(Relogio::now() + std::chrono::seconds(std::max(1, o.limiteRespostaSegundos))) {}
    ~Refeito() {
        // The last owner may be the thread itself, once every waiter left.
        if (t.joinable()) {
            if (t.get_id() == std::this_thread::get_id())
                t.detach();
            else
                t.join();
        }
        // Never taken: given back without a word; the file still names it.
        if (att) att->release();
    }
    bool feito() {
        const std::lock_guard l(m);
        return pronto;
    }
    // Whether it was ready by `limite`.
    bool espera(Relogio::time_point limite) {
        std::unique_lock l(m);
        if (limite == Relogio::time_point::max()) cv.wait(l, [&] { return pronto; });
        return cv.wait_until(l, limite, [&] { return pronto; });
    }
    // What it still waits on the server for is given up.
    void para() {
        const std::lock_guard l(m);
        parar = true;
        if (emCurso) aborta(emCurso);
    }
    void dispensa() {
        {
            const std::lock_guard l(m);
            dispensado = true;
        }
        cv.notify_all();
    }
    // Whether its thread ended by `limite`.
    bool termina(Relogio::time_point limite) {
        std::unique_lock l(m);
        return cv.wait_until(l, limite, [&] { return acabou; });
    }
    void roda();
    void encerraDispensado(Vigia& vigia);
};

void Anexo::Refeito::roda() {
    Vigia vigia(Vigia::Acoes{[this] {
                                 const std::lock_guard l(m);
                                 if (emCurso) aborta(emCurso);
                             },
                             {},
                             FimAvisado});
    fb::IAttachment* a = nullptr;
    IdentidadeAnexo id;
    std::optional<Erro> falha;
    const Vigiado vigiado = [&](const std::function<void()>& passo) {
        const auto resta = std::chrono::ceil<Vigia::Duracao>(ate - Relogio::now());
        if (resta.count() <= 0) throw erroConexaoPerdida();
        vigia.inicio(resta);
        try {
            passo();
        } catch (...) {
            vigia.fim();
            throw;
        }
        if (vigia.fim()) throw erroConexaoPerdida();
    };
    try {
        a = anexa(op);
        // Kept for an abort that meets the end of a failed attempt.
        a->addRef();
        {
            const std::lock_guard l(m);
            emCurso = a;
            if (parar) throw erroConexaoPerdida();
        }
        vigiado([&] { id = identidadeDe(a); });
        anota(op.arquivoAnexos, {}, id);
        encerraAnteriores(a, anteriores, ate, vigiado);
        anota(op.arquivoAnexos, anteriores, std::nullopt);
    } catch (const Erro& e) {
        falha = e;
    }
    fb::IAttachment* ref = a;
    bool saiu = true;
    if (falha && a) {
        bool parado = false;
        {
            const std::lock_guard l(m);
            parado = parar;
        }
        if (parado) {
            // No more words to a server the owner stopped waiting on.
            a->release();
            a = nullptr;
            saiu = false;
        } else {
            vigia.inicio(std::chrono::seconds(std::max(1, op.limiteRespostaSegundos)));
            saiu = motor::encerra(a);
            vigia.fim();
        }
        if (saiu) anota(op.arquivoAnexos, {id}, std::nullopt);
    }
    {
        const std::lock_guard l(m);
        emCurso = nullptr;
        att = a;
        identidade = id;
        erro = falha;
        if (!saiu && id.id) sobra = id;
        pronto = true;
    }
    if (ref) ref->release();
    cv.notify_all();
    if (!falha) encerraDispensado(vigia);
    {
        const std::lock_guard l(m);
        acabou = true;
    }
    cv.notify_all();
}

void Anexo::Refeito::encerraDispensado(Vigia& vigia) {
    fb::IAttachment* a = nullptr;
    {
        // Not a wait on the server: its owner takes it or lets it go.
        std::unique_lock l(m);
        cv.wait(l, [&] { return tomado || dispensado; });
        if (tomado || !att) return;
        a = att;
        att = nullptr;
        emCurso = a;
    }
    a->addRef();
    vigia.inicio(std::chrono::seconds(std::max(1, op.limiteRespostaSegundos)));
    fb::IAttachment* ref = a;
    if (motor::encerra(a)) anota(op.arquivoAnexos, {identidade}, std::nullopt);
    vigia.fim();
    {
        const std::lock_guard l(m);
        emCurso = nullptr;
    }
    ref->release();
}

// One question of the watch, by a second short attachment, whose thread may outlive it.
struct Anexo::Consulta {
    std::mutex m;
    std::condition_variable cv;
    bool pronta = false;
    bool trabalha = false;
    bool terminou = false;
    fb::IAttachment* att = nullptr;

    void para() {
        const std::lock_guard l(m);
        if (att) aborta(att);
    }
    bool terminada() {
        const std::lock_guard l(m);
        return terminou;
    }
};

Anexo::Anexo(const Opcoes& op, fb::IAttachment* att) : opcoes_(op), att_(att) {
    if (Conexao::hostDe(op.banco).isEmpty()) return;
    attVigiado_ = att_;
    ultimoUso_ = Relogio::now();
    vigia_ = std::make_unique<Vigia>(Vigia::Acoes{[this] {
                                                      // Under the watch's lock: the caller's
                                                      // fimChamada waits for it.
                                                      const std::lock_guard l(mAtt_);
                                                      if (attVigiado_) aborta(attVigiado_);
                                                  },
                                                  [this] { return trabalhando(); }, FimAvisado});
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
        fechaConsultas();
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
        f->termina(prazo());
    }
    f.reset();
    vigia_.reset();
    fechaConsultas();
    perde();
}

void Anexo::fechaConsultas() {
    std::vector<std::pair<std::thread, std::shared_ptr<Consulta>>> consultas;
    {
        const std::lock_guard l(mConsultas_);
        consultas.swap(consultas_);
    }
    for (auto& [t, c] : consultas) c->para();
    for (auto& [t, c] : consultas) t.join();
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
        att_->release();
        ++geracao_;
        const std::lock_guard l(mEstado_);
        identidade_ = {};
        id_ = 0;
    }
    att_ = nullptr;
    morto_ = false;
}

std::shared_ptr<Anexo::Refeito> Anexo::refaz(bool fim, bool& novo) {
    const std::lock_guard l(mEstado_);
    novo = false;
    if (emFundo_ && (!emFundo_->feito() || emFundo_->att)) return emFundo_;
    return outroRefeito(fim, novo);
}

std::shared_ptr<Anexo::Refeito> Anexo::outroRefeito(bool fim, bool& novo) {
    if (emFundo_ && emFundo_->feito()) {
        recolhe(*emFundo_);
        emFundo_->dispensa();
    }
    Opcoes op = opcoes_;
    // The end's one attempt waits no longer than the grace its calls have.
    if (fim) op.esperaRedeMs = std::min<int>(op.esperaRedeMs, int(Vigia::kCarencia.count()));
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
    const bool fim = FimAvisado();
    if (fim) {
        // The end writes its last rows once more, never waiting on a server that is away.
        if (tentouNoFim_) throw erroConexaoPerdida();
        tentouNoFim_ = true;
        ate = std::min(ate, Relogio::now() + Vigia::kCarencia);
    }
    bool novo = false;
    std::vector<std::shared_ptr<Refeito>> tentativas{refaz(fim, novo)};
    // One begun before this call may wait on a server that answers again only now, or have
    // failed: a new one runs beside it, and the first made is taken.
    if (!novo && !(tentativas[0]->espera(std::min(ate, Relogio::now() + kEsperaPelaAnterior)) &&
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
        if (feito || todas) break;
        // An attempt not done by the deadline goes on in the background, for a later call.
        if (Relogio::now() >= ate) throw erroConexaoPerdida();
        tentativas.back()->espera(std::min(ate, Relogio::now() + std::chrono::milliseconds(20)));
    }
    sobras.tomado = feito;
    if (!feito) {
        const std::shared_ptr<Refeito> f = tentativas.back();
        {
            const std::lock_guard l(mEstado_);
            if (emFundo_ == f) {
                recolhe(*f);
                emFundo_.reset();
            }
        }
        lancaFalhaAnexo(*f->erro);
    }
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
        adota(*f);
        return true;
    }
    bool novo = false;
    refaz(false, novo);
    return false;
}

bool Anexo::trabalhando() {
    const std::int64_t id = id_;
    if (!id) return false;
    {
        // Those that ended are joined here; the others with the attachment.
        const std::lock_guard l(mConsultas_);
        std::erase_if(consultas_, [](auto& c) {
            if (!c.second->terminada()) return false;
            c.first.join();
            return true;
        });
    }
    // A second, short attachment asks the server whether this one is at work. It may itself meet
    // a server that stopped answering: then it is aborted after the attach's wait, and its thread
    // left to end by itself.
    auto c = std::make_shared<Consulta>();
    std::thread t([c, op = opcoes_, id] {
        bool trabalha = false;
        fb::IAttachment* att = nullptr;
        try {
            att = anexa(op);
            att->addRef();
            {
                const std::lock_guard l(c->m);
                c->att = att;
            }
            protegido([&] {
                fb::ITransaction* tra = iniciaTransacao(att, false, 0);
                try {
                    // MON$STATE 1: the attachment runs a request now.
                    trabalha = linha(att, tra,
                                     "select MON$STATE from MON$ATTACHMENTS "
                                     "where MON$ATTACHMENT_ID = ?",
                                     {id})
                                   .value_or(std::vector<std::int64_t>{0})
                                   .at(0) == 1;
                } catch (...) {
                    motor::encerra(tra, false);
                    throw;
                }
                motor::encerra(tra, true);
            });
        } catch (const Erro&) {
        }
        {
            // The answer before the detach, which a server that froze meanwhile may hold.
            const std::lock_guard l(c->m);
            c->pronta = true;
            c->trabalha = trabalha;
        }
        c->cv.notify_all();
        fb::IAttachment* ref = att;
        motor::encerra(att);
        {
            const std::lock_guard l(c->m);
            c->att = nullptr;
            c->terminou = true;
        }
        if (ref) ref->release();
    });
    bool trabalha = false;
    {
        std::unique_lock l(c->m);
        const auto espera = std::chrono::milliseconds(2 * opcoes_.esperaRedeMs + 1000);
        if (!c->cv.wait_for(l, espera, [&] { return c->pronta; }) && c->att) aborta(c->att);
        trabalha = c->pronta && c->trabalha;
    }
    const std::lock_guard l(mConsultas_);
    consultas_.emplace_back(std::move(t), c);
    return trabalha;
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
        if (perdeu) {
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

Anexo::Relogio::time_point Anexo::prazo() const {
    return Relogio::now() + std::chrono::seconds(std::max(1, opcoes_.limiteRespostaSegundos));
}

void Anexo::inicioChamada(Relogio::time_point ate) {
    if (!vigia_) return;
    std::unique_lock l(mUso_);
    // A call that starts while the check runs waits for it here, not inside the engine beside
    // it (the abort of the one would pull the connection from under the other): watched from the
    // check's start, it waits no longer than its own bound.
    const bool semLimite = ate == Relogio::time_point::max();
    if (emUso_ == 0 || semLimite)
        vigia_->inicio(semLimite ? Vigia::Duracao(0)
                                 : std::max(Vigia::Duracao(1), std::chrono::ceil<Vigia::Duracao>(
                                                                   ate - Relogio::now())));
    ++emUso_;
    cvUso_.wait(l, [&] { return !checando_; });
}

bool Anexo::fimChamada() {
    if (!vigia_) return false;
    const std::lock_guard l(mUso_);
    const bool desistiu = --emUso_ == 0 ? vigia_->fim() : vigia_->desistiu();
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
        f->termina(prazo());
    }
    if (!att_) return;
    const IdentidadeAnexo eu = identidade_;
    if (encerraVigiado(att_, leitura_)) anota(opcoes_.arquivoAnexos, {eu}, std::nullopt);
}

}  // namespace plat::db
