/*
 * Numbers, deletes and totals purchase orders. The database work runs inside ComRetentativa, which
 * may repeat it, so each try opens its own transaction and commits last. The totals are plain
 * arithmetic on items in memory.
 */
#include "backoffice/Compras.h"

#include "platform/db/Banco.h"

#include <stdexcept>

int NovoPedido(plat::db::Conexao& c) {
    return plat::db::ComRetentativa(
        [&] {
            auto tr = c.inicia();
            // A null counter counts as 0, so the first order is number 1. The updated row stays
            // locked until the commit.
            const auto r = tr->executa(
                QStringLiteral("update EMPRESA set SCL5 = coalesce(SCL5, 0) + 1 returning SCL5"));
            if (r.vazio()) throw std::runtime_error("Empresa não cadastrada");
            const int numero = r.primeiro(QStringLiteral("SCL5")).toInt();
            tr->executa(QStringLiteral("insert into COMPRAS (CODIGO) values (?)"), {numero});
            tr->commit();
            return numero;
        },
        TentativasNumeroPedido, PedidoOcupado(kNumeroPedidoOcupado));
}

void ExcluiPedido(plat::db::Transacao& tr, int codigo) {
    // Affected rows are not checked, so an unknown number passes without error.
    tr.executa(QStringLiteral("delete from COMPPED where CODPED = ?"), {codigo});
    tr.executa(QStringLiteral("delete from COMPRAS where CODIGO = ?"), {codigo});
}

void ExcluiPedido(plat::db::Conexao& c, int codigo) {
    plat::db::ComRetentativa(
        [&] {
            auto tr = c.inicia();
            ExcluiPedido(*tr, codigo);
            tr->commit();
        },
        3, PedidoOcupado(kPedidoEmUso));
}

TotaisPedido TotaisDoPedido(const std::vector<ItemPedido>& itens) {
    TotaisPedido t;
    for (const auto& i : itens) {
        // 10 units at 5.00 with 10 per cent IPI give pedido 50, ipi 5 and total 55.
        const double total = i.quantidade * i.custo;
        t.pedido += total;
        if (i.ipi != 0) t.ipi += i.ipi / 100.0 * total;
    }
    t.total = t.pedido + t.ipi;
    return t;
}

double CustoComIpi(const ItemPedido& item) {
    return item.ipi != 0 ? item.custo * (1 + item.ipi / 100.0) : item.custo;
}
