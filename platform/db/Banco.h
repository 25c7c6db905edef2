#pragma once

#include "platform/db/Desfecho.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <list>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

// The Firebird access layer. Only this folder sees the engine's headers; callers see rows,
// bound parameters and one exception type.
namespace plat::db {

// Any failure of the engine: its formatted message, SQLSTATE and the error codes of the
// status vector (isc_* numbers), so callers can tell an unreachable server from the rest.
class Erro : public std::runtime_error {
  public:
    Erro(const std::string& mensagem, std::string sqlState, std::vector<std::intptr_t> codigos);

    const std::string& sqlState() const { return sqlState_; }
    const std::vector<std::intptr_t>& codigos() const { return codigos_; }
    bool tem(std::intptr_t codigo) const;

    // The server could not be reached over the network (down, wrong address, no route), or the
    // attachment to it was lost or given up.
    bool servidorInacessivel() const;
    // Another transaction holds the row (lock conflict, update conflict, deadlock).
    bool conflito() const;
    // A conflict that came only when the statement's lock wait ran out: another transaction
    // keeps the row, and trying again would only wait again.
    bool esperaEsgotada() const { return esperaEsgotada_; }
    void marcaEsperaEsgotada() { esperaEsgotada_ = true; }
    // What became of the call (Desfecho).
    Desfecho desfecho() const { return desfecho_; }
    void marca(Desfecho d) { desfecho_ = d; }
    // A commit was sent and its answer never came: the server may have carried it out. Only a
    // look by the write's key after the attachment is made again tells (Conexao::apura).
    bool emDuvida() const { return desfecho_ == Desfecho::EmDuvida; }
    void marcaEmDuvida() { marca(Desfecho::EmDuvida); }
    // Lost before a commit was sent: its action may run once more from its start.
    bool repetivel() const { return desfecho_ == Desfecho::NaoEnviada; }
    // Given up at its deadline with no sign from the server: the action's one bound is spent,
    // and it is told rather than run again.
    bool prazoEsgotado() const { return prazoEsgotado_; }
    void marcaPrazoEsgotado() { prazoEsgotado_ = true; }
    // A CREATE failed because the object is already there.
    bool objetoJaExiste() const;
    // An insert or update met a unique index or key (another workstation wrote the row first).
    bool chaveDuplicada() const;

