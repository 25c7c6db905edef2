#include "foundation/Esquema.h"

#include "foundation/Config.h"
#include "foundation/Senha.h"

#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <QSet>

#include <array>
#include <future>

using plat::db::Conexao;
using plat::db::Erro;
using plat::db::Resultado;

// The resource lives in a static library; its initialiser must be named to be linked in.
static void carregaRecurso() {
    Q_INIT_RESOURCE(esquema);
}

namespace {

// Rights of the first user: every bit but "sales screen only" (256), so the main window opens.
constexpr int DireitosPrimeiroUsuario = 767;

const QString TesteTabela = QStringLiteral(
    "select * from rdb$relation_fields  where RDB$RELATION_FIELDS.rdb$relation_name = ?");
const QString TesteColuna =
    TesteTabela + QStringLiteral(" AND  RDB$RELATION_FIELDS.RDB$FIELD_NAME = ?");

bool existeTabela(Conexao& c, const QString& tabela) {
    return !c.executa(TesteTabela, {tabela}).vazio();
}

bool existeColuna(Conexao& c, const QString& tabela, const QString& coluna) {
    return !c.executa(TesteColuna, {tabela, coluna}).vazio();
}

// Characters a text column holds; -1 when the column does not exist.
int larguraColuna(Conexao& c, const QString& tabela, const QString& coluna) {
    const auto r = c.executa(
        "select coalesce(f.RDB$CHARACTER_LENGTH, f.RDB$FIELD_LENGTH) as N "
        "from RDB$RELATION_FIELDS r join RDB$FIELDS f on f.RDB$FIELD_NAME = r.RDB$FIELD_SOURCE "
        "where r.RDB$RELATION_NAME = ? and r.RDB$FIELD_NAME = ?",
        {tabela, coluna});
    return r.vazio() ? -1 : r.primeiro("N").toInt();
}

bool existeIndice(Conexao& c, const QString& nome) {
    return !c.executa("select 1 as X from RDB$INDICES where RDB$INDEX_NAME = ?", {nome}).vazio();
}

// The user tables' columns and indexes as the check starts, read in two queries instead of one
// per step. Objects only appear during the check (but for the plain index it drops), so a name
// found is taken as there; a name not found is asked again alone, as an earlier step or another
// workstation may have made it since.
class Catalogo {
  public:
    explicit Catalogo(Conexao& c) : c_(c) {
        const auto colunas = c.executa(
            "select r.RDB$RELATION_NAME as T, r.RDB$FIELD_NAME as C, "
            "coalesce(f.RDB$CHARACTER_LENGTH, f.RDB$FIELD_LENGTH) as N "
            "from RDB$RELATION_FIELDS r "
            "left join RDB$FIELDS f on f.RDB$FIELD_NAME = r.RDB$FIELD_SOURCE "
            "where coalesce(r.RDB$SYSTEM_FLAG, 0) = 0");
        for (const auto& l : colunas.linhas()) {
            const QString tabela = l.at(0).toString().trimmed();
            tabelas_.insert(tabela);
            larguras_.insert(chave(tabela, l.at(1).toString().trimmed()),
                             l.at(2).isNull() ? -1 : l.at(2).toInt());
        }
        const auto indices = c.executa(
            "select RDB$INDEX_NAME as N from RDB$INDICES where coalesce(RDB$SYSTEM_FLAG, 0) = 0");
        for (const auto& l : indices.linhas()) indices_.insert(l.at(0).toString().trimmed());
    }

    // The steps run their statements through it as through the connection.
    operator Conexao&() const { return c_; }
    Resultado executa(const QString& sql, const plat::db::Parametros& p = {}) {
        return c_.executa(sql, p);
    }
    std::unique_ptr<plat::db::Transacao> inicia() { return c_.inicia(); }
    std::unique_ptr<plat::db::Transacao> inicia(int esperaBloqueioSegundos) {
        return c_.inicia(esperaBloqueioSegundos);
    }

