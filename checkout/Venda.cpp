/*
 * Closes a slip into a sale. FechaVenda locks the slips, checks that they are still as the
 * operator saw them, takes a sale number, and has MontaVenda turn the figures into rows without
 * touching the database. GravaVenda writes those rows and the slips are deleted, all in one
 * transaction, which may be run again from the start after a conflict or a lost connection. When
 * the commit's outcome is unknown, the caller gets number and bill in VendaEmDuvida, and
 * VendaGravada, FaturasDaVenda and MesmaVenda serve to find out later whether the sale was stored.
 */
#include "checkout/Venda.h"

#include "foundation/Comanda.h"
#include "foundation/Rotinas.h"
#include "platform/db/FalhaGravacao.h"
#include "platform/text/Numeros.h"

#include <QVariant>

#include <algorithm>
#include <cmath>
#include <map>
#include <mutex>

using plat::db::Conexao;
using plat::db::Transacao;

namespace {

// Longest historico, in characters, that AcrescentaLancamento lets through.
constexpr int LimiteHistorico = 29;

// Values went into the old statements as three-decimal texts; the stored value keeps that.
double TresCasas(double v) {
    // Rounds by way of the text, so 10.12345 becomes 10.123. Values compared with stored ones must
    // pass through here too.
    return NumeroSQL(v).toDouble();
}

template <typename T>
QVariant Opcional(const std::optional<T>& v) {
    // An empty optional becomes an invalid QVariant, which is bound as NULL.
    return v ? QVariant(*v) : QVariant();
}

QString Duplicata(const QString& prefixo, int numVenda) {
    // For example, prefix 01 and sale 123 give \"01-000123\".
    return prefixo + u'-' + TextoVenda(numVenda);
}

}  // namespace

bool SaldoEmFalta(double saldo) {
    // Rounding to cents comes first, so -0.004 counts as zero and gives true, while -0.01 gives
    // false.
    return plat::text::arredondaCentavos(saldo) >= 0;
}

bool DescontoValido(double desconto, double itens, double acrescimos, double antecipado) {
    using plat::text::arredondaCentavos;
    // A discount may exceed neither the items nor what is left to pay. Items 100, additions 10 and
    // advance 30 give min(100, 80) = 80; without the advance it is min(100, 110) = 100, so
    // additions alone never raise the limit above the items.
    const double limite = std::min(itens, itens + acrescimos - antecipado);
    // An advance beyond the bill leaves room for no discount; a discount of zero is none.
    return arredondaCentavos(desconto) >= 0 &&
           arredondaCentavos(desconto) <= std::max(0.0, arredondaCentavos(limite));
}

bool FicaEmConta(const QString& bx) {
    // Only an exact capital \"S\" means paid at once; an empty, null or lower-case mark leaves the
    // payment on account.
    return bx != QStringLiteral("S");
}

QString TextoVenda(int numVenda) {
    // Padded with zeros to six digits, as in 000123 for 123. Duplicate numbers, bill and messages
    // all use this form.
    return FormataNumero(QStringLiteral("000000"), 6, double(numVenda)).trimmed();
}

QStringList PartesMistas(const QString& codigo, double* fracao) {
    // Takes up to 20 characters after the leading slash and cuts a part at each following slash.
    // \"/000010/000020/\" gives two parts and the fraction 0.5. Text after the last slash is no
    // part, so a code must end in a slash for its last flavour to count.
    QString resto = codigo.mid(1, 20);
    QStringList partes;
    for (int i = 0; i < 4; ++i) {
        const int barra = resto.left(20).indexOf(u'/');
        if (barra < 0) break;
        partes << resto.left(barra);
        resto = resto.mid(barra + 1, 20);
    }
    // Indexed by the number of parts, which the loop keeps between 0 and 4; a longer loop needs a
    // longer table. No part at all counts as a whole item.
    static const double fracoes[] = {1, 1, 0.5, 0.33, 0.25};
    if (fracao) *fracao = fracoes[partes.size()];
    return partes;
}

QString CodigoSabor(const QString& parte) {
    return CodigoSeisDigitos(parte.trimmed());
}

