/*
 * Lets a report walk a query result, rows kept in memory or a dataset through one cursor
 * interface, giving a null value for a field the source does not have.
 */
#include "platform/report/FonteDados.h"

#include "platform/data/Conjunto.h"
#include "platform/db/Banco.h"

namespace plat::report {

bool FonteResultado::fim() const {
    return linha_ >= r_.tamanho();
}

QVariant FonteResultado::valor(const QString& campo) const {
    const int i = r_.indice(campo);
    // Past the last row linha_ is no valid index.
    if (i < 0 || fim()) return {};
    return r_.linha(linha_).value(i);
}

QStringList FonteResultado::campos() const {
    return r_.colunas();
}

QVariant FonteLinhas::valor(const QString& campo) const {
    if (fim()) return {};
    for (int i = 0; i < campos_.size(); ++i)
        if (campos_[i].compare(campo, Qt::CaseInsensitive) == 0) return linhas_[atual_].value(i);
    return {};
}

// The callbacks hold the dataset by reference, so it must outlive the source, and walking the
// source moves the dataset's own row.
FonteCursor FonteDoConjunto(data::Conjunto& c) {
    return FonteCursor({
        .primeiro = [&c] { c.primeiro(); },
        .proximo = [&c] { c.proximo(); },
        .fim = [&c] { return c.fim(); },
        .valor =
            [&c](const QString& campo) {
                return c.indiceCampo(campo) >= 0 ? c.valor(campo) : QVariant();
            },
        .campos = [&c] { return c.nomesCampos(); },
    });
}

}  // namespace plat::report