  private:
    std::string sqlState_;
    std::vector<std::intptr_t> codigos_;
    bool esperaEsgotada_ = false;
    bool prazoEsgotado_ = false;
    Desfecho desfecho_ = Desfecho::Recusada;
};

// Runs `f`, one transaction from its start to its commit, again as Repeticao says: after a lost
// race for a row, and once after a loss before its commit was sent. Any other failure escapes.
template <typename F>
auto ComRetentativa(F&& f, int tentativas = 3) {
    Repeticao repeticao(tentativas);
    for (;;) {
        try {
            return f();
        } catch (const Erro& e) {
            if (!repeticao.outraVez(e)) throw;
        }
    }
}

// A write refused because another workstation keeps a row it needs; nothing was written. The
// text is the program's own, for the user to act on.
class Ocupado : public std::runtime_error {
  public:
    explicit Ocupado(const QString& texto) : std::runtime_error(texto.toStdString()) {}
    QString texto() const { return QString::fromStdString(what()); }
};

// A write meant for one row, by its key, that found none: another workstation deleted the row
// after it was read. Nothing of the write is kept; the text is the program's own.
class RegistroAusente : public std::runtime_error {
  public:
    explicit RegistroAusente(const QString& texto) : std::runtime_error(texto.toStdString()) {}
    QString texto() const { return QString::fromStdString(what()); }
};

// The same, with the conflict that escapes told as `ocupado`: the engine's text is left for
// the faults only a technician can read.
template <typename F, typename Excecao>
auto ComRetentativa(F&& f, int tentativas, const Excecao& ocupado) {
    try {
        return ComRetentativa(f, tentativas);
    } catch (const Erro& e) {
        if (e.conflito()) throw ocupado;
        throw;
    }
}

// A lost attachment, in the program's words: what() of the Erro a call of a lost attachment fails
// with. A write under way is told as a failed write too: the server rolled it back.
inline const QString MsgConexaoPerdida = QStringLiteral(
    "Conexão com o servidor perdida... verifique a rede e o servidor e tente de novo");
// A write whose commit was sent when the connection went: it may stand.
inline const QString MsgGravacaoIncerta = QStringLiteral(
    "A conexão com o servidor caiu durante a gravação... não se sabe se ela foi feita: "
    "confira antes de fazer de novo");
// An attachment made again that the server refuses, in the program's words.
inline const QString MsgAcessoRecusado = QStringLiteral(
    "O servidor recusou o usuário ou a senha do banco de dados... avise o responsável");
inline const QString MsgBancoAusente = QStringLiteral(
    "O servidor não encontrou o banco de dados... confira o caminho do banco nas configurações");
inline const QString MsgBancoFechado = QStringLiteral(
    "O banco de dados está fechado para manutenção no servidor... tente de novo mais tarde");

// Values of a statement: positional (in the order of the '?' or ':name' markers), or named.
// A null QVariant binds NULL. Strings bind as UTF-8 text, QDate/QTime/QDateTime as such.
class Parametros {
  public:
    Parametros() = default;
    Parametros(std::initializer_list<QVariant> posicionais) : posicionais_(posicionais) {}
    explicit Parametros(QVector<QVariant> posicionais) : posicionais_(std::move(posicionais)) {}

    Parametros& add(const QVariant& v) {
        posicionais_.push_back(v);
        return *this;
    }
    Parametros& com(const QString& nome, const QVariant& v) {
        nomeados_.emplace_back(nome.toUpper(), v);
        return *this;
    }

    const QVector<QVariant>& posicionais() const { return posicionais_; }
    const std::vector<std::pair<QString, QVariant>>& nomeados() const { return nomeados_; }

  private:
    QVector<QVariant> posicionais_;
    std::vector<std::pair<QString, QVariant>> nomeados_;
};

// Rows of a result, with column names looked up without regard to case. Nulls are null
// QVariants; integers are qlonglong, floats and scaled numerics double, text QString,
// dates QDate, times QTime, timestamps QDateTime, text blobs QString, binary blobs QByteArray.
class Resultado {
  public:
    Resultado() = default;
    Resultado(QStringList colunas, std::vector<QVector<QVariant>> linhas, std::int64_t afetadas);

    const QStringList& colunas() const { return colunas_; }
    int indice(const QString& coluna) const;  // -1 when absent
    std::size_t tamanho() const { return linhas_.size(); }
    bool vazio() const { return linhas_.empty(); }
    const QVector<QVariant>& linha(std::size_t i) const { return linhas_.at(i); }
    const std::vector<QVector<QVariant>>& linhas() const { return linhas_; }
    // Value of a column in a row; throws when the column is unknown.
    QVariant valor(std::size_t linha, const QString& coluna) const;
    // First row's value, or null when there is no row.
    QVariant primeiro(const QString& coluna) const;
    // Rows changed by an INSERT, UPDATE or DELETE.
    std::int64_t afetadas() const { return afetadas_; }

  private:
    QStringList colunas_;
    std::vector<QVector<QVariant>> linhas_;
    std::int64_t afetadas_ = 0;
};

// What an UPDATE of one row by its key answered; when it changed no row, throws
// RegistroAusente(ausente) instead, so that the transaction it ran in keeps nothing.
Resultado ExigeLinha(Resultado r, const QString& ausente);

class Conexao;
class Transacao;

// How a transaction sees the others' work. Confirmada: read committed (record version), each
// read sees the latest commits. AguardaPendentes: read committed whose reads wait for a row that
// another transaction changed and has not committed yet, so that a sum misses no write in
// flight. Instantanea: every read sees the database as it was when the transaction started.
enum class Isolamento { Confirmada, AguardaPendentes, Instantanea };

// A prepared statement, run any number of times with new values.
class Comando {
  public:
    ~Comando();
    Comando(const Comando&) = delete;
    Comando& operator=(const Comando&) = delete;