QVector<IngredienteKit> IngredientesKit(Transacao& tr, const QString& kit) {
    QVector<IngredienteKit> lista;
    // The left join keeps an ingredient whose product is missing; its null price then reads as 0,
    // and its quantity still leaves stock.
    const auto r = tr.executa(QStringLiteral("select K.CODPROD, K.QUANT, P.VALOR from KITPROD K "
                                             "left join PRODUTOS P on P.CODIGO = K.CODPROD "
                                             "where K.CODIGO = ? order by K.ID"),
                              {kit});
    for (const auto& l : r.linhas())
        lista << IngredienteKit{l.at(0).toString(), l.at(1).toDouble(), l.at(2).toDouble()};
    return lista;
}

// Fills only what all stock rows of a sale share. Code, quantity, value, historico and nfiscal are
// left to the caller, and r must already hold number, date, register and terminal.
LancamentoEstoque LancamentoDaVenda(const RegistrosVenda& r, int vendedor, int cliente) {
    LancamentoEstoque l;
    l.data = r.data;
    l.pedido = r.numVenda;
    l.vendedor = vendedor;
    l.cliente = cliente;
    l.caixa = r.caixa;
    l.terminal = r.terminal;
    return l;
}

void AcrescentaLancamento(RegistrosVenda& r, LancamentoEstoque l) {
    // Every stock row of MontaVenda passes here, so the texts can be composed freely and are cut
    // in one place.
    l.historico = l.historico.left(LimiteHistorico);
    r.estoque << l;
}

