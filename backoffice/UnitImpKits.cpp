/*
 * Copies the visible rows of the shared composition table into linhas_ and lays out an A4 list
 * over that copy. QuickRep1 receives only a pointer to linhas_, so the two must live together in
 * one object, which is why it cannot be copied.
 */
#include "backoffice/UnitImpKits.h"

#include "foundation/UnitTabela.h"
#include "platform/text/Numeros.h"

using namespace plat::report;

TFormImpKits::TFormImpKits() : linhas_({"CODIGO", "NOME", "VALOT"}) {
    auto& kits = Tabela().TabkitMaster;
    for (int i = 0; i < kits.linhasVisiveis(); ++i) {
        const auto r = kits.registroNaLinha(i);
        linhas_.linha({r.valor("CODIGO"), r.valor("NOME"), r.valor("VALOT")});
    }
    QuickRep1.dados(&linhas_);
    double y = 0;
    Banda& cab =
        CabecalhoCaixa(QuickRep1, "RELATÓRIO DE KITS - LISTAGEM GERAL DOS KITS", Papel::A4, y);
    cab.altura(y + 2);
    auto& col = QuickRep1.cabecalhoColunas(7);
    col.rotulo("CODIGO", 0, 1).negrito();
    col.rotulo("DESCRIÇÃO", 30, 1).negrito();
    col.rotulo("VALOR", 150, 1).direita().negrito();
    col.moldura(false, true, false, false);
    auto& det = QuickRep1.detalhe(5);
    det.campo("CODIGO", 0, 0.5).nome("codigo");
    det.campo("NOME", 30, 0.5).nome("nome");
    // A null price prints blank, so it stays distinct from a price of zero.
    det.campo("VALOT", 150, 0.5).nome("valor").direita().formato([](const QVariant& v) {
        return v.isNull() ? QString() : plat::text::formataFloat("#,##0.00", v.toDouble());
    });
}
