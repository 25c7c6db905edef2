#include "platform/db/Banco.h"

#include "platform/db/Motor.h"
#include "platform/db/ObservaErros.h"
#include "platform/db/Plano.h"

#include <firebird/Interface.h>
#include <ibase.h>

#include <QDateTime>
#include <QElapsedTimer>
#include <QFile>
#include <QTcpSocket>

#include <poll.h>
#include <sys/stat.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <optional>
#include <string_view>
#include <thread>

namespace plat::db {

namespace fb = Firebird;

namespace {

// The client library answers SIGINT and SIGTERM with an engine shutdown on a thread of its own,
// which races the program's own ending (windows closing, the logoff row, the last detach):
// the program ends itself and shuts the engine down after that (EncerraMotor).
int recusaEncerramentoPorSinal(const int motivo, const int, void*) {
    return motivo == fb_shutrsn_signal ? 1 : 0;  // non-zero declines
}

fb::IMaster* master() {
    static fb::IMaster* m = [] {
        fb::IMaster* mestre = fb::fb_get_master_interface();
        ISC_STATUS_ARRAY st{};
        fb_shutdown_callback(st, recusaEncerramentoPorSinal, fb_shut_confirmation, nullptr);
        return mestre;
    }();
    return m;
}

// A throwing status for one call sequence; disposed with the scope.
struct Status {
    fb::ThrowStatusWrapper w{master()->getStatus()};
    ~Status() { w.dispose(); }
    fb::ThrowStatusWrapper* operator&() { return &w; }
};

// Holds one engine reference and gives it back however the scope ends; a call that gives it
// back itself (close, commit) is followed by p = nullptr.
template <typename T>
struct Ref {
    T* p;
    explicit Ref(T* q) : p(q) {}
    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;
    ~Ref() {
        if (p) p->release();
    }
    T* operator->() const { return p; }
    T* get() const { return p; }
};

[[noreturn]] void lanca(const fb::FbException& e) {
    fb::IStatus* s = e.getStatus();
    char texto[4096];
    master()->getUtilInterface()->formatStatus(texto, sizeof texto, s);
    std::vector<std::intptr_t> codigos;
    const std::intptr_t* v = s->getErrors();
    for (const std::intptr_t* p = v; p && *p != isc_arg_end;) {
        const std::intptr_t tipo = *p++;
        if (tipo == isc_arg_gds)
            codigos.push_back(*p++);
        else if (tipo == isc_arg_cstring)
            p += 2;
        else
            ++p;
    }
    char estado[6] = {};
    fb_sqlstate(estado, reinterpret_cast<const ISC_STATUS*>(v));
    std::string msg(texto);
    while (!msg.empty() && (msg.back() == '\n' || msg.back() == ' ')) msg.pop_back();
    throw Erro(msg, std::string(estado, strnlen(estado, 5)), std::move(codigos));
}

// Runs f, turning the engine's exception into ours.
template <typename F>
auto protegido(F&& f) -> decltype(f()) {
    try {
        return f();
    } catch (const fb::FbException& e) {
        lanca(e);
    }
}

// ':name' markers become '?' outside quotes and comments; the names come back in order.
QString trocaNomes(const QString& sql, QStringList& nomes) {
    QString saida;
    saida.reserve(sql.size());
    const qsizetype n = sql.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = sql[i];
        if (c == u'\'' || c == u'"') {
            qsizetype j = i + 1;
            while (j < n && !(sql[j] == c && !(j + 1 < n && sql[j + 1] == c))) {
                if (sql[j] == c) ++j;
                ++j;
            }
            saida += sql.mid(i, j - i + 1);
            i = j;
        } else if (c == u'-' && i + 1 < n && sql[i + 1] == u'-') {
            qsizetype j = sql.indexOf(u'\n', i);
            if (j < 0) j = n;
            saida += sql.mid(i, j - i);
            i = j - 1;
        } else if (c == u'/' && i + 1 < n && sql[i + 1] == u'*') {
            qsizetype j = sql.indexOf(QStringLiteral("*/"), i + 2);
            j = j < 0 ? n : j + 2;
            saida += sql.mid(i, j - i);
            i = j - 1;
        } else if (c == u':' && i + 1 < n && (sql[i + 1].isLetter() || sql[i + 1] == u'_')) {
            qsizetype j = i + 1;
            while (j < n && (sql[j].isLetterOrNumber() || sql[j] == u'_')) ++j;
            nomes << sql.mid(i + 1, j - i - 1).toUpper();
            saida += u'?';
            i = j - 1;
        } else {
            saida += c;
        }
    }
    return saida;
}

// `gravacaoForcada` < 0 leaves the database's forced writes as they are.
QByteArray dpbPara(Status& st, const Opcoes& op, int tamanhoPagina, int gravacaoForcada = -1) {
    fb::IXpbBuilder* dpb =
        master()->getUtilInterface()->getXpbBuilder(&st, fb::IXpbBuilder::DPB, nullptr, 0);
    dpb->insertString(&st, isc_dpb_user_name, op.usuario.toUtf8().constData());
    if (!op.senha.isEmpty())
        dpb->insertString(&st, isc_dpb_password, op.senha.toUtf8().constData());
    dpb->insertString(&st, isc_dpb_lc_ctype, "UTF8");
    if (tamanhoPagina > 0) {
        dpb->insertInt(&st, isc_dpb_page_size, tamanhoPagina);
        dpb->insertString(&st, isc_dpb_set_db_charset, "UTF8");
        dpb->insertInt(&st, isc_dpb_sql_dialect, 3);
    }
    if (gravacaoForcada >= 0) dpb->insertInt(&st, isc_dpb_force_write, gravacaoForcada);
    // A server that takes the connection and never answers (its process frozen) is given up
    // after the probe's wait instead of the client library's three minutes.
    if (!Conexao::hostDe(op.banco).isEmpty())
        dpb->insertInt(&st, isc_dpb_connect_timeout, std::max(1, (op.esperaRedeMs + 999) / 1000));
    QByteArray b(reinterpret_cast<const char*>(dpb->getBuffer(&st)),
                 static_cast<int>(dpb->getBufferLength(&st)));
    dpb->dispose();
    return b;
}

// "host:path" or "host/port:path"; a drive letter or a leading '/' means a local file.
bool separaServidor(const QString& banco, QString& host, int& porta) {
    if (banco.startsWith(u'/')) return false;
    const qsizetype dois = banco.indexOf(u':');
    if (dois <= 1) return false;
    QString h = banco.left(dois);
    porta = 3050;
    const qsizetype barra = h.indexOf(u'/');
    if (barra >= 0) {
        porta = h.mid(barra + 1).toInt();
        h = h.left(barra);
    }
    host = h;
    return true;
}

// Firebird's day zero of ISC_DATE is 17 Nov 1858.
const QDate kDiaZero(1858, 11, 17);

ISC_DATE codificaData(const QDate& d) {
    return static_cast<ISC_DATE>(kDiaZero.daysTo(d));
}
QDate decodificaData(ISC_DATE d) {
    return kDiaZero.addDays(d);
}
ISC_TIME codificaHora(const QTime& t) {
    return static_cast<ISC_TIME>(t.msecsSinceStartOfDay()) * 10;
}
QTime decodificaHora(ISC_TIME t) {
    return QTime::fromMSecsSinceStartOfDay(int(t / 10));
}

// A transaction of the given isolation; a wait of 0 fails at once on a held row.
fb::ITransaction* iniciaTransacao(fb::IAttachment* att, bool escrita, int esperaSegundos,
                                  Isolamento isolamento = Isolamento::Confirmada) {
    Status st;
    fb::IXpbBuilder* tpb =
        master()->getUtilInterface()->getXpbBuilder(&st, fb::IXpbBuilder::TPB, nullptr, 0);
    tpb->insertTag(&st, escrita ? isc_tpb_write : isc_tpb_read);
    switch (isolamento) {
        case Isolamento::Confirmada:
            tpb->insertTag(&st, isc_tpb_read_committed);
            tpb->insertTag(&st, isc_tpb_rec_version);
            break;
        case Isolamento::AguardaPendentes:
            tpb->insertTag(&st, isc_tpb_read_committed);
            tpb->insertTag(&st, isc_tpb_no_rec_version);
            break;
        case Isolamento::Instantanea:
            tpb->insertTag(&st, isc_tpb_concurrency);
            break;
    }
    if (esperaSegundos > 0) {
        tpb->insertTag(&st, isc_tpb_wait);
        tpb->insertInt(&st, isc_tpb_lock_timeout, esperaSegundos);
    } else {
        tpb->insertTag(&st, isc_tpb_nowait);
    }
    fb::ITransaction* t =
        att->startTransaction(&st, tpb->getBufferLength(&st), tpb->getBuffer(&st));
    tpb->dispose();
    return t;
}

}  // namespace

