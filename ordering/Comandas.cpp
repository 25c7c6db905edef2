#include "ordering/Comandas.h"

#include "foundation/Comanda.h"
#include "platform/ui/Guarda.h"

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

void PurgaAbertura(plat::db::Conexao& c) {
    const char* comandos[] = {
        "delete from CABMESA where TRIM(COALESCE(MESA,'')) = '' or TRIM(MESA) = '.' "
        "or TRIM(MESA) starting with 'AV0'",
        "delete from MESA where TRIM(COALESCE(MESA,'')) = '' or TRIM(MESA) starting with 'AV0' "
        "or TRIM(MESA) starting with 'XXXXX'",
        // CODIGO holds the item's ID as text, and so does IDMESA where a row has it: the item
        // is found by its ID index; a text that is not an ID in its plain form finds none.
        "delete from ACOMPMESA a where not exists (select 1 from MESA m where m.ID = "
        "coalesce(a.IDMESA, case when TRIM(a.CODIGO) similar to '0|[1-9][0-9]{0,8}' "
        "then CAST(TRIM(a.CODIGO) as INTEGER) end))",
    };
    for (const char* sql : comandos)
        plat::ui::IgnoraFalha("the purge is best effort: what fails is left for the next opening",
                              [&] { c.executa(QString::fromUtf8(sql)); });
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
