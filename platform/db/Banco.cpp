/*
 * Runs SQL over one attachment and keeps prepared commands and open transactions in step with its
 * losses. Conexao passes each statement through chamada to a cache of commands ordered by last
 * use. Transactions list their Impl with the connection, so that a loss or the connection's end
 * can give back their handles while the Transacao objects live on. Such an object then fails on
 * commit or executa, told by its null vivas or its older generation.
 */
#include "platform/db/Banco.h"

#include "platform/db/Interno.h"
#include "platform/db/Motor.h"
#include "platform/db/Plano.h"

#include <QFile>
#include <QTcpSocket>

#include <sys/stat.h>

#include <algorithm>

namespace plat::db {

using namespace motor;

// ---- Resultado

Resultado::Resultado(QStringList colunas, std::vector<QVector<QVariant>> linhas,
                     std::int64_t afetadas)
    : colunas_(std::move(colunas)), linhas_(std::move(linhas)), afetadas_(afetadas) {}

// A statement whose key matches no row succeeds with zero rows affected; this turns that into
// RegistroAusente and passes any other result through.
Resultado ExigeLinha(Resultado r, const QString& ausente) {
    if (r.afetadas() == 0) throw RegistroAusente(ausente);
    return r;
}

// Ignores case; when two columns share a name the first one wins, and -1 means there is none.
int Resultado::indice(const QString& coluna) const {
    for (int i = 0; i < colunas_.size(); ++i)
        if (colunas_[i].compare(coluna, Qt::CaseInsensitive) == 0) return i;
    return -1;
}

// An unknown column and a row past the end both throw std::out_of_range, so a wrong name does not
// read as a null value.
QVariant Resultado::valor(std::size_t linha, const QString& coluna) const {
    const int i = indice(coluna);
    if (i < 0) throw std::out_of_range("coluna desconhecida: " + coluna.toStdString());
    return linhas_.at(linha).at(i);
}

// With no rows the column name is not looked up: the answer is an invalid QVariant.
QVariant Resultado::primeiro(const QString& coluna) const {
    return linhas_.empty() ? QVariant() : valor(0, coluna);
}

// ---- Conexao

Conexao::Conexao(const Opcoes& op, std::unique_ptr<Impl> impl)
    : opcoes_(op), impl_(std::move(impl)) {}

// A counter, not a flag, so that scopes nest: with two open it is 2, and it is back to 0 only when
// both have ended.
Conexao::SemLimite::SemLimite(Conexao& c) : c_(c) {
    ++c_.impl_->semLimite;
}

Conexao::SemLimite::~SemLimite() {
    --c_.impl_->semLimite;
}

Conexao::~Conexao() {
    // A transaction that outlives its connection keeps nothing and only fails.
    Anexo& a = impl_->anexo;
    // The idle check stops first, so no ping runs beside the clean-up, and the handles go back in
    // one watched call before the attachment itself ends.
    a.silencia();
    a.inicioChamada(a.prazo());
    for (Transacao::Impl* t : impl_->transacoes) {
        encerra(t->tra, false);
        // Tells the Transacao that its connection is gone: its destructor then leaves the list
        // alone, and its other methods stop before using the connection.
        t->vivas = nullptr;
    }
    cache_.clear();
    a.fimChamada();
    a.encerra();
}

void EncerraMotor() {
    // Nothing is attached any more; the bound keeps a stuck engine from keeping the program.
    fb_shutdown(3000, fb_shutrsn_app_stopped);
}

// An empty answer means a local file: cria then restricts the file's permissions, and Anexo sets
// up no watch.
QString Conexao::hostDe(const QString& banco) {
    QString host;
    int porta = 0;
    return separaServidor(banco, host, porta) ? host : QString();
}

std::unique_ptr<Conexao> Conexao::conecta(const Opcoes& op) {
    return std::unique_ptr<Conexao>(new Conexao(op, std::make_unique<Impl>(op, anexaNoLimite(op))));
}

std::unique_ptr<Conexao> Conexao::cria(const Opcoes& op, int tamanhoPagina, bool gravacaoForcada) {
    sondaServidor(op);
    fb::IAttachment* att = protegido([&] {
        Status st;
        const QByteArray dpb = dpbPara(st, op, tamanhoPagina, gravacaoForcada ? 1 : 0);
        Ref<fb::IProvider> prov(master()->getDispatcher());
        return prov->createDatabase(&st, op.banco.toUtf8().constData(),
                                    static_cast<unsigned>(dpb.size()),
                                    reinterpret_cast<const unsigned char*>(dpb.data()));
    });
    // The engine creates the file 0660, and the embedded engine asks no password of whoever
    // can open a local file: only its owner may.
    if (hostDe(op.banco).isEmpty()) ::chmod(QFile::encodeName(op.banco).constData(), 0600);
    return std::unique_ptr<Conexao>(new Conexao(op, std::make_unique<Impl>(op, att)));
}

// Uses an attachment of its own and only prepares the statement, so the plan of an update can be
// asked without changing a row. Empty when the engine gives no plan.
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
            encerra(tra, false);
            encerra(att.p);
            throw;
        }
        tra->rollback(&st);
        att->detach(&st);
        // A successful detach has already given up the reference; cleared, so that Ref does not
        // release it again.
        att.p = nullptr;
        return plano;
    });
}

// The setting travels in the attach parameters: attaching and detaching is all there is to do, and
// no statement runs.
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

