/*
 * Sells at the counter: a cart of items, payments and a discount becomes printed texts and the
 * rows of one sale. FechaVendaBalcao checks the amounts first, then inside a stock transaction
 * reads the register, draws the sale number, reads the compositions, has MontaVendaBalcao build
 * the rows and inserts them with the kitchen monitor's. The receipts and header come from
 * MontaVenda, which slip closings share; it is given no items, and their stock rows are added
 * here. The first character of an item's code picks its treatment: an asterisk for a composition,
 * a slash for a mixed item, anything else for a plain product. The functions that lay out text
 * only return lines and touch no database.
 */
#include "checkout/VendaBalcao.h"

#include "backoffice/Estoque.h"
#include "foundation/Rotinas.h"
#include "platform/db/FalhaGravacao.h"
#include "platform/text/Numeros.h"

#include <QVariant>

using plat::text::formataFloat;

namespace {

const QString kDuplo36 = QStringLiteral("====================================");
const QString kTraco36 = QStringLiteral("------------------------------------");

}  // namespace

// The space after the quantity matters: MonitorBalcao looks for the first space in such a text to
// find where the name starts.
QString ProdutoCozinhaBalcao(double quant, const QString& nome) {
    return formataFloat(QStringLiteral("0.##"), quant) + u' ' + nome;
}

// The first piece is cut from the text as it is; the rest is trimmed before each further cut, so
// trailing spaces add no piece. A text of 80 characters without spaces gives 35, 35 and 10. An
// empty text still gives one empty line.
QStringList Pedacos35(const QString& texto) {
    QStringList l{texto.left(35)};
    for (QString resto = texto.mid(35).trimmed(); !resto.isEmpty(); resto = resto.mid(35).trimmed())
        l << resto.left(35);
    return l;
}

QStringList LinhasControleVenda(const QString& empresa, const QDateTime& quando,
                                const QString& item, const QString& complemento) {
    QStringList l{QStringLiteral("CONTROLE VENDA"),
                  empresa,
                  MomentoConta(quando),
                  kDuplo36,
                  QStringLiteral("QUANT  DESCRICAO          "),
                  kDuplo36,
                  item};
    return l + Pedacos35(complemento);
}

QStringList LinhasCozinhaBalcao(const CabecalhoCozinhaBalcao& c,
                                const QVector<ItemCozinhaBalcao>& itens) {
    QStringList l{QStringLiteral("*******  Controle Cozinha  ********"),
                  CentralizaConta(c.empresa),
                  TracoConta,
                  QStringLiteral("SENHA.:") + c.senha,
                  QStringLiteral("COMANDA/MESA.:") + c.mesa,
                  (c.garcom + u' ' + c.nomeGarcom).left(30) + QStringLiteral("##"),
                  MomentoConta(c.quando),
                  kDuplo36,
                  QStringLiteral("QTD   DESCRICAO   "),
                  kDuplo36};
    for (const ItemCozinhaBalcao& i : itens) {
        // An item without a note still takes an empty line here, as Pedacos35 returns at least one
        // piece, besides the blank line that separates the items.
        l << i.produto << Pedacos35(i.obs1);
        l << QString();
    }
    l << kTraco36;
    return l;
}

ItemMonitor MonitorBalcao(const ItemCozinhaBalcao& item) {
    ItemMonitor m;
    m.mesa = QStringLiteral("Balcao");
    m.garcom = QStringLiteral("0");
    m.caixa = 0;
    const int branco = item.produto.indexOf(u' ');
    // In "2 Suco" the space is at 1, so the name is read from 2, for up to 30 characters; a
    // quantity of three characters moves the start to 4 and the limit to 32. Without a space,
    // indexOf gives -1 and the first 28 characters are taken.
    m.produto = item.produto.mid(branco + 1, branco + 1 + 28).trimmed().left(38);
    m.quant = item.quant;
    m.complemento = item.obs1.left(28);
    return m;
}

