/*
 * Reads and writes dataset rows in a Firebird database, for whole tables and for free SQL queries.
 * Column definitions come from the system tables and are kept in an Escrita, which builds the
 * insert, update and delete statements by key columns. ConjuntoBanco reuses that object until the
 * connection, database, table or keys change. A write passes through Grava: when its error leaves
 * the outcome in doubt, the row is looked up by key to find out whether the write took place. An
 * insertion still in doubt leaves its key behind, so that the next post of the same key looks
 * before it writes.
 */
#include "platform/data/TabelaBanco.h"

#include "platform/db/Apura.h"
#include "platform/ui/GravacaoRecusada.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace plat::data {

using plat::db::Conexao;
using plat::db::Parametros;

namespace {

QString aspas(const QString& nome) {
    QString n = nome;
    // Doubling inner quotes keeps the name one identifier: a"b becomes "a""b".
    return QLatin1Char('"') + n.replace(QLatin1Char('"'), QStringLiteral("\"\"")) +
           QLatin1Char('"');
}

DefCampo defDe(const QString& nome, int tipo, int escala, int subtipo, int tamanho) {
    DefCampo d;
    d.nome = nome;
    switch (tipo) {
        case 7:
        case 8:
        case 16:
            // The scale decides for these codes: 0 gives Inteiro, -2 gives Real.
            d.tipo = escala < 0 ? Tipo::Real : Tipo::Inteiro;
            break;
        case 10:
        case 11:
        case 27:
            d.tipo = Tipo::Real;
            break;
        case 12:
            d.tipo = Tipo::Data;
            break;
        case 13:
            d.tipo = Tipo::Hora;
            break;
        case 35:
            d.tipo = Tipo::Momento;
            break;
        case 14:
        case 37:
            d.tipo = Tipo::Texto;
            d.tamanho = tamanho;
            break;
        case 261:
            // Only subtype 1 is read as text; any other is kept as bytes.
            d.tipo = subtipo == 1 ? Tipo::Texto : Tipo::Binario;
            break;
        case 23:
            d.tipo = Tipo::Inteiro;
            break;
        default:
            d.tipo = Tipo::Texto;
    }
    return d;
}

// Used for query columns that match no column of a target table, where only a value can tell the
// type. Types not listed fall back to Texto.
Tipo tipoDoValor(const QVariant& v) {
    switch (v.typeId()) {
        case QMetaType::Int:
        case QMetaType::LongLong:
        case QMetaType::Bool:
            return Tipo::Inteiro;
        case QMetaType::Double:
            return Tipo::Real;
        case QMetaType::QDate:
            return Tipo::Data;
        case QMetaType::QTime:
            return Tipo::Hora;
        case QMetaType::QDateTime:
            return Tipo::Momento;
        case QMetaType::QByteArray:
            return Tipo::Binario;
        default:
            return Tipo::Texto;
    }
}

}  // namespace

// --- metadata

int Metadados::indice(const QString& coluna) const {
    // Ignores case and blanks around the name asked for; -1 means the table has no such column.
    for (int i = 0; i < campos.size(); ++i)
        if (campos[i].nome.compare(coluna.trimmed(), Qt::CaseInsensitive) == 0) return i;
    return -1;
}

QString Metadados::coluna(const QString& nome) const {
    const int i = indice(nome);
    if (i < 0)
        throw ErroDados(
            QStringLiteral("Coluna '%1' não existe em %2").arg(nome, tabela).toStdString());
    // Quotes the spelling held in the metadata, not the one passed in, because quoted names are
    // case-sensitive.
    return aspas(campos[i].nome);
}

QString Metadados::tabelaSql() const {
    return aspas(tabela);
}

