// The plans of the statements that read the history tables, on a database holding a year of
// it: each read narrows by an index to its period, register or key and sorts only what it read.
// The statements are kept in planos.sql beside this file, one a line; a test holds that list
// whole against the SQL written in the sources.
#include "platform/db/Plano.h"
#include "tests/support/BancoTeste.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <QSet>

#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>

using plat::db::Conexao;

namespace {

const QStringList Historicas{"ESTFIC",   "RECARQ",   "FATURA",    "SERVICO", "SANGRIA",
                             "DESPLOJA", "CONTDATA", "HISTORICO", "LOG",     "DELIVERE",
                             "VALES",    "PAGARQ",   "CAIXA"};

// What must read everything, or reads in index order on purpose, each with its reason.
struct Excecao {
    const char* sql;
    const char* motivo;
};
constexpr const char* Limpeza = "the clean-up empties the history";
const Excecao Excecoes[] = {
    {"delete from estfic", Limpeza},
    {"delete from Servico", Limpeza},
    {"delete from RecArq", Limpeza},
    {"delete from PagArq", Limpeza},
    {"delete from DespLoja", Limpeza},
    {"delete from Fatura", Limpeza},
    {"delete from Sangria", Limpeza},
    {"delete from ContData", Limpeza},
    {"update RecArq set caixa = '0',caixaBaixa = '0'",
     "the clean-up moves every row out of its register"},
    {"update estfic set caixa = '0'", "the clean-up moves every row out of its register"},
    {"select HORA, OPERADOR, ACAO from HISTORICO order by ID", "the whole access history"},
    {"select first 200 ID, NOTA, DATA, CAIXA, COMANDA from FATURA order by ID desc",
     "the latest 200 sales: the descending index is walked and left after 200 rows"},
    {"select first 200 ID, NOTA, DATA, CAIXA, COMANDA from FATURA order by NOTA desc",
     "the 200 highest numbers: the descending index is walked and left after 200 rows"},
    {"select min(C.DATA), C.CAIXA from CONTDATA C where C.CAIXA > 0 and exists (select 1 from "
     "ESTFIC E where E.CAIXA = C.CAIXA) group by C.CAIXA order by 1 desc, 2 desc",
     "the cash picker lists every register, grouped in the order of the register's index"},
    {"select CAIXA, DATA from CONTDATA where CAIXA is not null order by CAIXA",
     "the waiter's sales window lists every register in the order of the register's index"},
};

const Excecao* excecao(const QString& sql) {
    for (const auto& e : Excecoes)
        if (sql == QLatin1String(e.sql)) return &e;
    return nullptr;
}

QString fontes() {
    return QStringLiteral(CALVIRA_FONTES);
}

QString normaliza(QString s) {
    return s.simplified();
}

QStringList lista() {
    QFile f(fontes() + QStringLiteral("/tests/foundation/planos.sql"));
    if (!f.open(QIODevice::ReadOnly)) throw std::runtime_error("planos.sql ausente");
    QStringList l;
    for (const QString& linha : QString::fromUtf8(f.readAll()).split(u'\n')) {
        const QString t = normaliza(linha);
        if (!t.isEmpty() && !t.startsWith(QLatin1String("--"))) l << t;
    }
    return l;
}

// The texts of the adjacent string literals of a C++ source, joined as the compiler joins them.
QStringList literais(const QString& src) {
    QStringList grupos;
    QString atual;
    bool aberto = false;  // the last token was a literal
    const auto fecha = [&] {
        if (aberto) grupos << atual;
        atual.clear();
        aberto = false;
    };
    for (qsizetype i = 0; i < src.size();) {
        const QChar c = src[i];
        if (src.mid(i, 2) == QLatin1String("//")) {
            i = src.indexOf(u'\n', i);
            if (i < 0) break;
            continue;
        }
        if (src.mid(i, 2) == QLatin1String("/*")) {
            i = src.indexOf(QLatin1String("*/"), i);
            if (i < 0) break;
            i += 2;
            continue;
        }
        if (c == u'\'') {
            fecha();
            for (++i; i < src.size() && src[i] != u'\''; ++i)
                if (src[i] == u'\\') ++i;
            ++i;
            continue;
        }
        if (c == u'"') {
            for (++i; i < src.size() && src[i] != u'"'; ++i) {
                if (src[i] == u'\\') {
                    atual += src[i];
                    ++i;
                }
                atual += src[i];
            }
            ++i;
            aberto = true;
            continue;
        }
        if (!c.isSpace()) fecha();
        ++i;
    }
    fecha();
    return grupos;
}

// Pieces of SQL in the sources that read or change a history table.
QStringList trechosDasFontes() {
    static const QRegularExpression historica(
        QStringLiteral("\\b(from|join|update)\\s+(%1)\\b").arg(Historicas.join(u'|')),
        QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression soValores(
        QStringLiteral("^\\s*insert\\s+into\\s+\\w+\\s*(\\([^)]*\\))?\\s*values"),
        QRegularExpression::CaseInsensitiveOption);
    QStringList trechos;
    for (const char* pasta :
         {"app", "platform", "foundation", "ordering", "checkout", "backoffice", "finance"}) {
        QDirIterator it(fontes() + u'/' + QLatin1String(pasta), {"*.cpp", "*.h"}, QDir::Files,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            QFile f(it.next());
            if (!f.open(QIODevice::ReadOnly)) continue;
            for (const QString& t : literais(QString::fromUtf8(f.readAll())))
                if (historica.match(t).hasMatch() && !soValores.match(t).hasMatch())
                    trechos << normaliza(t);
        }
    }
    return trechos;
}

// The statement is the piece whole, its "%1" markers standing for what the code puts there: a
// piece that is only the start of a statement of the list covers nothing.
bool cobre(const QString& sql, const QString& trecho) {
    QStringList partes;
    for (const QString& p : trecho.split(QRegularExpression(QStringLiteral("%\\d"))))
        partes << QRegularExpression::escape(p);
    return QRegularExpression(
               QRegularExpression::anchoredPattern(partes.join(QStringLiteral(".*"))),
               QRegularExpression::CaseInsensitiveOption)
        .match(sql)
        .hasMatch();
}

// A year of history: 365 registers of 20 sales, one opening, a withdrawal and an expense each,
// postings every day; index statistics as a database in use keeps them.
void encheAno(Conexao& c) {
    c.executa("create table D (N integer)");
    for (int i = 0; i < 10; ++i) c.executa("insert into D values (?)", {i});
    c.executa("create table NUMS (N integer)");
    c.executa(
        "insert into NUMS select a.N + 10 * b.N + 100 * c.N + 1000 * d.N + 10000 * e.N + 1 "
        "from D a, D b, D c, D d, D e");
    const char* const linhas[] = {
        "insert into PRODUTOS (ID, CODIGO, NOME, VALOR, CLASSE, FORNECEDOR) select N, "
        "lpad(N, 6, '0'), 'Produto ' || N, 10, mod(N, 10), mod(N, 20) + 1 from NUMS where N <= "
        "500",
        "insert into CLIENTES (ID, CODIGO, NOME) select N, N, 'Cliente ' || N from NUMS where N "
        "between 2 and 1000",
        "insert into FATURA (ID, NOTA, CAIXA, TERMINAL, DATA, VALOR, COMANDA, DELYENTREGA) "
        "select N, N, (N - 1) / 20 + 1, 1, dateadd((N - 1) / 20 day to date '2024-01-01'), 50, "
        "mod(N, 100) + 1, mod(N, 3) from NUMS where N <= 7300 order by 1",
        "insert into ESTFIC (ID, CODIGO, DATA, SAIDA, VALOR, CAIXA, TERMINAL, NFISCAL, PEDIDO, "
        "VENDEDOR, CLIENTE, HISTORICO) select 5 * v.N + k.N, lpad(mod(v.N * 7 + k.N, 500) + 1, "
        "6, '0'), dateadd((v.N - 1) / 20 day to date '2024-01-01'), 1, 5, (v.N - 1) / 20 + 1, "
        "1, v.N, v.N, mod(v.N, 50) + 1, mod(v.N, 1000) + 1, 'VENDA' from NUMS v, D k where "
        "v.N <= 7300 and k.N < 5 order by v.N, k.N",
        "insert into RECARQ (ID, DUPLICATA, CODIGO, EMISSAO, VENCIMENTO, VALOR, CAIXA, "
        "CAIXABAIXA, TERMINAL, NFISCAL) select N, N || '-1', mod(N, 1000) + 1, dateadd((N - 1) / "
        "20 day to date '2024-01-01'), dateadd((N - 1) / 20 + 30 day to date '2024-01-01'), 50, "
        "(N - 1) / 20 + 1, (N - 1) / 20 + 1, 1, N from NUMS where N <= 7300 order by 1",
        "insert into SERVICO (ID, CONTROLE, CODIGO, CAIXA, TERMINAL, DATA, VALOR, TIPO) select "
        "N, N, mod(N, 10) + 1, (N - 1) / 20 + 1, 1, dateadd((N - 1) / 20 day to date "
        "'2024-01-01'), 5, mod(N, 3) from NUMS where N <= 7300 order by 1",
        "insert into CONTDATA (ID, CAIXA, DATA, ABERTURA) select N, N, dateadd(N - 1 day to "
        "date '2024-01-01'), 100 from NUMS where N <= 365",
        "insert into SANGRIA (ID, CAIXA, VALOR, DC, TERMINAL) select N, N, 10, 'D', 1 from NUMS "
        "where N <= 365",
        "insert into DESPLOJA (ID, CAIXA, DATA, VALOR, TERMINAL) select N, N, dateadd(N - 1 day "
        "to date '2024-01-01'), 10, 1 from NUMS where N <= 365",
        "insert into LOG (ID, CAIXA, HORA, ACAO) select N, (N - 1) / 2 + 1, 'x', 'x' from NUMS "
        "where N <= 730",
        "insert into DELIVERE (ID, CODIGO, DATA, VALOR, MOTOBOY) select N, mod(N, 10) + 1, "
        "dateadd((N - 1) / 10 day to date '2024-01-01'), 5, 10 from NUMS where N <= 3650",
        "insert into VALES (ID, CODIGO, DATA, DEBITO, CREDITO) select N, mod(N, 50) + 1, "
        "dateadd((N - 1) / 10 day to date '2024-01-01'), 5, 0 from NUMS where N <= 3650",
        "insert into PAGARQ (ID, DUPLICATA, CODIGO, EMISSAO, VENCIMENTO, VALOR) select N, N, "
        "mod(N, 20) + 1, dateadd((N - 1) / 10 day to date '2024-01-01'), dateadd((N - 1) / 10 + "
        "30 day to date '2024-01-01'), 5 from NUMS where N <= 3650",
        "insert into PAGFIC (ID, DUPLICATA, CODIGO, DATA, VALOR) select N, N, mod(N, 20) + 1, "
        "dateadd((N - 1) / 10 day to date '2024-01-01'), 5 from NUMS where N <= 3650",
        "insert into HISTORICO (ID, OPERADOR, ACAO, HORA) select N, 'OP', 'X', 'x' from NUMS "
        "where N <= 3650",
        "insert into CAIXA (ID, DATA, HISTORICO, DEBITO, CREDITO, DESP, CONTA) select N, "
        "dateadd((N - 1) / 10 day to date '2024-01-01'), 'L', 1, 0, mod(N, 10) + 1, mod(N, 4) + "
        "1 from NUMS where N <= 3650",
    };
    for (const char* sql : linhas) c.executa(QString::fromLatin1(sql));
    c.executa("drop table NUMS");
    c.executa("drop table D");
    const auto indices = c.executa(
        "select trim(RDB$INDEX_NAME) as N from RDB$INDICES where coalesce(RDB$SYSTEM_FLAG, 0) = 0");
    for (const auto& l : indices.linhas())
        c.executa(QStringLiteral("set statistics index %1").arg(l.at(0).toString()));
}

// Table and leading column of every user index.
struct Indice {
    QString tabela, coluna;
};
QHash<QString, Indice> indices(Conexao& c) {
    QHash<QString, Indice> m;
    const auto r = c.executa(
        "select trim(i.RDB$INDEX_NAME) as N, trim(i.RDB$RELATION_NAME) as T, "
        "trim(s.RDB$FIELD_NAME) as C from RDB$INDICES i join RDB$INDEX_SEGMENTS s on "
        "s.RDB$INDEX_NAME = i.RDB$INDEX_NAME where s.RDB$FIELD_POSITION = 0 and "
        "coalesce(i.RDB$SYSTEM_FLAG, 0) = 0");
    for (const auto& l : r.linhas())
        m.insert(l.at(0).toString(), {l.at(1).toString(), l.at(2).toString()});
    return m;
}

// Whether the statement narrows by `coluna`: an equality, a range or a prefix against a value
// it is given or a column of another table, not a constant range that holds for nearly all.
bool filtra(const QString& sql, const QString& coluna) {
    const QRegularExpression r(
        QStringLiteral(
            "\\b%1\\s*(=|is\\s+null|starting\\s+with\\s+\\S|in\\s*\\(|(between|>=|<=|<|>)"
            "\\s*(\\?|:|\\w+\\.))")
            .arg(coluna),
        QRegularExpression::CaseInsensitiveOption);
    return r.match(sql).hasMatch();
}

// Faults of one plan: a history table read in natural order, or an index of a history table
// that the statement does not narrow by (walked in order or ANDed in).
QStringList faltas(const QString& sql, const QString& plano, const QHash<QString, Indice>& ix) {
    static const QRegularExpression tabelas(
        QStringLiteral("\\b(?:from|join|update)\\s+(\\w+)(?:\\s+(?:as\\s+)?(\\w+))?"),
        QRegularExpression::CaseInsensitiveOption);
    static const QSet<QString> palavras{"WHERE", "JOIN",  "LEFT", "INNER", "ON",   "ORDER", "GROUP",
                                        "SET",   "RIGHT", "FULL", "WITH",  "PLAN", "UNION"};
    QHash<QString, QString> apelidos;
    for (auto it = tabelas.globalMatch(sql); it.hasNext();) {
        const auto m = it.next();
        const QString tabela = m.captured(1).toUpper();
        apelidos.insert(tabela, tabela);
        const QString apelido = m.captured(2).toUpper();
        if (!apelido.isEmpty() && !palavras.contains(apelido)) apelidos.insert(apelido, tabela);
    }
    QStringList f;
    static const QRegularExpression natural(QStringLiteral("(\\w+) NATURAL"));
    for (auto it = natural.globalMatch(plano); it.hasNext();) {
        const QString tabela = apelidos.value(it.next().captured(1).toUpper());
        if (Historicas.contains(tabela)) f << tabela + QStringLiteral(" NATURAL");
    }
    static const QRegularExpression nomes(QStringLiteral("\\b(IXD?_\\w+|UNQ_\\w+)"));
    for (auto it = nomes.globalMatch(plano); it.hasNext();) {
        const QString nome = it.next().captured(1);
        const auto i = ix.constFind(nome);
        if (i == ix.constEnd() || !Historicas.contains(i->tabela)) continue;
        if (!filtra(sql, i->coluna)) f << nome + QStringLiteral(" sem filtro em ") + i->coluna;
    }
    return f;
}

// Every statement of the sources is one of the list, and every one of the list is still written
// in the sources: a list that only resembles the code holds the plans of nothing.
TEST(PlanosTest, AListaTemTodaLeituraDasTabelasDeHistorico) {
    const QStringList l = lista();
    for (const auto& e : Excecoes)
        EXPECT_TRUE(l.contains(QLatin1String(e.sql))) << "exceção sem comando: " << e.sql;
    const QStringList trechos = trechosDasFontes();
    for (const QString& trecho : trechos) {
        const bool achado =
            std::any_of(l.begin(), l.end(), [&](const QString& sql) { return cobre(sql, trecho); });
        EXPECT_TRUE(achado) << "fora de planos.sql: " << trecho.toStdString();
    }
    for (const QString& sql : l) {
        const bool escrito = std::any_of(trechos.begin(), trechos.end(),
                                         [&](const QString& trecho) { return cobre(sql, trecho); });
        EXPECT_TRUE(escrito) << "em planos.sql e em nenhuma fonte: " << sql.toStdString();
    }
}

TEST(PlanosTest, LeiturasDoHistoricoEstreitamPorIndice) {
    teste::BancoNovo banco;
    Conexao& c = banco.conexao();
    encheAno(c);
    const auto ix = indices(c);
    for (const QString& sql : lista()) {
        QString plano;
        try {
            plano = plat::db::Plano(c.opcoes(), sql);
        } catch (const plat::db::Erro& e) {
            ADD_FAILURE() << e.what() << "\n" << sql.toStdString();
            continue;
        }
        const QStringList f = faltas(sql, plano, ix);
        if (excecao(sql)) continue;
        EXPECT_TRUE(f.isEmpty()) << sql.toStdString() << "\n"
                                 << plano.toStdString() << "\n"
                                 << f.join(QStringLiteral("; ")).toStdString();
    }
}

// The rule itself, on plans the engine gives for the shapes it must refuse and accept.
TEST(PlanosTest, RecusaPercursoDeIndiceSemFiltroENatural) {
    teste::BancoNovo banco;
    Conexao& c = banco.conexao();
    encheAno(c);
    const auto ix = indices(c);
    const struct {
        const char* sql;
        bool aceita;
    } casos[] = {
        {"select DUPLICATA from RECARQ where CAIXA = ? and TERMINAL = ? order by ID", false},
        {"select DUPLICATA from RECARQ where CAIXA = ? and TERMINAL = ? order by ID + 0", true},
        {"select CODIGO from ESTFIC where CAIXA = ? and NFISCAL > 0 order by ID + 0", false},
        {"select CODIGO from ESTFIC where CAIXA = ? and NFISCAL + 0 > 0 order by ID + 0", true},
        {"select VALOR from SERVICO where VALOR > 1", false},
        {"select VALOR from SERVICO where CONTROLE = ?", true},
    };
    for (const auto& k : casos) {
        const QString plano = plat::db::Plano(c.opcoes(), QString::fromLatin1(k.sql));
        EXPECT_EQ(faltas(QString::fromLatin1(k.sql), plano, ix).isEmpty(), k.aceita)
            << k.sql << "\n"
            << plano.toStdString();
    }
}

}  // namespace