bool Conexao::disponivel() {
    // Only outside a running call, since perde releases the handles such a call may still be
    // using.
    if (impl_->profundidade == 0 && impl_->anexo.morto()) perde();
    return impl_->anexo.disponivel();
}

// True when a row is found, false when none is, nullopt when the server is out of reach. Any other
// error is thrown, so that a refusal is not mistaken for a missing row.
std::optional<bool> Conexao::apura(const QString& consulta, const Parametros& p) {
    try {
        return !executa(consulta, p).vazio();
    } catch (const Erro& e) {
        if (e.servidorInacessivel()) return std::nullopt;
        throw;
    }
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

// The reference lasts only while the entry stays cached. Left unused, it is destroyed by the 64th
// new statement after it, and a DDL statement run through rodaNoCache clears it at once.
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
    return chamada(tr, [&] { return rodaNoCache(sql, tr, p); });
}

// Runs inside the chamada opened by roda, hence rodaSemVigia: preparing and running share that one
// call.
Resultado Conexao::rodaNoCache(const QString& sql, Transacao* tr, const Parametros& p) {
    for (auto it = cache_.begin(); it != cache_.end(); ++it) {
        if ((*it)->sql() == sql) {
            cache_.splice(cache_.begin(), cache_, it);
            return cache_.front()->rodaSemVigia(tr, p);
        }
    }
    std::unique_ptr<Comando> novo(new Comando(*this, sql));
    // Prepared before it is cached, so a statement the engine refuses does not take a place there.
    novo->preparaPara(tr);
    if (novo->ddl()) {
        // Cached commands were prepared against the old definitions and could keep the objects in
        // use. They go before the DDL runs, and the DDL itself is not cached.
        cache_.clear();
        return novo->rodaSemVigia(tr, p);
    }
    cache_.push_front(std::move(novo));
    if (cache_.size() > kLimiteCache) cache_.pop_back();
    return cache_.front()->rodaSemVigia(tr, p);
}

Resultado Conexao::executa(const QString& sql, const Parametros& p) {
    return roda(sql, nullptr, p);
}

void Conexao::perde() {
    // The order matters: first no check or abort can reach the attachment, then commands and
    // transactions give back their handles, and the attachment goes last. Transactions are
    // released, not rolled back, as that would need an answer from the server.
    impl_->anexo.retira();
    for (auto& c : cache_) c->solta();
    for (Transacao::Impl* t : impl_->transacoes) {
        if (t->tra) t->tra->release();
        t->tra = nullptr;
    }
    impl_->anexo.perde();
}

// ---- Transacao

namespace {
// Counted per thread, so a caller comparing the number before and after an action does not see the
// commits of other threads.
thread_local std::uint64_t gravacoesConfirmadas = 0;
}  // namespace

std::uint64_t GravacoesConfirmadas() {
    return gravacoesConfirmadas;
}

void ContaGravacao() {
    ++gravacoesConfirmadas;
}

Transacao::Transacao(Conexao& c, int esperaBloqueioSegundos, Isolamento isolamento)
    : conexao_(c), impl_(std::make_unique<Impl>()) {
    impl_->esperaBloqueioSegundos = esperaBloqueioSegundos;
    // Null because there is no transaction yet for the call to belong to.
    c.chamada(nullptr, [&] {
        impl_->tra = protegido([&] {
            return iniciaTransacao(c.impl_->anexo.att(), true, esperaBloqueioSegundos, isolamento);
        });
        // Listed at once, so that a loss seen right after gives its handle back with the rest.
        impl_->geracao = c.impl_->anexo.geracao();
        c.impl_->transacoes.push_back(impl_.get());
        impl_->vivas = &c.impl_->transacoes;
    });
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
    if (!impl_->vivas) throw erroConexaoPerdida();
    // No handle in the same generation means it was already committed or rolled back, a caller's
    // mistake. Begun in generation 3 with the attachment now in 4, it was lost instead, and goes
    // on to chamada.
    if (!impl_->tra && impl_->geracao == conexao_.impl_->anexo.geracao())
        throw std::logic_error("transacao encerrada");
    conexao_.chamada(this, [&] {
        // Set before the commit is sent: from here on, a lost answer leaves open whether the
        // server carried it out.
        conexao_.impl_->commitEnviado = true;
        protegido([&] {
            Status st;
            impl_->tra->commit(&st);
            // Cleared only on success; after a failed commit the destructor still finds the handle
            // and rolls back.
            impl_->tra = nullptr;
        });
    });
    ContaGravacao();
}

void Transacao::rollback() {
    // Begun on a lost attachment, there is nothing to roll back: the server does it as the old
    // attachment is ended.
    if (!impl_->tra || !impl_->vivas) return;
    try {
        conexao_.chamada(this, [&] {
            fb::ITransaction* t = impl_->tra;
            // Cleared before the attempt, so the transaction counts as ended even if the rollback
            // fails, and the destructor does not try again. On failure the handle is released
            // here.
            impl_->tra = nullptr;
            try {
                Status st;
                t->rollback(&st);
            } catch (const fb::FbException& e) {
                t->release();
                lanca(e);
            }
        });
    } catch (const Erro& e) {
        // An unreachable server is no failure here, since the work is undone with its attachment;
        // other errors reach the caller.
        if (!e.servidorInacessivel()) throw;
    }
}

Resultado Transacao::executa(const QString& sql, const Parametros& p) {
    // Checked first because conexao_ refers to a destroyed object once vivas is null.
    if (!impl_->vivas) throw erroConexaoPerdida();
    return conexao_.roda(sql, this, p);
}

}  // namespace plat::db