Metadados LeMetadados(Conexao& c, const QString& tabela) {
    static const QString sql = QStringLiteral(
        "select trim(rf.RDB$RELATION_NAME) as TABELA, trim(rf.RDB$FIELD_NAME) as NOME, "
        "f.RDB$FIELD_TYPE as TIPO, f.RDB$FIELD_SCALE as ESCALA, f.RDB$FIELD_SUB_TYPE as "
        "SUBTIPO, coalesce(f.RDB$CHARACTER_LENGTH, f.RDB$FIELD_LENGTH) as TAMANHO "
        "from RDB$RELATION_FIELDS rf join RDB$FIELDS f on f.RDB$FIELD_NAME = rf.RDB$FIELD_SOURCE "
        "where rf.RDB$RELATION_NAME = ? order by rf.RDB$FIELD_POSITION");
    auto r = c.prepara(sql).roda(nullptr, {tabela.trimmed().toUpper()});
    // The upper-case name is tried first, as unquoted names are stored that way; a table created
    // with a quoted name is found only as written.
    if (r.vazio()) r = c.prepara(sql).roda(nullptr, {tabela.trimmed()});
    if (r.vazio())
        throw ErroDados(QStringLiteral("Tabela '%1' não existe").arg(tabela).toStdString());
    Metadados m;
    // Takes the catalogue's spelling, which tabelaSql later puts in quotes.
    m.tabela = r.valor(0, QStringLiteral("TABELA")).toString();
    for (std::size_t i = 0; i < r.tamanho(); ++i)
        m.campos << defDe(r.valor(i, QStringLiteral("NOME")).toString(),
                          r.valor(i, QStringLiteral("TIPO")).toInt(),
                          r.valor(i, QStringLiteral("ESCALA")).toInt(),
                          r.valor(i, QStringLiteral("SUBTIPO")).toInt(),
                          r.valor(i, QStringLiteral("TAMANHO")).toInt());
    return m;
}

// --- writing

Escrita::Escrita(Metadados m, QStringList chaves) : m_(std::move(m)), chaves_(std::move(chaves)) {
    for (const QString& k : chaves_) m_.coluna(k);  // an unknown key fails at once
}

QString Escrita::ondeChave(const QVector<DefCampo>& campos, const QVector<QVariant>& valores,
                           Parametros& p) const {
    QStringList partes;
    for (const QString& k : chaves_) {
        int i = -1;
        for (int j = 0; j < campos.size(); ++j)
            if (campos[j].nome.compare(k, Qt::CaseInsensitive) == 0) i = j;
        if (i < 0)
            throw ErroDados(
                QStringLiteral("A consulta não traz a coluna-chave %1").arg(k).toStdString());
        // "= ?" bound to null would match no row, so a null key needs its own test and adds no
        // value to p.
        if (valores.value(i).isNull()) {
            partes << m_.coluna(k) + QStringLiteral(" is null");
        } else {
            partes << m_.coluna(k) + QStringLiteral(" = ?");
            p.add(valores[i]);
        }
    }
    // Without keys the condition would be empty, and an update or delete has to be tied to its
    // row.
    if (partes.isEmpty()) throw ErroDados("Tabela sem colunas-chave");
    return partes.join(QStringLiteral(" and "));
}

void Escrita::insere(Conexao& c, const QVector<DefCampo>& campos,
                     QVector<QVariant>& valores) const {
    QStringList colunas, marcas, devolvidas;
    QVector<int> devolvidasCampo;
    Parametros p;
    for (int i = 0; i < campos.size(); ++i) {
        // A query may carry columns from elsewhere, such as a join; they are neither written nor
        // asked back.
        if (m_.indice(campos[i].nome) < 0) continue;
        const QString col = m_.coluna(campos[i].nome);
        devolvidas << col;
        devolvidasCampo << i;
        // A null column is left out so that the database can fill it, but it is already listed for
        // returning. With ID null and NOME set, the statement is insert into "T" ("NOME") values
        // (?) returning "ID","NOME".
        if (valores.value(i).isNull()) continue;
        colunas << col;
        marcas << QStringLiteral("?");
        p.add(valores[i]);
    }
    QString sql = QStringLiteral("insert into ") + m_.tabelaSql();
    // With every value null there is no column list to write, and the SQL form for that is
    // "default values".
    sql += colunas.isEmpty() ? QStringLiteral(" default values")
                             : QStringLiteral(" (") + colunas.join(QLatin1Char(',')) +
                                   QStringLiteral(") values (") + marcas.join(QLatin1Char(',')) +
                                   QLatin1Char(')');
    if (!devolvidas.isEmpty())
        sql += QStringLiteral(" returning ") + devolvidas.join(QLatin1Char(','));
    const auto r = c.prepara(sql).roda(nullptr, p);
    if (r.vazio()) return;
    for (int k = 0; k < devolvidasCampo.size(); ++k) {
        const int i = devolvidasCampo[k];
        // The k-th returned column belongs to field devolvidasCampo[k], since skipped fields make
        // the two counts differ.
        valores[i] = Converte(r.linha(0).value(k), campos[i]);
    }
}

