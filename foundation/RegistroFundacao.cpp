#include "foundation/Janelas.h"
#include "platform/ui/Modal.h"

void RegistraJanelasFundacao() {}
