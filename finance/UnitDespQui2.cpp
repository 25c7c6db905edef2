/*
 * Lays out and fills a report with one row per code, its name and its value, closed by a total.
 * The constructor fixes the bands and their callbacks, and Preenche later puts in the header texts
 * and the rows. The total is summed while the detail rows print, so it is complete only when the
 * summary band comes up.
 */
#include "finance/UnitDespQui2.h"

#include "finance/Formularios.h"

#include "foundation/Rotinas.h"

using namespace plat::report;

namespace {

QString Valor(double v) {
    return FormataNumero(QStringLiteral("#,##0.00"), 12, v);
}

}  // namespace

TFormDespQui2::TFormDespQui2() : linhas_(QStringList{"CODIGO", "NOME", "VALOR"}) {
    auto& r = QuickRep1;
    PreparaRelatorio(r, "CAIXA/RAZAO - Por Codigo Desp/Créditos", Papel::Carta, &linhas_);

    auto& cab = r.cabecalhoPagina(19.8);
    cab.rotulo("CAIXA/RAZAO - Por Codigo Desp/Créditos", 65.6, 1.3)
        .nome("titulo")
        .tamanhoFonte(13)
        .negrito();
    cab.rotulo(QString(), 2.1, 6.3).nome("empresa");
    cab.rotulo("BANCO", 2.1, 10.6);
    cab.rotulo(QString(), 2.1, 14.8).nome("periodo");

    auto& col = r.cabecalhoColunas(6.3);
    col.rotulo("codigo", 2.1, 0).tamanhoFonte(8);
    col.rotulo("NOME", 16.9, 0).tamanhoFonte(8);
    col.rotulo("VALORES", 139.7, 0).tamanhoFonte(8);

    auto& det = r.detalhe(3.7);
    det.campo("CODIGO", 2.6, 0).nome("codigo").tamanhoFonte(8);
    det.campo("NOME", 16.9, 0).nome("nome").tamanhoFonte(8);
    det.rotulo(QString(), 152.1, 0).nome("valor").direita().tamanhoFonte(8);
    // The value is set here rather than bound as a field, because the same pass adds it to the
    // total: rows of 100 and 50.5 leave total_ at 150.5.
    det.antesImprimir([this](Banda& b) {
        const double v = b.valor("VALOR").toDouble();
        total_ += v;
        b.elemento("valor").texto(Valor(v));
    });

    auto& res = r.resumo(10.6);
    res.rotulo("TOTAL", 110.1, 0).tamanhoFonte(8);
    res.rotulo(QString(), 152.1, 0).nome("total").direita().tamanhoFonte(8);
    res.antesImprimir([this](Banda& b) { b.elemento("total").texto(Valor(total_)); });
    // Each run starts from zero; otherwise a second run of the same report would add to the first
    // one's sum.
    r.aoIniciar([this] { total_ = 0; });
}

void TFormDespQui2::Preenche(const QString& linhaEmpresa, const QString& linhaPeriodo,
                             const std::vector<TotalCodigo>& totais) {
    auto& cab = QuickRep1.cabecalhoPagina();
    cab.elemento("empresa").texto(linhaEmpresa);
    cab.elemento("periodo").texto(linhaPeriodo);
    for (const TotalCodigo& t : totais) linhas_.linha({t.codigo, t.nome, t.valor});
}
