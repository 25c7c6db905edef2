/*
 * Moves, cancels and purges comandas: their headers are rows of CABMESA, their items rows of MESA
 * and their kitchen lines rows of COZINHA2, tied by the number in MESA. Each writing operation
 * opens its transaction inside the ComTrava lambda, so a retry begins with a new one and reads
 * everything again. Moves and cancellations lock the headers through TravaComandas before they
 * change anything, and throw RecusaMesa ahead of the commit when a check fails. GravaLog writes
 * within the caller's transaction.
 */
#include "ordering/OperacoesMesa.h"

#include "foundation/Comanda.h"
#include "foundation/Rotinas.h"
#include "platform/text/Numeros.h"

#include <QSet>

#include <algorithm>
#include <cmath>

using plat::db::Conexao;
using plat::db::Transacao;

bool NumeroMovivel(const QString& numero) {
    const QString n = numero.trimmed();
    return !n.isEmpty() && n.size() <= 10 && n == numero && n != MesaReservada &&
           n != QStringLiteral(".") && !n.startsWith(QStringLiteral("AV0")) &&
           !n.startsWith(QStringLiteral("XXXXX")) && !NumeroInvalido(n, true);
}

QStringList TravaComandas(Transacao& tr, QStringList numeros) {
    // Sorting as text gives each caller the same lock order: moves 12 to 15 and 15 to 12 both ask
    // for 12 first. One select per number keeps that order.
    std::sort(numeros.begin(), numeros.end());
    numeros.removeDuplicates();
    QStringList existem;
    for (const QString& n : numeros)
        if (!tr.executa(QStringLiteral("select ID from CABMESA where MESA = ? with lock"), {n})
                 .vazio())
            existem << n;
    return existem;
}

QVector<UnidadeMesa> UnidadesDaComanda(Conexao& c, const QString& mesa) {
    QVector<UnidadeMesa> u;
    const auto r = c.executa(
        QStringLiteral("select ID, CODIGO, QUANT, VALOR, NOMEP, VEND from MESA where MESA = ? "
                       "order by ID"),
        {mesa});
    for (const auto& l : r.linhas()) {
        // The nearest whole number, a half to the even one: 0,4 gives no unit, 2,5 two.
        const int n = int(std::nearbyint(l.at(2).toDouble()));
        // Each unit repeats the row's ID, so a row of 3 becomes three entries that can be moved
        // one by one; a negative quantity gives none.
        for (int i = 0; i < n; ++i)
            u.push_back({l.at(0).toInt(), l.at(1).toString(), l.at(3).toDouble(),
                         l.at(4).toString(), l.at(5).toInt()});
    }
    return u;
}

namespace {

void ConfereNumeros(const QString& origem, const QString& destino) {
    if (!NumeroMovivel(origem) || !NumeroMovivel(destino)) throw RecusaMesa(kNumeroInvalido);
    if (origem == destino) throw RecusaMesa(kNomesIguais);
}

void ConfereExistem(const QStringList& existem, const QString& origem, const QString& destino) {
    if (!existem.contains(origem)) throw RecusaMesa(kOrigemNaoLocalizada);
    if (!existem.contains(destino)) throw RecusaMesa(kDestinoNaoLocalizado);
}

}  // namespace

void TransfereUnidades(Conexao& c, const QString& origem, const QString& destino,
                       const QVector<UnidadeMesa>& unidades) {
    ConfereNumeros(origem, destino);
    ComTrava([&] {
        auto tr = c.inicia();
        ConfereExistem(TravaComandas(*tr, {origem, destino}), origem, destino);
        QVector<int> tocadas;
        for (const UnidadeMesa& u : unidades) {
            // The condition is the check against other terminals: a row used up, deleted or moved
            // to another comanda since the list was shown matches nothing. The throw then leaves
            // before the commit, so units already handled in this loop are not kept.
            if (tr->executa(QStringLiteral("update MESA set QUANT = QUANT - 1 where ID = ? and "
                                           "MESA = ? and QUANT >= 1"),
                            {u.id, origem})
                    .afetadas() == 0)
                throw RecusaMesa(kItemJaMovido);
            // Every unit gets its own row of quantity 1 at the destination, without joining an
            // equal item there: three units make three rows.
            tr->executa(QStringLiteral("insert into MESA (MESA, CODIGO, QUANT, VALOR, NOMEP, "
                                       "VEND) values (?, ?, 1, ?, ?, ?)"),
                        {destino, u.codigo, u.valor, u.nome, u.vend});
            if (!tocadas.contains(u.id)) tocadas << u.id;
        }
        // Only rows at exactly 0 go: 2.5 less two units leaves 0.5, and that row stays.
        for (int id : tocadas)
            tr->executa(QStringLiteral("delete from MESA where ID = ? and QUANT = 0"), {id});
        tr->commit();
    });
}

