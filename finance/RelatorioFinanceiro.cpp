/*
 * Reads the receivable or payable titles of a period and lays them out as a report with totals per
 * day and overall. TitulosDoPeriodo fetches the rows, the RelatorioTitulos constructor builds the
 * bands, and Preenche then sets the period and supplies the rows. The totals are added up by
 * callbacks while the bands print. The rows must come sorted by the date the report groups on, so
 * the filter's DataTitulo and the constructor's have to agree. Header texts are changed later
 * through the element names that CabecalhoFinanceiro assigns.
 */
#include "finance/RelatorioFinanceiro.h"

#include "finance/Formularios.h"
#include "foundation/Busca.h"
#include "foundation/Globais.h"
#include "platform/text/Datas.h"
#include "platform/text/Numeros.h"

namespace {

using namespace plat::report;

// Vencimento leaves the switch and shares the final return, so a value outside the enum would also
// give a valid column name.
QString Coluna(DataTitulo d) {
    switch (d) {
        case DataTitulo::Baixa:
            return QStringLiteral("BAIXA");
        case DataTitulo::Emissao:
            return QStringLiteral("EMISSAO");
        case DataTitulo::Vencimento:
            break;
    }
    return QStringLiteral("VENCIMENTO");
}

QString Legenda(DataTitulo d) {
    switch (d) {
        case DataTitulo::Baixa:
            return QStringLiteral("DATA DA BAIXA");
        case DataTitulo::Emissao:
            return QStringLiteral("DATA DA EMISSÃO");
        case DataTitulo::Vencimento:
            break;
    }
    return QStringLiteral("DATA DO VENCIMENTO");
}

QString Dinheiro(double v) {
    return plat::text::formataFloat(QStringLiteral("#,##0.00"), v);
}

// A missing date prints as blanks between the slashes, keeping the shape of the column.
QString DataTexto(const QVariant& v) {
    const QDate d = v.toDate();
    return d.isValid() ? plat::text::formataData(d) : QStringLiteral("  /  /");
}

}  // namespace

std::vector<LinhaTitulo> TitulosDoPeriodo(plat::db::Conexao& c, const FiltroTitulos& f) {
    // The column comes from the fixed list above; the values are bound.
    const QString coluna = Coluna(f.data);
    // Parameters are bound by position, so each condition and its value are added together, after
    // the two dates. Supplier 12 and type 3 give "and CODIGO = ? and TIPO = ?" with the values
    // start, end, 12, 3. A 0 or an empty prefix means no such filter.
    QString filtro;
    plat::db::Parametros p{f.inicio, f.fim};
    if (f.fornecedor != 0) {
        filtro += " and CODIGO = ?";
        p.add(f.fornecedor);
    }
    if (f.tipo != 0) {
        filtro += " and TIPO = ?";
        p.add(f.tipo);
    }
    if (!f.prefixo.isEmpty()) {
        filtro += " and DUPLICATA starting with ?";
        p.add(f.prefixo);
    }
    // These conditions bind no value, so they do not disturb the order of the parameters.
    if (f.situacao == Situacao::Abertos) filtro += " and BAIXA is null";
    if (f.situacao == Situacao::Baixados) filtro += " and BAIXA is not null";
    // A whole statement per table, so that the plan of each is checked as written.
    const QString lidas =
        QStringLiteral("DUPLICATA, CODIGO, NOME, EMISSAO, VENCIMENTO, BAIXA, VALOR, JUROS, TIPO");
    // %2 is both the filtered and the sorting column, which keeps the rows of a day together for
    // the report's groups; ID fixes the order within the day.
    const QString sql =
        (f.receber
             ? QStringLiteral("select %1 from RECARQ where %2 between ? and ?%3 order by %2, ID")
             : QStringLiteral("select %1 from PAGARQ where %2 between ? and ?%3 order by %2, ID"))
            .arg(lidas, coluna, filtro);
    const auto r = c.prepara(sql).roda(nullptr, p);
    std::vector<LinhaTitulo> l;
    l.reserve(r.tamanho());
    for (const auto& v : r.linhas())
        l.push_back({v[0].toString(), v[1], v[2].toString(), v[3].toDate(), v[4].toDate(),
                     v[5].toDate(), v[6].toDouble(), v[7].toDouble(), v[8]});
    return l;
}