// ---- Erro

namespace {
// The observers alive, newest last. The lock is held through a call, so that ending one waits
// for it; recursive, as an observer may itself raise an error.
struct Observadores {
    std::recursive_mutex trava;
    std::vector<const std::function<void(const Erro&)>*> vivos;
};
Observadores& observadores() {
    static Observadores o;
    return o;
}
}  // namespace

ObservaErros::ObservaErros(std::function<void(const Erro&)> observador)
    : observador_(std::move(observador)) {
    auto& o = observadores();
    const std::lock_guard trava(o.trava);
    o.vivos.push_back(&observador_);
}

ObservaErros::~ObservaErros() {
    auto& o = observadores();
    const std::lock_guard trava(o.trava);
    o.vivos.erase(std::find(o.vivos.begin(), o.vivos.end(), &observador_));
}

Erro::Erro(const std::string& mensagem, std::string sqlState, std::vector<std::intptr_t> codigos)
    : std::runtime_error(mensagem), sqlState_(std::move(sqlState)), codigos_(std::move(codigos)) {
    auto& o = observadores();
    const std::lock_guard trava(o.trava);
    if (!o.vivos.empty() && *o.vivos.back()) (*o.vivos.back())(*this);
}

bool Erro::tem(std::intptr_t codigo) const {
    return std::find(codigos_.begin(), codigos_.end(), codigo) != codigos_.end();
}

bool Erro::servidorInacessivel() const {
    return tem(isc_network_error) || tem(isc_net_connect_err) || tem(isc_net_connect_listen_err) ||
           tem(isc_net_read_err) || tem(isc_net_write_err) || tem(isc_unavailable);
}

bool Erro::conflito() const {
    // A row another transaction erased and committed while this one waited for it comes back
    // as a bare "random" error with this text: a lost race as the others.
    const bool apagada =
        tem(isc_random) &&
        std::string_view(what()).find("cannot update erased record") != std::string_view::npos;
    return tem(isc_lock_conflict) || tem(isc_update_conflict) || tem(isc_deadlock) ||
           tem(isc_lock_timeout) || apagada;
}

bool Erro::objetoJaExiste() const {
    return tem(isc_no_dup) || tem(isc_dsql_duplicate_spec) || sqlState_ == "42S01" ||
           std::string(what()).find("already exists") != std::string::npos;
}

bool Erro::chaveDuplicada() const {
    return tem(isc_unique_key_violation) || tem(isc_no_dup);
}

// ---- Resultado

Resultado::Resultado(QStringList colunas, std::vector<QVector<QVariant>> linhas,
                     std::int64_t afetadas)
    : colunas_(std::move(colunas)), linhas_(std::move(linhas)), afetadas_(afetadas) {}

