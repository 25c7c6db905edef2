#include "backoffice/RegistroCadastros.h"

#include "backoffice/UnitProd.h"
#include "foundation/Janelas.h"
#include "platform/ui/Modal.h"

void RegistraJanelasCadastros() {
    REGISTRA_JANELA(TFormProd);
}
