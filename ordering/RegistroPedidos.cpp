#include "ordering/RegistroPedidos.h"

#include "foundation/Janelas.h"
#include "ordering/UnitBalcao.h"
#include "ordering/UnitDelivere.h"
#include "ordering/UnitEntregador.h"
#include "ordering/UnitListMesa.h"
#include "ordering/UnitPCEDelivere.h"
#include "ordering/UnitTaxaEnt.h"
#include "platform/ui/Modal.h"

void RegistraJanelasPedidos() {
    Janelas::Registra(QStringLiteral("TFormListMesa"), [] { ListaMesasAbertas(); });
    REGISTRA_JANELA(TFormBalcao);
    REGISTRA_JANELA(TFormEntregador);
    REGISTRA_JANELA(TFormPCEDelivere);
    REGISTRA_JANELA(TFormTaxaEnt);
    RegistraAtribuicaoEntrega();
}