void Escrita::altera(Conexao& c, const QVector<DefCampo>& campos, const QVector<QVariant>& antes,
                     const QVector<QVariant>& depois, const QVector<bool>& mudou) const {
    QStringList sets;
    Parametros p;
    for (int i = 0; i < campos.size(); ++i) {
        if (!mudou.value(i) || m_.indice(campos[i].nome) < 0) continue;
        sets << m_.coluna(campos[i].nome) + QStringLiteral(" = ?");
        p.add(depois[i]);
    }
    // No changed column belongs to the table, so there is nothing to send.
    if (sets.isEmpty()) return;
    // The key comes from the old values, since the key itself may be changing. It is built after
    // the set list because its markers come later in the statement and values are bound by
    // position.
    const QString onde = ondeChave(campos, antes, p);
    const QString sql = QStringLiteral("update ") + m_.tabelaSql() + QStringLiteral(" set ") +
                        sets.join(QStringLiteral(", ")) + QStringLiteral(" where ") + onde;
    plat::db::ExigeLinha(c.prepara(sql).roda(nullptr, p), MsgRegistroAusente);
}

void Escrita::exclui(Conexao& c, const QVector<DefCampo>& campos,
                     const QVector<QVariant>& valores) const {
    Parametros p;
    const QString onde = ondeChave(campos, valores, p);
    c.prepara(QStringLiteral("delete from ") + m_.tabelaSql() + QStringLiteral(" where ") + onde)
        .roda(nullptr, p);
}

// --- a write in doubt

namespace {

// A value as written and as read back: a FLOAT column keeps a double to single precision.
bool MesmoValor(const QVariant& lido, const QVariant& escrito, const DefCampo& d) {
    const QVariant a = Converte(lido, d), b = Converte(escrito, d);
    if (d.tipo == Tipo::Real && !a.isNull() && !b.isNull()) {
        const double x = a.toDouble(), y = b.toDouble();
        // The margin grows with the size of the numbers: around 1000 it is 0.001, and below 1 it
        // stays at 0.000001.
        return std::abs(x - y) <= 1e-6 * std::max({1.0, std::abs(x), std::abs(y)});
    }
    return Compara(a, b) == 0;
}

}  // namespace

QString Escrita::ondeChaveConhecida(const QVector<DefCampo>& campos,
                                    const QVector<QVariant>& valores, Parametros& p) const {
    // Returns an empty text, with nothing added to p, when a key value is null: such a row cannot
    // be looked up. Callers take that as "cannot tell". A key column absent from campos still
    // throws in ondeChave.
    for (const QString& k : chaves_)
        for (int j = 0; j < campos.size(); ++j)
            if (campos[j].nome.compare(k, Qt::CaseInsensitive) == 0 && valores.value(j).isNull())
                return {};
    return ondeChave(campos, valores, p);
}

QVector<QVariant> Escrita::chaveDe(const QVector<DefCampo>& campos,
                                   const QVector<QVariant>& valores) const {
    Parametros p;
    if (ondeChaveConhecida(campos, valores, p).isEmpty()) return {};
    // The condition holds only key values, so these are the key in the order of chaves_. An empty
    // result means the key is not known yet.
    return p.posicionais();
}

// Three answers: true when the row is there, false when it is not, and nullopt when that cannot be
// found out. On true, valores is refreshed from the row if it can be read.
std::optional<bool> Escrita::achaInsercao(Conexao& c, const QVector<DefCampo>& campos,
                                          QVector<QVariant>& valores) const {
    Parametros p;
    // A key the database gives is known only from the answer that was lost.
    const QString onde = ondeChaveConhecida(campos, valores, p);
    if (onde.isEmpty()) return std::nullopt;
    std::optional<bool> achou;
    try {
        achou = c.apura(
            QStringLiteral("select 1 from ") + m_.tabelaSql() + QStringLiteral(" where ") + onde,
            p);
    } catch (const plat::db::Erro&) {
        // A refused attachment settles nothing either.
    }
    // Only a row that was found goes on to be read back.
    if (!achou || !*achou) return achou;
    // What the database filled in, as a post that got its answer has it.
    QStringList colunas;
    // Runs parallel to colunas, because fields outside the table are skipped.
    QVector<int> indices;
    for (int i = 0; i < campos.size(); ++i) {
        if (m_.indice(campos[i].nome) < 0) continue;
        colunas << m_.coluna(campos[i].nome);
        indices << i;
    }
    try {
        const auto r = c.executa(QStringLiteral("select ") + colunas.join(QLatin1Char(',')) +
                                     QStringLiteral(" from ") + m_.tabelaSql() +
                                     QStringLiteral(" where ") + onde,
                                 p);
        if (!r.vazio())
            for (int k = 0; k < indices.size(); ++k)
                valores[indices[k]] = Converte(r.linha(0).value(k), campos[indices[k]]);
    } catch (const plat::db::Erro&) {
        // The row stands; the values as typed stand in for the ones the database filled.
    }
    return true;
}