Resultado ExigeLinha(Resultado r, const QString& ausente) {
    if (r.afetadas() == 0) throw RegistroAusente(ausente);
    return r;
}

int Resultado::indice(const QString& coluna) const {
    for (int i = 0; i < colunas_.size(); ++i)
        if (colunas_[i].compare(coluna, Qt::CaseInsensitive) == 0) return i;
    return -1;
}

QVariant Resultado::valor(std::size_t linha, const QString& coluna) const {
    const int i = indice(coluna);
    if (i < 0) throw std::out_of_range("coluna desconhecida: " + coluna.toStdString());
    return linhas_.at(linha).at(i);
}

QVariant Resultado::primeiro(const QString& coluna) const {
    return linhas_.empty() ? QVariant() : valor(0, coluna);
}

// ---- Conexao

namespace {

std::atomic<int> avisoDeFim{-1};
std::atomic<bool> encerrando{false};

// Told to end, whether the main loop read the signal yet or not.
bool fimAvisado() {
    if (encerrando.load()) return true;
    const int fd = avisoDeFim.load();
    if (fd < 0) return false;
    pollfd p{fd, POLLIN, 0};
    return ::poll(&p, 1, 0) > 0 && (p.revents & POLLIN);
}

Erro erroConexaoPerdida(std::vector<std::intptr_t> codigos = {}) {
    if (std::find(codigos.begin(), codigos.end(), isc_network_error) == codigos.end())
        codigos.push_back(isc_network_error);
    return Erro(MsgConexaoPerdida.toStdString(), "08006", std::move(codigos));
}

// Watches the calls of an attachment to a server from a thread of its own: one the server leaves
// unanswered past the bound, or past a short grace once the program is told to end, is given up
// with the engine's abort, which drops the attachment and lets the call fail at once. The calls
// only mark their start and end; the thread wakes a few times a second while one runs.
class Vigia {
  public:
    Vigia() : thread_([this] { roda(); }) {}
    ~Vigia() {
        {
            const std::lock_guard l(m_);
            parar_ = true;
        }
        cv_.notify_one();
        thread_.join();
    }
    Vigia(const Vigia&) = delete;
    Vigia& operator=(const Vigia&) = delete;

    // `limiteSegundos` 0: no bound, only the end notice.
    void inicio(fb::IAttachment* att, int limiteSegundos) {
        const std::lock_guard l(m_);
        att_ = att;
        limite_ = std::chrono::seconds(limiteSegundos);
        comeco_ = std::chrono::steady_clock::now();
        emCurso_ = true;
        desistiu_ = false;
        ++geracao_;
        if (dormindo_) cv_.notify_one();
    }
    // Whether the call was given up.
    bool fim() {
        const std::lock_guard l(m_);
        emCurso_ = false;
        att_ = nullptr;
        return desistiu_;
    }

  private:
    // A signal may come while an ordinary call is under way: only one still waiting after this
    // is given up, so that a working server still gets the logoff row.
    static constexpr std::chrono::seconds kCarencia{2};

    void roda() {
        std::unique_lock l(m_);
        std::optional<std::chrono::steady_clock::time_point> avisoEm;
        while (!parar_) {
            if (!emCurso_) {
                dormindo_ = true;
                cv_.wait(l);
                dormindo_ = false;
                continue;
            }
            const std::uint64_t g = geracao_;
            const auto agora = std::chrono::steady_clock::now();
            bool desiste = limite_.count() > 0 && agora - comeco_ >= limite_;
            if (fimAvisado()) {
                if (!avisoEm) avisoEm = agora;
                if (agora - std::max(comeco_, *avisoEm) >= kCarencia) {
                    desiste = true;
                    encerrando = true;
                }
            }
            if (desiste && !desistiu_) {
                desistiu_ = true;
                try {
                    Status st;
                    att_->cancelOperation(&st, fb_cancel_abort);
                } catch (const fb::FbException&) {
                }
            }
            cv_.wait_for(l, std::chrono::milliseconds(200),
                         [&] { return parar_ || !emCurso_ || geracao_ != g; });
        }
    }

    std::mutex m_;
    std::condition_variable cv_;
    bool parar_ = false;
    bool dormindo_ = false;
    bool emCurso_ = false;
    bool desistiu_ = false;
    std::uint64_t geracao_ = 0;
    fb::IAttachment* att_ = nullptr;
    std::chrono::seconds limite_{0};
    std::chrono::steady_clock::time_point comeco_;
    std::thread thread_;
};

}  // namespace

void DefineAvisoDeFim(int descritor) {
    avisoDeFim = descritor;
}

void MarcaEncerramento(bool sim) {
    encerrando = sim;
}

struct Transacao::Impl {
    fb::ITransaction* tra = nullptr;
    int esperaBloqueioSegundos = 0;
    // Begun on an attachment that was lost: it only fails from then on.
    bool perdida = false;
    // The connection's list of live transactions; null once the connection is gone.
    std::vector<Transacao::Impl*>* vivas = nullptr;
};

struct Conexao::Impl {
    fb::IAttachment* att = nullptr;
    // Read-only read committed: each read sees the latest commits, and such a transaction
    // holds back no garbage collection, so it stays open for the connection's reads.
    fb::ITransaction* leitura = nullptr;
    // The attachment was lost: the next call makes it again.
    bool perdida = false;
    // The transactions alive, whose handles go with a lost attachment.
    std::vector<Transacao::Impl*> transacoes;
    // Only for a server; an embedded engine has none to wait for.
    std::unique_ptr<Vigia> vigia;
    int semLimite = 0;
    int profundidade = 0;

    fb::ITransaction* transacaoLeitura() {
        if (!leitura) leitura = iniciaTransacao(att, false, 0);
        return leitura;
    }
};