    bool tabela(const QString& t) {
        if (tabelas_.contains(t)) return true;
        if (!existeTabela(c_, t)) return false;
        tabelas_.insert(t);
        return true;
    }
    bool coluna(const QString& t, const QString& c) {
        if (larguras_.contains(chave(t, c))) return true;
        if (!existeColuna(c_, t, c)) return false;
        larguras_.insert(chave(t, c), larguraColuna(c_, t, c));
        return true;
    }
    int largura(const QString& t, const QString& c) {
        const auto it = larguras_.constFind(chave(t, c));
        return it != larguras_.cend() ? *it : larguraColuna(c_, t, c);
    }
    bool indice(const QString& nome) {
        if (indices_.contains(nome)) return true;
        if (!existeIndice(c_, nome)) return false;
        indices_.insert(nome);
        return true;
    }
    void removido(const QString& indice) { indices_.remove(indice); }

  private:
    static QString chave(const QString& tabela, const QString& coluna) {
        return tabela + u'.' + coluna;
    }
    Conexao& c_;
    QSet<QString> tabelas_;
    QHash<QString, int> larguras_;  // by TABLE.COLUMN
    QSet<QString> indices_;
};

bool existeTabela(Catalogo& c, const char* tabela) {
    return c.tabela(QString::fromLatin1(tabela));
}

// Each statement of a missing table; an object that another workstation created meanwhile is
// taken as done.
void criaSeFalta(Catalogo& c, const char* tabela, std::initializer_list<const char*> comandos) {
    if (existeTabela(c, tabela)) return;
    for (const char* sql : comandos) {
        try {
            c.executa(QString::fromLatin1(sql));
        } catch (const Erro& e) {
            if (!e.objetoJaExiste()) throw;
        }
    }
}

struct ColunaNova {
    const char* tabela;
    const char* coluna;
    const char* tipo;
};

// In this order; the last repeats entry 7 on purpose and finds it present.
constexpr std::array<ColunaNova, 21> ColunasNovas{{
    {"ACOMPMESA", "COD", "INTEGER"},         {"ACOMPMESA", "IDMESA", "INTEGER"},
    {"PRODUTOS", "CODBARRA", "VARCHAR(16)"}, {"KITMASTER", "CLASSE", "INTEGER"},
    {"PRODUTOS", "NCM", "VARCHAR(8)"},       {"PRODUTOS", "CEST", "VARCHAR(8)"},
    {"FATURA", "BALCAO", "INTEGER"},         {"PRODUTOS", "CFOP", "VARCHAR(4)"},
    {"CABMESA", "EDELY", "VARCHAR(1)"},      {"VENDEDOR", "ATENDE", "VARCHAR(1)"},
    {"PRODUTOS", "JUNTAR", "VARCHAR(1)"},    {"CONTDATA", "OPERADOR", "VARCHAR(20)"},
    {"CABMESA", "DELYENTREGA", "INTEGER"},   {"CABMESA", "DELYTAXA", "FLOAT"},
    {"FATURA", "DELYENTREGA", "INTEGER"},    {"FATURA", "DELYTAXA", "FLOAT"},
    {"CABMESA", "CLIMESA", "INTEGER"},       {"COZINHA2", "IDMESA", "INTEGER"},
    {"MESA", "IDMESA", "INTEGER"},           {"FATURA", "GUIA", "INTEGER"},
    {"FATURA", "BALCAO", "INTEGER"},
}};

// Added after the steps above, on their own: a database without the table skips them.
// DELIVERE.IDCABMESA is the slip a pending delivery belongs to, so a further check bill of the
// slip replaces its delivery instead of adding a second one.
constexpr std::array<ColunaNova, 1> ColunasPosteriores{{
    {"DELIVERE", "IDCABMESA", "INTEGER"},
}};

// The password columns, too narrow for a hash in an older database.
constexpr std::array<std::pair<const char*, const char*>, 2> ColunasSenha{{
    {"TESSMOR", "SENHA"},
    {"VENDEDOR", "CEP"},
}};

bool existeColuna(Catalogo& c, const char* tabela, const char* coluna) {
    return c.coluna(QString::fromLatin1(tabela), QString::fromLatin1(coluna));
}

int larguraColuna(Catalogo& c, const char* tabela, const char* coluna) {
    return c.largura(QString::fromLatin1(tabela), QString::fromLatin1(coluna));
}

void atualizaColunas(Catalogo& c) {
    try {
        for (const auto& [tabela, coluna, tipo] : ColunasNovas) {
            if (!existeColuna(c, tabela, coluna))
                c.executa(QStringLiteral("ALTER TABLE %1 ADD %2 %3").arg(tabela, coluna, tipo));
        }
        for (const auto& [tabela, coluna] : ColunasSenha) {
            const int largura = larguraColuna(c, tabela, coluna);
            if (largura >= 0 && largura < LarguraSenha)
                c.executa(QStringLiteral("ALTER TABLE %1 ALTER COLUMN %2 TYPE VARCHAR(%3)")
                              .arg(tabela, coluna)
                              .arg(LarguraSenha));
        }
    } catch (const Erro&) {
        // The remaining entries wait for the next start.
        return;
    }
    for (const auto& [tabela, coluna, tipo] : ColunasPosteriores) {
        try {
            if (existeTabela(c, tabela) && !existeColuna(c, tabela, coluna))
                c.executa(QStringLiteral("ALTER TABLE %1 ADD %2 %3").arg(tabela, coluna, tipo));
        } catch (const Erro&) {
            // Left for the next start.
        }
    }
}

bool existeIndice(Catalogo& c, const QString& nome) {
    return c.indice(nome);
}

// Runs a CREATE INDEX without waiting: a table that another workstation is writing leaves its
// index for the next start instead of holding this one. An index that another workstation made
// first counts as made.
bool criaIndice(Catalogo& c, const QString& sql, const QString& nome) {
    try {
        auto tr = c.inicia(0);
        tr->executa(sql);
        tr->commit();
        return true;
    } catch (const Erro& e) {
        if (e.objetoJaExiste() && existeIndice(c, nome)) return true;
        throw;
    }
}

// Every index of the script that the database lacks, so that old databases, the ones with
// years of history, get them too. A unique index that the data does not allow yet (two rows
// with one value) is made plain under its IX_ name; it replaces that plain index once made.
// An index that cannot be made now (a column still missing, the table in use) waits for the
// next start; the others go on.
void atualizaIndices(Catalogo& c) {
    static const QRegularExpression declaracao(
        QStringLiteral("^CREATE\\s+(UNIQUE\\s+)?(?:(?:ASC|DESC)(?:ENDING)?\\s+)?INDEX\\s+(\\w+)\\s+"
                       "ON\\s+(\\w+)\\s*\\(([^)]*)\\)"),
        QRegularExpression::CaseInsensitiveOption);
    for (const QString& sql : ComandosEsquema()) {
        const auto m = declaracao.match(sql);
        if (!m.hasMatch()) continue;
        const bool unico = !m.captured(1).isEmpty();
        const QString nome = m.captured(2).toUpper();
        const QString tabela = m.captured(3).toUpper();
        const QString simples = QStringLiteral("IX_") + nome.section(u'_', 1);
        try {
            if (!existeIndice(c, nome)) {
                if (!c.tabela(tabela)) continue;
                try {
                    criaIndice(c, sql, nome);
                } catch (const Erro& e) {
                    if (!unico || !e.chaveDuplicada()) throw;
                    if (!existeIndice(c, simples))
                        criaIndice(c,
                                   QStringLiteral("CREATE INDEX %1 ON %2 (%3)")
                                       .arg(simples, tabela, m.captured(4)),
                                   simples);
                    continue;
                }
            }
            if (unico && simples != nome && existeIndice(c, simples)) {
                auto tr = c.inicia(0);
                tr->executa(QStringLiteral("DROP INDEX %1").arg(simples));
                tr->commit();
                c.removido(simples);
            }
        } catch (const Erro&) {
            // Left for the next start.
        }
    }
}

// The stock snapshots: their table, index, generator and the ledger's trigger are made together
// or not at all, so that no snapshot is ever written without the trigger that keeps it true.
void criaSaldos(Catalogo& c) {
    if (!existeTabela(c, "ESTFIC") || existeTabela(c, "ESTSALDO")) return;
    try {
        auto tr = c.inicia();
        for (const QString& sql : ComandosEsquema())
            if (sql.contains(QLatin1String("ESTSALDO"))) tr->executa(sql);
        tr->commit();
    } catch (const Erro& e) {
        // Another workstation made them first.
        if (!e.objetoJaExiste() || !existeTabela(c, "ESTSALDO")) throw;
    }
}

bool escreveLinhas(const QString& sql) {
    return sql.startsWith(QLatin1String("INSERT "), Qt::CaseInsensitive);
}

// The customers' count rows: first their table, index, generator and ID trigger; then, in one
// transaction, the trigger on CLIENTES and the first row, the customers already there, so that
// none is counted twice or left out. The engine writes no row into a table made in the same
// transaction, hence two steps; a start that stopped between them does the second again.
void criaQuantClientes(Conexao& c) {
    static const QString gatilho = QStringLiteral("CLIENTES_QUANTCLIENTES");
    const auto existeGatilho = [&c] {
        return !c.executa("select 1 as X from RDB$TRIGGERS where RDB$TRIGGER_NAME = ?", {gatilho})
                    .vazio();
    };
    if (!existeTabela(c, "CLIENTES") || existeGatilho()) return;
    QStringList tabela, contagem;
    for (const QString& sql : ComandosEsquema()) {
        if (!sql.contains(QLatin1String("QUANTCLIENTES"))) continue;
        (escreveLinhas(sql) || sql.contains(gatilho) ? contagem : tabela) << sql;
    }
    // What another workstation made first counts as made.
    if (!existeTabela(c, "QUANTCLIENTES")) {
        try {
            auto tr = c.inicia();
            for (const QString& sql : tabela) tr->executa(sql);
            tr->commit();
        } catch (const Erro& e) {
            if (!e.objetoJaExiste() || !existeTabela(c, "QUANTCLIENTES")) throw;
        }
    }
    try {
        // The count waits for customers being written elsewhere, so it holds them.
        auto tr = c.inicia(plat::db::Isolamento::AguardaPendentes);
        for (const QString& sql : contagem) tr->executa(sql);
        tr->commit();
    } catch (const Erro& e) {
        if (!e.objetoJaExiste() || !existeGatilho()) throw;
    }
}

// Settings text cut to its column, so a long value cannot stop the creation.
QString ajusta(const QString& chave, int largura) {
    return Instalacao::valor(chave).trimmed().left(largura);
}

// The first user's password hash is slow by design, and needs no database: it is worked out on
// its own thread while the database and its schema are made.
std::future<QString> hashPrimeiroAcesso() {
    return std::async(std::launch::async,
                      [senha = Instalacao::SenhaPrimeiroAcesso()] { return HashSenha(senha); });
}

// `linhas`: the rows the script writes, which need its tables committed first.
void gravaPrimeirasLinhas(Conexao& c, std::future<QString> hash, const QStringList& linhas) {
    const QString senha = hash.get();
    auto tr = c.inicia();
    for (const QString& sql : linhas) tr->executa(sql);
    tr->executa("insert into GERAID (LINHA) values (1)");
    tr->executa(
        "insert into EMPRESA (EMPRESA, ENDERECO, CIDADE, ESTADO, NUMERADOR, VENDA, SCL1, SCL2, "
        "SCL3, SCL4, SCL5, SCC1, SCC2, SCC3, SCC4, SCC5) "
        "values (?, ?, ?, ?, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0)",
        {ajusta("EmpresaNome", 40), ajusta("EmpresaEndereco", 40), ajusta("EmpresaCidade", 20),
         ajusta("EmpresaEstado", 2)});
    tr->executa("insert into TESSMOR (NOME, SENHA, MASTER, SISTEMA) values (?, ?, ?, ?)",
                {QStringLiteral("TESSMOR"), senha, QStringLiteral("S"), DireitosPrimeiroUsuario});
    tr->executa("insert into CLIENTES (CODIGO, NOME) values (1, 'CONSUMIDOR')");
    tr->executa(
        "insert into FORMAPAGA (NOME, VALOR, VALOR1, VALOR2, BX, CD, TEF) "
        "values ('DINHEIRO', 0, 0, 0, 'S', 1, 'N')");
    // Sizes in the order of the price columns they pick (VFAMILIA, VALOR, VGRANDE, ...).
    const char* const tamanhos[] = {"FAMILIA", "MEDIA", "GRANDE", "PEQUENA", "BROTO"};
    for (int i = 0; i < 5; ++i)
        tr->executa("insert into MOEDA (MOEDA, LOCAL) values (?, ?)",
                    {QString::number(i + 1), QString::fromLatin1(tamanhos[i])});
    tr->commit();
}

}  // namespace

