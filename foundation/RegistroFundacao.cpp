#include "foundation/Janelas.h"
#include "foundation/UnitManSen.h"
#include "platform/ui/Modal.h"

void RegistraJanelasFundacao() {
    REGISTRA_JANELA(TFormManSen);
}