QStringList LinhasCupomBalcao(const CupomBalcao& c) {
    const QString valor6 = QStringLiteral("######0.00");
    QStringList l = AberturaConta({QStringLiteral("        FECHAMENTO DA CONTA")}, c.opcoes, false);
    l << QStringLiteral(" Cupom:") + c.numVenda + QStringLiteral("   Senha..:") + c.senha
      << MomentoConta(c.momento) << DuploConta << ColunasConta(c.opcoes) << DuploConta;
    for (const ItemBalcao& i : c.itens) {
        const QString preco = FormataNumero(QStringLiteral("####0.00"), 8, i.valor);
        const QString total = FormataNumero(QStringLiteral("####0.00"), 9, i.quant * i.valor);
        const QString quant = plat::text::textoFloat(i.quant);
        // A mixed item's name goes in untrimmed and without its code, even when the coupon is set
        // to show codes.
        if (i.codigo.startsWith(u'/'))
            l << LinhaItemColunas(i.nomep, quant, preco, total);
        else if (c.opcoes.codigoCupom)
            l << LinhaItem(i.codigo.trimmed() + u' ' + i.nomep.trimmed(), quant, preco, total);
        else
            l << LinhaItem(i.nomep.trimmed(), quant, preco, total);
    }
    const double total = TotalBalcao(c.itens);
    l << kDuplo36
      << AjustaTexto(QStringLiteral("Total"), 24) +
             FormataNumero(QStringLiteral("0.00"), 12, total);
    // The items' total is already printed, so a discount adds its own line and a second total:
    // items of 50 with a discount of 5 print 50, 5 and 45.
    if (c.desconto != 0)
        l << LinhaValor(QStringLiteral("Descontos"), FormataNumero(valor6, 12, c.desconto))
          << RepeteTexto(QStringLiteral(" "), 24) + QStringLiteral("------------")
          << AjustaTexto(QStringLiteral("Total"), 24) +
                 FormataNumero(valor6, 12, total - c.desconto);
    for (const auto& [tipo, valor] : c.pagamentos)
        if (valor > 0) l << AjustaTexto(tipo, 24) + FormataNumero(valor6, 12, valor);
    if (c.troco != 0)
        l << AjustaTexto(QStringLiteral("Troco"), 24) + FormataNumero(valor6, 12, c.troco);
    l << QString() << kTraco36;
    for (const QString& r : {c.rodape1, c.rodape2})
        if (!r.trimmed().isEmpty()) l << r;
    l << kTraco36;
    return l;
}

// Customer 0 and the generic consumer both count as having no account.
bool ClienteComConta(int cliente) {
    return cliente != 0 && cliente != ClienteConsumidor;
}

plat::db::Resultado ClienteDigitado(plat::db::Conexao& c, const QString& codigo) {
    // Text that is not a whole number is bound as null; no CODIGO equals null in SQL, so the
    // answer has no rows, as for an unknown customer.
    const auto n = plat::text::leInteiro(codigo.trimmed());
    return c.executa(QStringLiteral("select CODIGO, NOME, BLOQUEIO from CLIENTES where CODIGO = ?"),
                     {n ? QVariant(*n) : QVariant()});
}

QString NomeConsumidor(plat::db::Conexao& c) {
    return c
        .executa(QStringLiteral("select NOME from CLIENTES where CODIGO = ?"), {ClienteConsumidor})
        .primeiro(QStringLiteral("NOME"))
        .toString();
}

// Nothing is rounded here, and an empty list gives 0. The coupon and the sale's rows both take
// their total from this sum.
double TotalBalcao(const QVector<ItemBalcao>& itens) {
    double soma = 0;
    for (const ItemBalcao& i : itens) soma += i.quant * i.valor;
    return soma;
}

namespace {

// The sale's receipts, header and discount as a closing writes them; no items.
DadosVenda VendaDoBalcao(const DadosVendaBalcao& d) {
    DadosVenda v;
    v.numVenda = d.numVenda;
    v.data = d.data;
    v.vencimento = d.data;
    // With the sale's own date as the base and no days added, an amount on account is due on the
    // day of the sale.
    v.prazo = 0;
    v.caixa = d.caixa;
    v.terminal = d.terminal;
    v.cliente = d.cliente;
    v.rotuloCliente = d.nomeCliente;
    v.rotuloComanda = d.nomeCliente;
    v.vendedorMesa = 0;
    v.pagamentos = d.pagamentos;
    v.troco = d.troco;
    v.desconto = d.desconto;
    // The counter has no advance or minimum consumption, so the three amounts are equal. The
    // discount stays in its own field: items of 50 with a discount of 5 leave 50 in all three.
    v.somaItens = v.totalItens = v.devido = TotalBalcao(d.itens);
    return v;
}

}  // namespace