QString TextoEsquema() {
    carregaRecurso();
    QFile f(QStringLiteral(":/foundation/esquema.sql"));
    if (!f.open(QIODevice::ReadOnly)) throw std::runtime_error("esquema do banco ausente");
    return QString::fromUtf8(f.readAll());
}

QStringList DivideComandos(const QString& script) {
    QStringList comandos;
    QString terminador = QStringLiteral(";");
    QString atual;
    for (const QString& linha : script.split(u'\n')) {
        const QString t = linha.trimmed();
        if (atual.isEmpty()) {
            if (t.isEmpty() || t.startsWith(QLatin1String("--"))) continue;
            if (t.startsWith(QLatin1String("SET TERM "), Qt::CaseInsensitive)) {
                terminador = t.mid(9).section(u' ', 0, 0, QString::SectionSkipEmpty);
                continue;
            }
        }
        atual += linha + u'\n';
        if (t.endsWith(terminador)) {
            atual = atual.trimmed();
            atual.chop(terminador.size());
            comandos << atual.trimmed();
            atual.clear();
        }
    }
    if (!atual.trimmed().isEmpty()) comandos << atual.trimmed();
    return comandos;
}

QStringList ComandosEsquema() {
    return DivideComandos(TextoEsquema());
}

namespace {
void escreveEsquema(Conexao& c, std::future<QString> senha) {
    // The engine lets every DDL statement of the script share one transaction: one commit
    // instead of one per table, index, generator and trigger.
    auto tr = c.inicia();
    QStringList linhas;
    for (const QString& sql : ComandosEsquema()) {
        if (escreveLinhas(sql))
            linhas << sql;
        else
            tr->executa(sql);
    }
    tr->commit();
    gravaPrimeirasLinhas(c, std::move(senha), linhas);
}
}  // namespace

