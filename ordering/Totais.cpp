#include "ordering/Totais.h"

#include "foundation/Rotinas.h"
#include "platform/data/Campos.h"

TotaisComanda TotalizaComanda(const std::vector<LinhaConta>& linhas, double antecipado) {
    TotaisComanda t;
    for (const LinhaConta& l : linhas) t.itens += l.quantidade * l.valor;
    t.antecipado = antecipado;
    t.devido = t.itens - antecipado;
    t.textoAntecipado = FormataNumero(QStringLiteral("0.00"), 0, antecipado).trimmed();
    t.textoDevido = FormataNumero(QStringLiteral("##0.00"), 12, t.devido);
    return t;
}

LugarNaGrade LugarDoLancado(const std::vector<LinhaGrade>& grade, const LinhaGrade& item,
                            bool juntar) {
    using plat::data::Compara;
    const int n = int(grade.size());
    if (juntar)
        // Compared as the database groups them: text without trailing blanks, nulls together.
        for (int i = 0; i < n; ++i) {
            const LinhaGrade& g = grade[std::size_t(i)];
            if (Compara(g.codigo, item.codigo) == 0 && Compara(g.nome, item.nome) == 0 &&
                g.valor == item.valor && Compara(g.grupo, item.grupo) == 0 && g.vend == item.vend)
                return {i, true};
        }
    // The newest launch comes last among equal names.
    for (int i = 0; i < n; ++i)
        if (Compara(grade[std::size_t(i)].nome, item.nome) > 0) return {i, false};
    return {n, false};
}
