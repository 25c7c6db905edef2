/*
 * Registers the finance windows and report forms class by class; a new form needs both its header
 * and its line here.
 */
#include "finance/RegistroFinancas.h"

#include "finance/UnitBaiTodos.h"
#include "finance/UnitBan.h"
#include "finance/UnitCadDup.h"
#include "finance/UnitCadDupX.h"
#include "finance/UnitFicMovX.h"
#include "finance/UnitRelBaixa.h"
#include "finance/UnitRelEmi.h"
#include "finance/UnitRelPeriodo.h"
#include "finance/UnitRelTitulosX.h"
#include "foundation/Janelas.h"
#include "platform/ui/Modal.h"

void RegistraJanelasFinancas() {
    // A form ending in X and its namesake without it are separate classes, so each needs its own
    // line.
    REGISTRA_JANELA(TFormCadDupX);
    REGISTRA_JANELA(TFormBan);
    REGISTRA_JANELA(TFormFicMovX);
    REGISTRA_JANELA(TFormRelBaixaX);
    REGISTRA_JANELA(TFormRelEmiX);
    REGISTRA_JANELA(TFormRelPeriodoX);
    REGISTRA_JANELA(TFormRelPorCliX);
    REGISTRA_JANELA(TFormCadDup);
    REGISTRA_JANELA(TFormRelBaixa);
    REGISTRA_JANELA(TFormRelEmi);
    // No menu item opens these three.
    REGISTRA_JANELA(TFormRelPeriodo);
    REGISTRA_JANELA(TFormRelPorCli);
    REGISTRA_JANELA(TFormBaiTodos);
}
