/*
 * Launches one item on an open comanda in a single transaction: it locks the comanda's row,
 * inserts the item, stamps the comanda, and adds the complements and monitor rows. LancaItem ends
 * with the stored row, with an error that leaves nothing written, or with LancamentoEmDuvida,
 * whose id LancadoNaQueda can look up later. TomaNumeroPedido keeps its counter in a config file,
 * so a launch that fails does not give a number back.
 */
#include "ordering/Lancamento.h"

#include "checkout/VendasPendentes.h"
#include "foundation/Comanda.h"
#include "foundation/Config.h"
#include "ordering/OperacoesMesa.h"
#include "platform/db/Apura.h"
#include "platform/text/Numeros.h"

namespace {

const QString kPedido = QStringLiteral("pedido.INI");

}  // namespace

LinhaGrade LancaItem(plat::db::Conexao& c, const ItemLancado& i,
                     const std::function<void(int id)>& antesDoCommit) {
    return ComTrava([&] {
        auto tr = c.inicia();
        // A move or deletion at another workstation is waited for: the item then lands on a live
        // comanda or on none, never under a number that is gone. The lock's read is also what
        // tells a comanda closed since the screen read it.
        const auto trava = tr->executa(
            QStringLiteral("select STATUS from CABMESA where MESA = ? with lock"), {i.mesa});
        if (trava.vazio()) throw RecusaMesa(kComandaNaoLocalizada);
        if (trava.primeiro("STATUS").toInt() == ComandaFechada) throw ComandaBarrada();
        // A step of 0 reads the generator without advancing it; at 41, COMPL gets the text "41".
        // Items that may be added up with equal ones store null here.
        QVariant grupo;
        if (i.separado)
            grupo = QString::number(
                tr->executa(QStringLiteral("select gen_id(MESA, 0) as G from RDB$DATABASE"))
                    .primeiro("G")
                    .toLongLong());
        // The insert passes no ID, so the key comes back from the database. The other columns are
        // read back too, so that the grid shows what was stored rather than what was sent.
        const auto gravado = tr->executa(
            QStringLiteral("insert into MESA (IDMESA, MESA, QUANT, COMPLEMENTO, CODIGO, NOMEP, "
                           "COZINHA, VALOR, COMPL, VEND) values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?) "
                           "returning ID, CODIGO, NOMEP, QUANT, VALOR, COMPL, VEND"),
            {i.pedidoCozinha, i.mesa, i.quant,
             ChaveLancamento(i.mesa, i.codigo, i.hora.toString(QStringLiteral("HH:mm:ss"))),
             i.codigo, i.nome, i.cozinha, i.valor, grupo, i.vendedor});
        const int id = gravado.primeiro("ID").toInt();
        LinhaGrade linha;
        linha.id = id;
        linha.codigo = gravado.primeiro("CODIGO").toString();
        linha.nome = gravado.primeiro("NOMEP").toString();
        linha.quant = gravado.primeiro("QUANT").toDouble();
        linha.valor = gravado.primeiro("VALOR").toDouble();
        linha.grupo = gravado.primeiro("COMPL");
        linha.vend = gravado.primeiro("VEND").toInt();
        if (i.carimbaGarcom)
            tr->executa(QStringLiteral("update CABMESA set HORA2 = ?, VENDEDOR = ? where MESA = ?"),
                        {i.hora, i.vendedor, i.mesa});
        else
            tr->executa(QStringLiteral("update CABMESA set HORA2 = ? where MESA = ?"),
                        {i.hora, i.mesa});
        // The item's ID goes in twice, as a number in IDMESA and as text in CODIGO. PurgaAbertura
        // deletes complements whose IDMESA matches no item, so these rows need the key just
        // returned.
        for (const EntradaComplemento& e : i.complementos)
            tr->executa(
                QStringLiteral("insert into ACOMPMESA (PRODUTO, CODIGO, IDMESA, QUANT, COD) "
                               "values (?, ?, ?, ?, ?)"),
                {e.produto.left(20), QString::number(id), id, e.valor, e.cod});
        for (const ItemMonitor& m : i.monitor) GravaMonitorCozinha(*tr, m);
        // Runs after the last statement, so the caller can note the key before a commit whose
        // answer may be lost.
        if (antesDoCommit) antesDoCommit(id);
        // The item's row carries its complements and the kitchen's rows: it stands with them or
        // not at all.
        try {
            plat::db::CommitApurado(c, *tr, SqlItemLancado, {id});
        } catch (const plat::db::Erro& e) {
            // The key is known only in here, so it is attached to the error at this point. Other
            // commit errors pass on unchanged.
            if (e.emDuvida()) throw LancamentoEmDuvida(e, id);
            throw;
        }
        return linha;
    });
}

std::optional<bool> LancadoNaQueda(plat::db::Conexao& c, int id) {
    return LancamentoGravado(c, id);
}

// The following number is stored before this one is returned: a file holding 7 answers 7 and is
// left holding 8.
int TomaNumeroPedido() {
    const int n = plat::text::leInteiro(LeLinhaConfig(kPedido, 0)).value_or(1);
    GravaConfig(kPedido, {QString::number(n + 1)});
    return n;
}
