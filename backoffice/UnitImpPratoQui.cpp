/*
 * Builds the printed sheet of the current composition. It copies the visible ingredient rows into
 * linhas_, adding a cost looked up in the product table, and then lays out header, detail and
 * summary. The rows are those the filter of TabKitProd lets through at that moment, so the opener
 * has to narrow it to the current kit first.
 */
#include "backoffice/UnitImpPratoQui.h"

#include "backoffice/UnitKitItens.h"
#include "foundation/UnitTabela.h"
#include "platform/text/Numeros.h"

using namespace plat::report;
using plat::text::formataFloat;

TFormImpPratoQui::TFormImpPratoQui() : linhas_({"CODPROD", "NOME", "QUANT", "CUSTO"}) {
    auto& t = Tabela();
    const auto& itens = t.TabKitProd;
    for (int i = 0; i < itens.linhasVisiveis(); ++i) {
        const auto r = itens.registroNaLinha(i);
        // The cost is not taken from the ingredient row but looked up by CODPROD, so the sheet
        // shows the product's present cost.
        linhas_.linha({r.valor("CODPROD"), r.valor("NOME"), r.valor("QUANT"),
                       t.TabProd.procura("CODIGO", r.texto("CODPROD"), "CUSTO")});
    }
    // The same sum as the ingredient window shows.
    total_ = CustoKit(itens, t.TabProd);
    // Name and price come from the row TabkitMaster stands on, while the ingredients come from the
    // filter; both must point to the same kit.
    const QString kit = t.TabkitMaster.texto("CODIGO") + " / " + t.TabkitMaster.texto("NOME");
    const double venda = t.TabkitMaster.real("VALOT");

    QuickRep1.dados(&linhas_);
    double y = 0;
    Banda& cab = CabecalhoCaixa(QuickRep1, "FICHA TÉCNICA", Papel::A4, y);
    cab.rotulo("DATA", 0, y).negrito();
    cab.dataHora(25, y).nome("momento").mascara("dd/MM/yy hh:mm:ss");
    y += 5;
    cab.rotulo("Produto", 0, y).negrito();
    cab.rotulo(kit, 25, y).nome("produto");
    cab.altura(y + 7);

    auto& col = QuickRep1.cabecalhoColunas(7);
    col.rotulo("CODIGO", 0, 1).negrito();
    col.rotulo("PRODUTO", 30, 1).negrito();
    col.rotulo("QUANT.", 120, 1).direita().negrito();
    col.rotulo("CUSTO", 150, 1).direita().negrito();
    col.rotulo("TOTAL", 185, 1).direita().negrito();
    col.moldura(false, true, false, false);

    auto& det = QuickRep1.detalhe(5);
    det.campo("CODPROD", 0, 0.5).nome("codigo");
    det.campo("NOME", 30, 0.5).nome("nome");
    det.campo("QUANT", 120, 0.5).nome("quant").direita().formato([](const QVariant& v) {
        // The padding counts characters: 0.125 gives ten with its eight decimals, so three spaces
        // go in front.
        return formataFloat("#,##0.00000000", v.toDouble()).rightJustified(13);
    });
    det.campo("CUSTO", 150, 0.5).nome("custo").direita().formato([](const QVariant& v) {
        return formataFloat("#,##0.00", v.toDouble()).rightJustified(12);
    });
    det.calculado(
           [this] {
               // Multiplies the row's raw values, not the formatted texts: 0.125 at a cost of 10
               // gives 1.25.
               return formataFloat("#,##0.00", QuickRep1.valor("QUANT").toDouble() *
                                                   QuickRep1.valor("CUSTO").toDouble());
           },
           185, 0.5)
        .nome("total")
        .direita();

    auto& soma = QuickRep1.resumo(40);
    const QString total = formataFloat("#,##0.00", total_);
    soma.rotulo("TOTAL GERAL", 120, 2).negrito();
    soma.rotulo(total, 185, 2).nome("totalGeral").direita();
    soma.rotulo("Custo da Receita", 120, 8);
    soma.rotulo(total, 185, 8).nome("custoReceita").direita();
    soma.rotulo("Preço para Venda", 120, 13);
    soma.rotulo(formataFloat("#,##0.00", venda), 185, 13).nome("venda").direita();
    soma.rotulo("Receita", 0, 18).negrito();
    soma.textoRico(QString(), 0, 23, 185, 15).nome("receita");
}