    // Runs in `tr`. With no transaction a read runs in the connection's read-only transaction
    // (nothing to commit), anything else alone, committed at once.
    Resultado roda(Transacao* tr, const Parametros& p = {});
    const QString& sql() const { return sql_; }

  private:
    friend class Conexao;
    struct Impl;
    Comando(Conexao& c, const QString& sql);
    struct Fb;
    void preparaEm(Fb& fb);
    // Prepared in `tr`, or without one in the connection's read transaction.
    void preparaPara(Transacao* tr);
    bool ddl() const;
    // Gives the handle of a lost attachment back without a word to the server.
    void solta();
    Resultado rodaSemVigia(Transacao* tr, const Parametros& p);
    Resultado rodaEm(Fb& fb, const Parametros& p);
    Resultado rodaMedindo(Fb& fb, const Parametros& p, int esperaBloqueioSegundos);
    Conexao& conexao_;
    QString sql_;
    std::unique_ptr<Impl> impl_;
};

struct Opcoes {
    QString banco;  // "path" (embedded engine) or "host:path" / "host/port:path" (server)
    QString usuario = QStringLiteral("SYSDBA");
    QString senha;
    int esperaBloqueioSegundos = 10;  // lock timeout of the read-committed transactions
    int esperaRedeMs = 3000;          // port probe before attaching to a server
    // A call that a server leaves unanswered this long is given up (the attachment dropped).
    int limiteRespostaSegundos = 30;
    // An attachment to a server that no call used for this long is checked off the caller's
    // thread, and made again in the background when found dead; 0: never.
    int checagemSegundos = 5;
    // A file of the workstation's own where its attachments to the server are noted, so that
    // the next start ends the one a crash or a cut left on the server; empty: none.
    QString arquivoAnexos;
};

// One attachment. Statements run either alone (each committed at once, the program's
// ordinary rule) or inside an explicit read-committed transaction. An attachment to a server
// that is lost (the server restarted, the network failed, a call got no answer within the
// bound) is made again, with the same options. A call that runs alone and finds the attachment
// dead before a commit of its was sent runs once more on a new one, without a word; any other
// loss fails its call with MsgConexaoPerdida, and a transaction begun on the lost attachment
// only fails (Erro::repetivel), for ComRetentativa to run it again.
class Conexao {
  public:
    static std::unique_ptr<Conexao> conecta(const Opcoes& op);
    // CREATE DATABASE with the page size and UTF8 as default character set. Without forced
    // writes a schema is written in a fraction of the time; ligaGravacaoForcada then makes the
    // database safe for use.
    static std::unique_ptr<Conexao> cria(const Opcoes& op, int tamanhoPagina = 8192,
                                         bool gravacaoForcada = true);
    // Turns the database's forced writes on (an attachment as its owner or SYSDBA).
    static void ligaGravacaoForcada(const Opcoes& op);
    ~Conexao();
    Conexao(const Conexao&) = delete;
    Conexao& operator=(const Conexao&) = delete;

    const Opcoes& opcoes() const { return opcoes_; }

    // Runs alone: a read needs no commit, a write commits at once (auto-commit). Prepared once
    // and kept, as prepara does.
    Resultado executa(const QString& sql, const Parametros& p = {});
    std::unique_ptr<Transacao> inicia();
    // With its own lock wait; 0 fails at once on a row or table another transaction holds.
    std::unique_ptr<Transacao> inicia(int esperaBloqueioSegundos);
    std::unique_ptr<Transacao> inicia(Isolamento isolamento);
    std::unique_ptr<Transacao> inicia(Isolamento isolamento, int esperaBloqueioSegundos);