Conexao::Conexao(const Opcoes& op) : opcoes_(op), impl_(std::make_unique<Impl>()) {}

Conexao::SemLimite::SemLimite(Conexao& c) : c_(c) {
    ++c_.impl_->semLimite;
}

Conexao::SemLimite::~SemLimite() {
    --c_.impl_->semLimite;
}

Conexao::~Conexao() {
    // The last words to a server that stopped answering are given up as any call; the detach
    // is not watched, as it gives the attachment back.
    if (impl_->vigia && impl_->att)
        impl_->vigia->inicio(impl_->att, opcoes_.limiteRespostaSegundos);
    // A transaction that outlives its connection keeps nothing and only fails.
    for (Transacao::Impl* t : impl_->transacoes) {
        if (t->tra) {
            try {
                Status st;
                t->tra->rollback(&st);
            } catch (const fb::FbException&) {
                t->tra->release();
            }
        }
        t->tra = nullptr;
        t->perdida = true;
        t->vivas = nullptr;
    }
    cache_.clear();
    if (impl_->leitura) {
        try {
            Status st;
            impl_->leitura->commit(&st);
        } catch (const fb::FbException&) {
            impl_->leitura->release();
        }
    }
    if (impl_->vigia) impl_->vigia->fim();
    if (impl_->att) {
        try {
            Status st;
            impl_->att->detach(&st);
        } catch (const fb::FbException&) {
            impl_->att->release();
        }
    }
}

void EncerraMotor() {
    // Nothing is attached any more; the bound keeps a stuck engine from keeping the program.
    fb_shutdown(3000, fb_shutrsn_app_stopped);
}

QString Conexao::hostDe(const QString& banco) {
    QString host;
    int porta = 0;
    return separaServidor(banco, host, porta) ? host : QString();
}

namespace {
void sondaServidor(const Opcoes& op) {
    QString host;
    int porta = 0;
    if (!separaServidor(op.banco, host, porta)) return;
    if (!portaAlcancavel(host, porta, op.esperaRedeMs))
        throw Erro("Unable to complete network request to host \"" + host.toStdString() +
                       "\".\n-Failed to establish a connection.",
                   "08006", {isc_network_error, isc_net_connect_err});
}

// An attachment with the options' database string and credentials, the server probed first.
fb::IAttachment* anexa(const Opcoes& op) {
    sondaServidor(op);
    return protegido([&] {
        Status st;
        const QByteArray dpb = dpbPara(st, op, 0);
        Ref<fb::IProvider> prov(master()->getDispatcher());
        return prov->attachDatabase(&st, op.banco.toUtf8().constData(),
                                    static_cast<unsigned>(dpb.size()),
                                    reinterpret_cast<const unsigned char*>(dpb.data()));
    });
}
}  // namespace

std::unique_ptr<Conexao> Conexao::conecta(const Opcoes& op) {
    std::unique_ptr<Conexao> c(new Conexao(op));
    c->impl_->att = anexa(op);
    if (!hostDe(op.banco).isEmpty()) c->impl_->vigia = std::make_unique<Vigia>();
    return c;
}

void Conexao::religa() {
    if (fimAvisado()) throw erroConexaoPerdida();
    try {
        impl_->att = anexa(opcoes_);
    } catch (const Erro& e) {
        throw erroConexaoPerdida(e.codigos());
    }
    impl_->perdida = false;
}

template <typename F>
auto Conexao::chamada(F&& f) -> decltype(f()) {
    if (impl_->profundidade > 0) return f();
    if (impl_->perdida) religa();
    struct Nivel {
        Conexao& c;
        bool desistiu = false;
        explicit Nivel(Conexao& cx) : c(cx) {
            ++c.impl_->profundidade;
            if (c.impl_->vigia)
                c.impl_->vigia->inicio(c.impl_->att,
                                       c.impl_->semLimite ? 0 : c.opcoes_.limiteRespostaSegundos);
        }
        void fim() {
            if (c.impl_->vigia) desistiu = c.impl_->vigia->fim() || desistiu;
        }
        ~Nivel() {
            fim();
            --c.impl_->profundidade;
        }
    } nivel(*this);
    try {
        return f();
    } catch (const Erro& e) {
        nivel.fim();
        if (!nivel.desistiu && !e.servidorInacessivel() && !e.tem(isc_att_shutdown)) throw;
        perde();
        throw erroConexaoPerdida(e.codigos());
    }
}

std::unique_ptr<Conexao> Conexao::cria(const Opcoes& op, int tamanhoPagina, bool gravacaoForcada) {
    sondaServidor(op);
    std::unique_ptr<Conexao> c(new Conexao(op));
    protegido([&] {
        Status st;
        const QByteArray dpb = dpbPara(st, op, tamanhoPagina, gravacaoForcada ? 1 : 0);
        Ref<fb::IProvider> prov(master()->getDispatcher());
        c->impl_->att = prov->createDatabase(&st, op.banco.toUtf8().constData(),
                                             static_cast<unsigned>(dpb.size()),
                                             reinterpret_cast<const unsigned char*>(dpb.data()));
    });
    // The engine creates the file 0660, and the embedded engine asks no password of whoever
    // can open a local file: only its owner may.
    if (hostDe(op.banco).isEmpty()) ::chmod(QFile::encodeName(op.banco).constData(), 0600);
    return c;
}