void CriaBancoNovo(Conexao& c) {
    escreveEsquema(c, hashPrimeiroAcesso());
}

void CriaBanco(const plat::db::Opcoes& op) {
    auto senha = hashPrimeiroAcesso();
    auto c = Conexao::cria(op, 8192, false);
    escreveEsquema(*c, std::move(senha));
    // Before the creating attachment ends, so that the database is not closed and opened again
    // in between.
    Conexao::ligaGravacaoForcada(op);
}

void AtualizaEsquema(Conexao& conexao) {
    // An index built on years of history may take longer than any bound on a call.
    const Conexao::SemLimite semLimite(conexao);
    Catalogo c(conexao);
    criaSeFalta(c, "COZINHA2",
                {"CREATE TABLE COZINHA2 (\n"
                 "ID    integer not  null,\n"
                 "HORA  VARCHAR(20),\n"
                 "MESA  VARCHAR(15),\n"
                 "GARCOM    VARCHAR(10),\n"
                 "QUANT    float,\n"
                 "PRODUTO    VARCHAR(38),\n"
                 "COMPL    VARCHAR(38),\n"
                 "OK    VARCHAR(1),\n"
                 "CAIXA     INTEGER\n"
                 ")",
                 "CREATE GENERATOR COZINHA2",
                 "CREATE trigger cozinha2_bi0 for cozinha2\n"
                 "active before insert position 0\n"
                 "AS\n"
                 "begin\n"
                 "NEW.ID=Gen_ID(\"COZINHA2\",1);\n"
                 "end"});
    criaSeFalta(c, "CAIXA",
                {"CREATE TABLE CAIXA (\n"
                 "ID         INTEGER NOT NULL,\n"
                 "DATA       DATE,\n"
                 "HISTORICO  VARCHAR(30),\n"
                 "DEBITO     FLOAT,\n"
                 "CREDITO    FLOAT,\n"
                 "DESP       INTEGER,\n"
                 "CONTA      INTEGER\n"
                 ")",
                 "CREATE GENERATOR CAIXA"});
    criaSeFalta(c, "CONTA",
                {"CREATE TABLE CONTA (\n"
                 "ID         INTEGER NOT NULL,\n"
                 "CONTA  INTEGER,\n"
                 "NOME   VARCHAR(20)\n"
                 ")",
                 "CREATE GENERATOR CONTA"});
    criaSeFalta(c, "DESPESA",
                {"CREATE TABLE DESPESA(\n"
                 "ID         INTEGER NOT NULL,\n"
                 "CODIGO  INTEGER,\n"
                 "NOME    VARCHAR(20),\n"
                 "VALOR   FLOAT\n"
                 ")",
                 "CREATE GENERATOR DESPESA"});
    criaSaldos(c);
    criaQuantClientes(c);
    atualizaColunas(c);
    atualizaIndices(c);
}
