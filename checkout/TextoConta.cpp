/*
 * Builds the text of a customer's bill as a list of lines and leaves the printing to the caller.
 * LinhasFechamento starts from CabecalhoConta, merges the launches with AgrupaItens, names and
 * lays out each group, and then carries one running total through minimum, fees and discount. It
 * runs no query: apart from the process-wide company values, what it prints arrives in
 * ContaFechamento. The order of the steps matters, because each printed total shows the running
 * value at that point.
 */
#include "checkout/TextoConta.h"

#include "foundation/Comanda.h"
#include "foundation/Globais.h"
#include "foundation/Rotinas.h"
#include "platform/text/Datas.h"
#include "platform/text/Numeros.h"

#include <algorithm>
#include <cmath>
#include <map>

using plat::text::formataFloat;

// Half the trimmed length is taken off 18: 11 characters give 5.5, rounded to 6, and so 12 blanks.
QString CentralizaConta(const QString& texto) {
    const int metade = int(std::lround(texto.trimmed().size() / 2.0));
    return RepeteTexto(QStringLiteral(" "), 18 - metade) + texto;
}

QStringList AberturaConta(const QStringList& titulos, const OpcoesDeVenda& opcoes, bool cnpj) {
    QStringList l = titulos;
    l << QStringLiteral("******* Documento nao fiscal ********")
      << QStringLiteral("           Seja Bem Vindo") << CentralizaConta(NomeEmpresa);
    // The CNPJ line hangs on the address: with enderecoCupom off, the cnpj argument has no effect.
    if (opcoes.enderecoCupom) {
        l << CentralizaConta(EnderecoEmpresa)
          << CentralizaConta(CidadeEmpresa + QStringLiteral(" ") + EstadoEmpresa);
        if (cnpj) l << CentralizaConta(QStringLiteral("CNPJ: ") + CnpjEmpresa.trimmed());
    }
    return l;
}

QStringList CabecalhoConta(const QStringList& titulos, const OpcoesDeVenda& opcoes) {
    return AberturaConta(titulos, opcoes, opcoes.cnpjCupom) << TracoConta;
}

QString MomentoConta(const QDateTime& momento) {
    return plat::text::formataData(momento.date()) + QStringLiteral("  -  ") +
           momento.time().toString(QStringLiteral("hh:mm:ss"));
}

QString ColunasConta(const OpcoesDeVenda& opcoes) {
    return opcoes.codigoCupom ? QStringLiteral("COD   DESCRICAO    QTD  VALOR  TOTAL")
                              : QStringLiteral("DESCRICAO          QTD  VALOR  TOTAL");
}

// The map serves both to find equal launches and to order the result, since its key order becomes
// the line order.
QVector<ItemConta> AgrupaItens(const QVector<ItemConta>& itens) {
    std::map<QString, ItemConta> grupos;
    for (const ItemConta& i : itens) {
        // Whole or not is decided on the text with three decimals, so a quantity of 2.0004 still
        // counts as whole, while 1.5 compares as 1.500 against 2.000 and does not.
        const bool inteira = formataFloat(QStringLiteral("0.000"), i.quant) ==
                             formataFloat(QStringLiteral("0.000"), std::round(i.quant));
        // The leading A or X sorts whole quantities first and keeps them apart from fractions.
        // Launches of 2 and 1 of the same product at 8.00 merge into 3, while a launch of 0.5
        // stays on its own line.
        const QString chave = (QString(inteira ? u'A' : u'X') + i.codigo.trimmed() + u' ' + i.nome +
                               u' ' + formataFloat(QStringLiteral("0.00"), i.valor))
                                  .left(60);
        // The first launch of a key is copied whole; later ones add only their quantity, so id and
        // the other fields remain those of the first.
        const auto [it, novo] = grupos.try_emplace(chave, i);
        if (!novo) it->second.quant += i.quant;
    }
    QVector<ItemConta> r;
    r.reserve(int(grupos.size()));
    for (const auto& [chave, g] : grupos) r << g;
    return r;
}

QString NomeItemConta(const ItemConta& item, const QString& nomeCadastro,
                      const OpcoesDeVenda& opcoes) {
    if (item.codigo.startsWith(u'/')) return item.nome;
    if (item.codigo.startsWith(u'*')) return item.codigo + u' ' + item.nome;
    return opcoes.codigoCupom ? item.codigo + u' ' + nomeCadastro : nomeCadastro;
}

QString LinhaItemConta(const QString& nome, const ItemConta& item) {
    return LinhaItem(nome, plat::text::textoFloat(item.quant),
                     formataFloat(QStringLiteral("####0.00"), item.valor),
                     formataFloat(QStringLiteral("####0.00"), item.valor * item.quant));
}

QString ValorConta(double valor) {
    return formataFloat(QStringLiteral("0.00"), valor);
}