QString Plano(const Opcoes& op, const QString& sql) {
    Ref<fb::IAttachment> att(anexa(op));
    return protegido([&] {
        Status st;
        fb::ITransaction* tra = iniciaTransacao(att.get(), false, 0);
        QString plano;
        try {
            const QByteArray texto = sql.toUtf8();
            Ref<fb::IStatement> stmt(
                att->prepare(&st, tra, 0, texto.constData(), SQL_DIALECT_V6, 0));
            const char* p = stmt->getPlan(&st, false);
            plano = p ? QString::fromUtf8(p).trimmed() : QString();
        } catch (const fb::FbException&) {
            // The engine's error goes on; the read transaction and attachment end first.
            try {
                Status fim;
                tra->rollback(&fim);
                att->detach(&fim);
                att.p = nullptr;
            } catch (const fb::FbException&) {
            }
            throw;
        }
        tra->rollback(&st);
        att->detach(&st);
        att.p = nullptr;
        return plano;
    });
}

void Conexao::ligaGravacaoForcada(const Opcoes& op) {
    sondaServidor(op);
    protegido([&] {
        Status st;
        const QByteArray dpb = dpbPara(st, op, 0, 1);
        Ref<fb::IProvider> prov(master()->getDispatcher());
        Ref<fb::IAttachment> att(prov->attachDatabase(
            &st, op.banco.toUtf8().constData(), static_cast<unsigned>(dpb.size()),
            reinterpret_cast<const unsigned char*>(dpb.data())));
        att->detach(&st);
        att.p = nullptr;
    });
}

std::unique_ptr<Transacao> Conexao::inicia() {
    return inicia(opcoes_.esperaBloqueioSegundos);
}

std::unique_ptr<Transacao> Conexao::inicia(int esperaBloqueioSegundos) {
    return inicia(Isolamento::Confirmada, esperaBloqueioSegundos);
}

std::unique_ptr<Transacao> Conexao::inicia(Isolamento isolamento) {
    return inicia(isolamento, opcoes_.esperaBloqueioSegundos);
}

std::unique_ptr<Transacao> Conexao::inicia(Isolamento isolamento, int esperaBloqueioSegundos) {
    return std::unique_ptr<Transacao>(new Transacao(*this, esperaBloqueioSegundos, isolamento));
}

namespace {
constexpr std::size_t kLimiteCache = 64;
}

Comando& Conexao::prepara(const QString& sql) {
    for (auto it = cache_.begin(); it != cache_.end(); ++it) {
        if ((*it)->sql() == sql) {
            cache_.splice(cache_.begin(), cache_, it);
            return *cache_.front();
        }
    }
    cache_.push_front(std::unique_ptr<Comando>(new Comando(*this, sql)));
    if (cache_.size() > kLimiteCache) cache_.pop_back();
    return *cache_.front();
}

Resultado Conexao::roda(const QString& sql, Transacao* tr, const Parametros& p) {
    if (tr && tr->impl_->perdida) throw erroConexaoPerdida();
    return chamada([&] { return rodaNoCache(sql, tr, p); });
}

Resultado Conexao::rodaNoCache(const QString& sql, Transacao* tr, const Parametros& p) {
    for (auto it = cache_.begin(); it != cache_.end(); ++it) {
        if ((*it)->sql() == sql) {
            cache_.splice(cache_.begin(), cache_, it);
            return cache_.front()->roda(tr, p);
        }
    }
    std::unique_ptr<Comando> novo(new Comando(*this, sql));
    novo->preparaPara(tr);
    if (novo->ddl()) {
        cache_.clear();
        return novo->roda(tr, p);
    }
    cache_.push_front(std::move(novo));
    if (cache_.size() > kLimiteCache) cache_.pop_back();
    return cache_.front()->roda(tr, p);
}

Resultado Conexao::executa(const QString& sql, const Parametros& p) {
    return roda(sql, nullptr, p);
}

// ---- Transacao

Transacao::Transacao(Conexao& c, int esperaBloqueioSegundos, Isolamento isolamento)
    : conexao_(c), impl_(std::make_unique<Impl>()) {
    impl_->esperaBloqueioSegundos = esperaBloqueioSegundos;
    c.chamada([&] {
        protegido([&] {
            impl_->tra = iniciaTransacao(c.impl_->att, true, esperaBloqueioSegundos, isolamento);
        });
    });
    c.impl_->transacoes.push_back(impl_.get());
    impl_->vivas = &c.impl_->transacoes;
}

Transacao::~Transacao() {
    if (impl_->tra) {
        try {
            rollback();
        } catch (...) {
        }
    }
    if (auto* vivas = impl_->vivas)
        vivas->erase(std::find(vivas->begin(), vivas->end(), impl_.get()));
}

bool Transacao::ativa() const {
    return impl_->tra != nullptr;
}

void Transacao::commit() {
    if (impl_->perdida) throw erroConexaoPerdida();
    if (!impl_->tra) throw std::logic_error("transacao encerrada");
    conexao_.chamada([&] {
        protegido([&] {
            Status st;
            impl_->tra->commit(&st);
            impl_->tra = nullptr;
        });
    });
}

void Transacao::rollback() {
    if (!impl_->tra) return;
    conexao_.chamada([&] {
        fb::ITransaction* t = impl_->tra;
        impl_->tra = nullptr;
        try {
            Status st;
            t->rollback(&st);
        } catch (const fb::FbException& e) {
            t->release();
            lanca(e);
        }
    });
}

Resultado Transacao::executa(const QString& sql, const Parametros& p) {
    return conexao_.roda(sql, this, p);
}

// ---- Comando

struct Comando::Impl {
    QString sqlMarcado;
    QStringList nomes;
    fb::IStatement* stmt = nullptr;
    fb::IMessageMetadata* saida = nullptr;  // output coerced to the types we read
    bool cursor = false;
    bool ddl = false;

    ~Impl() {
        if (saida) saida->release();
        if (stmt) {
            try {
                Status st;
                stmt->free(&st);
            } catch (const fb::FbException&) {
                stmt->release();
            }
        }
    }
};

Comando::Comando(Conexao& c, const QString& sql)
    : conexao_(c), sql_(sql), impl_(std::make_unique<Impl>()) {
    impl_->sqlMarcado = trocaNomes(sql, impl_->nomes);
}