void TransfereComandas(Conexao& c, const QStringList& origens, const QString& destino) {
    // An empty list yields an empty string here, which ConfereNumeros refuses.
    const QString primeira = origens.value(0);
    ConfereNumeros(primeira, destino);
    QStringList lista;
    for (const QString& o : origens) {
        if (o.trimmed().isEmpty() || o == destino || lista.contains(o)) continue;
        if (!NumeroMovivel(o)) throw RecusaMesa(kNumeroInvalido);
        lista << o;
    }
    ComTrava([&] {
        auto tr = c.inicia();
        const QStringList existem = TravaComandas(*tr, lista + QStringList{destino});
        ConfereExistem(existem, primeira, destino);
        // Summed inside the lambda so that a retry counts from 0 again.
        double antecipado = 0;
        for (const QString& o : lista) {
            // A later origin that has vanished is passed over; ConfereExistem demanded just the
            // first and the destination.
            if (!existem.contains(o)) continue;
            antecipado += tr->executa(QStringLiteral("select coalesce(sum(VALOR), 0) as V from "
                                                     "CABMESA where MESA = ?"),
                                      {o})
                              .primeiro("V")
                              .toDouble();
            // The item rows change number and keep their IDs, whole quantities and launch links,
            // unlike the unit-by-unit copies of TransfereUnidades.
            tr->executa(QStringLiteral("update MESA set MESA = ? where MESA = ?"), {destino, o});
            tr->executa(QStringLiteral("update COZINHA2 set MESA = ? where MESA = ?"),
                        {destino, o});
            tr->executa(QStringLiteral("delete from CABMESA where MESA = ?"), {o});
        }
        // Added once after the loop: advances of 10 and 5 over a null destination value store 15.
        tr->executa(
            QStringLiteral("update CABMESA set VALOR = coalesce(VALOR, 0) + ? where MESA = ?"),
            {antecipado, destino});
        tr->commit();
    });
}

QString MotivoExclusaoComanda(const QString& mesa, const QString& motivo) {
    return (mesa + u' ' + motivo).left(19);
}

// The amount is the row's total, so 2 units at 5.5 log 11, and the name stands last because the
// cut at 38 falls on it first.
QString AcaoExclusaoItem(const QString& mesa, double quant, double valor, const QString& nome) {
    return (QStringLiteral("C:") + mesa.trimmed() + QStringLiteral(" UN:") +
            plat::text::textoFloat(quant).trimmed() + QStringLiteral(" R$:") +
            FormataNumero(QStringLiteral("0.00"), 0, quant * valor).trimmed() +
            QStringLiteral(" PD:") + nome.trimmed())
        .left(38);
}

namespace {

// Using the caller's transaction makes the LOG row and the deletion stand or fall together.
void GravaLog(Transacao& tr, const Cancelamento& k, const QString& motivo, const QString& acao) {
    const int caixa =
        tr.executa(QStringLiteral("select first 1 CAIXA from CONTCAIXA")).primeiro("CAIXA").toInt();
    tr.executa(QStringLiteral("insert into LOG (HORA, OPERADOR, MOTIVO, CAIXA, ACAO) values (?, "
                              "?, ?, ?, ?)"),
               {k.quando.toString(QStringLiteral("dd/MM/yy HH:mm:ss")).left(20),
                k.operador.left(15), motivo.left(20), caixa, acao.left(40)});
}

}  // namespace