bool Escrita::apuraInsercao(Conexao& c, const plat::db::Erro& e, const QVector<DefCampo>& campos,
                            QVector<QVariant>& valores) const {
    // The look-ups of this kind share one contract: true when the write took place, false when it
    // stays in doubt, and an exception when it is known that nothing was written.
    const auto achou = achaInsercao(c, campos, valores);
    if (!achou) return false;
    if (!*achou) throw plat::db::NadaGravado(e);
    return true;
}

bool Escrita::apuraAlteracao(Conexao& c, const plat::db::Erro& e, const QVector<DefCampo>& campos,
                             const QVector<QVariant>& antes, const QVector<QVariant>& depois,
                             const QVector<bool>& mudou) const {
    QStringList colunas;
    QVector<int> indices;
    for (int i = 0; i < campos.size(); ++i) {
        if (!mudou.value(i) || m_.indice(campos[i].nome) < 0) continue;
        // A changed key leaves the row to be found under one of two keys: not settled here.
        for (const QString& k : chaves_)
            if (campos[i].nome.compare(k, Qt::CaseInsensitive) == 0) return false;
        colunas << m_.coluna(campos[i].nome);
        indices << i;
    }
    // Without a changed column there is nothing to compare that could tell the two states apart.
    if (indices.isEmpty()) return false;
    Parametros p;
    const QString onde = ondeChaveConhecida(campos, antes, p);
    // The old key is enough to find the row, as a changed key has already returned above.
    if (onde.isEmpty()) return false;
    std::optional<plat::db::Resultado> r;
    try {
        r = c.executa(QStringLiteral("select ") + colunas.join(QLatin1Char(',')) +
                          QStringLiteral(" from ") + m_.tabelaSql() + QStringLiteral(" where ") +
                          onde,
                      p);
    } catch (const plat::db::Erro&) {
        return false;
    }
    // A missing row shows neither the old nor the new values, so the doubt stays.
    if (r->vazio()) return false;
    const auto todos = [&](const QVector<QVariant>& valores) {
        for (int k = 0; k < indices.size(); ++k)
            if (!MesmoValor(r->linha(0).value(k), valores.value(indices[k]), campos[indices[k]]))
                return false;
        return true;
    };
    // The new values are tested first: if old and new count as equal, the row already holds what
    // was wanted. With a price changed from 10 to 12, reading 12 means done, 10 means nothing
    // written, and 11 leaves the doubt.
    if (todos(depois)) return true;
    if (todos(antes)) throw plat::db::NadaGravado(e);
    return false;
}

bool Escrita::apuraExclusao(Conexao& c, const plat::db::Erro& e, const QVector<DefCampo>& campos,
                            const QVector<QVariant>& valores) const {
    Parametros p;
    const QString onde = ondeChaveConhecida(campos, valores, p);
    if (onde.isEmpty()) return false;
    // A normal return is taken as the deletion having been done; an Erro thrown here reaches Grava
    // and is told as a refused write.
    plat::db::ConfirmaGravacao(
        c, e, QStringLiteral("select 1 from ") + m_.tabelaSql() + QStringLiteral(" where ") + onde,
        p, false);
    return true;
}

// --- shared by tables and queries

