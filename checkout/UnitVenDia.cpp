/*
 * Each of two windows takes a register number, and its print button runs a sales query for it,
 * plain or delivery. The result is moved into a report form, whose constructor lays out heading,
 * columns and totals before visualiza shows it. The report form is local to the click, so nothing
 * is kept between two prints and each click queries again.
 */
#include "checkout/UnitVenDia.h"

#include "checkout/RelatoriosCaixa.h"
#include "foundation/UnitLogon.h"
#include "platform/ui/Guarda.h"
#include "platform/ui/Mensagem.h"

#include <QLineEdit>
#include <QPushButton>

using namespace plat::report;

namespace {

// Both windows pass this same form, so a changed caption shows in the plain and in the delivery
// one.
const JanelaCaixa::Forma kFormaVenDia{.titulo = "Relatorio de venda por nota",
                                      .quadro = "Venda do Dia / Por nota",
                                      .rotulo = "Caixa Numero"};

}  // namespace

TFormVenDia::TFormVenDia(QWidget* parent) : JanelaCaixa(kFormaVenDia, parent) {
    setObjectName("TFormVenDia");
    Edit1 = campo(0);
    BitBtn2 = botaoImprimir();
    BitBtn1 = botaoRetornar();
    plat::ui::Liga(BitBtn2, &QPushButton::clicked, this, &TFormVenDia::BitBtn2Click);
}

void TFormVenDia::BitBtn2Click() {
    const int caixa = CaixaDoCampo(Edit1);
    // The query gets the parsed number, the heading the text as typed.
    TFormVenDiaQui form(VendasDoCaixa(Logon(), caixa), "Caixa de Numero.:" + Edit1->text());
    form.QuickRep1.visualiza();
}

TFormVenDiaQui::TFormVenDiaQui(plat::db::Resultado vendas, const QString& caixa)
    : FormularioCaixa(std::move(vendas)) {
    cabecalho("RELATÓRIO DE VENDA", Papel::Carta, {caixa});
    ColunasCaixa(QuickRep1, {{"NOTA", "NOTA", 0},
                             {"DATA", "DATA", 25, false, FormatoData()},
                             {"CLIENTE", "CLIENTE", 50},
                             {"VALOR", "VALOR", 150, true, FormatoValor("0.00")},
                             {"VENDEDOR", "VENDEDOR", 185, true}});
    // Position 150 repeats that of the VALOR column so that the sum stands under it; move the two
    // together.
    TotaisCaixa(QuickRep1, "Total", {{"total", 150, "0.00", ParcelaCampo("VALOR")}});
}

TFormVenDiaDely::TFormVenDiaDely(QWidget* parent) : JanelaCaixa(kFormaVenDia, parent) {
    setObjectName("TFormVenDiaDely");
    Edit1 = campo(0);
    BitBtn2 = botaoImprimir();
    BitBtn1 = botaoRetornar();
    plat::ui::Liga(BitBtn2, &QPushButton::clicked, this, &TFormVenDiaDely::BitBtn2Click);
}

void TFormVenDiaDely::BitBtn2Click() {
    const int caixa = CaixaDoCampo(Edit1);
    plat::db::Resultado vendas;
    // Only the query is covered: an exception from CaixaDoCampo above leaves the click without
    // this message.
    try {
        vendas = VendasDeliveryDoCaixa(Logon(), caixa);
    } catch (const std::exception&) {
        plat::ui::ShowMessage(" Erro ao abrir o arquivo  ");
        return;
    }
    TFormVenDiaQuiDely form(std::move(vendas), "Caixa de Numero.:" + Edit1->text());
    form.QuickRep1.visualiza();
}

TFormVenDiaQuiDely::TFormVenDiaQuiDely(plat::db::Resultado vendas, const QString& caixa)
    : FormularioCaixa(std::move(vendas)) {
    cabecalho("RELATÓRIO DE VENDA  - DELIVERY", Papel::Carta, {caixa});
    // Keeps the first n characters, 25 of a name and 15 of a delivery man. The inner function
    // holds its own copy of n, because the column may call it after this constructor has ended.
    const auto corta = [](int n) {
        return [n](const QVariant& v) { return v.toString().left(n); };
    };
    ColunasCaixa(QuickRep1, {{"NOTA", "NOTA", 0},
                             {"DATA", "DATA", 20, false, FormatoData()},
                             {"CLIENTE", "NOME", 40, false, corta(25)},
                             {"VALOR", "VALOR", 120, true, FormatoValor("0.00")},
                             {"ENTREGADOR", "ENTREGADOR", 125, false, corta(15)},
                             {"TAXA", "DELYTAXA", 190, true, FormatoValor("0.00")}});
    TotaisCaixa(QuickRep1, "Total",
                {{"totalValor", 120, "0.00", ParcelaCampo("VALOR")},
                 {"totalTaxa", 190, "0.00", ParcelaCampo("DELYTAXA")}});
}
