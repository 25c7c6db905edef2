#include "finance/RegistroFinancas.h"

#include "finance/UnitBan.h"
#include "finance/UnitCadDupX.h"
#include "finance/UnitFicMovX.h"
#include "finance/UnitRelTitulosX.h"
#include "foundation/Janelas.h"
#include "platform/ui/Modal.h"

void RegistraJanelasFinancas() {
    REGISTRA_JANELA(TFormCadDupX);
    REGISTRA_JANELA(TFormBan);
    REGISTRA_JANELA(TFormFicMovX);
    REGISTRA_JANELA(TFormRelBaixaX);
    REGISTRA_JANELA(TFormRelEmiX);
    REGISTRA_JANELA(TFormRelPeriodoX);
    REGISTRA_JANELA(TFormRelPorCliX);
}