namespace {

// A write in doubt is settled by `apura` before it is told: carried out, the post goes on as
// done; else told as a refused write, in doubt or not as the look-up found.
template <typename F, typename A>
void Grava(F&& escreve, A&& apura) {
    try {
        escreve();
    } catch (const plat::db::Erro& e) {
        // A plain refusal needs no look-up, because the outcome is already known.
        if (!e.emDuvida()) throw plat::db::ErroGravacao(e);
        try {
            if (apura(e)) return;
        } catch (const plat::db::Erro& f) {
            // The error from the look-up replaces the first one, as it says more about what
            // happened.
            throw plat::db::ErroGravacao(f);
        }
        // Not settled: the first error goes out still marked as in doubt.
        throw plat::db::ErroGravacao(e);
    }
}

}  // namespace

void ConjuntoBanco::gravaInsercao(QVector<QVariant>& valores) {
    const Escrita& w = escrita();
    // Taken before the insertion, which overwrites valores with what the database returns. It is
    // empty while a key value is null.
    const QVector<QVariant> chave = w.chaveDe(camposArmazenados(), valores);
    // Applies only to a retry with the same key; another key goes straight to the insertion.
    if (!chaveEmDuvida_.isEmpty() && chave == chaveEmDuvida_) {
        // The first try may stand: looked up before it is written again.
        const auto achou = w.achaInsercao(conexao(), camposArmazenados(), valores);
        if (!achou) {
            // Still unknown: the doubt is raised again instead of risking a second insertion.
            // chaveEmDuvida_ stays set, so the next try looks first too.
            plat::db::Erro duvida(plat::db::MsgConexaoPerdida.toStdString(), "08006", {});
            duvida.marcaEmDuvida();
            throw plat::db::ErroGravacao(duvida);
        }
        // The question is answered either way. A row found ends the post with valores as read
        // back; otherwise the insertion below runs normally.
        chaveEmDuvida_.clear();
        if (*achou) return;
    }
    const QVector<QVariant> digitados = valores;
    Grava([&] { w.insere(conexao(), camposArmazenados(), valores); },
          [&](const plat::db::Erro& e) {
              // The look-up starts from the values as typed, whatever the failed insertion left in
              // valores.
              valores = digitados;
              if (w.apuraInsercao(conexao(), e, camposArmazenados(), valores)) return true;
              // Reached only when the look-up could not tell. An empty key stored here makes the
              // next post insert without looking.
              chaveEmDuvida_ = chave;
              return false;
          });
}

void ConjuntoBanco::gravaAlteracao(const QVector<QVariant>& antes, QVector<QVariant>& depois,
                                   const QVector<bool>& mudou) {
    // Unlike an insertion, an update in doubt leaves no state behind: repeating it sets the same
    // values again.
    Grava([&] { escrita().altera(conexao(), camposArmazenados(), antes, depois, mudou); },
          [&](const plat::db::Erro& e) {
              return escrita().apuraAlteracao(conexao(), e, camposArmazenados(), antes, depois,
                                              mudou);
          });
}

void ConjuntoBanco::gravaExclusao(const QVector<QVariant>& valores) {
    Grava([&] { escrita().exclui(conexao(), camposArmazenados(), valores); },
          [&](const plat::db::Erro& e) {
              return escrita().apuraExclusao(conexao(), e, camposArmazenados(), valores);
          });
}

const Escrita& ConjuntoBanco::escritaPara(const QString& tabela, const QStringList& chaves) const {
    Conexao& c = conexao();
    // The same connection object may be pointed at another database, so the database name is
    // compared as well. Replacing escrita_ ends any reference to the former object or its
    // metadata, so callers should not keep one across a change of table, keys or connection.
    if (!escrita_ || deConexao_ != &c || deBanco_ != c.opcoes().banco ||
        escrita_->metadados().tabela.compare(tabela, Qt::CaseInsensitive) != 0 ||
        escrita_->chaves() != chaves) {
        // Reads the system tables and checks the key names; if either throws, the former object
        // stays in place.
        escrita_ = std::make_unique<Escrita>(LeMetadados(c, tabela), chaves);
        deConexao_ = &c;
        deBanco_ = c.opcoes().banco;
    }
    return *escrita_;
}

// --- table

Tabela::Tabela(FonteConexao conexao, QString tabela, QStringList chaves, ModoLeitura modo,
               QObject* pai)
    : ConjuntoBanco(std::move(conexao), pai),
      tabela_(std::move(tabela)),
      chaves_(std::move(chaves)),
      modo_(modo) {}

const Escrita& Tabela::escrita() const {
    return escritaPara(tabela_, chaves_);
}

