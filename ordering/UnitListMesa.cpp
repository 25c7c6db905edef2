/*
 * Previews a report of the open comandas, drawn from the shared comanda dataset. ListaMesasAbertas
 * prepares that dataset first: it reloads every row, then filters out those with STATUS 1. Only
 * then does it build TFormListMesa, whose constructor lays out the bands over a cursor on the same
 * dataset. The state other screens left in the datasets comes back when the function returns.
 */
#include "ordering/UnitListMesa.h"

#include "foundation/CabecalhoRelatorio.h"
#include "foundation/UnitTabela.h"
#include "platform/data/Restaura.h"

using namespace plat::report;

namespace {

// Columns of the titles and of the detail.
constexpr double kMesa = 0, kData = 28, kHora = 52, kGarcom = 82, kCliente = 104;

}  // namespace

// The report receives the address of fonte_, so both have to live in the same object.
TFormListMesa::TFormListMesa() : fonte_(plat::report::FonteDoConjunto(Tabela().TabCabMesa)) {
    QuickRep1.legenda("Relação de Mesas Abertas");
    QuickRep1.pagina().papel = Papel::A4;
    QuickRep1.pagina().orientacao = Orientacao::Retrato;
    QuickRep1.dados(&fonte_);

    auto& tit = QuickRep1.titulo(10);
    tit.rotulo("Relação de Mesas Abertas", 0, 1).nome("titulo").tamanhoFonte(14).negrito();
    tit.dataHora(QuickRep1.pagina().larguraUtil(), 2)
        .nome("momento")
        .direita()
        .mascara("dd/MM/yy hh:mm:ss");
    tit.linha(0, 9, QuickRep1.pagina().larguraUtil());

    auto& col = QuickRep1.cabecalhoColunas(7);
    col.rotulo("Mesa", kMesa, 1).negrito();
    col.rotulo("Data", kData, 1).negrito();
    col.rotulo("Hora abertura", kHora, 1).negrito();
    col.rotulo("Garcom", kGarcom, 1).negrito();
    col.rotulo("Cliente", kCliente, 1).negrito();

    auto& det = QuickRep1.detalhe(5);
    det.campo("MESA", kMesa, 0.5).nome("mesa");
    det.campo("DATA", kData, 0.5).nome("data").mascara("dd/MM/yy");
    det.campo("HORA", kHora, 0.5).nome("hora").mascara("hh:mm:ss");
    det.campo("VENDEDOR", kGarcom, 0.5).nome("garcom");
    det.campo("NomeCliente", kCliente, 0.5).nome("cliente");
}

void ListaMesasAbertas() {
    TTabela& t = Tabela();
    // Taken before anything changes. Locals are destroyed in reverse order, so the form and its
    // cursor are gone before the datasets are restored.
    const plat::data::RestauraConjunto mesasDeVolta(t.TabCabMesa), clientesDeVolta(t.TabCliente);
    // The customer names are looked up in the customers dataset.
    if (!t.TabCliente.ativo()) t.TabCliente.abre();
    auto& mesas = t.TabCabMesa;
    // Every comanda, whatever the dataset was left holding (after a launch, only one).
    mesas.fecha();
    // A filter left on by another screen must not narrow the reload.
    mesas.filtra(false);
    mesas.defineSql(TTabela::SqlTabCabMesa);
    mesas.abre();
    mesas.primeiro();
    // An empty STATUS is an open comanda too.
    mesas.defineFiltro(plat::data::Filtro().quando(
        [](const plat::data::Registro& r) { return r.inteiro("STATUS") != 1; }));
    // STATUS 0, which TFormReabrirCom writes, passes this filter.
    mesas.filtra(true);
    TFormListMesa form;
    form.QuickRep1.visualiza();
}