RegistrosVenda MontaVenda(const DadosVenda& d) {
    // These fields are set first because LancamentoDaVenda reads them from r for each stock row
    // below.
    RegistrosVenda r;
    r.numVenda = d.numVenda;
    r.data = d.data;
    r.caixa = d.caixa;
    r.terminal = d.terminal;
    r.vendedor = d.vendedorMesa;

    // The advance was received earlier, so its row is issued, due and settled on the sale's date.
    // The prefix is the first two characters of notaAntecipado.
    if (d.antecipado > 0)
        r.duplicatas << DuplicataVenda{Duplicata(d.notaAntecipado.left(2), d.numVenda),
                                       d.cliente,
                                       d.rotuloCliente,
                                       d.data,
                                       d.data,
                                       d.data,
                                       d.antecipado};
    QVector<PagamentoVenda> pagamentos = d.pagamentos;
    // Sorted on a copy by payment code; the stable sort keeps payments of equal code in the order
    // entered.
    std::stable_sort(
        pagamentos.begin(), pagamentos.end(),
        [](const PagamentoVenda& a, const PagamentoVenda& b) { return a.cod < b.cod; });
    for (const PagamentoVenda& p : pagamentos) {
        if (p.valor == 0) continue;
        // A settled payment falls due on vencimento and is marked paid on the sale's date. One on
        // account falls due prazo days later and has no BAIXA: with a prazo of 30, 1 March becomes
        // 31 March.
        const bool baixa = !FicaEmConta(p.bx);
        r.duplicatas << DuplicataVenda{
            Duplicata(FormataNumero(QStringLiteral("00"), 0, p.cod).trimmed(), d.numVenda),
            d.cliente,
            d.rotuloCliente,
            d.data,
            baixa ? d.vencimento : d.vencimento.addDays(d.prazo),
            baixa ? std::optional<QDate>(d.data) : std::nullopt,
            p.valor};
    }
    // Change is a negative row, so that the rows add up to what was kept: 50 received for a bill
    // of 42 gives 50 and -8, which make 42.
    if (d.troco > 0)
        r.duplicatas << DuplicataVenda{Duplicata(QStringLiteral("01"), d.numVenda),
                                       d.cliente,
                                       d.rotuloComanda,
                                       d.data,
                                       d.data,
                                       d.data,
                                       -d.troco};

    r.fatura.nota = d.numVenda;
    r.fatura.cliente = d.rotuloComanda.left(24);
    r.fatura.valor = d.devido;
    r.fatura.vendedor = d.vendedorMesa;
    // The comanda number is the text before \" - \": \"12 - Ana\" gives 12. Without the separator
    // the whole text is read, and a text that is no number gives 0.
    const int traco = d.rotuloComanda.indexOf(QStringLiteral(" - "));
    r.fatura.comanda =
        plat::text::leInteiro(traco < 0 ? d.rotuloComanda : d.rotuloComanda.left(traco))
            .value_or(0);
    r.fatura.delyEntrega = d.delyEntrega;
    r.fatura.delyTaxa = d.delyTaxa;

    // The service charge is shared among waiters by what each one sold. With items of 100 and a
    // charge of 10, a waiter who sold 60 gets 60 * 10 / 100 = 6. A zero total gives a share of 0,
    // as there is nothing to divide by.
    if (d.servico != 0) {
        // Waiters in the text order of their codes.
        std::map<QString, double> porGarcom;
        for (const ItemVenda& i : d.itens) porGarcom[QString::number(i.vend)] += i.quant * i.valor;
        for (const auto& [garcom, soma] : porGarcom)
            r.servicos << ServicoVenda{TipoServicoTaxa, garcom,
                                       d.totalItens != 0 ? soma * d.servico / d.totalItens : 0};
    }
    if (d.couver != 0) r.servicos << ServicoVenda{TipoServicoCouvert, d.codigoCouver, d.couver};
    if (d.taxaEntrega != 0)
        r.servicos << ServicoVenda{TipoServicoEntrega, QString::number(d.vendedorMesa),
                                   d.taxaEntrega};
    // A discount belongs to no waiter, so its CODIGO is stored as NULL, and its value is kept
    // positive; TIPO tells it apart.
    if (d.desconto != 0) r.servicos << ServicoVenda{TipoServicoDesconto, std::nullopt, d.desconto};

    const bool delivery = d.taxaEntrega > 0;
    const QString cliente = QString::number(d.cliente);
    const auto linha = [&](int vendedor) { return LancamentoDaVenda(r, vendedor, d.cliente); };
    const auto acrescenta = [&r](LancamentoEstoque l) { AcrescentaLancamento(r, std::move(l)); };
    // The text depends on the kind of sale: counter sales show only the price, deliveries the
    // item's name, and other sales the client's code and price.
    const auto historicoItem = [&](const ItemVenda& i) {
        if (!d.vendaComCliente)
            return QStringLiteral("Venda Balcao Valor: ") + plat::text::textoFloat(i.valor);
        if (delivery) return QStringLiteral("#DELIvery ") + i.nomep;
        return QStringLiteral("Cli: ") + cliente + QStringLiteral("   Valor: ") +
               plat::text::textoFloat(i.valor);
    };
    // One stock row for each ingredient. Two kits using 0.5 each, as half of a mixed item, take
    // out 2 * 0.5 * 0.5 = 0.5. The row's value is the ingredient's own price, while the text shows
    // the sold item's. A kit absent from d.kits gives no rows, so the caller must load every kit
    // beforehand.
    const auto ingredientes = [&](const ItemVenda& i, const QString& kit, double fator) {
        for (const IngredienteKit& k : d.kits.value(kit)) {
            LancamentoEstoque l = linha(i.vend);
            l.codigo = k.codprod;
            l.saida = i.quant * k.quant * fator;
            l.valor = k.valor;
            l.historico = QStringLiteral("Cli: ") + cliente + QStringLiteral("Cx:") +
                          QString::number(d.caixa) + QStringLiteral(" Valor:") +
                          plat::text::textoFloat(i.valor);
            acrescenta(l);
        }
    };

    // When the total charged is above the sum of the items, the rest is entered as one unit of
    // code \"0\", so the numbered rows add up to the total: 50 charged for items of 38 gives a row
    // of 12. It goes to the first item's waiter, or to 0 without items.
    const double diferenca = d.totalItens - d.somaItens;
    if (diferenca > 0) {
        LancamentoEstoque l = linha(d.itens.isEmpty() ? 0 : d.itens.first().vend);
        l.codigo = QStringLiteral("0");
        l.saida = 1;
        l.valor = diferenca;
        l.nfiscal = d.numVenda;
        l.historico = (delivery ? QStringLiteral("#DELIvery  Cli: ") : QStringLiteral("Cli: ")) +
                      cliente + QStringLiteral("   Consumacao ");
        acrescenta(l);
    }
    for (const ItemVenda& i : d.itens) {
        // A kit, marked by \"*\". Its ingredients leave stock in rows without nfiscal, and one
        // numbered row without a product code carries the name and price sold. A reprint selects
        // by NFISCAL and so shows the kit as one line.
        if (i.codigo.startsWith(u'*')) {
            ingredientes(i, i.codigo.mid(1, 20).trimmed(), 1);
            LancamentoEstoque l = linha(i.vend);
            l.saida = i.quant;
            l.valor = i.valor;
            l.nfiscal = d.numVenda;
            l.historico = i.nomep;
            acrescenta(l);
        } else if (i.codigo.startsWith(u'/')) {
            // A mixed item, marked by \"/\", works the same way: this numbered row carries the
            // full quantity and price, and the rows for its parts follow without nfiscal.
            LancamentoEstoque l = linha(i.vend);
            l.saida = i.quant;
            l.valor = i.valor;
            l.nfiscal = d.numVenda;
            l.historico = i.nomep;
            acrescenta(l);
            double fracao = 1;
            for (const QString& parte : PartesMistas(i.codigo, &fracao)) {
                // Two slashes in a row leave a blank part. It gives no stock row but was counted
                // in the fraction.
                if (parte.trimmed().isEmpty()) continue;
                // A part may itself be a kit; its ingredients are then scaled by the part's
                // fraction.
                if (parte.startsWith(u'*')) {
                    ingredientes(i, parte.mid(1, 14).trimmed(), fracao);
                    continue;
                }
                LancamentoEstoque p = linha(i.vend);
                p.codigo = CodigoSabor(parte);
                // Two items of two flavours take 2 * 0.5 = 1 of each. The value stays the full
                // price of the item.
                p.saida = i.quant * fracao;
                p.valor = i.valor;
                p.historico = historicoItem(i);
                acrescenta(p);
            }
        } else {
            LancamentoEstoque l = linha(i.vend);
            l.codigo = i.codigo;
            l.saida = i.quant;
            l.valor = i.valor;
            l.nfiscal = d.numVenda;
            l.historico = historicoItem(i);
            acrescenta(l);
        }
    }
    return r;
}

