#include "checkout/RegistroCaixa.h"

#include "checkout/GAVTeste1.h"
#include "checkout/UnitApura.h"
#include "checkout/UnitCancel.h"
#include "checkout/UnitConsumacao.h"
#include "checkout/UnitDesp.h"
#include "checkout/UnitFecAnalitico.h"
#include "checkout/UnitFecCom.h"
#include "checkout/UnitFecMes.h"
#include "checkout/UnitFecSimples.h"
#include "checkout/UnitFecha.h"
#include "checkout/UnitFechasim.h"
#include "checkout/UnitHistQui.h"
#include "checkout/UnitPagaantes.h"
#include "checkout/UnitRecDin.h"
#include "checkout/UnitSangria.h"
#include "checkout/VendasPendentes.h"
// Sales, waiter, couvert and cash listings.
#include "checkout/UnitComGar.h"
#include "checkout/UnitCouver.h"
#include "checkout/UnitItemExcluidos.h"
#include "checkout/UnitListagensCaixa.h"
#include "checkout/UnitRelCou.h"
#include "checkout/UnitRelVenGar.h"
#include "checkout/UnitResDeli.h"
#include "checkout/UnitVenDia.h"
#include "checkout/UnitVendGarcom.h"
#include "checkout/UnitVisComFec.h"
#include "foundation/Janelas.h"
#include "foundation/UnitPrincipal.h"
#include "platform/ui/Modal.h"

void RegistraJanelasCaixa() {
    // What the last run's sales left undone is settled before anything else.
    RegistraInicio(QStringLiteral("vendas pendentes"),
                   [] { VendasPendentes::instancia().resolve(); });
    Janelas::Registra(QStringLiteral("TFormHistQui"), [] {
        TFormHistQui form;
        form.QuickRep1.visualiza();
    });
    REGISTRA_JANELA(TFormSangria);
    REGISTRA_JANELA(TFormDesp);
    REGISTRA_JANELA(TFormConsumacao);
    REGISTRA_JANELA(TFormFechasim);
    // The order screen hands it the comanda number and its label.
    REGISTRA_JANELA_PREPARADA(TFormFecSimples);
    // The order screen hands them its JuntaMesa (property) and the slip.
    REGISTRA_JANELA_PREPARADA(TFormRecDin);
    REGISTRA_JANELA_PREPARADA(TFormFecCom);
    REGISTRA_JANELA_PREPARADA(TFormPagaantes);
    // The closing sets its automatic mode.
    REGISTRA_JANELA_PREPARADA(TForm1);
    // Sales, waiter, couvert and cash listings.
    REGISTRA_JANELA(TFormVenDia);
    REGISTRA_JANELA(TFormVenDiaDely);
    REGISTRA_JANELA(TformResDeli);
    REGISTRA_JANELA(TFormComGar);
    REGISTRA_JANELA(TFormRelVenGar);
    REGISTRA_JANELA(TFormVendGarcom);
    REGISTRA_JANELA(TFormRelCou);
    REGISTRA_JANELA(TFormEntCom);
    REGISTRA_JANELA(TFormListAber);
    REGISTRA_JANELA(TFormListSang);
    REGISTRA_JANELA(TFormRelDesp);
    REGISTRA_JANELA(TFormRelCan);
    // Nothing opens these two; they are kept for the day a menu item does.
    REGISTRA_JANELA(TFormCouver);
    REGISTRA_JANELA(TFormItemExcluidos);
    REGISTRA_JANELA(TFormCancel);
    // The order screen sets its authorisation flag.
    REGISTRA_JANELA_PREPARADA(TFormFecha);
    REGISTRA_JANELA(TFormVisComFec);
    REGISTRA_JANELA(TFormFecAnalitico);
    REGISTRA_JANELA(TFormFecMes);
    REGISTRA_JANELA(TFormApura);
}