Comando::~Comando() = default;

void Conexao::perde() {
    // The handles are given back without a word to the server: it rolls back what was open.
    for (auto& c : cache_) {
        if (c->impl_->saida) c->impl_->saida->release();
        if (c->impl_->stmt) c->impl_->stmt->release();
        c->impl_->saida = nullptr;
        c->impl_->stmt = nullptr;
    }
    for (Transacao::Impl* t : impl_->transacoes) {
        if (t->tra) t->tra->release();
        t->tra = nullptr;
        t->perdida = true;
    }
    if (impl_->leitura) impl_->leitura->release();
    impl_->leitura = nullptr;
    if (impl_->att) impl_->att->release();
    impl_->att = nullptr;
    impl_->perdida = true;
}

bool Comando::ddl() const {
    return impl_->ddl;
}

namespace {

fb::IMessageMetadata* coageSaida(Status& st, fb::IMessageMetadata* out) {
    Ref<fb::IMetadataBuilder> b(out->getBuilder(&st));
    const unsigned n = out->getCount(&st);
    for (unsigned i = 0; i < n; ++i) {
        const unsigned t = out->getType(&st, i) & ~1u;
        switch (t) {
            case SQL_TEXT:
                b->setType(&st, i, SQL_VARYING + 1);
                break;
            case SQL_SHORT:
            case SQL_LONG:
            case SQL_INT64:
                b->setType(&st, i, SQL_INT64 + 1);
                b->setLength(&st, i, sizeof(ISC_INT64));
                break;
            case SQL_FLOAT:
            case SQL_DOUBLE:
            case SQL_D_FLOAT:
                b->setType(&st, i, SQL_DOUBLE + 1);
                b->setLength(&st, i, sizeof(double));
                b->setScale(&st, i, 0);
                break;
            default:
                b->setType(&st, i, t + 1);
                break;
        }
    }
    return b->getMetadata(&st);
}

double potencia10(int e) {
    double r = 1;
    for (int i = 0; i < e; ++i) r *= 10;
    return r;
}

QVariant leBlob(Status& st, fb::IAttachment* att, fb::ITransaction* tra, ISC_QUAD id, bool texto) {
    Ref<fb::IBlob> blob(att->openBlob(&st, tra, &id, 0, nullptr));
    QByteArray dados;
    char buf[16384];
    for (;;) {
        unsigned lidos = 0;
        const int r = blob->getSegment(&st, sizeof buf, buf, &lidos);
        if (r == fb::IStatus::RESULT_OK || r == fb::IStatus::RESULT_SEGMENT)
            dados.append(buf, static_cast<int>(lidos));
        else
            break;
    }
    blob->close(&st);
    blob.p = nullptr;
    return texto ? QVariant(QString::fromUtf8(dados)) : QVariant(dados);
}

QVariant leColuna(Status& st, fb::IMessageMetadata* m, unsigned i, const unsigned char* buf,
                  fb::IAttachment* att, fb::ITransaction* tra, bool charOriginal) {
    if (*reinterpret_cast<const short*>(buf + m->getNullOffset(&st, i))) return QVariant();
    const unsigned char* p = buf + m->getOffset(&st, i);
    switch (m->getType(&st, i) & ~1u) {
        case SQL_VARYING: {
            const auto len = *reinterpret_cast<const unsigned short*>(p);
            const char* s = reinterpret_cast<const char*>(p + 2);
            if (m->getCharSet(&st, i) == 1)  // OCTETS
                return QByteArray(s, len);
            QString v = QString::fromUtf8(s, len);
            if (charOriginal) {
                qsizetype fim = v.size();
                while (fim > 0 && v[fim - 1] == u' ') --fim;
                v.truncate(fim);
            }
            return v;
        }
        case SQL_INT64: {
            const ISC_INT64 v = *reinterpret_cast<const ISC_INT64*>(p);
            const int escala = m->getScale(&st, i);
            if (escala < 0) return static_cast<double>(v) / potencia10(-escala);
            return static_cast<qlonglong>(v);
        }
        case SQL_DOUBLE:
            return *reinterpret_cast<const double*>(p);
        case SQL_TYPE_DATE:
            return decodificaData(*reinterpret_cast<const ISC_DATE*>(p));
        case SQL_TYPE_TIME:
            return decodificaHora(*reinterpret_cast<const ISC_TIME*>(p));
        case SQL_TIMESTAMP: {
            const auto* ts = reinterpret_cast<const ISC_TIMESTAMP*>(p);
            return QDateTime(decodificaData(ts->timestamp_date),
                             decodificaHora(ts->timestamp_time));
        }
        case SQL_BLOB:
            return leBlob(st, att, tra, *reinterpret_cast<const ISC_QUAD*>(p),
                          m->getSubType(&st, i) == 1);
        case SQL_BOOLEAN:
            return *p != 0;
        default:
            return QVariant();
    }
}

ISC_QUAD gravaBlob(Status& st, fb::IAttachment* att, fb::ITransaction* tra,
                   const QByteArray& dados) {
    ISC_QUAD id;
    Ref<fb::IBlob> blob(att->createBlob(&st, tra, &id, 0, nullptr));
    constexpr int kSegmento = 32000;
    for (int pos = 0; pos < dados.size(); pos += kSegmento)
        blob->putSegment(&st, static_cast<unsigned>(std::min(kSegmento, int(dados.size()) - pos)),
                         dados.constData() + pos);
    blob->close(&st);
    blob.p = nullptr;
    return id;
}

}  // namespace

struct Comando::Fb {
    fb::IAttachment* att;
    fb::ITransaction* tra;
};

