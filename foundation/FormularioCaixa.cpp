/*
 * Builds the shared parts of a report over one query's rows: header lines, column titles with
 * their detail fields, and summary totals. As each row prints, the detail callback adds its
 * parcels to running sums, which the summary's fields read only when they are printed.
 */
#include "foundation/FormularioCaixa.h"

#include "foundation/Rotinas.h"
#include "platform/text/Datas.h"

using namespace plat::report;

// The source is built from the member, since the parameter is already moved from; linhas_ must
// therefore stay declared before fonte_.
FormularioCaixa::FormularioCaixa(plat::db::Resultado linhas)
    : linhas_(std::move(linhas)), fonte_(linhas_) {
    QuickRep1.dados(&fonte_);
}

Banda& FormularioCaixa::cabecalho(const QString& titulo, Papel papel, const QStringList& linhas,
                                  int extras) {
    double y = 0;
    Banda& cab = CabecalhoCaixa(QuickRep1, titulo, papel, y, extras);
    for (int i = 0; i < linhas.size(); ++i)
        cab.rotulo(linhas[i], 0, y + 5 * i).nome(QStringLiteral("linha%1").arg(i + 1)).negrito();
    // Lines are 5 apart with 2 left below, so three lines give y + 17.
    cab.altura(y + 5 * linhas.size() + 2);
    return cab;
}

FormatoCampo FormatoValor(const QString& padrao) {
    return [padrao](const QVariant& v) {
        if (v.isNull()) return QString();
        return FormataNumero(padrao, 0, v.toDouble()).trimmed();
    };
}

FormatoCampo FormatoData() {
    return [](const QVariant& v) { return plat::text::formataData(v.toDate()); };
}

Banda& ColunasCaixa(Relatorio& r, std::initializer_list<ColunaCaixa> colunas) {
    auto& col = r.cabecalhoColunas(7);
    auto& det = r.detalhe(5);
    for (const ColunaCaixa& c : colunas) {
        Elemento& t = col.rotulo(c.titulo, c.x, 1).negrito();
        Elemento& d = det.campo(c.campo, c.x, 0.5).nome(c.campo.toLower());
        if (c.direita) {
            t.direita();
            d.direita();
        }
        if (c.formato) d.formato(c.formato);
    }
    col.moldura(false, true, false, false);
    return det;
}

std::function<double(Banda&)> ParcelaCampo(const QString& campo) {
    return [campo](Banda& b) { return b.valor(campo).toDouble(); };
}

Banda& TotaisCaixa(Relatorio& r, const QString& rotulo, std::vector<TotalCaixa> totais) {
    // Shared ownership, because the callbacks below run after this function has returned and must
    // all see the same sums.
    auto somas = std::make_shared<std::vector<double>>(totais.size(), 0.0);
    r.aoIniciar([somas] { std::fill(somas->begin(), somas->end(), 0.0); });
    r.detalhe().antesImprimir([somas, totais](Banda& b) {
        for (std::size_t i = 0; i < totais.size(); ++i) (*somas)[i] += totais[i].parcela(b);
    });
    auto& soma = r.resumo(8);
    soma.moldura(true, false, false, false);
    soma.rotulo(rotulo, 0, 1).nome("rotuloTotal").negrito();
    for (std::size_t i = 0; i < totais.size(); ++i) {
        // Copied for the field's lambda, which runs at print time, when totais no longer exists.
        const QString padrao = totais[i].padrao;
        soma.calculado(
                [somas, i, padrao] { return FormataNumero(padrao, 0, (*somas)[i]).trimmed(); },
                totais[i].x, 1)
            .nome(totais[i].nome)
            .direita()
            .negrito();
    }
    return soma;
}
