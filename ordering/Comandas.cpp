#include "ordering/Comandas.h"

#include "foundation/Comanda.h"
#include "platform/ui/Guarda.h"

#include <QStringList>

#include <limits>
#include <utility>
#include <vector>

using plat::db::ComRetentativa;

bool AbreComanda(plat::db::Conexao& c, const NovaComanda& n) {
    try {
        return ComRetentativa([&] {
            auto tr = c.inicia();
            // One opening at a time, whether or not the database has its unique index on the
            // number: the second workstation waits here, then finds the first one's comanda.
            tr->executa(QStringLiteral("select LINHA from GERAID with lock"));
            if (tr->executa(QStringLiteral("select count(*) as N from CABMESA where MESA = ?"),
                            {n.mesa})
                    .primeiro("N")
                    .toInt() > 0)
                return false;
            const QVariant nao = n.semTaxas ? QVariant(QStringLiteral("N")) : QVariant();
            tr->executa(
                QStringLiteral("insert into CABMESA (ID, MESA, CLIENTE, TAXA, COUVER, DELIVERY, "
                               "EDELY, HORA, HORA2, DATA) values (gen_id(CABMESA, 1), ?, ?, ?, ?, "
                               "?, ?, ?, ?, ?)"),
                {n.mesa, n.cliente, nao, nao, n.delivery ? QVariant(MarcaDelivery) : QVariant(),
                 n.delivery ? QVariant(QStringLiteral("S")) : QVariant(), n.hora,
                 n.horaPedido ? QVariant(n.hora) : QVariant(), n.data});
            tr->commit();
            return true;
        });
    } catch (const plat::db::Erro& e) {
        if (e.chaveDuplicada()) return false;
        throw;
    }
}

namespace {

// Gaps between item IDs asked at once: one prepared statement serves any number of them.
constexpr int kVaosPorComando = 32;

// Complements hang on their item by IDMESA (by CODIGO, the ID as text, on rows older than
// that column). An orphan's IDMESA lies between two IDs of the remaining items, so only the
// index ranges of those gaps are read and the complements of open items are never visited.
// The item is looked for again on each row found: one launched meanwhile keeps its rows.
void apagaComplementosSoltos(plat::db::Conexao& c) {
    std::vector<std::pair<qint64, qint64>> vaos;  // inclusive ranges of IDMESA
    qint64 de = std::numeric_limits<qint32>::min();
    const auto ids =
        c.executa(QStringLiteral("select distinct ID from MESA where ID is not null order by ID"));
    for (const auto& l : ids.linhas()) {
        const qint64 id = l.at(0).toLongLong();
        if (id > de) vaos.emplace_back(de, id - 1);
        de = id + 1;
    }
    if (de <= std::numeric_limits<qint32>::max())
        vaos.emplace_back(de, std::numeric_limits<qint32>::max());

    QStringList faixas;
    for (int i = 0; i < kVaosPorComando; ++i) faixas << QStringLiteral("a.IDMESA between ? and ?");
    const QString apaga =
        QStringLiteral(
            "delete from ACOMPMESA a where (%1) and not exists (select 1 from MESA m "
            "where m.ID = a.IDMESA)")
            .arg(faixas.join(QStringLiteral(" or ")));
    auto tr = c.inicia();
    for (std::size_t i = 0; i < vaos.size(); i += kVaosPorComando) {
        plat::db::Parametros p;
        for (std::size_t k = i; k < i + kVaosPorComando; ++k) {
            // Slots past the last gap take an empty range.
            const auto vao = k < vaos.size() ? vaos[k] : std::pair<qint64, qint64>(1, 0);
            p.add(vao.first).add(vao.second);
        }
        tr->executa(apaga, p);
    }
    // A text that is not an ID in its plain form finds no item.
    tr->executa(QStringLiteral(
        "delete from ACOMPMESA a where a.IDMESA is null and not exists (select 1 from MESA m "
        "where m.ID = case when TRIM(a.CODIGO) similar to '0|[1-9][0-9]{0,8}' then "
        "CAST(TRIM(a.CODIGO) as INTEGER) end)"));
    tr->commit();
}

}  // namespace

void PurgaAbertura(plat::db::Conexao& c) {
    const char* comandos[] = {
        "delete from CABMESA where TRIM(COALESCE(MESA,'')) = '' or TRIM(MESA) = '.' "
        "or TRIM(MESA) starting with 'AV0'",
        "delete from MESA where TRIM(COALESCE(MESA,'')) = '' or TRIM(MESA) starting with 'AV0' "
        "or TRIM(MESA) starting with 'XXXXX'",
    };
    const char* motivo = "the purge is best effort: what fails is left for the next opening";
    for (const char* sql : comandos)
        plat::ui::IgnoraFalha(motivo, [&] { c.executa(QString::fromUtf8(sql)); });
    plat::ui::IgnoraFalha(motivo, [&] { apagaComplementosSoltos(c); });
}

namespace {

bool AlteraComanda(plat::db::Conexao& c, const QString& sql, const QVariant& valor,
                   const QString& mesa) {
    auto tr = c.inicia();
    const auto r = tr->executa(sql, {valor, mesa});
    tr->commit();
    return r.afetadas() > 0;
}

}  // namespace

bool TrocaGarcom(plat::db::Conexao& c, const QString& mesa, int vendedor) {
    return AlteraComanda(c, QStringLiteral("update CABMESA set VENDEDOR = ? where MESA = ?"),
                         vendedor, mesa);
}

bool TrocaCliente(plat::db::Conexao& c, const QString& mesa, qlonglong cliente) {
    return AlteraComanda(c, QStringLiteral("update CABMESA set CLIENTE = ? where MESA = ?"),
                         cliente, mesa);
}