void ExcluiComanda(Conexao& c, const QString& mesa, const Cancelamento& k) {
    ComTrava([&] {
        auto tr = c.inicia();
        if (TravaComandas(*tr, {mesa}).isEmpty()) throw RecusaMesa(kComandaNaoLocalizada);
        GravaLog(*tr, k, MotivoExclusaoComanda(mesa, k.motivo), QStringLiteral("Cmd Excl :"));
        tr->executa(QStringLiteral("delete from COZINHA2 where MESA = ?"), {mesa});
        tr->executa(QStringLiteral("delete from MESA where MESA = ?"), {mesa});
        tr->executa(QStringLiteral("delete from CABMESA where MESA = ?"), {mesa});
        tr->commit();
    });
}

ItemExcluido ExcluiItem(Conexao& c, int id, const Cancelamento& k) {
    return ComTrava([&] {
        auto tr = c.inicia();
        // This first read is unlocked and serves only to learn the comanda, so that the header is
        // locked before the item, the order the moves follow.
        const QString mesa = tr->executa(QStringLiteral("select MESA from MESA where ID = ?"), {id})
                                 .primeiro("MESA")
                                 .toString();
        TravaComandas(*tr, {mesa});
        // Read again under lock, because the item may have changed or gone while the header lock
        // was awaited; these values are the ones logged and returned.
        const auto r = tr->executa(
            QStringLiteral("select MESA, NOMEP, QUANT, VALOR, IDMESA from MESA where ID = ? "
                           "with lock"),
            {id});
        if (r.vazio()) throw RecusaMesa(kItemNaoLocalizado);
        ItemExcluido i{r.primeiro("MESA").toString(), r.primeiro("NOMEP").toString(),
                       r.primeiro("QUANT").toDouble(), r.primeiro("VALOR").toDouble()};
        GravaLog(*tr, k, k.motivo.left(19), AcaoExclusaoItem(i.mesa, i.quant, i.valor, i.nome));
        const int lancamento = r.primeiro("IDMESA").toInt();
        // A null IDMESA reads as 0 too; skipping it spares kitchen lines that carry 0.
        if (lancamento != 0)
            tr->executa(QStringLiteral("delete from COZINHA2 where IDMESA = ?"), {lancamento});
        tr->executa(QStringLiteral("delete from MESA where ID = ?"), {id});
        tr->commit();
        return i;
    });
}

bool NumeroInvalido(const QString& numero, bool cabecalho) {
    const QString t = numero.trimmed();
    // Any difference after folding marks the number: "m1" becomes "M1" and is invalid, "M1" is
    // unchanged and passes.
    QString n = RemoveAcentos(t);
    for (QChar& ch : n)
        if (ch >= u'a' && ch <= u'z') ch = ch.toUpper();
    return t != n.trimmed() || (cabecalho && t == QStringLiteral("."));
}

QStringList LimpaComandasInvalidas(Conexao& c) {
    return ComTrava([&] {
        auto tr = c.inicia();
        QStringList comandas, itens;
        // Headers and items are scanned apart, so items whose number has no header are found as
        // well; the "." counts as invalid for headers alone.
        const auto cab =
            tr->executa(QStringLiteral("select distinct MESA from CABMESA where MESA is not null"));
        for (const auto& l : cab.linhas())
            if (NumeroInvalido(l.at(0).toString(), true)) comandas << l.at(0).toString();
        const auto mesa =
            tr->executa(QStringLiteral("select distinct MESA from MESA where MESA is not null"));
        for (const auto& l : mesa.linhas())
            if (NumeroInvalido(l.at(0).toString(), false)) itens << l.at(0).toString();
        comandas.sort();
        itens.sort();
        for (const QString& n : comandas)
            tr->executa(QStringLiteral("delete from CABMESA where MESA = ?"), {n});
        for (const QString& n : itens)
            tr->executa(QStringLiteral("delete from MESA where MESA = ?"), {n});
        tr->commit();
        return comandas;
    });
}