void Comando::preparaPara(Transacao* tr) {
    if (tr && !tr->impl_->tra) throw std::logic_error("transacao encerrada");
    Fb fb{conexao_.impl_->att,
          tr ? tr->impl_->tra : protegido([&] { return conexao_.impl_->transacaoLeitura(); })};
    preparaEm(fb);
}

Resultado Comando::roda(Transacao* tr, const Parametros& p) {
    if (tr && tr->impl_->perdida) throw erroConexaoPerdida();
    return conexao_.chamada([&] { return rodaSemVigia(tr, p); });
}

Resultado Comando::rodaSemVigia(Transacao* tr, const Parametros& p) {
    fb::IAttachment* att = conexao_.impl_->att;
    if (tr) {
        if (!tr->impl_->tra) throw std::logic_error("transacao encerrada");
        Fb fb{att, tr->impl_->tra};
        return rodaMedindo(fb, p, tr->impl_->esperaBloqueioSegundos);
    }
    Fb leitura{att, protegido([&] { return conexao_.impl_->transacaoLeitura(); })};
    preparaEm(leitura);
    if (impl_->cursor) {
        try {
            return rodaEm(leitura, p);
        } catch (const Erro& e) {
            // A read that writes (a generator, a lock) runs as a write.
            if (!e.tem(isc_read_only_trans)) throw;
        }
    }
    auto propria = conexao_.inicia();
    Fb fb{att, propria->impl_->tra};
    Resultado r = rodaMedindo(fb, p, propria->impl_->esperaBloqueioSegundos);
    propria->commit();
    return r;
}

Resultado Comando::rodaMedindo(Fb& fb, const Parametros& p, int esperaBloqueioSegundos) {
    // The engine reports a lock wait that ran out as it reports a lost race; only the time
    // tells them apart. It counts the wait in whole seconds of the clock, so a wait of N
    // seconds may end after little more than N - 1; a lost race ends at the winner's commit.
    const qint64 minimo =
        std::max(esperaBloqueioSegundos * 500LL, (esperaBloqueioSegundos - 1) * 1000LL);
    QElapsedTimer espera;
    espera.start();
    try {
        return rodaEm(fb, p);
    } catch (Erro& e) {
        if (e.tem(isc_lock_timeout) ||
            (e.conflito() && esperaBloqueioSegundos > 0 && espera.elapsed() >= minimo))
            e.marcaEsperaEsgotada();
        throw;
    }
}

void Comando::preparaEm(Fb& fb) {
    if (impl_->stmt) return;
    protegido([&] {
        Status st;
        const QByteArray texto = impl_->sqlMarcado.toUtf8();
        impl_->stmt = fb.att->prepare(&st, fb.tra, 0, texto.constData(), SQL_DIALECT_V6,
                                      fb::IStatement::PREPARE_PREFETCH_METADATA);
        impl_->cursor = (impl_->stmt->getFlags(&st) & fb::IStatement::FLAG_HAS_CURSOR) != 0;
        impl_->ddl = impl_->stmt->getType(&st) == isc_info_sql_stmt_ddl;
        Ref<fb::IMessageMetadata> out(impl_->stmt->getOutputMetadata(&st));
        if (out->getCount(&st) > 0) impl_->saida = coageSaida(st, out.get());
    });
}

