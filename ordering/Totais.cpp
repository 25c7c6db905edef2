#include "ordering/Totais.h"

#include "foundation/Rotinas.h"
#include "platform/data/Campos.h"

#include <algorithm>
#include <cmath>

namespace {

Milionesimos EmMilionesimos(double v) {
    // Far past any bill; keeps the sum of a comanda's rows inside 64 bits.
    constexpr double kLimite = 1e9;
    if (std::isnan(v)) return 0;
    return std::llround(std::clamp(v, -kLimite, kLimite) * 1e6);
}

}  // namespace

Milionesimos ValorDaLinha(double quantidade, double valor) {
    return EmMilionesimos(quantidade * valor);
}

Milionesimos SomaDasLinhas(const std::vector<LinhaConta>& linhas) {
    Milionesimos itens = 0;
    for (const LinhaConta& l : linhas) itens += ValorDaLinha(l.quantidade, l.valor);
    return itens;
}

TotaisComanda TotalizaComanda(const std::vector<LinhaConta>& linhas, double antecipado) {
    return TotalizaComanda(SomaDasLinhas(linhas), antecipado);
}

TotaisComanda TotalizaComanda(Milionesimos itens, double antecipado) {
    TotaisComanda t;
    t.itens = double(itens) / 1e6;
    t.antecipado = antecipado;
    t.devido = double(itens - EmMilionesimos(antecipado)) / 1e6;
    t.textoAntecipado = FormataNumero(QStringLiteral("0.00"), 0, antecipado).trimmed();
    t.textoDevido = FormataNumero(QStringLiteral("##0.00"), 12, t.devido);
    return t;
}

LugarNaGrade LugarDoLancado(int linhas, const std::function<LinhaGrade(int)>& linha,
                            const LinhaGrade& item, bool juntar) {
    using plat::data::Compara;
    // The grid is ordered by name: the item's name holds rows [inicio, fim).
    const auto primeiraDepois = [&](int menorQue) {
        int a = 0, b = linhas;
        while (a < b) {
            const int m = a + (b - a) / 2;
            if (Compara(linha(m).nome, item.nome) < menorQue)
                a = m + 1;
            else
                b = m;
        }
        return a;
    };
    const int inicio = primeiraDepois(0), fim = primeiraDepois(1);
    if (juntar)
        // Compared as the database groups them: text without trailing blanks, nulls together.
        for (int i = inicio; i < fim; ++i) {
            const LinhaGrade g = linha(i);
            if (Compara(g.codigo, item.codigo) == 0 && g.valor == item.valor &&
                Compara(g.grupo, item.grupo) == 0 && g.vend == item.vend)
                return {i, true};
        }
    // The newest launch comes last among equal names.
    return {fim, false};
}