// Runs in the caller's transaction and does not commit, so a failure at any insert leaves the
// decision on the whole sale to the caller.
void GravaVenda(Transacao& tr, const RegistrosVenda& r) {
    for (const DuplicataVenda& p : r.duplicatas)
        tr.executa(
            QStringLiteral("insert into RECARQ (DUPLICATA, CODIGO, NOME, EMISSAO, "
                           "VENCIMENTO, BAIXA, VALOR, VENDEDOR, NFISCAL, CAIXA, TERMINAL) "
                           "values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
            {p.duplicata, p.codigo, p.nome.left(30), p.emissao, p.vencimento, Opcional(p.baixa),
             TresCasas(p.valor), r.vendedor, r.numVenda, r.caixa, r.terminal});
    const FaturaVenda& f = r.fatura;
    tr.executa(QStringLiteral("insert into FATURA (NOTA, CAIXA, DATA, CLIENTE, VALOR, VENDEDOR, "
                              "COMANDA, DELYENTREGA, DELYTAXA, TERMINAL, BALCAO) "
                              "values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
               {f.nota, r.caixa, r.data, f.cliente, TresCasas(f.valor), f.vendedor, f.comanda,
                Opcional(f.delyEntrega), f.delyTaxa ? QVariant(TresCasas(*f.delyTaxa)) : QVariant(),
                r.terminal, Opcional(f.balcao)});
    for (const ServicoVenda& s : r.servicos)
        tr.executa(QStringLiteral("insert into SERVICO (TIPO, CODIGO, VALOR, DATA, CAIXA, "
                                  "CONTROLE, TERMINAL) values (?, ?, ?, ?, ?, ?, ?)"),
                   {s.tipo, Opcional(s.codigo), TresCasas(s.valor), r.data, r.caixa, r.numVenda,
                    r.terminal});
    for (const LancamentoEstoque& l : r.estoque) GravaLancamento(tr, l);
    for (const BaixaEstoqueGeral& b : r.baixas)
        tr.executa(QStringLiteral("update PRODUTOS set ESTGERAL = coalesce(ESTGERAL, 0) - ? "
                                  "where CODIGO = ?"),
                   {TresCasas(b.quantidade), b.codigo});
}

// The text is held as UTF-8 in the base exception, and texto() decodes it the same way, so accents
// survive.
VendaRecusada::VendaRecusada(const QString& texto) : std::runtime_error(texto.toStdString()) {}

QString VendaRecusada::texto() const {
    return QString::fromStdString(what());
}

// Carries the number and bill of the try whose commit is in doubt, so the caller can check the
// sale and still print it.
VendaEmDuvida::VendaEmDuvida(int numVenda, QStringList conta)
    : std::runtime_error(plat::db::MsgGravacaoIncerta.toStdString()),
      numVenda_(numVenda),
      conta_(std::move(conta)) {}

QString MsgVendaGravadaNaQueda(const QString& venda) {
    return QStringLiteral(
               "|   A conexão com o servidor caiu durante a gravação... a venda %1 foi "
               "gravada   |")
        .arg(venda);
}

QString MsgVendaPerdida(const QString& venda, double total) {
    // All four texts go into one arg call, which replaces the markers in a single pass; in chained
    // calls, a marker inside an inserted text would be replaced as well.
    return QStringLiteral(
               "|   %1: a venda %2, de R$ %3, não ficou registrada, confirme a venda "
               "de novo   |\n\n%4")
        .arg(plat::db::MsgFalhaGravacao, venda,
             plat::text::formataFloat(QStringLiteral("0.00"), total), plat::db::MsgConexaoPerdida);
}

QString MsgVendaIncerta(const QString& venda) {
    return QStringLiteral(
               "|   A conexão com o servidor caiu durante a gravação... ainda não se "
               "sabe se a venda %1 foi gravada: ela será conferida assim que o servidor "
               "responder   |")
        .arg(venda);
}

QString MsgVendaGravadaAntes(const QString& venda) {
    return QStringLiteral(
               "|   A venda %1 foi gravada; o que faltava imprimir foi enviado à impressora   |")
        .arg(venda);
}

QString MsgLancamentoGravadoAntes(const QString& item) {
    return QStringLiteral(
               "|   O item %1 foi lançado; o pedido da cozinha foi enviado à impressora   |")
        .arg(item);
}

QString MsgLancamentoNaoGravadoAntes(const QString& item) {
    return QStringLiteral("|   O item %1 não foi lançado: ele não está no banco de dados   |")
        .arg(item);
}

QString MsgPendenteDeOutroBanco(const QString& deQue, const QString& arquivo) {
    return QStringLiteral(
               "|   O que ficou por imprimir %1 é de outro banco de dados e não pôde ser conferido "
               "neste. Nada foi impresso; confira à mão pelo que ficou guardado em %2   |")
        .arg(deQue, arquivo);
}

QString MsgVendaNaoGravadaAntes(const QString& venda, double total) {
    return QStringLiteral(
               "|   A venda %1, de R$ %2, não foi gravada: ela não está no banco de dados   |")
        .arg(venda, plat::text::formataFloat(QStringLiteral("0.00"), total));
}

QString MsgVendaNaoConferida(const QString& venda, const QString& arquivo) {
    return QStringLiteral(
               "|   A venda %1 não pôde ser conferida: o banco de dados tem outra venda com esse "
               "número. Nada foi impresso; confira-a à mão pelo que ficou guardado em %2   |")
        .arg(venda, arquivo);
}

std::optional<bool> VendaGravada(Conexao& c, int numVenda) {
    // FATURA alone can answer for the whole sale, because GravaVenda writes it in the same
    // transaction as the other rows. This looks at the number only; MesmaVenda tells whether the
    // row is really that sale.
    return c.apura(QStringLiteral("select NOTA from FATURA where NOTA = ?"), {numVenda});
}

QString NomeDoBanco(Conexao& c) {
    // Names are remembered for the life of the process, by the connection's banco option, and
    // shared by all threads under the mutex.
    static std::mutex trava;
    static QHash<QString, QString> nomes;
    {
        const std::lock_guard<std::mutex> l(trava);
        if (const auto i = nomes.constFind(c.opcoes().banco); i != nomes.cend()) return *i;
    }
    // The server is asked with the lock released, so a slow answer does not hold up other threads.
    // Two threads may both ask, and then store under the same key. A failed query throws before
    // the insert, so nothing wrong is remembered.
    const QString nome =
        c.executa(QStringLiteral("select rdb$get_context('SYSTEM', 'DB_NAME') as NOME "
                                 "from RDB$DATABASE"))
            .primeiro(QStringLiteral("NOME"))
            .toString();
    const std::lock_guard<std::mutex> l(trava);
    nomes.insert(c.opcoes().banco, nome);
    return nome;
}

QVector<FaturaLida> FaturasDaVenda(Conexao& c, int numVenda) {
    const auto linhas = c.executa(
        QStringLiteral("select CAIXA, TERMINAL, VALOR from FATURA where NOTA = ?"), {numVenda});
    QVector<FaturaLida> r;
    for (const auto& l : linhas.linhas())
        r << FaturaLida{l.at(0).toInt(), l.at(1).toInt(), l.at(2).toDouble()};
    return r;
}

// One matching row is enough and an empty list gives false. Values within half a cent are equal,
// so 25.000 matches 25.004 but not 25.01. The mark's database name is not compared here and is
// left to the caller.
bool MesmaVenda(const MarcaVenda& m, const QVector<FaturaLida>& linhas) {
    return std::any_of(linhas.begin(), linhas.end(), [&](const FaturaLida& f) {
        return m.caixa == f.caixa && m.terminal == f.terminal &&
               std::abs(m.valor - f.valor) < 0.005;
    });
}

MarcaVenda MarcaDaVenda(const QString& banco, const RegistrosVenda& r) {
    // The value is rounded as GravaVenda rounds it, so the mark holds what FATURA will store.
    return MarcaVenda{banco, r.caixa, r.terminal, TresCasas(r.fatura.valor)};
}

namespace {

// A template because ItensDasMesas reads through a connection and FechaVenda inside its
// transaction. Both need the same query and the same order by ID, since MesmosItens compares
// position by position.
template <typename Executor>
QVector<ItemVenda> LeItens(Executor& tr, const QString& mesa) {
    QVector<ItemVenda> itens;
    const auto r = tr.executa(QStringLiteral("select ID, MESA, CODIGO, NOMEP, QUANT, VALOR, VEND "
                                             "from MESA where MESA = ? order by ID"),
                              {mesa});
    for (const auto& l : r.linhas())
        itens << ItemVenda{l.at(0).toInt(),    l.at(1).toString(), l.at(2).toString(),
                           l.at(3).toString(), l.at(4).toDouble(), l.at(5).toDouble(),
                           l.at(6).toInt()};
    return itens;
}

bool MesmosItens(const QVector<ItemVenda>& a, const QVector<ItemVenda>& b) {
    if (a.size() != b.size()) return false;
    // Exact comparison of quantities and prices suits values read from the same columns. A changed
    // name alone does not count as a change.
    for (int i = 0; i < a.size(); ++i)
        if (a[i].id != b[i].id || a[i].codigo != b[i].codigo || a[i].quant != b[i].quant ||
            a[i].valor != b[i].valor || a[i].vend != b[i].vend)
            return false;
    return true;
}

}  // namespace

QVector<ItemVenda> ItensDasMesas(Conexao& c, const QStringList& mesas) {
    QVector<ItemVenda> itens;
    // Items follow the order of the given slips. FechaVenda reads them in the order of p.mesas, so
    // a list meant for itensVistos must be read with the slips in that order.
    for (const QString& m : mesas) itens += LeItens(c, m);
    return itens;
}

void ConfereValores(const QVector<double>& valores) {
    for (const double v : valores)
        if (!plat::text::confereNumero(plat::text::TipoNumero::Dinheiro, v))
            throw VendaRecusada(MsgValorForaDoLimite);
}

void ConfereValoresVenda(const DadosVenda& d) {
    // First every amount must fit the money range, including those that may be negative; the sign
    // is checked afterwards.
    QVector<double> valores = {d.antecipado, d.devido, d.troco,       d.somaItens, d.totalItens,
                               d.servico,    d.couver, d.taxaEntrega, d.desconto,  d.delyTaxa};
    for (const PagamentoVenda& p : d.pagamentos) valores << p.valor;
    // The product is checked, since quantity and price may each be acceptable while their product
    // is too large.
    for (const ItemVenda& i : d.itens) valores << i.quant * i.valor;
    ConfereValores(valores);
    // Amounts charged or received: one below zero would write negative takings.
    QVector<double> cobrados = {d.devido, d.troco, d.servico, d.couver, d.taxaEntrega, d.desconto};
    for (const PagamentoVenda& p : d.pagamentos) cobrados << p.valor;
    // Rounded first, so a remainder such as -0.004 left by arithmetic passes as zero.
    for (const double v : cobrados)
        if (plat::text::arredondaCentavos(v) < 0) throw VendaRecusada(MsgValorForaDoLimite);
    if (!DescontoValido(d.desconto, d.totalItens, d.servico + d.couver + d.taxaEntrega,
                        d.antecipado))
        throw VendaRecusada(MsgValorForaDoLimite);
}

ResultadoFechamento FechaVenda(Conexao& c, const PedidoFechamento& p,
                               const AntesDoCommit& antesDoCommit) {
    if (p.mesas.isEmpty()) throw VendaRecusada(MsgComandaNaoLocalizada);
    // Refuses impossible figures before the server is asked for anything.
    ConfereValoresVenda(p.dados);
    // The first slip is the main one: its header gives advance, waiter, delivery data and time for
    // the whole sale, and the others are only joined to it.
    const QString mesa = p.mesas.first();
    // The name is needed only for the mark given to antesDoCommit, and is fetched once, outside
    // the closing transaction.
    const QString banco = antesDoCommit ? NomeDoBanco(c) : QString();
    // The try under way: its number and bill are what a commit in doubt wrote.
    ResultadoFechamento res;
    // One complete try, which ComRetentativa may run several times. It must therefore read
    // everything afresh and change neither p nor p.dados.
    const auto fecha = [&] {
        res = ResultadoFechamento{};
        auto tr = c.inicia();
        // Lock in slip order, so that two closings of joined slips never wait on each other.
        QStringList ordem = p.mesas;
        std::sort(ordem.begin(), ordem.end());
        // A slip named twice is locked once.
        ordem.removeDuplicates();
        plat::db::Resultado cab;
        for (const QString& m : ordem) {
            // \"with lock\" holds the header row until the transaction ends, so no other station
            // can close or change it between the checks below and the commit.
            auto r = tr->executa(
                QStringLiteral("select MESA, VALOR, VENDEDOR, DELIVERY, HORA, DELYENTREGA, "
                               "DELYTAXA from CABMESA where MESA = ? with lock"),
                {m});
            if (r.vazio()) throw VendaRecusada(MsgComandaNaoLocalizada);
            if (m == mesa) cab = std::move(r);
        }
        QVector<ItemVenda> itens;
        for (const QString& m : p.mesas) itens += LeItens(*tr, m);
        // The items and the advance must be those the operator saw, or the payments entered would
        // belong to another bill. The advance is compared at three decimals, as it is stored.
        if (!MesmosItens(itens, p.itensVistos) ||
            TresCasas(cab.primeiro("VALOR").toDouble()) != TresCasas(p.antecipadoVisto))
            throw VendaRecusada(MsgComandaAlterada);

        DadosVenda d = p.dados;
        d.itens = itens;
        // Checked again because the items now come from the database and not from the caller.
        ConfereValoresVenda(d);
        for (const ItemVenda& i : itens) {
            // The kit codes are cut exactly as in MontaVenda, 20 characters alone and 14 inside a
            // mixed item. If the two differed, its lookup would find no kit and the ingredients
            // would not leave stock.
            QStringList kits;
            if (i.codigo.startsWith(u'*')) kits << i.codigo.mid(1, 20).trimmed();
            if (i.codigo.startsWith(u'/'))
                for (const QString& parte : PartesMistas(i.codigo))
                    if (parte.startsWith(u'*')) kits << parte.mid(1, 14).trimmed();
            for (const QString& kit : kits) {
                if (!d.kits.contains(kit)) d.kits.insert(kit, IngredientesKit(*tr, kit));
            }
        }
        d.caixa = tr->executa(QStringLiteral("select first 1 CAIXA from CONTCAIXA"))
                      .primeiro(QStringLiteral("CAIXA"))
                      .toInt();
        // Register 0 means that no cash period is open. It is read inside the transaction, so the
        // sale goes to the period open now, not when the window came up.
        if (d.caixa == 0) throw VendaRecusada(MsgCaixaFechado);
        d.delyEntrega = cab.primeiro("DELYENTREGA").toInt();
        d.delyTaxa = cab.primeiro("DELYTAXA").toDouble();

        // A Firebird generator is not rolled back: each try takes a new number, and an abandoned
        // one leaves a gap.
        d.numVenda = tr->executa(QStringLiteral("select first 1 gen_id(BORDA, 1) as TESTE "
                                                "from GERAID"))
                         .primeiro(QStringLiteral("TESTE"))
                         .toInt();

        if (p.imprime) {
            tr->executa(QStringLiteral("delete from COZINHA2 where MESA = ?"), {mesa});
            tr->executa(QStringLiteral(
                            "update CABMESA set VENDEDOR = 1 where MESA = ? and VENDEDOR is null"),
                        {mesa});
        }
        // The bill gives a slip without a waiter waiter 1; without the bill it stays 0.
        const QVariant garcom = cab.primeiro("VENDEDOR");
        d.vendedorMesa = !garcom.isNull() ? garcom.toInt() : p.imprime ? 1 : 0;

        // Stored before the commit, because the catch below reads it from res when the commit's
        // outcome is unknown.
        res.numVenda = d.numVenda;
        if (p.imprime) {
            ContaFechamento conta = p.conta;
            conta.mesa = cab.primeiro("MESA").toString();
            // The main slip is printed as the bill's own, so only the slips after it are listed as
            // joined.
            conta.juntas = p.mesas.mid(1);
            conta.numVenda = TextoVenda(d.numVenda);
            conta.delivery = cab.primeiro("DELIVERY").toDouble();
            const QTime hora = cab.primeiro("HORA").toTime();
            // A null or unreadable time gives an empty text.
            conta.hora = hora.isValid() ? hora.toString(QStringLiteral("hh:mm:ss")) : QString();
            conta.garcom = tr->executa(QStringLiteral("select NOME from VENDEDOR where CODIGO = ?"),
                                       {d.vendedorMesa})
                               .primeiro(QStringLiteral("NOME"))
                               .toString();
            conta.itens.clear();
            for (const ItemVenda& i : itens) {
                conta.itens << ItemConta{i.codigo, i.nomep, i.quant, i.valor, i.id};
                const QString codigo = i.codigo.trimmed();
                // Kits and mixed items have no product of their own, and their name comes from the
                // item. Other names are looked up once for each code.
                if (codigo.startsWith(u'/') || codigo.startsWith(u'*') ||
                    conta.nomes.contains(codigo))
                    continue;
                const auto r = tr->executa(
                    QStringLiteral("select NOME from PRODUTOS where CODIGO = ?"), {codigo});
                if (!r.vazio()) conta.nomes.insert(codigo, r.primeiro("NOME").toString());
            }
            res.conta = LinhasFechamento(conta);
        }

        const RegistrosVenda r = MontaVenda(d);
        GravaVenda(*tr, r);
        // The slips vanish in the same transaction that writes the sale, so they are never both
        // open and sold, nor gone without a sale.
        for (const QString& m : p.mesas) {
            tr->executa(QStringLiteral("delete from MESA where MESA = ?"), {m.trimmed()});
            tr->executa(QStringLiteral("delete from CABMESA where MESA = ?"), {m.trimmed()});
        }
        // Called after the last write and before the commit, so the caller can keep number, bill
        // and mark while the outcome is still open. If it throws, the commit is not reached. A
        // repeated try calls it again with a new number.
        if (antesDoCommit) antesDoCommit(res.numVenda, res.conta, MarcaDaVenda(banco, r));
        tr->commit();
        return res;
    };
    try {
        // The loser of a race for the slip, run again, finds it closed (gone) or changed; one
        // whose attachment was found dead before its commit runs again on a new one.
        return plat::db::ComRetentativa(fecha);
    } catch (const plat::db::Erro& e) {
        // Doubt is tested first: the sale may already be stored, so it must not be reported as
        // refused, which would invite a second closing.
        if (e.emDuvida()) throw VendaEmDuvida(res.numVenda, res.conta);
        // Kept through the lock wait or every try: the slip is there, held elsewhere.
        if (e.conflito()) throw VendaRecusada(MsgComandaEmUso);
        // Any other database error becomes a refusal with a readable text, so callers need to
        // handle only two exception types for database failures here.
        throw VendaRecusada(plat::db::TextoFalhaGravacao(e, MsgVendaNaoGravada));
    }
}
