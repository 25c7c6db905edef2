#include "foundation/Janelas.h"
#include "foundation/UnitAbrFec.h"
#include "foundation/UnitSetCom.h"
#include "platform/ui/Modal.h"

void RegistraJanelasFundacao() {
    REGISTRA_JANELA(TFormAbrFec);
    REGISTRA_JANELA(TFormSetCom);
}
