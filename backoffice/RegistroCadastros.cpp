#include "backoffice/RegistroCadastros.h"

#include "backoffice/UnitCliente.h"
#include "backoffice/UnitEmpresa.h"
#include "backoffice/UnitForne.h"
#include "foundation/Janelas.h"
#include "platform/ui/Modal.h"

void RegistraJanelasCadastros() {
    REGISTRA_JANELA(TFormCliente);
    REGISTRA_JANELA(TFormEmpresa);
    REGISTRA_JANELA(TFormForne);
}
