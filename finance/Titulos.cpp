/*
 * Writes payable titles and their movements to PAGARQ and PAGFIC, keeping each pair of writes in
 * one transaction. Creation inserts the title and a debit movement, settlement updates the title
 * and inserts a credit movement, and deletion removes the title with its matching movements.
 * Changing, settling and deleting go through EmTitulo, which gives them one attempt and a common
 * message for a busy row. When settling or deleting throws a database error, a follow-up query on
 * the affected ID decides whether the work stands.
 */
#include "finance/Titulos.h"

#include "platform/db/Apura.h"
#include "platform/text/Numeros.h"

#include <QStringList>

namespace {

using plat::db::Parametros;
using plat::db::Transacao;

// Turns an absent value into a null QVariant. An insert stores that as NULL, while Altera takes it
// as "leave the column alone".
template <typename T>
QVariant Valor(const std::optional<T>& v) {
    return v ? QVariant::fromValue(*v) : QVariant();
}

// Answers the movement's ID.
int GravaMovimento(Transacao& tr, const DadosTitulo& t, const std::optional<QDate>& data,
                   const QString& dc) {
    return tr
        .executa(
            "insert into PAGFIC (DUPLICATA, CODIGO, DATA, VENCIMENTO, VALOR, JUROS, DC) "
            "values (?, ?, ?, ?, ?, ?, ?) returning ID",
            {t.duplicata, Valor(t.codigo), Valor(data), Valor(t.vencimento), Valor(t.valor),
             Valor(t.juros), dc})
        .primeiro("ID")
        .toInt();
}

// Only the columns that have a value are set; the names are constants.
void Altera(Transacao& tr, int id, const DadosTitulo& t) {
    // These three are set on every change, even to empty text; the other columns join only when
    // given. With just a value present the list becomes DUPLICATA, NOME, BANCO, VALOR, and the
    // parameters hold four entries before the ID.
    QStringList sets{"DUPLICATA = ?", "NOME = ?", "BANCO = ?"};
    Parametros p{t.duplicata, t.nome, t.banco};
    // Adds the column and its parameter together, since the placeholders are matched by position.
    const auto poe = [&](const char* coluna, const QVariant& v) {
        if (v.isNull()) return;
        sets << QString::fromLatin1(coluna) + QStringLiteral(" = ?");
        p.add(v);
    };
    poe("CODIGO", Valor(t.codigo));
    poe("TIPO", Valor(t.tipo));
    poe("VALOR", Valor(t.valor));
    poe("JUROS", Valor(t.juros));
    poe("EMISSAO", Valor(t.emissao));
    poe("VENCIMENTO", Valor(t.vencimento));
    poe("BAIXA", Valor(t.baixa));
    // The ID goes in last because its placeholder, in the where clause, follows all the set ones.
    p.add(id);
    plat::db::ExigeLinha(
        tr.executa(QStringLiteral("update PAGARQ set %1 where ID = ?").arg(sets.join(", ")), p),
        TituloExcluido);
}

}  // namespace

int CriaTitulo(Transacao& tr, const DadosTitulo& t) {
    const auto r = tr.executa(
        "insert into PAGARQ (DUPLICATA, CODIGO, NOME, EMISSAO, VENCIMENTO, BAIXA, TIPO, BANCO, "
        "VALOR, JUROS) values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?) returning ID",
        {t.duplicata, Valor(t.codigo), t.nome, Valor(t.emissao), Valor(t.vencimento),
         Valor(t.baixa), Valor(t.tipo), t.banco, Valor(t.valor), Valor(t.juros)});
    GravaMovimento(tr, t, t.emissao, PagarDebito);
    return r.primeiro("ID").toInt();
}

int CriaTitulo(plat::db::Conexao& c, const DadosTitulo& t) {
    auto tr = c.inicia();
    const int id = CriaTitulo(*tr, t);
    plat::db::CommitApurado(c, *tr, "select 1 from PAGARQ where ID = ?", {id});
    return id;
}

namespace {

// Not tried again: a settlement run again after another workstation's would add a second
// movement.
template <typename F>
auto EmTitulo(plat::db::Conexao& c, F&& passo) {
    return plat::db::EmTransacao(c, passo, 1, plat::db::Ocupado(TituloEmUso));
}

}  // namespace

void AlteraTitulo(plat::db::Conexao& c, int id, const DadosTitulo& t) {
    EmTitulo(c, [&](plat::db::Transacao& tr) { Altera(tr, id, t); });
}

void BaixaTitulo(plat::db::Conexao& c, int id, const DadosTitulo& t) {
    if (!t.baixa) throw plat::text::ErroConversao("data de baixa invalida");
    // Declared outside the lambda so that the handler below can look for the movement. It stays 0
    // when the failure came before the insert.
    int movimento = 0;
    try {
        EmTitulo(c, [&](plat::db::Transacao& tr) {
            Altera(tr, id, t);
            movimento = GravaMovimento(tr, t, t.baixa, PagarCredito);
        });
    } catch (const plat::db::Erro& e) {
        // Settled when its movement stands.
        plat::db::ConfirmaGravacao(c, e, "select 1 from PAGFIC where ID = ?", {movimento});
    }
}

namespace {

bool ExcluiTituloEm(plat::db::Conexao& c, int id) {
    return EmTitulo(c, [&](plat::db::Transacao& tr) {
        // The lock holds the title's row until the transaction ends, so its code and number cannot
        // change while the movements are being matched.
        const auto titulo =
            tr.executa("select CODIGO, DUPLICATA from PAGARQ where ID = ? with lock", {id});
        if (titulo.vazio()) return false;
        const QVariant codigo = titulo.valor(0, "CODIGO");
        const QString numero = titulo.valor(0, "DUPLICATA").toString().trimmed();
        // The supplier's movements by the indexed code; the number is compared trimmed here.
        const auto movimentos =
            codigo.isNull()
                ? tr.executa("select ID, DUPLICATA from PAGFIC where CODIGO is null")
                : tr.executa("select ID, DUPLICATA from PAGFIC where CODIGO = ?", {codigo});
        for (const auto& m : movimentos.linhas())
            if (m.at(1).toString().trimmed() == numero)
                tr.executa("delete from PAGFIC where ID = ?", {m.at(0)});
        tr.executa("delete from PAGARQ where ID = ?", {id});
        return true;
    });
}

}  // namespace

bool ExcluiTitulo(plat::db::Conexao& c, int id) {
    try {
        return ExcluiTituloEm(c, id);
    } catch (const plat::db::Erro& e) {
        // The final false reverses the test: here the deletion is confirmed by the row being gone.
        plat::db::ConfirmaGravacao(c, e, "select 1 from PAGARQ where ID = ?", {id}, false);
        return true;
    }
}
