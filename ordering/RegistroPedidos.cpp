/*
 * Hands the order screen's windows to the Janelas registry in a single function, then calls
 * RegistraAtribuicaoEntrega as its last step.
 */
#include "ordering/RegistroPedidos.h"

#include "foundation/Janelas.h"
#include "ordering/UnitBalcao.h"
#include "ordering/UnitCliMesa.h"
#include "ordering/UnitDelivere.h"
#include "ordering/UnitEntregador.h"
#include "ordering/UnitExcCom.h"
#include "ordering/UnitExcItemCom.h"
#include "ordering/UnitListMesa.h"
#include "ordering/UnitMudMes.h"
#include "ordering/UnitMudaMesa.h"
#include "ordering/UnitPCEDelivere.h"
#include "ordering/UnitReabrirCom.h"
#include "ordering/UnitReserva.h"
#include "ordering/UnitSenGarcom.h"
#include "ordering/UnitTaxaEnt.h"
#include "ordering/UnitVerVend.h"
#include "platform/ui/Modal.h"

void RegistraJanelasPedidos() {
    // This entry is written out because a function, ListaMesasAbertas, takes the place of a form
    // class. The lambda only wraps the call: the list is asked for when the lambda runs, not by
    // building it here.
    Janelas::Registra(QStringLiteral("TFormListMesa"), [] { ListaMesasAbertas(); });
    REGISTRA_JANELA(TFormBalcao);
    REGISTRA_JANELA_PREPARADA(TFormMudMes);
    REGISTRA_JANELA_PREPARADA(TFormMudaMesa);
    REGISTRA_JANELA_PREPARADA(TFormExcCom);
    REGISTRA_JANELA_PREPARADA(TFormExcItemCom);
    REGISTRA_JANELA_PREPARADA(TFormReabrirCom);
    REGISTRA_JANELA(TFormReserva);
    REGISTRA_JANELA(TFormSenGarcom);
    REGISTRA_JANELA(TFormVerVend);
    REGISTRA_JANELA(TFormCliMesa);
    REGISTRA_JANELA(TFormEntregador);
    REGISTRA_JANELA(TFormPCEDelivere);
    REGISTRA_JANELA(TFormTaxaEnt);
    RegistraAtribuicaoEntrega();
}