QStringList LinhasFechamento(const ContaFechamento& c) {
    const QString valor6 = QStringLiteral("######0.00");
    QStringList l = CabecalhoConta({QStringLiteral("        FECHAMENTO DA CONTA")}, c.opcoes);
    l << QStringLiteral("Com/Mesa:") + c.mesa + QStringLiteral(" Cupom:") + c.numVenda;
    for (const QString& j : c.juntas) l << QStringLiteral("Com/Mesa:") + j;
    if (!c.consumidorForcado) l << QStringLiteral("Garcon:") + c.garcom;
    if (!c.senha.isEmpty()) l << QStringLiteral("Senha..:") + c.senha;
    l << QStringLiteral("Cliente:") + c.cliente;
    if (c.delivery == 0) l << QStringLiteral("Abertura:") + c.hora;
    l << MomentoConta(c.momento);
    if (NumeroDelivery(c.mesa)) l << QStringLiteral("                       D E L I V E R Y");
    if (!c.cpf.trimmed().isEmpty()) l << QStringLiteral("CPF.:") + c.cpf;
    l << DuploConta << ColunasConta(c.opcoes) << DuploConta;

    double total = 0;
    for (const ItemConta& g : AgrupaItens(c.itens)) {
        // The lookup uses the trimmed code, so the keys of nomes must be trimmed too. Without an
        // entry, the name stored with the launch is used.
        const auto nome = c.nomes.constFind(g.codigo.trimmed());
        l << LinhaItemConta(NomeItemConta(g, nome != c.nomes.cend() ? *nome : g.nome, c.opcoes), g);
        total += g.quant * g.valor;
    }
    l << DuploConta << LinhaValor(QStringLiteral("Total"), formataFloat("####0.00", total));
    // The minimum is compared with the items alone, before fees and discount. Items of 30.00 with
    // a minimum of 50.00 print a Consumacao of 20.00, and the running total goes on from 50.00.
    if (c.consumacaoMinima > 0 && c.consumacaoMinima > total) {
        l << LinhaValor(QStringLiteral("Consumacao"),
                        formataFloat("#0.00", c.consumacaoMinima - total))
          << LinhaValor(QStringLiteral("Total"), formataFloat("#0.00", c.consumacaoMinima));
        total = c.consumacaoMinima;
    }
    // Records whether anything changed the total after it was printed; only then does a second
    // Total line follow.
    bool acrescimo = false;
    // The delivery field also carries values that are not charged: those up to MarcaDelivery,
    // exactly 1, and any that print as 0,01. Comparing the text also catches a double lying
    // slightly off that amount, and it depends on the decimal comma.
    if (c.delivery > MarcaDelivery && c.delivery != 1 &&
        formataFloat(valor6, c.delivery).trimmed() != QStringLiteral("0,01")) {
        l << LinhaValor(QStringLiteral("Tx de Entrega"), formataFloat(valor6, c.delivery));
        total += c.delivery;
        acrescimo = true;
    }
    if (c.servico != 0) {
        l << LinhaValor(c.rotuloServico, formataFloat(valor6, c.servico));
        total += c.servico;
        acrescimo = true;
    }
    if (c.couver != 0) {
        l << LinhaValor(c.rotuloCouver, formataFloat(valor6, c.couver));
        total += c.couver;
        acrescimo = true;
    }
    if (c.desconto != 0) {
        l << LinhaValor(QStringLiteral("Descontos"), formataFloat(valor6, c.desconto));
        total -= c.desconto;
        acrescimo = true;
    }
    if (acrescimo)
        l << LinhaValor(QStringLiteral(" "), QStringLiteral("------------"))
          << LinhaValor(QStringLiteral("Total"), formataFloat(valor6, total));
    // The advance is shown but not taken off the running total; it only lowers the amount shared
    // per person below. The paid amount and the balance are printed as the caller supplies them.
    if (c.antecipado != 0)
        l << LinhaValor(QStringLiteral("Antecipacao/Outros(-)"),
                        formataFloat(valor6, c.antecipado));
    l << LinhaValor(QStringLiteral("Valor Pago"), formataFloat(valor6, c.pago));
    for (const auto& [tipo, v] : c.pagamentos)
        if (v > 0) l << LinhaValor(tipo, formataFloat(valor6, v));
    l << LinhaValor(c.rotuloSaldo, formataFloat(valor6, c.saldo)) << QString();
    if (!c.opcoes.naoDividirConta) {
        // A total of 53.00 with 13.00 in advance leaves 40.00, or 10.00 each for 4 people. With
        // pessoas at zero the division is skipped and the total is printed.
        const double resto = total - c.antecipado;
        l << LinhaValor(QStringLiteral("Desp p/Pessoas [") + QString::number(c.pessoas) + u']',
                        formataFloat(valor6, c.pessoas != 0 ? resto / c.pessoas : total));
    }
    l << QString() << TracoConta;
    for (const QString& r : {c.rodape1, c.rodape2})
        if (!r.trimmed().isEmpty()) l << r;
    l << TracoConta;
    return l;
}
