/*
 * Keeps the conditions of a dataset filter and applies them in two ways: tested on a row in
 * memory, or turned into SQL text with bound values. Both paths bring a compared value to the
 * field's type first, except for the two text operators, which work on text. The row test finds
 * fields through the row's own dataset, while the SQL path asks its caller for column and
 * definition. The predicate has no SQL form, so rows selected with that text still need
 * aceitaPredicado.
 */
#include "platform/data/Filtro.h"

#include "platform/data/Conjunto.h"

namespace plat::data {

Filtro& Filtro::e(const QString& campo, Op op, const QVariant& valor) {
    condicoes_.push_back({campo, op, valor});
    return *this;
}

Filtro& Filtro::quando(std::function<bool(const Registro&)> predicado) {
    if (!predicado_) {
        predicado_ = std::move(predicado);
    } else {
        // Both functions move into the new lambda before predicado_ is replaced. The older one
        // runs first, and the newer one is not called on a row it rejects.
        predicado_ = [a = std::move(predicado_), b = std::move(predicado)](const Registro& r) {
            return a(r) && b(r);
        };
    }
    return *this;
}

bool Satisfaz(const QVariant& valor, Op op, const QVariant& alvo) {
    // Settled before the null rule below, because Nulo and NaoNulo must see a null value and Em
    // has a list as its target.
    switch (op) {
        case Op::Nulo:
            return valor.isNull();
        case Op::NaoNulo:
            return !valor.isNull();
        case Op::Em:
            for (const QVariant& a : alvo.toList())
                if (!valor.isNull() && Compara(valor, a) == 0) return true;
            return false;
        default:
            break;
    }
    // As in SQL, a comparison with null is never true.
    if (valor.isNull() || alvo.isNull()) return false;
    const int c = Compara(valor, alvo);
    switch (op) {
        case Op::Igual:
            return c == 0;
        case Op::Diferente:
            return c != 0;
        case Op::Menor:
            return c < 0;
        case Op::MenorIgual:
            return c <= 0;
        case Op::Maior:
            return c > 0;
        case Op::MaiorIgual:
            return c >= 0;
        case Op::ComecaCom:
            // The prefix test minds case, unlike Contem.
            return ComoTexto(valor).startsWith(ComoTexto(alvo));
        case Op::Contem:
            return ComoTexto(valor).contains(ComoTexto(alvo), Qt::CaseInsensitive);
        default:
            return false;
    }
}

bool Filtro::aceitaCondicoes(const Registro& r) const {
    const Conjunto& c = r.conjunto();
    for (const Condicao& k : condicoes_) {
        const int i = c.campo(k.campo);
        const DefCampo& def = c.defCampo(i);
        QVariant alvo;
        if (k.op == Op::Em) {
            QVariantList lista;
            for (const QVariant& v : k.valor.toList()) lista << Converte(v, def);
            alvo = lista;
        } else if (k.op == Op::ComecaCom || k.op == Op::Contem) {
            alvo = ComoTexto(k.valor);
        } else {
            alvo = Converte(k.valor, def);
        }
        if (!Satisfaz(r.valor(i), k.op, alvo)) return false;
    }
    return true;
}

bool Filtro::aceita(const Registro& r) const {
    return aceitaCondicoes(r) && aceitaPredicado(r);
}

QString Filtro::sql(const std::function<QString(const QString&, DefCampo&)>& coluna,
                    plat::db::Parametros& p) const {
    QStringList partes;
    for (const Condicao& k : condicoes_) {
        DefCampo def;
        const QString col = coluna(k.campo, def);
        switch (k.op) {
            case Op::Nulo:
                partes << col + QStringLiteral(" is null");
                continue;
            case Op::NaoNulo:
                partes << col + QStringLiteral(" is not null");
                continue;
            case Op::Em: {
                const QVariantList lista = k.valor.toList();
                if (lista.isEmpty()) {
                    // An empty list would give "in ()", which is not valid SQL; this matches no
                    // row, as Satisfaz does.
                    partes << QStringLiteral("1 = 0");
                    continue;
                }
                QStringList marcas;
                for (const QVariant& v : lista) {
                    // One marker per value, in the same order: three values give in (?,?,?).
                    p.add(Converte(v, def));
                    marcas << QStringLiteral("?");
                }
                partes << col + QStringLiteral(" in (") + marcas.join(QLatin1Char(',')) +
                              QLatin1Char(')');
                continue;
            }
            default:
                break;
        }
        // Indexed by the number of the Op, so it must follow the order of the first eight
        // enumerators: MenorIgual is 3 and picks "<=". The other three have already left through
        // continue.
        static const char* const ops[] = {"=",         "<>", "<", "<=", ">", ">=", "starting with",
                                          "containing"};
        const bool texto = k.op == Op::ComecaCom || k.op == Op::Contem;
        const QVariant v = texto ? QVariant(ComoTexto(k.valor)) : Converte(k.valor, def);
        if (v.isNull()) {
            partes << QStringLiteral("1 = 0");  // a comparison with null matches nothing
            continue;
        }
        p.add(v);
        partes << col + QLatin1Char(' ') + QLatin1String(ops[int(k.op)]) + QStringLiteral(" ?");
    }
    return partes.join(QStringLiteral(" and "));
}

}  // namespace plat::data
