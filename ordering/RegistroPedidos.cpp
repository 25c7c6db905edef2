#include "ordering/RegistroPedidos.h"

#include "foundation/Janelas.h"
#include "ordering/UnitBalcao.h"
#include "ordering/UnitListMesa.h"
#include "platform/ui/Modal.h"

void RegistraJanelasPedidos() {
    Janelas::Registra(QStringLiteral("TFormListMesa"), [] { ListaMesasAbertas(); });
    REGISTRA_JANELA(TFormBalcao);
}