QString Tabela::where(const Filtro& condicoes, Parametros& p) const {
    const Metadados& m = escrita().metadados();
    const QString w = condicoes.sql(
        [&m](const QString& nome, DefCampo& def) {
            // Called first because it throws for an unknown name, which keeps the index on the
            // next line from being -1.
            const QString col = m.coluna(nome);
            def = m.campos[m.indice(nome)];
            return col;
        },
        p);
    return w.isEmpty() ? w : QStringLiteral(" where ") + w;
}

QString Tabela::eTambem(const Filtro& condicoes, Parametros& p) const {
    const QString w = where(condicoes, p);
    // Cuts the 7 characters of " where ": the text " where "A" = ?" becomes " and "A" = ?", ready
    // to follow another condition.
    return w.isEmpty() ? w : QStringLiteral(" and ") + w.mid(7);
}

QString Tabela::colunasSql() const {
    QStringList colunas;
    // Columns are named in metadata order, the same order carrega gives campos, so values and
    // fields match by position.
    for (const DefCampo& d : escrita().metadados().campos) colunas << aspas(d.nome);
    return colunas.join(QLatin1Char(','));
}

void Tabela::carrega(QVector<DefCampo>& campos, std::vector<QVector<QVariant>>& linhas,
                     const Filtro* condicoes, bool comLinhas) {
    const Metadados& m = escrita().metadados();
    campos = m.campos;
    // The fields come from the metadata alone, so no select is run when only the structure is
    // wanted.
    if (!comLinhas) return;
    Parametros p;
    const QString sql = QStringLiteral("select ") + colunasSql() + QStringLiteral(" from ") +
                        m.tabelaSql() + (condicoes ? where(*condicoes, p) : QString());
    const auto r = conexao().prepara(sql).roda(nullptr, p);
    linhas = r.linhas();
}

// Loads all the rows that share one key value, reached from pivo by the given step. With keys 3,
// 5, 5, 9 and pivot 5, Seguinte finds 9 and loads its row; Igual skips the search and loads both
// rows with 5.
void Tabela::carregaChave(Passo passo, const QString& chave, const QVariant& pivo,
                          const Filtro& condicoes, std::vector<QVector<QVariant>>& linhas) {
    const Metadados& m = escrita().metadados();
    const QString k = m.coluna(chave);
    const DefCampo& def = m.campos[m.indice(chave)];
    // Cleared at the start so that the early returns below leave an empty result.
    linhas.clear();
    QVariant valor = Converte(pivo, def);
    if (passo != Passo::Igual) {
        // The value first, by the column's index in its direction; then that value's rows.
        Parametros p;
        QString sql = QStringLiteral("select first 1 ") + k + QStringLiteral(" as K from ") +
                      m.tabelaSql() + QStringLiteral(" where ") + k;
        if (passo == Passo::Seguinte || passo == Passo::Anterior) {
            sql += passo == Passo::Seguinte ? QStringLiteral(" > ?") : QStringLiteral(" < ?");
            // Must be added before eTambem adds its own values, as its marker comes first in the
            // text.
            p.add(valor);
        } else {
            // The end steps use no pivot; nulls are shut out so that they cannot come up as the
            // first or last key.
            sql += QStringLiteral(" is not null");
        }
        sql += eTambem(condicoes, p) + QStringLiteral(" order by ") + k;
        // Descending order makes "first 1" the highest value, or for Anterior the nearest one
        // below the pivot.
        if (passo == Passo::Ultima || passo == Passo::Anterior) sql += QStringLiteral(" desc");
        const auto r = conexao().prepara(sql).roda(nullptr, p);
        if (r.vazio()) return;
        valor = r.primeiro(QStringLiteral("K"));
    }
    // An equality with null matches nothing, so the select is spared.
    if (valor.isNull()) return;
    Parametros p;
    p.add(valor);
    const QString sql = QStringLiteral("select ") + colunasSql() + QStringLiteral(" from ") +
                        m.tabelaSql() + QStringLiteral(" where ") + k + QStringLiteral(" = ?") +
                        eTambem(condicoes, p);
    linhas = conexao().prepara(sql).roda(nullptr, p).linhas();
}

