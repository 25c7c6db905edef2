#include "backoffice/RegistroCadastros.h"

#include "backoffice/UnitAltLan.h"
#include "backoffice/UnitCliente.h"
#include "backoffice/UnitComplemento.h"
#include "backoffice/UnitCompras.h"
#include "backoffice/UnitEmpresa.h"
#include "backoffice/UnitFPaga.h"
#include "backoffice/UnitForne.h"
#include "backoffice/UnitKit.h"
#include "backoffice/UnitKitVend.h"
#include "backoffice/UnitMovEst.h"
#include "backoffice/UnitProd.h"
#include "backoffice/UnitTipos.h"
#include "backoffice/UnitVendedor.h"
#include "foundation/Janelas.h"
#include "platform/ui/Modal.h"

void RegistraJanelasCadastros() {
    REGISTRA_JANELA(TFormAltLan);
    REGISTRA_JANELA(TFormCliente);
    REGISTRA_JANELA(TFormCompras);
    REGISTRA_JANELA(TFormComplemento);
    REGISTRA_JANELA(TFormEmpresa);
    REGISTRA_JANELA(TFormFPaga);
    REGISTRA_JANELA(TFormForne);
    REGISTRA_JANELA(TFormKit);
    REGISTRA_JANELA(TFormKitVend);
    REGISTRA_JANELA(TFormMovEst);
    REGISTRA_JANELA(TFormProd);
    REGISTRA_JANELA(TFormTipos);
    REGISTRA_JANELA(TFormVendedor);
}
