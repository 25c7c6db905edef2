/*
 * Stores an incoming invoice as steps of one stock transaction: the payable titles, then the
 * product update and ledger row of each line, then the removal of the imported orders. A refusal
 * is thrown as NotaRecusada and undoes the steps before it. A lost race for a row runs everything
 * again, so the steps must work through `tr` and leave the invoice unchanged.
 */
#include "backoffice/NotaEntrada.h"

#include "backoffice/Avisos.h"

#include "backoffice/Compras.h"
#include "backoffice/Estoque.h"
#include "finance/Titulos.h"
#include "platform/db/Banco.h"

using plat::db::Transacao;

namespace {

// Shared by the early check in TituloCadastrado and the one repeated inside the transaction, so
// both apply the same rule.
const QString SqlTitulo = QStringLiteral("select first 1 ID from PAGARQ where DUPLICATA = ?");

// Without installments the supplier is not looked up at all. Otherwise its name, cut to 30
// characters, is copied into each title.
void GravaParcelas(Transacao& tr, const NotaEntrada& n) {
    if (n.parcelas.empty()) return;
    const auto forne =
        tr.executa(QStringLiteral("select NOME from FORNECEDOR where CODIGO = ?"), {n.fornecedor});
    if (forne.vazio()) throw NotaRecusada(kSemFornecedor.toStdString());
    const QString nome = forne.primeiro(QStringLiteral("NOME")).toString().left(30);
    for (const auto& p : n.parcelas) {
        // Another workstation may have stored the number since it was typed.
        if (!tr.executa(SqlTitulo, {p.titulo}).vazio())
            throw NotaRecusada(kTituloRepetido.toStdString());
        DadosTitulo t;
        t.duplicata = p.titulo;
        t.nome = nome;
        t.codigo = n.fornecedor;
        t.valor = p.valor;
        t.emissao = n.data;
        t.vencimento = p.vencimento;
        CriaTitulo(tr, t);
    }
}

void GravaLinhas(Transacao& tr, const NotaEntrada& n) {
    const QString historico = HistoricoNota(n);
    for (const auto& l : n.linhas) {
        if (tr.executa(QStringLiteral("select CODIGO from PRODUTOS where CODIGO = ?"), {l.codigo})
                .vazio())
            throw NotaRecusada(kSemProduto.toStdString());
        // Must come before the ledger row, because it computes the stock before the entry from the
        // ledger. With 10 units at 2.00 and 10 entering at 4.00 the average is 3.00; with the row
        // already written the stock would read 20 and give about 2.67. The two empty values leave
        // the sale price and VALIDADE alone.
        AtualizaEntrada(tr, {l.codigo, l.quantidade, l.custo, std::nullopt, std::nullopt});
        LancamentoEstoque e;
        e.codigo = l.codigo;
        e.data = n.data;
        e.historico = historico;
        e.entrada = l.quantidade;
        e.valor = l.custo;
        e.nfiscal = n.numero;
        GravaLancamento(tr, e);
    }
}

}  // namespace

bool TituloCadastrado(plat::db::Conexao& c, const QString& titulo) {
    return !c.executa(SqlTitulo, {titulo}).vazio();
}

// For invoice 123 the prefix "NF:123 OBS:" takes 11 characters, which leaves 19 for the note.
QString HistoricoNota(const NotaEntrada& n) {
    return (QStringLiteral("NF:") + QString::number(n.numero) + QStringLiteral(" OBS:") +
            n.observacao)
        .left(30);
}

void ProcessaNota(plat::db::Conexao& c, const NotaEntrada& n) {
    EmTransacaoDeEstoque(c, [&](Transacao& tr) {
        GravaParcelas(tr, n);
        GravaLinhas(tr, n);
        for (int pedido : n.pedidos) ExcluiPedido(tr, pedido);
        return 0;
    });
}
