/*
 * Prices item lines from look-ups the caller supplies. ComporMisto normalises the code, lets
 * SaboresMisto split it, then looks up each flavour as a kit or a product and keeps the highest
 * price. What one flavour sets in the result, such as the shown size list, carries on to the
 * flavours after it.
 */
#include "ordering/Precos.h"

#include "foundation/Comanda.h"

#include <algorithm>

std::optional<double> PrecoProduto::doTamanho(const QString& tamanho) const {
    switch (tamanho.isEmpty() ? char16_t(0) : tamanho.at(0).unicode()) {
        case u'1':
            return vfamilia;
        case u'2':
            return valor;
        case u'3':
            return vgrande;
        case u'4':
            return vpequena;
        case u'5':
            return peso;
        default:
            return std::nullopt;
    }
}

QStringList SaboresMisto(const QString& codigo) {
    QStringList sabores;
    QString resto = codigo.mid(1, 20);
    while (sabores.size() < 4) {
        // A last piece without its closing "/" is dropped: "/12/15" yields just the code 12.
        const int barra = resto.indexOf(u'/');
        if (barra < 0) break;
        sabores << CodigoSeisDigitos(resto.left(barra).trimmed());
        resto = resto.mid(barra + 1);
    }
    return sabores;
}

ResultadoMisto ComporMisto(const QString& codigo, const QString& tamanho, bool tamanhoVisivel,
                           const RegraMisto& regra, const BuscaProduto& produto,
                           const BuscaKit& kit) {
    ResultadoMisto r;
    r.mostraTamanho = tamanhoVisivel;
    const QStringList sabores = SaboresMisto(CodigoSeisDigitos(codigo));
    for (int i = 0; i < sabores.size(); ++i) {
        const QString& s = sabores[i];
        double preco = 0;
        if (regra.kits && s.startsWith(u'*') && s.size() >= 2) {
            const QString k = s.mid(1).trimmed().left(14);
            if (const auto c = kit(k)) {
                r.cozinha = c->cozinha;
                r.nome += c->nome.left(10);
                r.ultimoPizza = false;
                preco = c->valot;
            } else {
                r.mensagens << QStringLiteral("|    Kit não Localizado / Codigo =") + k +
                                   QStringLiteral("    |");
            }
        } else if (const auto p = produto(s)) {
            r.cozinha = p->cozinha;
            if (!r.nome.isEmpty()) r.nome += u'/';
            r.nome += p->nome.left(10);
            r.ultimoPizza = p->pizza();
            if (p->pizza()) {
                r.mostraTamanho = true;
                if (regra.focaTamanho && i != 1) r.focaTamanho = true;
            }
            preco = p->valor;
            // Order matters: with the list hidden, a plain flavour before the first pizza keeps
            // its sale price, one after it takes the size column. An empty or unknown size falls
            // back to valor.
            if (r.mostraTamanho) preco = p->doTamanho(tamanho).value_or(preco);
        } else {
            r.mensagens << QStringLiteral("|    Codigo não Localizado / Codigo =") + s +
                               QStringLiteral("    |");
        }
        // A flavour not found leaves preco at 0 and so never lowers the result: 30, 0 and 35 give
        // 35.
        r.preco = std::max(r.preco, preco);
    }
    return r;
}
