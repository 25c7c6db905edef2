#include "checkout/TextoConta.h"

#include "foundation/Globais.h"
#include "foundation/Rotinas.h"
#include "platform/text/Numeros.h"

#include <algorithm>
#include <cmath>
#include <map>

using plat::text::formataFloat;

QString CentralizaConta(const QString& texto) {
    const int metade = int(std::lround(texto.trimmed().size() / 2.0));
    return RepeteTexto(QStringLiteral(" "), 18 - metade) + texto;
}

QStringList CabecalhoConta(const QStringList& titulos, const OpcoesDeVenda& opcoes) {
    QStringList l = titulos;
    l << QStringLiteral("******* Documento nao fiscal ********")
      << QStringLiteral("           Seja Bem Vindo") << CentralizaConta(NomeEmpresa);
    if (opcoes.enderecoCupom) {
        l << CentralizaConta(EnderecoEmpresa)
          << CentralizaConta(CidadeEmpresa + QStringLiteral(" ") + EstadoEmpresa);
        if (opcoes.cnpjCupom)
            l << CentralizaConta(QStringLiteral("CNPJ: ") + CnpjEmpresa.trimmed());
    }
    l << TracoConta;
    return l;
}

QString ColunasConta(const OpcoesDeVenda& opcoes) {
    return opcoes.codigoCupom ? QStringLiteral("COD   DESCRICAO    QTD  VALOR  TOTAL")
                              : QStringLiteral("DESCRICAO          QTD  VALOR  TOTAL");
}

QVector<ItemConta> AgrupaItens(const QVector<ItemConta>& itens) {
    std::map<QString, ItemConta> grupos;
    for (const ItemConta& i : itens) {
        const bool inteira = formataFloat(QStringLiteral("0.000"), i.quant) ==
                             formataFloat(QStringLiteral("0.000"), std::round(i.quant));
        const QString chave = (QString(inteira ? u'A' : u'X') + i.codigo.trimmed() + u' ' + i.nome +
                               u' ' + formataFloat(QStringLiteral("0.00"), i.valor))
                                  .left(60);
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
