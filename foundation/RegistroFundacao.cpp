/*
 * Registers the seven foundation windows through REGISTRA_JANELA in a single call; a window class
 * without a line in this list is not registered by it.
 */
#include "foundation/Janelas.h"
#include "foundation/UnitAbrFec.h"
#include "foundation/UnitBusca.h"
#include "foundation/UnitConfSis.h"
#include "foundation/UnitLimpa.h"
#include "foundation/UnitManSen.h"
#include "foundation/UnitSetCom.h"
#include "foundation/UnitSetupRede.h"
#include "platform/ui/Modal.h"

void RegistraJanelasFundacao() {
    REGISTRA_JANELA(TFormAbrFec);
    REGISTRA_JANELA(TFormBusca);
    REGISTRA_JANELA(TFormManSen);
    REGISTRA_JANELA(TFormSetCom);
    REGISTRA_JANELA(TFormSetupRede);
    REGISTRA_JANELA(TFormConfSis);
    REGISTRA_JANELA(TFormLimpa);
}
