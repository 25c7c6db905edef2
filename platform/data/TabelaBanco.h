#pragma once

#include "platform/data/Conjunto.h"
#include "platform/db/Banco.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

// Datasets on the database: a table, and a query with replaceable text and bound values.
namespace plat::data {

using FonteConexao = std::function<plat::db::Conexao&()>;

// The columns of a table as the database describes them (RDB$RELATION_FIELDS), in table order.
// Only these names (and constants in code) ever go into generated SQL.
struct Metadados {
    QString tabela;  // as the database spells it
    QVector<DefCampo> campos;
    int indice(const QString& coluna) const;  // -1 when absent
    // The column quoted for SQL; throws for a name that is not a column of the table.
    QString coluna(const QString& nome) const;
    QString tabelaSql() const;
};

// Throws ErroDados when the table does not exist.
Metadados LeMetadados(plat::db::Conexao& c, const QString& tabela);

// What a write is told when another workstation deleted its row after it was read, the row
// named by its (masculine) noun: "registro", "título", "lançamento".
inline QString MsgExcluidoEmOutraEstacao(const QString& nome) {
    return QStringLiteral("Este ") + nome +
           QStringLiteral(" foi excluído em outra estação; nada foi gravado.");
}

// An alteration of a row that another workstation deleted after it was read: thrown as
// plat::db::RegistroAusente.
inline const QString MsgRegistroAusente = MsgExcluidoEmOutraEstacao(QStringLiteral("registro"));

// Writes single rows of one table: INSERT of the columns that have a value (the database
// fills the rest and hands them back), UPDATE of the changed columns only and DELETE, both
// by the key columns' values as they were read.
class Escrita {
  public:
    Escrita(Metadados m, QStringList chaves);
    const Metadados& metadados() const { return m_; }
    const QStringList& chaves() const { return chaves_; }

    // `campos` are the dataset's stored fields; columns of the table among them are written.
    void insere(plat::db::Conexao& c, const QVector<DefCampo>& campos,
                QVector<QVariant>& valores) const;
    void altera(plat::db::Conexao& c, const QVector<DefCampo>& campos,
                const QVector<QVariant>& antes, const QVector<QVariant>& depois,
                const QVector<bool>& mudou) const;
    void exclui(plat::db::Conexao& c, const QVector<DefCampo>& campos,
                const QVector<QVariant>& valores) const;

    // Called in the handler of a write's failure `e` in doubt: true when the look-up by the row's
    // key shows the write carried out (an insertion's row then read back into `valores`);
    // throws plat::db::NadaGravado(e) when it shows nothing of it stored; false while it cannot
    // tell (no key at hand before the write, no answer, or another workstation's change since).
    bool apuraInsercao(plat::db::Conexao& c, const plat::db::Erro& e,
                       const QVector<DefCampo>& campos, QVector<QVariant>& valores) const;
    // Whether a new row stands, looked up by its key, and then read back into `valores`; empty
    // when no key was at hand before the write or while the server does not answer.
    std::optional<bool> achaInsercao(plat::db::Conexao& c, const QVector<DefCampo>& campos,
                                     QVector<QVariant>& valores) const;
    // The key's values of a row; empty when one has none.
    QVector<QVariant> chaveDe(const QVector<DefCampo>& campos,
                              const QVector<QVariant>& valores) const;
    bool apuraAlteracao(plat::db::Conexao& c, const plat::db::Erro& e,
                        const QVector<DefCampo>& campos, const QVector<QVariant>& antes,
                        const QVector<QVariant>& depois, const QVector<bool>& mudou) const;
    bool apuraExclusao(plat::db::Conexao& c, const plat::db::Erro& e,
                       const QVector<DefCampo>& campos, const QVector<QVariant>& valores) const;

  private:
    QString ondeChave(const QVector<DefCampo>& campos, const QVector<QVariant>& valores,
                      plat::db::Parametros& p) const;
    // The key's condition when every key column has a value; empty when one has none.
    QString ondeChaveConhecida(const QVector<DefCampo>& campos, const QVector<QVariant>& valores,
                               plat::db::Parametros& p) const;
    Metadados m_;
    QStringList chaves_;
};

// What a table and a query share: the connection, and posts and deletes through an Escrita.
class ConjuntoBanco : public Conjunto {
    Q_OBJECT
  public:
    plat::db::Conexao& conexao() const { return conexao_(); }

