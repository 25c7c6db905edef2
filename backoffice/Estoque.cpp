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

double EstoqueAtual(const QString& codigo, plat::db::Transacao* tr) {
    const auto r = Logon()
                       .prepara(QStringLiteral("select sum(ENTRADA) as ENT, sum(SAIDA) as SAI "
                                               "from ESTFIC where CODIGO = ?"))
                       .roda(tr, {codigo});
    return r.primeiro("ENT").toDouble() - r.primeiro("SAI").toDouble();
}

std::optional<double> CustoMedio(double estoque, double medio, double custo, double quantidade) {
    const double total = estoque + quantidade;
    if (total == 0) return std::nullopt;
    return (estoque * medio + custo * quantidade) / total;
}

void SomaEstoqueGeral(const QString& codigo, double quantidade, plat::db::Transacao* tr) {
    Logon()
        .prepara(QStringLiteral(
            "update PRODUTOS set ESTGERAL = coalesce(ESTGERAL, 0) + ? where CODIGO = ?"))
        .roda(tr, {quantidade, codigo});
}

void AtualizaEntrada(const EntradaProduto& e, double estoqueAntes, plat::db::Transacao& tr) {
    std::optional<double> medio;
    if (e.custo) {
        const auto r = tr.executa(
            QStringLiteral("select MEDIO from PRODUTOS where CODIGO = ? with lock"), {e.codigo});
        medio = CustoMedio(NumeroSQL(estoqueAntes).toDouble(), r.primeiro("MEDIO").toDouble(),
                           *e.custo, e.quantidade.value_or(0));
    }
    Logon()
        .prepara(QStringLiteral(
            "update PRODUTOS set MEDIO = coalesce(?, MEDIO), CUSTO = coalesce(?, CUSTO), "
            "VALOR = coalesce(?, VALOR), VALIDADE = coalesce(?, VALIDADE) where CODIGO = ?"))
        .roda(&tr, {Opcional(medio), Opcional(e.custo), Opcional(e.venda), Opcional(e.validade),
                    e.codigo});
    if (e.quantidade) SomaEstoqueGeral(e.codigo, *e.quantidade, &tr);
}

int GravaMovimentoManual(const MovimentoManual& m) {
    const LancamentoEstoque& l = m.lancamento;
    auto tr = Logon().inicia();
    const double antes = m.entrada ? EstoqueAtual(l.codigo, tr.get()) : 0;
    const int id = GravaLancamento(l, tr.get());
    if (m.entrada)
        AtualizaEntrada({l.codigo, l.entrada, l.valor, m.venda, m.validade}, antes, *tr);
    else if (l.saida)
        SomaEstoqueGeral(l.codigo, -*l.saida, tr.get());
    tr->commit();
    return id;
}

bool TemLancamento(const QString& codigo) {
    return !Logon()
                .executa(QStringLiteral("select first 1 ID from ESTFIC where CODIGO = ?"), {codigo})
                .vazio();
}
