/*
 * Records stock movements in ESTFIC and updates the product figures that depend on them in
 * PRODUTOS. GravaLancamento writes only the movement; GravaMovimentoManual also updates the
 * product in the same transaction, and CorrigeLancamento passes on the difference a correction
 * makes. Functions that take a Transacao are steps of the caller's transaction, while those that
 * take a Conexao stand on their own. EstoqueAtual sums the movements and does not read ESTGERAL.
 */
#include "backoffice/Estoque.h"

#include "foundation/Rotinas.h"
#include "platform/text/Numeros.h"

#include <QVariant>

using plat::db::Conexao;
using plat::db::Transacao;

namespace {

// Values went into the old statements as three-decimal texts; the stored value keeps that.
QVariant TresCasas(const std::optional<double>& v) {
    return v ? QVariant(NumeroSQL(*v).toDouble()) : QVariant();
}

// A row that was given no code (the header of a composition or a mixed item) leaves CODIGO
// null.
QVariant SemCodigoNulo(const QString& codigo) {
    // Qt tells a null string from an empty one: a QString never assigned is stored as null, while
    // "" is stored as an empty code.
    return codigo.isNull() ? QVariant() : QVariant(codigo);
}

template <typename T>
QVariant Opcional(const std::optional<T>& v) {
    return v ? QVariant(*v) : QVariant();
}

}  // namespace

EstoqueOcupado::EstoqueOcupado()
    : plat::db::Ocupado(
          "O produto está sendo movimentado em outra estação. O movimento não foi gravado; "
          "tente de novo.") {}

// The ID comes from the generator and returns with the same statement. The parameters must follow
// the column list after ID; the history is cut to 30 characters, and absent values are stored as
// null, not zero.
int GravaLancamento(Transacao& tr, const LancamentoEstoque& l) {
    return tr
        .executa(
            QStringLiteral(
                "insert into ESTFIC (ID, CODIGO, DATA, HISTORICO, ENTRADA, SAIDA, VALOR, "
                "NFISCAL, PEDIDO, VENDEDOR, CLIENTE, CAIXA, TERMINAL) values "
                "(gen_id(ESTFIC, 1), ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?) returning ID"),
            {SemCodigoNulo(l.codigo), Opcional(l.data), l.historico.left(30), TresCasas(l.entrada),
             TresCasas(l.saida), TresCasas(l.valor), Opcional(l.nfiscal), Opcional(l.pedido),
             Opcional(l.vendedor), Opcional(l.cliente), Opcional(l.caixa), Opcional(l.terminal)})
        .primeiro(QStringLiteral("ID"))
        .toInt();
}

int GravaLancamento(Conexao& c, const LancamentoEstoque& l) {
    return EmTransacaoDeEstoque(c, [&](Transacao& tr) { return GravaLancamento(tr, l); });
}

int LancaEstoqueInicial(Conexao& c, const QString& codigo, double quantidade, const QDate& data) {
    LancamentoEstoque l;
    l.codigo = codigo;
    l.data = data;
    l.historico = HistoricoEstoqueInicial;
    l.entrada = quantidade;
    return GravaLancamento(c, l);
}

namespace {
const QString SqlEstoqueAtual =
    QStringLiteral("select sum(ENTRADA) as ENT, sum(SAIDA) as SAI from ESTFIC where CODIGO = ?");

// The sums of a code without movements are null and count as 0, so its balance is 0.
double Saldo(const plat::db::Resultado& r) {
    return r.primeiro(QStringLiteral("ENT")).toDouble() -
           r.primeiro(QStringLiteral("SAI")).toDouble();
}
}  // namespace

double EstoqueAtual(Transacao& tr, const QString& codigo) {
    return Saldo(tr.executa(SqlEstoqueAtual, {codigo}));
}

double EstoqueAtual(Conexao& c, const QString& codigo) {
    return Saldo(c.executa(SqlEstoqueAtual, {codigo}));
}

std::optional<double> CustoMedio(double estoque, double medio, double custo, double quantidade) {
    const double total = estoque + quantidade;
    // With nothing left to divide by there is no average, as when 5 units enter a stock of -5.
    if (total == 0) return std::nullopt;
    // 10 units at 2.00 plus 5 at 5.00 give 45 / 15 = 3.00. From -10 at 2.00 the same entry gives 5
    // / -5 = -1, which is refused below.
    const double media = (estoque * medio + custo * quantidade) / total;
    // From a stock below zero the formula means nothing; an average under zero is none.
    if (media < 0 || !plat::text::confereNumero(plat::text::TipoNumero::Dinheiro, media))
        return std::nullopt;
    return media;
}

