#include "finance/RegistroFinancas.h"

#include "finance/UnitBan.h"
#include "finance/UnitCadDupX.h"
#include "foundation/Janelas.h"
#include "platform/ui/Modal.h"

void RegistraJanelasFinancas() {
    REGISTRA_JANELA(TFormCadDupX);
    REGISTRA_JANELA(TFormBan);
}
