/*
 * Builds the history report entirely in the constructor: it runs the query, wraps the rows in a
 * source, hands that to QuickRep1 and lays out header, column headings and detail.
 */
#include "checkout/UnitHistQui.h"

#include "foundation/UnitLogon.h"

using namespace plat::report;

TFormHistQui::TFormHistQui() {
    // Every row is listed; ID follows the order in which the rows were written.
    historico_ = Logon().executa("select HORA, OPERADOR, ACAO from HISTORICO order by ID");
    fonte_ = std::make_unique<FonteResultado>(historico_);
    // QuickRep1 gets a bare pointer; fonte_ keeps the ownership.
    QuickRep1.dados(fonte_.get());

    double y = 0;
    Banda& cab = CabecalhoCaixa(QuickRep1, "Histórico dos Login / Logoff /Abrir e Fechar Caixa",
                                Papel::A4, y);
    cab.rotulo("DATA", 0, y).negrito();
    cab.dataHora(25, y).nome("momento").mascara("dd/MM/yy hh:mm:ss");
    cab.altura(y + 7);

    auto& col = QuickRep1.cabecalhoColunas(7);
    col.rotulo("DATA", 0, 1).negrito();
    col.rotulo("OPERADOR", 45, 1).negrito();
    col.rotulo("ACÃO", 95, 1).negrito();
    col.moldura(false, true, false, false);

    auto& det = QuickRep1.detalhe(5);
    // The x positions 0, 45 and 95 repeat those of the headings above; move them together.
    det.campo("HORA", 0, 0.5).nome("hora");
    det.campo("OPERADOR", 45, 0.5).nome("operador");
    det.campo("ACAO", 95, 0.5).nome("acao");
}