// Text that is no whole number gives 0, which TitulosDoPeriodo reads as no filter.
int CodigoDaCaixa(const QString& texto) {
    return plat::text::leInteiro(texto.trimmed()).value_or(0);
}

// Leaves in `y` the height below the period line, where the caller can go on drawing; a caller
// that does so must raise the band's height itself. No data source is set yet.
Banda& CabecalhoFinanceiro(Relatorio& r, const QString& titulo, Papel papel, double& y) {
    PreparaRelatorio(r, titulo, papel, nullptr);
    auto& cab = r.cabecalhoPagina();
    const double largura = r.pagina().larguraUtil();
    cab.rotulo(titulo, largura / 2, 0).nome("titulo").centro().tamanhoFonte(12).negrito();
    cab.rotulo("EMPRESA", 0, 7).negrito();
    cab.calculado([] { return NomeEmpresa; }, 25, 7).nome("empresa");
    cab.rotulo("PERIODO", 0, 12).nome("rotuloPeriodo").negrito();
    cab.rotulo(QString(), 25, 12).nome("periodo");
    cab.data(largura, 12).nome("impresso").direita().mascara("dd/MM/yy");
    y = 18;
    cab.altura(y);
    return cab;
}

void DefinePeriodo(Relatorio& r, const QString& de, const QString& ate) {
    r.cabecalhoPagina().elemento("periodo").texto(de + " A " + ate);
}

