/*
 * Takes a delivery from assignment to settlement. GravaAtribuicao puts a pending row in DELIVERE
 * and copies the delivery data onto the slip in CABMESA; AcertaEntrega later turns that row into
 * one in DELIFIC. The last fee and control number live in two config files, outside those
 * transactions, so the caller stores them with GravaEntregaConfirmada once the assignment has gone
 * through.
 */
#include "ordering/Entregas.h"

#include "foundation/Comanda.h"
#include "foundation/Config.h"
#include "foundation/Rotinas.h"
#include "platform/text/Numeros.h"

#include <QFile>

#include <stdexcept>

namespace {

const QString kTaxa = QStringLiteral("Entregador.INI");
const QString kControle = QStringLiteral("contdeli.INI");

// OBS holds 20 characters.
constexpr int LarguraObs = 20;

}  // namespace

void GravaAtribuicao(plat::db::Conexao& c, const Atribuicao& a) {
    plat::db::ComRetentativa([&] {
        auto tr = c.inicia();
        // The lock holds the slip until the transaction ends, so two assignments of one slip run
        // one after the other and the delete and insert below leave a single pending row.
        const auto slip = tr->executa(
            QStringLiteral("select ID from CABMESA where MESA = ? with lock"), {a.mesa});
        if (slip.vazio()) throw std::runtime_error("comanda ausente");
        const QVariant id = slip.primeiro("ID");
        tr->executa(QStringLiteral("delete from DELIVERE where IDCABMESA = ?"), {id});
        // MOTOBOY takes fee plus total: a fee of 5 on a slip of 40 stores 40 in VALOR and 45 in
        // MOTOBOY. Settlement copies them to VALORENTREGA and COMISSAO.
        tr->executa(
            QStringLiteral("insert into DELIVERE (CODIGO, DATA, HORA, VALOR, MOTOBOY, "
                           "CLIENTE, IDCABMESA) values (?, ?, ?, ?, ?, ?, ?)"),
            {a.entregador, a.data,
             a.hora.isValid() ? QVariant(a.hora.toString(QStringLiteral("hh:mm:ss"))) : QVariant(),
             a.total, a.taxa + a.total, a.cliente.left(40), id});
        // DELIVERY holds the fee, or the mark AbreComanda gives a new delivery when the fee is
        // zero. DELYTAXA takes the fee as it is, zero included.
        const QVariant marca = a.taxa != 0 ? a.taxa : MarcaDelivery;
        const QString obs = a.obs.left(LarguraObs);
        const auto r =
            a.hora.isValid()
                ? tr->executa(QStringLiteral("update CABMESA set DELIVERY = ?, VENDEDOR = ?, "
                                             "HORA = ?, OBS = ?, DELYENTREGA = ?, DELYTAXA = ? "
                                             "where ID = ?"),
                              {marca, a.entregador, a.hora, obs, a.entregador, a.taxa, id})
                : tr->executa(QStringLiteral("update CABMESA set DELIVERY = ?, VENDEDOR = ?, "
                                             "OBS = ?, DELYENTREGA = ?, DELYTAXA = ? where ID = ?"),
                              {marca, a.entregador, obs, a.entregador, a.taxa, id});
        // Throwing before the commit also drops the DELIVERE row written above.
        if (r.afetadas() != 1) throw std::runtime_error("comanda ausente");
        tr->commit();
    });
}

namespace {

bool acerta(plat::db::Conexao& c, qlonglong id, const QDate& data) {
    return plat::db::ComRetentativa([&] {
        auto tr = c.inicia();
        // The values are read before the delete, because the settled row is built from them.
        const auto pendente = tr->executa(
            QStringLiteral("select CODIGO, VALOR, MOTOBOY from DELIVERE where ID = ?"), {id});
        if (pendente.vazio()) return false;
        // Only the workstation whose delete takes the row writes the settled one.
        if (tr->executa(QStringLiteral("delete from DELIVERE where ID = ?"), {id}).afetadas() != 1)
            return false;
        tr->executa(QStringLiteral("insert into DELIFIC (CODIGO, DATA, VALORENTREGA, COMISSAO) "
                                   "values (?, ?, ?, ?)"),
                    {pendente.primeiro("CODIGO"), data, pendente.primeiro("VALOR"),
                     pendente.primeiro("MOTOBOY")});
        tr->commit();
        return true;
    });
}

}  // namespace

bool AcertaEntrega(plat::db::Conexao& c, qlonglong id, const QDate& data) {
    try {
        return acerta(c, id, data);
    } catch (const plat::db::Erro&) {
        // The loser of a race may find the row erased under its delete rather than locked.
        if (c.executa(QStringLiteral("select count(*) as N from DELIVERE where ID = ?"), {id})
                .primeiro("N")
                .toInt() == 0)
            return false;
        // The pending row is still there, so nobody else settled it and the error is a real
        // failure for the caller.
        throw;
    }
}

// Only computes the number: a stored 000123 gives 000124, and a missing or unreadable one counts
// as 0 and gives 000001. Until GravaEntregaConfirmada stores it, a further call answers the same
// number.
QString ProximoControleEntrega() {
    const int ultimo = plat::text::leInteiro(LeLinhaConfig(kControle, 0).trimmed()).value_or(0);
    return FormataNumero(QStringLiteral("000000"), 0, ultimo + 1).trimmed();
}

void GravaEntregaConfirmada(const QString& taxa, const QString& controle) {
    GravaConfig(kTaxa, {taxa});
    GravaConfig(kControle, {controle});
}

QString UltimaTaxaEntrega() {
    const QString taxa = LeLinhaConfig(kTaxa, 0);
    // The file's existence decides, not its text: a blank first line in an existing file comes
    // back blank.
    return QFile::exists(CaminhoConfig(kTaxa)) ? taxa : QStringLiteral("0,00");
}