    // Whether a call can be made now without waiting on a server that is away: when the
    // attachment was lost, it is made again off the caller's thread and a later call takes it.
    // For timers, which must not hold a window while the server is away.
    bool disponivel();
    // Whether a write in doubt (Erro::emDuvida) stands: attaches again when needed, which first
    // ends this program's own earlier attachment on the server so that nothing more of it is
    // carried out, then runs `consulta`, a read by the write's key; true when it finds a row.
    // Empty while the server does not answer: the doubt stays.
    std::optional<bool> apura(const QString& consulta, const Parametros& p = {});

    // A prepared statement kept for reuse by SQL text (a small cache of recent ones). The
    // reference lasts until the next statement of the connection.
    Comando& prepara(const QString& sql);

    // Server name of a "host:path" string, empty for a local path.
    static QString hostDe(const QString& banco);

    // While it lives, the calls of the connection wait for the server without the bound: the
    // start-up upgrade may build indexes on a large old database.
    class SemLimite {
      public:
        explicit SemLimite(Conexao& c);
        ~SemLimite();
        SemLimite(const SemLimite&) = delete;
        SemLimite& operator=(const SemLimite&) = delete;

      private:
        Conexao& c_;
    };

  private:
    friend class Comando;
    friend class Transacao;
    struct Impl;
    Conexao(const Opcoes& op, std::unique_ptr<Impl> impl);
    template <typename F>
    auto chamada(Transacao* tr, F&& f) -> decltype(f());
    // Gives back every handle made on a lost attachment, without a word to the server.
    void perde();
    // Through the cache. A schema change empties it first: prepared statements hold the tables
    // they name (a DROP would find them in use) and may be stale after it.
    Resultado roda(const QString& sql, Transacao* tr, const Parametros& p);
    Resultado rodaNoCache(const QString& sql, Transacao* tr, const Parametros& p);
    Opcoes opcoes_;
    std::unique_ptr<Impl> impl_;
    std::list<std::unique_ptr<Comando>> cache_;
};

// Read-committed (record version) unless told, waiting up to the lock timeout. Rolled back on
// destruction unless committed.
class Transacao {
  public:
    ~Transacao();
    Transacao(const Transacao&) = delete;
    Transacao& operator=(const Transacao&) = delete;

    Resultado executa(const QString& sql, const Parametros& p = {});
    void commit();
    void rollback();
    bool ativa() const;

  private:
    friend class Conexao;
    friend class Comando;
    struct Impl;
    Transacao(Conexao& c, int esperaBloqueioSegundos, Isolamento isolamento);
    Conexao& conexao_;
    std::unique_ptr<Impl> impl_;
};

// Commits answered on the calling thread since it started (a transaction's, a statement's run
// alone, a commit in doubt found standing; a read, a generator's value included, commits nothing).
// A save compares it before and after a failure to tell a loss met after its write from one met
// before it.
std::uint64_t GravacoesConfirmadas();

// Runs `passo` in a read-committed transaction of its own and commits it, as ComRetentativa
// runs its transactions; the conflict that escapes is thrown as `ocupado`.
template <typename F, typename Excecao>
auto EmTransacao(Conexao& c, F&& passo, int tentativas, const Excecao& ocupado) {
    return ComRetentativa(
        [&] {
            auto tr = c.inicia();
            if constexpr (std::is_void_v<decltype(passo(*tr))>) {
                passo(*tr);
                tr->commit();
            } else {
                auto r = passo(*tr);
                tr->commit();
                return r;
            }
        },
        tentativas, ocupado);
}

// Whether a TCP connection to host:port opens within the time: an unreachable server is
// told at once instead of after the client library's long network timeout.
// `desiste`, asked a few times a second, gives the wait up early.
bool portaAlcancavel(const QString& host, int porta, int esperaMs,
                     const std::function<bool()>& desiste = {});

}  // namespace plat::db