RegistrosVenda MontaVendaBalcao(const DadosVendaBalcao& d) {
    // The items are the counter's, written below.
    RegistrosVenda r = MontaVenda(VendaDoBalcao(d));
    // MontaVenda fills the header as for a slip; from here on it is turned into a counter sale's.
    r.fatura.cliente = d.nomeCliente;
    r.fatura.comanda = 0;
    r.fatura.balcao = FaturaBalcao;
    r.fatura.delyEntrega.reset();
    r.fatura.delyTaxa.reset();

    const QString cliente = QString::number(d.cliente);
    const bool comCliente = ClienteComConta(d.cliente);
    const auto linha = [&] { return LancamentoDaVenda(r, 0, d.cliente); };
    // The price shown is the sold item's, also on an ingredient's row, whose valor holds the
    // ingredient's own. AcrescentaLancamento keeps 29 characters, so the 20 of the anonymous text
    // leave 9 for the price.
    const auto historico = [&](const ItemBalcao& i, bool sempreCliente) {
        const QString valor = plat::text::textoFloat(i.valor);
        return comCliente || sempreCliente
                   ? QStringLiteral("Cli: ") + cliente + QStringLiteral("   Valor: ") + valor
                   : QStringLiteral("Venda Balcao Valor: ") + valor;
    };
    const auto venda = [&](const ItemBalcao& i, const QString& codigo, double saida) {
        LancamentoEstoque l = linha();
        l.codigo = codigo;
        l.nfiscal = d.numVenda;
        l.saida = saida;
        l.valor = i.valor;
        l.historico = historico(i, false);
        AcrescentaLancamento(r, l);
    };
    for (const ItemBalcao& i : d.itens) {
        if (i.codigo.startsWith(u'*')) {
            // The key must be cut exactly as FechaVendaBalcao cuts it when filling kits; a code
            // not found there gives no ingredient rows. Two compositions using 0.5 of a product
            // lower it by 1, both in its stock row and in its running counter.
            for (const IngredienteKit& k : d.kits.value(i.codigo.mid(1, 20).trimmed())) {
                LancamentoEstoque l = linha();
                l.codigo = k.codprod;
                l.saida = i.quant * k.quant;
                l.valor = k.valor;
                l.historico = historico(i, true);
                AcrescentaLancamento(r, l);
                r.baixas << BaixaEstoqueGeral{k.codprod, i.quant * k.quant};
            }
            // The composition itself also gets a row, with its name as the history and no product
            // code set.
            LancamentoEstoque l = linha();
            l.saida = i.quant;
            l.valor = i.valor;
            l.nfiscal = d.numVenda;
            l.historico = i.nomep;
            AcrescentaLancamento(r, l);
        } else if (i.codigo.startsWith(u'/')) {
            // PartesMistas runs before the loop body, so the fraction is set by the first use. One
            // "/10/11/" gives two rows, 000010 and 000011, each taking out 0.5 but carrying the
            // item's full unit price.
            double fracao = 1;
            for (const QString& parte : PartesMistas(i.codigo, &fracao))
                venda(i, CodigoSabor(parte), i.quant * fracao);
        } else {
            venda(i, i.codigo, i.quant);
        }
    }
    return r;
}

ResultadoBalcao FechaVendaBalcao(plat::db::Conexao& c, const PedidoBalcao& p,
                                 const AntesDoCommit& antesDoCommit) {
    DadosVenda confere = VendaDoBalcao(p.dados);
    // VendaDoBalcao leaves the items out, so they are added for the check to reach each quantity
    // and price. A refusal here comes before the transaction starts.
    for (const ItemBalcao& i : p.dados.itens)
        confere.itens << ItemVenda{0, i.mesa, i.codigo, i.nomep, i.quant, i.valor, 0};
    ConfereValoresVenda(confere);
    int numero = 0;  // of the try under way: the one a commit in doubt wrote
    const QString banco = antesDoCommit ? NomeDoBanco(c) : QString();
    try {
        return EmTransacaoDeEstoque(c, [&](plat::db::Transacao& tr) {
            // A fresh copy for each run of the block, so a repeated one starts again from the
            // window's values.
            DadosVendaBalcao d = p.dados;
            d.caixa = tr.executa(QStringLiteral("select first 1 CAIXA from CONTCAIXA"))
                          .primeiro(QStringLiteral("CAIXA"))
                          .toInt();
            if (d.caixa == 0) throw VendaRecusada(MsgCaixaFechado);
            // A generator stands outside the transaction: a sale rolled back after this point does
            // not give its number back, and the numbering keeps a gap.
            d.numVenda = tr.executa(QStringLiteral("select first 1 gen_id(BORDA, 1) as TESTE "
                                                   "from GERAID"))
                             .primeiro(QStringLiteral("TESTE"))
                             .toInt();
            numero = d.numVenda;
            // Compositions the window may have loaded are dropped and read again in this
            // transaction, each code once however many items use it.
            d.kits.clear();
            for (const ItemBalcao& i : d.itens) {
                if (!i.codigo.startsWith(u'*')) continue;
                const QString kit = i.codigo.mid(1, 20).trimmed();
                if (!d.kits.contains(kit)) d.kits.insert(kit, IngredientesKit(tr, kit));
            }
            const RegistrosVenda r = MontaVendaBalcao(d);
            GravaVenda(tr, r);
            for (const ItemMonitor& m : p.monitor) GravaMonitorCozinha(tr, m);
            // Placed after all the inserts, so a failed one leaves nothing kept for a sale that
            // was not written. The bill is empty because the counter closes no slip.
            if (antesDoCommit) antesDoCommit(d.numVenda, {}, MarcaDaVenda(banco, r));
            return ResultadoBalcao{d.numVenda, d.data};
        });
    } catch (const EstoqueOcupado&) {
        throw VendaRecusada(MsgVendaEmUso);
    } catch (const plat::db::Erro& e) {
        // Tested first, since a commit without an answer may have gone through and must not be
        // told as a failed write. The number lets the caller look the sale up with VendaGravada.
        if (e.emDuvida()) throw VendaEmDuvida(numero, {});
        throw VendaRecusada(plat::db::TextoFalhaGravacao(e, MsgVendaNaoGravada));
    }
}