  protected:
    ConjuntoBanco(FonteConexao conexao, QObject* pai)
        : Conjunto(pai), conexao_(std::move(conexao)) {}
    virtual const Escrita& escrita() const = 0;
    // The writer of a table, its metadata read once per connection.
    const Escrita& escritaPara(const QString& tabela, const QStringList& chaves) const;
    void gravaInsercao(QVector<QVariant>& valores) override;
    void gravaAlteracao(const QVector<QVariant>& antes, QVector<QVariant>& depois,
                        const QVector<bool>& mudou) override;
    void gravaExclusao(const QVector<QVariant>& valores) override;

  private:
    FonteConexao conexao_;
    // The key of a new row whose insertion stayed in doubt: its next post looks it up first, so
    // that a second confirm never writes it twice.
    QVector<QVariant> chaveEmDuvida_;
    mutable std::unique_ptr<Escrita> escrita_;
    mutable const plat::db::Conexao* deConexao_ = nullptr;
    mutable QString deBanco_;  // another database may get the same connection address
};

// How a table reads its rows: all of them when opened; narrowed (nothing when opened, its
// filter's conditions and its locates a WHERE with bound values, its sums in SQL); or by key,
// a narrowed table ordered by one column that holds the rows of one value of it at a time and
// reads the first, last, next or previous value, a locate and a lookup by that value in SQL
// (a large register, which no window reads whole).
enum class ModoLeitura { Inteira, Estreita, PorChave };

// A dataset on a whole table. Each post and delete runs at once as its own committed
// statement. A narrowed or keyed table's size costs nothing until rows are asked for.
class Tabela : public ConjuntoBanco {
    Q_OBJECT
  public:
    // `chaves`: the columns that identify a row for UPDATE, DELETE and refresh.
    Tabela(FonteConexao conexao, QString tabela, QStringList chaves = {QStringLiteral("ID")},
           ModoLeitura modo = ModoLeitura::Inteira, QObject* pai = nullptr);
    Tabela(FonteConexao conexao, QString tabela, QStringList chaves, bool estreita,
           QObject* pai = nullptr)
        : Tabela(std::move(conexao), std::move(tabela), std::move(chaves),
                 estreita ? ModoLeitura::Estreita : ModoLeitura::Inteira, pai) {}
    const QString& tabela() const { return tabela_; }

  protected:
    void carrega(QVector<DefCampo>& campos, std::vector<QVector<QVariant>>& linhas,
                 const Filtro* condicoes, bool comLinhas) override;
    bool estreitaNoBanco() const override { return modo_ != ModoLeitura::Inteira; }
    bool lePorChave() const override { return modo_ == ModoLeitura::PorChave; }
    void carregaChave(Passo passo, const QString& chave, const QVariant& pivo,
                      const Filtro& condicoes, std::vector<QVector<QVariant>>& linhas) override;
    QVariant procuraNoBanco(const QString& chave, const QVariant& valor, const QString& resultado,
                            const Filtro& condicoes) const override;
    double somaNoBanco(const QString& campo, const Filtro& condicoes) const override;
    QStringList camposChave() const override { return chaves_; }

    const Escrita& escrita() const override;

  private:
    QString where(const Filtro& condicoes, plat::db::Parametros& p) const;
    // The conditions joined to a WHERE that has others ("" when none).
    QString eTambem(const Filtro& condicoes, plat::db::Parametros& p) const;
    QString colunasSql() const;
    QString tabela_;
    QStringList chaves_;
    ModoLeitura modo_;
};

// A dataset on a statement: its text and bound values are replaced by the window (which
// closes it), then it is opened (a SELECT) or executed (any other statement). With a target
// table its rows can be edited and are written to that table like a Tabela's.
class Consulta : public ConjuntoBanco {
    Q_OBJECT
  public:
    explicit Consulta(FonteConexao conexao, QString sql = {}, QObject* pai = nullptr);

    void defineSql(const QString& sql, const plat::db::Parametros& p = {});
    void limpaSql() { defineSql(QString()); }
    void adicionaSql(const QString& linha);
    const QString& sql() const { return sql_; }
    const plat::db::Parametros& parametros() const { return parametros_; }
    void defineParametros(const plat::db::Parametros& p);
    // Runs a statement that returns no rows; answers the rows it changed.
    std::int64_t executa();

    void defineTabelaAlvo(const QString& tabela, QStringList chaves = {QStringLiteral("ID")});

  protected:
    void carrega(QVector<DefCampo>& campos, std::vector<QVector<QVariant>>& linhas,
                 const Filtro* condicoes, bool comLinhas) override;
    QStringList camposChave() const override;
    bool somenteLeitura() const override { return alvo_.isEmpty(); }

    const Escrita& escrita() const override;

  private:
    QString sql_;
    plat::db::Parametros parametros_;
    QString alvo_;
    QStringList chavesAlvo_;
};

}  // namespace plat::data
