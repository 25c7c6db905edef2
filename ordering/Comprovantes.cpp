/*
 * Builds the vouchers as plain lists of text lines and leaves the printing to the caller. Each one
 * starts from Empresa, which puts the title over the company globals, so those must be loaded
 * before a voucher is asked for. The caller's texts then go in as given, and amounts pass through
 * Preco.
 */
#include "ordering/Comprovantes.h"

#include "foundation/Globais.h"
#include "foundation/Rotinas.h"
#include "platform/text/Numeros.h"

namespace {

const QString kTraco = QString(38, u'-');

QStringList Empresa(const QString& titulo) {
    return {titulo, NomeEmpresa, EnderecoEmpresa,
            CidadeEmpresa + QStringLiteral("  -  ") + EstadoEmpresa, kTraco};
}

QString Preco(double v, int largura) {
    return FormataNumero(QStringLiteral("0.00"), largura, v);
}

}  // namespace

QStringList ComprovanteTrocaMesa(const QString& mesa, const QString& garcom, const QString& motivo,
                                 const QString& destino,
                                 const QVector<UnidadeComprovante>& unidades) {
    QStringList l = Empresa(QStringLiteral("******      TROCA DE MESA      ******"));
    l << QStringLiteral("Mesa :") + mesa << QStringLiteral("Garcom :") + garcom
      << QStringLiteral("Observacao:") << u' ' + motivo << kTraco
      << QStringLiteral("****  Transferido da MESA :") + destino + QStringLiteral("****");
    double total = 0;
    // Each entry is one unit, so its price fills both the unit and the total column. The row asks
    // for 2 + 19 + 1 + 7 + 1 + 7 = 37 characters, and the Total line for 28 + 9 = 37, which keeps
    // the last column aligned. Change the widths together.
    for (const UnidadeComprovante& u : unidades) {
        l << QStringLiteral("1 ") + AjustaTexto(u.nome.left(19), 19) + u' ' + Preco(u.valor, 7) +
                 u' ' + Preco(u.valor, 7);
        total += u.valor;
    }
    l << kTraco << AjustaTexto(QStringLiteral("Total"), 28) + Preco(total, 9);
    return l;
}

QStringList ComprovanteExclusaoComanda(const QString& mesa, const QString& garcom,
                                       const QString& motivo) {
    QStringList l = Empresa(QStringLiteral("****     EXCLUIR COMANDA/MESA    *****"));
    l << QStringLiteral("Mesa :") + mesa << QStringLiteral("Garcom :") + garcom
      << QStringLiteral("Observacao:") << u' ' + motivo << QString() << QString() << QString()
      << kTraco << QStringLiteral("Ass. Gerencia") << QString() << QString() << QString()
      << QString();
    return l;
}

QStringList ComprovanteExclusaoItem(const QString& mesa, const QString& garcom,
                                    const QString& produto, const QString& quant,
                                    const QString& valor, const QString& motivo) {
    // Both texts must read as numbers before they are multiplied: 2 and 3.5 give 7. The Quant line
    // prints the text itself, even when it could not be read.
    const auto q = plat::text::leFloat(quant), v = plat::text::leFloat(valor);
    QStringList l = Empresa(QStringLiteral("****     EXCLUIR ITEM COMANDA   *****"));
    l << QStringLiteral("Mesa    :") + mesa << QStringLiteral("Garcom  :") + garcom
      << QStringLiteral("Produto :") + produto
      << QStringLiteral("Total R$:") + Preco(q && v ? *q * *v : 0, 0).trimmed()
      << QStringLiteral("Quant   :") + quant << QStringLiteral("Observacao:") << u' ' + motivo
      << QString() << QString() << QString() << kTraco << QStringLiteral("Ass. Gerencia")
      << QString() << QString() << QString() << QString();
    return l;
}