std::optional<double> SomaEstoqueGeral(Transacao& tr, const QString& codigo, double quantidade) {
    // The addition happens inside the statement, so no figure read earlier overwrites another
    // workstation's change. An exit passes a negative quantity; no value comes back when the code
    // has no product.
    const auto r =
        tr.executa(QStringLiteral("update PRODUTOS set ESTGERAL = coalesce(ESTGERAL, 0) + ? "
                                  "where CODIGO = ? returning ESTGERAL"),
                   {quantidade, codigo});
    if (r.afetadas() == 0 || r.vazio()) return std::nullopt;
    return r.primeiro(QStringLiteral("ESTGERAL")).toDouble();
}

void AtualizaEntrada(Transacao& tr, const EntradaProduto& e) {
    // The lock holds the product row until the transaction ends, so a second entry of the same
    // product waits and averages from the result of this one.
    const auto r = tr.executa(
        QStringLiteral("select MEDIO from PRODUTOS where CODIGO = ? with lock"), {e.codigo});
    std::optional<double> medio;
    if (e.custo) {
        const double antes = NumeroSQL(EstoqueAtual(tr, e.codigo)).toDouble();
        medio = CustoMedio(antes, r.primeiro(QStringLiteral("MEDIO")).toDouble(), *e.custo,
                           e.quantidade.value_or(0));
    }
    // The validity goes with the average: without one, it stays as it was.
    const std::optional<QDate> validade = medio ? e.validade : std::nullopt;
    // A null parameter keeps the column as it is, so one statement serves whichever values the
    // entry brings.
    tr.executa(
        QStringLiteral(
            "update PRODUTOS set MEDIO = coalesce(?, MEDIO), CUSTO = coalesce(?, CUSTO), "
            "VALOR = coalesce(?, VALOR), VALIDADE = coalesce(?, VALIDADE) where CODIGO = ?"),
        {Opcional(medio), Opcional(e.custo), Opcional(e.venda), Opcional(validade), e.codigo});
    if (e.quantidade) SomaEstoqueGeral(tr, e.codigo, *e.quantidade);
}

int GravaMovimentoManual(Conexao& c, const MovimentoManual& m) {
    const LancamentoEstoque& l = m.lancamento;
    return EmTransacaoDeEstoque(c, [&](Transacao& tr) {
        // This must come before GravaLancamento: the average starts from the sum of ESTFIC, and a
        // row already inserted would count this quantity twice.
        if (m.entrada) AtualizaEntrada(tr, {l.codigo, l.entrada, l.valor, m.venda, m.validade});
        const int id = GravaLancamento(tr, l);
        // An exit changes only ESTGERAL; cost and average stay.
        if (!m.entrada && l.saida) SomaEstoqueGeral(tr, l.codigo, -*l.saida);
        return id;
    });
}

bool TemLancamento(Conexao& c, const QString& codigo) {
    // One row is enough to answer, so the query stops at the first.
    return !c.executa(QStringLiteral("select first 1 ID from ESTFIC where CODIGO = ?"), {codigo})
                .vazio();
}

bool CorrigeLancamento(Conexao& c, const CorrecaoLancamento& l) {
    return EmTransacaoDeEstoque(c, [&](Transacao& tr) {
        // The row is locked before its old quantities are read, so they cannot change before the
        // update below.
        const auto r = tr.executa(
            QStringLiteral("select CODIGO, ENTRADA, SAIDA from ESTFIC where ID = ? with lock"),
            {l.id});
        if (r.vazio()) return false;
        const double antes = r.primeiro(QStringLiteral("ENTRADA")).toDouble() -
                             r.primeiro(QStringLiteral("SAIDA")).toDouble();
        tr.executa(QStringLiteral("update ESTFIC set DATA = ?, HISTORICO = ?, ENTRADA = ?, "
                                  "SAIDA = ? where ID = ?"),
                   {Opcional(l.data), l.historico.left(30), TresCasas(l.entrada),
                    TresCasas(l.saida), l.id});
        // The new quantities are rounded as they are stored, so the comparison is with what the
        // row will hold. An entry corrected from 5 to 3 moves ESTGERAL by -2; a change of date or
        // history alone does not touch it.
        const double depois =
            NumeroSQL(l.entrada.value_or(0)).toDouble() - NumeroSQL(l.saida.value_or(0)).toDouble();
        if (depois != antes)
            SomaEstoqueGeral(tr, r.primeiro(QStringLiteral("CODIGO")).toString(), depois - antes);
        return true;
    });
}

bool ExcluiLancamento(Conexao& c, int id) {
    // False means that no row had this ID. The statement deletes from ESTFIC alone and leaves the
    // figures in PRODUTOS as they are.
    return c.executa(QStringLiteral("delete from ESTFIC where ID = ?"), {id}).afetadas() > 0;
}
