#include "backoffice/Estoque.h"

#include "foundation/Rotinas.h"
#include "foundation/UnitLogon.h"

#include <QVariant>

namespace {

// Values went into the old statements as three-decimal texts; the stored value keeps that.
QVariant TresCasas(const std::optional<double>& v) {
    return v ? QVariant(NumeroSQL(*v).toDouble()) : QVariant();
}

template <typename T>
QVariant Opcional(const std::optional<T>& v) {
    return v ? QVariant(*v) : QVariant();
}

}  // namespace

int GravaLancamento(const LancamentoEstoque& l, plat::db::Transacao* tr) {
    const int id = NovoId(QStringLiteral("ESTFIC"));
    Logon()
        .prepara(QStringLiteral(
            "insert into ESTFIC (ID, CODIGO, DATA, HISTORICO, ENTRADA, SAIDA, VALOR, NFISCAL) "
            "values (?, ?, ?, ?, ?, ?, ?, ?)"))
        .roda(tr, {id, l.codigo, Opcional(l.data), l.historico.left(30), TresCasas(l.entrada),
                   TresCasas(l.saida), TresCasas(l.valor), Opcional(l.nfiscal)});
    return id;
}

int LancaEstoqueInicial(const QString& codigo, double quantidade, const QDate& data) {
    LancamentoEstoque l;
    l.codigo = codigo;
    l.data = data;
    l.historico = HistoricoEstoqueInicial;
    l.entrada = quantidade;
    return GravaLancamento(l);
}

double EstoqueAtual(const QString& codigo) {
    const auto r = Logon().executa(
        QStringLiteral(
            "select sum(ENTRADA) as ENT, sum(SAIDA) as SAI from ESTFIC where CODIGO = ?"),
        {codigo});
    return r.primeiro("ENT").toDouble() - r.primeiro("SAI").toDouble();
}

bool TemLancamento(const QString& codigo) {
    return !Logon()
                .executa(QStringLiteral("select first 1 ID from ESTFIC where CODIGO = ?"), {codigo})
                .vazio();
}