QVariant Tabela::procuraNoBanco(const QString& chave, const QVariant& valor,
                                const QString& resultado, const Filtro& condicoes) const {
    const Metadados& m = escrita().metadados();
    Parametros p;
    // The key value is bound first because its marker stands before those of the conditions.
    p.add(valor);
    const QString sql = QStringLiteral("select first 1 ") + m.coluna(resultado) +
                        QStringLiteral(" as R from ") + m.tabelaSql() + QStringLiteral(" where ") +
                        m.coluna(chave) + QStringLiteral(" = ?") + eTambem(condicoes, p);
    const auto r = conexao().prepara(sql).roda(nullptr, p);
    // No row gives an invalid QVariant. When several rows match, no order is asked for, so any of
    // them may answer.
    return r.vazio() ? QVariant()
                     : Converte(r.primeiro(QStringLiteral("R")), m.campos[m.indice(resultado)]);
}

double Tabela::somaNoBanco(const QString& campo, const Filtro& condicoes) const {
    Parametros p;
    const Metadados& m = escrita().metadados();
    const QString sql = QStringLiteral("select sum(") + m.coluna(campo) +
                        QStringLiteral(") as S from ") + m.tabelaSql() + where(condicoes, p);
    return conexao().prepara(sql).roda(nullptr, p).primeiro(QStringLiteral("S")).toDouble();
}

// --- query

Consulta::Consulta(FonteConexao conexao, QString sql, QObject* pai)
    : ConjuntoBanco(std::move(conexao), pai), sql_(std::move(sql)) {}

void Consulta::defineSql(const QString& sql, const Parametros& p) {
    // Closed first, so that loaded rows never stand beside a statement that did not produce them;
    // if closing throws, the old statement stays.
    fecha();
    sql_ = sql;
    parametros_ = p;
}

void Consulta::adicionaSql(const QString& linha) {
    fecha();
    // The line break keeps the last word of one piece apart from the first word of the next.
    if (!sql_.isEmpty()) sql_ += QLatin1Char('\n');
    sql_ += linha;
}

void Consulta::defineParametros(const Parametros& p) {
    fecha();
    parametros_ = p;
}

std::int64_t Consulta::executa() {
    if (sql_.trimmed().isEmpty()) throw ErroDados("Consulta sem comando");
    // Runs the statement without opening the dataset: no fields or rows are loaded, only the count
    // of affected rows comes back.
    return conexao().prepara(sql_).roda(nullptr, parametros_).afetadas();
}

void Consulta::defineTabelaAlvo(const QString& tabela, QStringList chaves) {
    alvo_ = tabela;
    // The names are not checked here; an unknown table or key fails when escrita() is first
    // needed.
    chavesAlvo_ = std::move(chaves);
}

const Escrita& Consulta::escrita() const {
    // Without a target table there is nowhere to write, so any attempt to post or delete stops
    // here.
    if (alvo_.isEmpty()) throw ErroDados("Consulta somente para leitura");
    return escritaPara(alvo_, chavesAlvo_);
}

QStringList Consulta::camposChave() const {
    return alvo_.isEmpty() ? QStringList() : chavesAlvo_;
}

// The filter and the flag are left unused: the statement runs as written and its rows are loaded
// in every case. Fields are appended, so campos is expected to arrive empty.
void Consulta::carrega(QVector<DefCampo>& campos, std::vector<QVector<QVariant>>& linhas,
                       const Filtro*, bool) {
    if (sql_.trimmed().isEmpty()) throw ErroDados("Consulta sem comando");
    const Metadados* m = alvo_.isEmpty() ? nullptr : &escrita().metadados();
    const auto r = conexao().prepara(sql_).roda(nullptr, parametros_);
    for (int k = 0; k < r.colunas().size(); ++k) {
        const QString& nome = r.colunas()[k];
        const int j = m ? m->indice(nome) : -1;
        if (j >= 0) {
            // A column of the target table takes its declared type and size but keeps the name the
            // query gave it.
            DefCampo d = m->campos[j];
            d.nome = nome;
            campos << d;
            continue;
        }
        DefCampo d{nome, Tipo::Texto, 0};
        // The first non-null value in the column decides its type; a column with only nulls, or a
        // result without rows, stays Texto.
        for (const auto& linha : r.linhas())
            if (!linha[k].isNull()) {
                d.tipo = tipoDoValor(linha[k]);
                break;
            }
        campos << d;
    }
    linhas = r.linhas();
}

}  // namespace plat::data
