/*
 * Lays out kitchen tickets as lines of text and derives the key and name an item is stored with.
 * Both tickets open with Cabecalho and list complements through LinhasComplementos, but differ in
 * ruler width and in how they show an item. Results depend on the arguments alone, and the caller
 * does the printing.
 */
#include "ordering/Cozinha.h"

#include "foundation/Comanda.h"
#include "platform/text/Datas.h"
#include "platform/text/Numeros.h"

#include <cmath>

namespace {

QStringList Cabecalho(const CabecalhoCozinha& c, const QString& titulo, int largura) {
    QStringList l;
    l << titulo << LinhaEmpresaCozinha(c.empresa) << QString(largura, u'-')
      << QStringLiteral("PEDIDO       :") + QString::number(c.pedido)
      << QStringLiteral("COMANDA/MESA.:") + c.mesa;
    // The customer line follows the delivery flag, while the banner further down follows the
    // comanda's number, so a ticket can carry one without the other.
    if (c.delivery) l << c.cliente;
    // The cut comes after the "##" is added: with a two-digit code, a name of up to 25 letters
    // keeps both marks (2 + 1 + 25 + 2 = 30), and a longer one loses them.
    l << (c.garcom + u' ' + c.nomeGarcom + QStringLiteral("##")).left(30);
    l << plat::text::formataData(c.quando.date()) + QStringLiteral("  -  ") +
             c.quando.time().toString(QStringLiteral("HH:mm:ss"));
    if (NumeroDelivery(c.mesa)) l << QStringLiteral("                    D E L I V E R Y");
    l << QString(largura, u'=');
    return l;
}

bool Inteira(double q) {
    return q == std::floor(q);
}

}  // namespace

// Centres the name around column 18 whatever the ticket's width. A name of 10 letters gets 18 - 5
// = 13 blanks; from 35 letters on it gets none, since the count is held at zero.
QString LinhaEmpresaCozinha(const QString& nome) {
    const int metade = int(std::lround(nome.trimmed().size() / 2.0));
    return QString(std::max(0, 18 - metade), u' ') + nome;
}

QString QuantidadeCozinha(double quant) {
    return plat::text::formataFloat(
        Inteira(quant) ? QStringLiteral("000") : QStringLiteral("0.000"), quant);
}

QString TextoComplementos(const QStringList& nomes) {
    if (nomes.isEmpty()) return QString();
    QString t = QStringLiteral("(");
    for (const QString& n : nomes) t += n.toUpper() + u'/';
    return t + u')';
}

QStringList LinhasComplementos(const QVector<EntradaComplemento>& complementos) {
    QStringList l;
    for (const EntradaComplemento& e : complementos)
        l << QStringLiteral("    ") + plat::text::formataFloat(QStringLiteral("000"), e.cod) +
                 QStringLiteral(" +") + e.produto.left(18).toUpper();
    return l;
}

QStringList TicketLancamento(const CabecalhoCozinha& c, const QString& quant, const QString& nome,
                             const QVector<EntradaComplemento>& complementos) {
    QStringList l = Cabecalho(c, QStringLiteral("*****  Controle Cozinha  *****"), 29);
    l << QStringLiteral("Quant :") + quant << nome.left(37) << LinhasComplementos(complementos)
      << QString() << QString(28, u'-');
    return l;
}

QStringList TicketComanda(const CabecalhoCozinha& c, const QVector<ItemCozinha>& itens) {
    QStringList l = Cabecalho(c, QStringLiteral("*******  Controle Cozinha  ********"), 37);
    l << QStringLiteral("QTD  COD  DESCRICAO   ") << QString(37, u'=');
    for (const ItemCozinha& i : itens) {
        // A fractional quantity is taken as a weight: 2 prints as 002, while 0.35 prints with
        // three decimals and "Kg".
        const QString q =
            Inteira(i.quant) ? QuantidadeCozinha(i.quant) : QuantidadeCozinha(i.quant) + "Kg";
        l << (q + u' ' + i.codigo).left(37) << i.nome.left(37) << LinhasComplementos(i.complementos)
          << QStringLiteral("- - - - - - - - - - - - - - - - - - -");
    }
    return l;
}

// The hour is left out: mesa 12, code 345 at 10:34:56 gives 123453456. The cut at 30 drops
// characters from the end, so the seconds go first.
QString ChaveLancamento(const QString& mesa, const QString& codigo, const QString& hora) {
    // MESA.COMPLEMENTO holds 30 characters.
    return (mesa.trimmed() + codigo.trimmed() + hora.mid(3, 2) + hora.mid(6, 2)).left(30);
}

// With a size, the first character of the joined text is dropped: "1G" and "Pizza" are stored as
// "G Pizza". With an empty size that character is the joining blank, so the name stays whole.
QString NomeLancado(const QString& nome, const QString& tamanho, bool comTamanho) {
    if (comTamanho) return (tamanho + u' ' + nome).mid(1, 24).trimmed();
    return nome.left(24);
}
