#include "ordering/Totais.h"

#include "foundation/Rotinas.h"

TotaisComanda TotalizaComanda(const std::vector<LinhaConta>& linhas, double antecipado) {
    TotaisComanda t;
    for (const LinhaConta& l : linhas) t.itens += l.quantidade * l.valor;
    t.antecipado = antecipado;
    t.devido = t.itens - antecipado;
    t.textoAntecipado = FormataNumero(QStringLiteral("0.00"), 0, antecipado).trimmed();
    t.textoDevido = FormataNumero(QStringLiteral("##0.00"), 12, t.devido);
    return t;
}