RelatorioTitulos::RelatorioTitulos(const QString& titulo, DataTitulo grupo,
                                   const QString& colunaNome)
    : linhas_(QStringList{"Duplicata", "Codigo", "Cliente", "Emissao", "Vencimento", "baixa",
                          "Valor", "Juros", "TIPO"}) {
    double y = 0;
    auto& cab = CabecalhoFinanceiro(QuickRep1, titulo, Papel::Carta, y);
    QuickRep1.dados(&linhas_);
    const struct {
        const char* texto;
        double x;
        bool direita;
    } colunas[] = {{"TITULO", 0, false},   {"CODIGO", 26, false},      {"", 40, false},
                   {"EMISSÃO", 92, false}, {"VENCIMENTO", 110, false}, {"BAIXA", 130, false},
                   {"VALOR", 166, true},   {"JUROS", 184, true},       {"TIPO", 186, false}};
    for (const auto& c : colunas) {
        // The one empty entry in the table stands for the name column, whose heading the caller
        // chooses.
        const QString texto = *c.texto ? QString::fromUtf8(c.texto) : colunaNome;
        auto& e = cab.rotulo(texto, c.x, y).negrito().tamanhoFonte(8);
        if (c.direita) e.direita();
    }
    cab.linha(0, y + 4.5, QuickRep1.pagina().larguraUtil());
    cab.altura(y + 5);

    // Has to match a column name given to linhas_, where "baixa" is written in lower case.
    const QString campoGrupo = grupo == DataTitulo::Baixa     ? QStringLiteral("baixa")
                               : grupo == DataTitulo::Emissao ? QStringLiteral("Emissao")
                                                              : QStringLiteral("Vencimento");
    auto& g = QuickRep1.grupo(campoGrupo, 5, 6);
    g.cabecalho().rotulo(Legenda(grupo), 0, 0.5).negrito().tamanhoFonte(8);
    g.cabecalho().campo(campoGrupo, 40, 0.5).nome("grupo").tamanhoFonte(8).formato(DataTexto);
    g.rodape().rotulo("TOTAL DO DIA", 92, 1).nome("totalDia").negrito().tamanhoFonte(8);
    g.rodape().rotulo(QString(), 166, 1).nome("diaValor").direita().tamanhoFonte(8);
    g.rodape().rotulo(QString(), 184, 1).nome("diaJuros").direita().tamanhoFonte(8);
    // The day's rows have been added by the time its footer prints. Rows of 100 and 50 show
    // 150.00, and the reset lets the next day start from 0.
    g.rodape().antesImprimir([this](Banda& b) {
        b.elemento("diaValor").texto(Dinheiro(diaValor_));
        b.elemento("diaJuros").texto(Dinheiro(diaJuros_));
        diaValor_ = diaJuros_ = 0;
    });

    auto& det = QuickRep1.detalhe(4);
    det.campo("Duplicata", 0, 0).nome("duplicata").tamanhoFonte(8);
    det.campo("Codigo", 26, 0).nome("codigo").tamanhoFonte(8);
    det.campo("Cliente", 40, 0).nome("nome").tamanhoFonte(8);
    det.campo("Emissao", 92, 0).nome("emissao").tamanhoFonte(8).formato(DataTexto);
    det.campo("Vencimento", 110, 0).nome("vencimento").tamanhoFonte(8).formato(DataTexto);
    det.campo("baixa", 130, 0).nome("baixa").tamanhoFonte(8).formato(DataTexto);
    det.campo("Valor", 166, 0)
        .nome("valor")
        .direita()
        .tamanhoFonte(8)
        .formato([](const QVariant& v) { return Dinheiro(v.toDouble()); });
    det.campo("Juros", 184, 0)
        .nome("juros")
        .direita()
        .tamanhoFonte(8)
        .formato([](const QVariant& v) { return Dinheiro(v.toDouble()); });
    det.campo("TIPO", 186, 0).nome("tipo").tamanhoFonte(8);
    // Each row goes into both pairs of totals, because the day's pair is cleared at each group
    // footer and could not serve for the grand total.
    det.antesImprimir([this](Banda& b) {
        const double valor = b.valor("Valor").toDouble();
        const double juros = b.valor("Juros").toDouble();
        diaValor_ += valor;
        diaJuros_ += juros;
        geralValor_ += valor;
        geralJuros_ += juros;
    });

    auto& res = QuickRep1.resumo(7);
    res.linha(0, 0.5, QuickRep1.pagina().larguraUtil());
    res.rotulo("TOTAL GERAL", 92, 1.5).negrito().tamanhoFonte(8);
    res.rotulo(QString(), 166, 1.5).nome("geralValor").direita().tamanhoFonte(8);
    res.rotulo(QString(), 184, 1.5).nome("geralJuros").direita().tamanhoFonte(8);
    res.antesImprimir([this](Banda& b) {
        b.elemento("geralValor").texto(Dinheiro(geralValor_));
        b.elemento("geralJuros").texto(Dinheiro(geralJuros_));
    });
    // Clears what an earlier run of the same report added up, so that printing again does not
    // double the totals.
    QuickRep1.aoIniciar([this] { diaValor_ = diaJuros_ = geralValor_ = geralJuros_ = 0; });
}

// Appends to linhas_ without emptying it, so a report object is meant to be filled once.
void RelatorioTitulos::Preenche(const QString& de, const QString& ate,
                                const std::vector<LinhaTitulo>& linhas) {
    DefinePeriodo(QuickRep1, de, ate);
    // Invalid dates go in as null values, which DataTexto prints as blanks.
    const auto data = [](const QDate& d) { return d.isValid() ? QVariant(d) : QVariant(); };
    for (const LinhaTitulo& l : linhas)
        linhas_.linha({l.duplicata, l.codigo, l.nome, data(l.emissao), data(l.vencimento),
                       data(l.baixa), l.valor, l.juros, l.tipo});
}

// The label decides for both elements: when it is empty the text is hidden too, even if one was
// given.
void DefineLinhaCabecalho(Relatorio& r, const QString& rotulo, const QString& texto) {
    auto& cab = r.cabecalhoPagina();
    cab.elemento("rotuloPeriodo").texto(rotulo).visivel(!rotulo.isEmpty());
    cab.elemento("periodo").texto(texto).visivel(!rotulo.isEmpty());
}
