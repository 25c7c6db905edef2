#include "finance/RegistroFinancas.h"

#include "finance/UnitCadDupX.h"
#include "foundation/Janelas.h"
#include "platform/ui/Modal.h"

void RegistraJanelasFinancas() {
    REGISTRA_JANELA(TFormCadDupX);
}
