#include "backoffice/RegistroCadastros.h"

#include "foundation/Janelas.h"
#include "platform/ui/Modal.h"

void RegistraJanelasCadastros() {
}
