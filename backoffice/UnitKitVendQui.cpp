/*
 * Lays out the A4 report of compositions sold, with one detail line per row and a grand total at
 * the end. The constructor copies the rows into linhas_ and registers callbacks that run later,
 * while the report prints. Those callbacks share total_: it is zeroed at the start, grows with
 * each detail line and is read by the summary band.
 */
#include "backoffice/UnitKitVendQui.h"

#include "platform/text/Datas.h"
#include "platform/text/Numeros.h"

using namespace plat::report;
using plat::text::formataFloat;

TFormKitVendQui::TFormKitVendQui(const std::vector<KitVendido>& kits, const QString& periodo)
    : linhas_({"Data", "Nome", "Quan", "Media", "Total"}) {
    // The values must follow the order of the column names given to linhas_ above, since they are
    // matched by position.
    for (const auto& k : kits) linhas_.linha({k.data, k.nome, k.quantidade, k.media(), k.total});
    QuickRep1.dados(&linhas_);
    // Zeroing at the start of a run keeps a repeated run from adding to the previous total.
    QuickRep1.aoIniciar([this] { total_ = 0; });

    double y = 0;
    Banda& cab = CabecalhoCaixa(QuickRep1, "Controle de Estoque - Kits Vendidos ", Papel::A4, y);
    cab.rotulo("PERIODO DE", 0, y).negrito();
    cab.rotulo(periodo, 25, y).nome("periodo");
    cab.altura(y + 7);

    auto& col = QuickRep1.cabecalhoColunas(7);
    col.rotulo("CODIGO", 0, 1).negrito();
    col.rotulo("DATA", 20, 1).negrito();
    col.rotulo("PRODUTO", 40, 1).negrito();
    col.rotulo("Saidas", 130, 1).direita().negrito();
    col.rotulo("Valor/medio", 160, 1).direita().negrito();
    col.rotulo("Total", 190, 1).direita().negrito();
    col.moldura(false, true, false, false);

    const auto formato = [](const char* padrao) {
        // The pattern is captured by value because the formatter is called after the constructor
        // has returned.
        return [p = QString::fromLatin1(padrao)](const QVariant& v) {
            return formataFloat(p, v.toDouble()).trimmed();
        };
    };
    auto& det = QuickRep1.detalhe(5);
    det.campo("Data", 20, 0.5).nome("data").formato([](const QVariant& v) {
        return plat::text::formataData(v.toDate());
    });
    det.campo("Nome", 40, 0.5).nome("nome");
    det.campo("Quan", 130, 0.5).nome("quan").direita().formato(formato("##,##0.0"));
    det.campo("Media", 160, 0.5).nome("media").direita().formato(formato("##,##0.00"));
    det.campo("Total", 190, 0.5).nome("total").direita().formato(formato("##,##0.00"));
    det.antesImprimir([this](Banda& b) { total_ += b.valor("Total").toDouble(); });

    auto& soma = QuickRep1.resumo(8);
    soma.calculado([this] { return formataFloat("##,##0.00", total_).trimmed(); }, 190, 1)
        .nome("totalGeral")
        .direita()
        .negrito();
}
