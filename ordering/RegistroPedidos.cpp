#include "ordering/RegistroPedidos.h"

#include "foundation/Janelas.h"
#include "ordering/UnitListMesa.h"

void RegistraJanelasPedidos() {
    Janelas::Registra(QStringLiteral("TFormListMesa"), [] { ListaMesasAbertas(); });
}