Resultado Comando::rodaEm(Fb& fb, const Parametros& p) {
    preparaEm(fb);
    fb::IAttachment* att = fb.att;
    fb::ITransaction* tra = fb.tra;

    Resultado r = protegido([&] {
        Status st;

        // Values in marker order: positional first, then by name.
        Ref<fb::IMessageMetadata> in(impl_->stmt->getInputMetadata(&st));
        const unsigned nIn = in->getCount(&st);
        QVector<QVariant> valores = p.posicionais();
        if (!impl_->nomes.isEmpty() && !p.nomeados().empty()) {
            valores.resize(impl_->nomes.size());
            for (int i = 0; i < impl_->nomes.size(); ++i)
                for (const auto& [nome, v] : p.nomeados())
                    if (nome == impl_->nomes[i]) valores[i] = v;
        }
        if (static_cast<unsigned>(valores.size()) != nIn) {
            throw Erro("Numero de parametros errado: " + std::to_string(valores.size()) + " para " +
                           std::to_string(nIn) + " em " + sql_.toStdString(),
                       "07001", {});
        }

        // Qt 6 holds an invalid date as a value: bound, it would be the engine's day zero
        // (17/11/1858), a date that no period or null check finds.
        for (QVariant& v : valores)
            if ((v.typeId() == QMetaType::QDate && !v.toDate().isValid()) ||
                (v.typeId() == QMetaType::QDateTime && !v.toDateTime().isValid()) ||
                (v.typeId() == QMetaType::QTime && !v.toTime().isValid()))
                v = QVariant();

        Ref<fb::IMetadataBuilder> b(in->getBuilder(&st));
        QVector<QByteArray> textos(static_cast<int>(nIn));
        std::vector<ISC_QUAD> blobs(nIn);
        for (unsigned i = 0; i < nIn; ++i) {
            const QVariant& v = valores[int(i)];
            const unsigned tipoOrig = in->getType(&st, i) & ~1u;
            b->setScale(&st, i, 0);
            if (v.isNull()) {
                b->setType(&st, i, SQL_VARYING + 1);
                b->setLength(&st, i, 1);
                b->setCharSet(&st, i, 4);
                continue;
            }
            switch (v.typeId()) {
                case QMetaType::Bool:
                case QMetaType::Int:
                case QMetaType::UInt:
                case QMetaType::LongLong:
                case QMetaType::ULongLong:
                case QMetaType::Long:
                case QMetaType::Short:
                    b->setType(&st, i, SQL_INT64 + 1);
                    b->setLength(&st, i, sizeof(ISC_INT64));
                    break;
                case QMetaType::Double:
                case QMetaType::Float:
                    // The engine would store an infinity that every later sum fails on.
                    if (!std::isfinite(v.toDouble()))
                        throw Erro("Valor numérico inválido (infinito ou NaN) no parâmetro " +
                                       std::to_string(i + 1) + " de: " + sql_.toStdString(),
                                   "22003", {});
                    b->setType(&st, i, SQL_DOUBLE + 1);
                    b->setLength(&st, i, sizeof(double));
                    break;
                case QMetaType::QDate:
                    b->setType(&st, i, SQL_TYPE_DATE + 1);
                    b->setLength(&st, i, sizeof(ISC_DATE));
                    break;
                case QMetaType::QTime:
                    b->setType(&st, i, SQL_TYPE_TIME + 1);
                    b->setLength(&st, i, sizeof(ISC_TIME));
                    break;
                case QMetaType::QDateTime:
                    b->setType(&st, i, SQL_TIMESTAMP + 1);
                    b->setLength(&st, i, sizeof(ISC_TIMESTAMP));
                    break;
                default: {
                    const bool binario = v.typeId() == QMetaType::QByteArray;
                    textos[int(i)] = binario ? v.toByteArray() : v.toString().toUtf8();
                    if (tipoOrig == SQL_BLOB &&
                        textos[int(i)].size() > 32000) {  // beyond a varchar
                        blobs[i] = gravaBlob(st, att, tra, textos[int(i)]);
                        b->setType(&st, i, SQL_BLOB + 1);
                        b->setLength(&st, i, sizeof(ISC_QUAD));
                    } else {
                        b->setType(&st, i, SQL_VARYING + 1);
                        b->setLength(
                            &st, i, static_cast<unsigned>(std::max<int>(1, textos[int(i)].size())));
                        b->setCharSet(&st, i, binario ? 1 : 4);
                    }
                }
            }
        }
        Ref<fb::IMessageMetadata> meta(b->getMetadata(&st));

        std::vector<unsigned char> bufIn(meta->getMessageLength(&st));
        for (unsigned i = 0; i < nIn; ++i) {
            const QVariant& v = valores[int(i)];
            unsigned char* pos = bufIn.data() + meta->getOffset(&st, i);
            auto* nulo = reinterpret_cast<short*>(bufIn.data() + meta->getNullOffset(&st, i));
            *nulo = v.isNull() ? -1 : 0;
            if (v.isNull()) continue;
            switch (meta->getType(&st, i) & ~1u) {
                case SQL_INT64: {
                    const ISC_INT64 x = v.toLongLong();
                    std::memcpy(pos, &x, sizeof x);
                    break;
                }
                case SQL_DOUBLE: {
                    const double x = v.toDouble();
                    std::memcpy(pos, &x, sizeof x);
                    break;
                }
                case SQL_TYPE_DATE: {
                    const ISC_DATE x = codificaData(v.toDate());
                    std::memcpy(pos, &x, sizeof x);
                    break;
                }
                case SQL_TYPE_TIME: {
                    const ISC_TIME x = codificaHora(v.toTime());
                    std::memcpy(pos, &x, sizeof x);
                    break;
                }
                case SQL_TIMESTAMP: {
                    const QDateTime dt = v.toDateTime();
                    ISC_TIMESTAMP x{codificaData(dt.date()), codificaHora(dt.time())};
                    std::memcpy(pos, &x, sizeof x);
                    break;
                }
                case SQL_BLOB:
                    std::memcpy(pos, &blobs[i], sizeof(ISC_QUAD));
                    break;
                default: {
                    const QByteArray& t = textos[int(i)];
                    const auto len = static_cast<unsigned short>(t.size());
                    std::memcpy(pos, &len, 2);
                    std::memcpy(pos + 2, t.constData(), t.size());
                }
            }
        }

        QStringList colunas;
        std::vector<QVector<QVariant>> linhas;
        std::vector<bool> eraChar;
        fb::IMessageMetadata* out = impl_->saida;
        std::vector<unsigned char> bufOut;
        unsigned nOut = 0;
        if (out) {
            nOut = out->getCount(&st);
            bufOut.resize(out->getMessageLength(&st));
            Ref<fb::IMessageMetadata> orig(impl_->stmt->getOutputMetadata(&st));
            for (unsigned i = 0; i < nOut; ++i) {
                colunas << QString::fromUtf8(out->getAlias(&st, i)).trimmed();
                eraChar.push_back((orig->getType(&st, i) & ~1u) == SQL_TEXT);
            }
        }
        auto colhe = [&] {
            QVector<QVariant> l(static_cast<int>(nOut));
            for (unsigned i = 0; i < nOut; ++i)
                l[int(i)] = leColuna(st, out, i, bufOut.data(), att, tra, eraChar[i]);
            linhas.push_back(std::move(l));
        };

        std::int64_t afetadas = 0;
        if (impl_->cursor) {
            Ref<fb::IResultSet> rs(
                impl_->stmt->openCursor(&st, tra, meta.get(), bufIn.data(), out, 0));
            while (rs->fetchNext(&st, bufOut.data()) == fb::IStatus::RESULT_OK) colhe();
            rs->close(&st);
            rs.p = nullptr;
        } else {
            impl_->stmt->execute(&st, tra, meta.get(), bufIn.data(), out,
                                 out ? bufOut.data() : nullptr);
            if (out) colhe();
            afetadas = static_cast<std::int64_t>(impl_->stmt->getAffectedRecords(&st));
        }
        return Resultado(colunas, std::move(linhas), afetadas);
    });
    return r;
}

// ---- rede

bool portaAlcancavel(const QString& host, int porta, int esperaMs) {
    QTcpSocket s;
    s.connectToHost(host, static_cast<quint16>(porta));
    const bool ok = s.waitForConnected(esperaMs);
    s.abort();
    return ok;
}

}  // namespace plat::db
