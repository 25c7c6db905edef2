/*
 * Runs the window registration of the foundation and of four subsystems; main calls it before the
 * login is built.
 */
#include "app/Subsistemas.h"

#include "backoffice/RegistroCadastros.h"
#include "checkout/RegistroCaixa.h"
#include "finance/RegistroFinancas.h"
#include "foundation/Janelas.h"
#include "ordering/RegistroPedidos.h"

void RegistraSubsistemas() {
    RegistraJanelasFundacao();
    RegistraJanelasCadastros();
    RegistraJanelasCaixa();
    RegistraJanelasPedidos();
    RegistraJanelasFinancas();
}
