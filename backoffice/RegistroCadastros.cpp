/*
 * Gathers the backoffice window classes in one function that hands each of them to
 * REGISTRA_JANELA. The includes above it bring in the class declarations the macro is given, which
 * makes this the one place here that depends on all those windows.
 */
#include "backoffice/RegistroCadastros.h"

#include "backoffice/UnitAltLan.h"
#include "backoffice/UnitAtuPreco.h"
#include "backoffice/UnitBalCen.h"
#include "backoffice/UnitBalCli.h"
#include "backoffice/UnitBalMen.h"
#include "backoffice/UnitCliente.h"
#include "backoffice/UnitComplemento.h"
#include "backoffice/UnitCompras.h"
#include "backoffice/UnitDatValid.h"
#include "backoffice/UnitDeb.h"
#include "backoffice/UnitEmpresa.h"
#include "backoffice/UnitEntrada.h"
#include "backoffice/UnitEstFor.h"
#include "backoffice/UnitEstMin.h"
#include "backoffice/UnitEtiqsimples.h"
#include "backoffice/UnitEtiqueta.h"
#include "backoffice/UnitExpExcel.h"
#include "backoffice/UnitFPaga.h"
#include "backoffice/UnitFicCli.h"
#include "backoffice/UnitFicMov2.h"
#include "backoffice/UnitForne.h"
#include "backoffice/UnitImpRap.h"
#include "backoffice/UnitKit.h"
#include "backoffice/UnitKitVend.h"
#include "backoffice/UnitMalaDir.h"
#include "backoffice/UnitMovEst.h"
#include "backoffice/UnitProd.h"
#include "backoffice/UnitRelAniCas.h"
#include "backoffice/UnitRelCli.h"
#include "backoffice/UnitRelSai.h"
#include "backoffice/UnitRelSaiABC.h"
#include "backoffice/UnitTipos.h"
#include "backoffice/UnitVenda.h"
#include "backoffice/UnitVendedor.h"
// Staff vouchers and service fees.
#include "backoffice/UnitComissao.h"
#include "backoffice/UnitDebCreFunc.h"
#include "backoffice/UnitValeFic.h"
#include "foundation/Janelas.h"
#include "platform/ui/Modal.h"

// A class left out of this list still compiles, so nothing points out the omission: a new window
// needs both its include and its line here. Renaming a class means changing its line as well.
void RegistraJanelasCadastros() {
    REGISTRA_JANELA(TFormAltLan);
    REGISTRA_JANELA(TFormCliente);
    REGISTRA_JANELA(TFormCompras);
    REGISTRA_JANELA(TFormComplemento);
    REGISTRA_JANELA(TFormEmpresa);
    REGISTRA_JANELA(TFormFPaga);
    REGISTRA_JANELA(TFormForne);
    REGISTRA_JANELA(TFormKit);
    REGISTRA_JANELA(TFormKitVend);
    REGISTRA_JANELA(TFormMovEst);
    REGISTRA_JANELA(TFormProd);
    REGISTRA_JANELA(TFormTipos);
    REGISTRA_JANELA(TFormVendedor);
    // Stock reports.
    REGISTRA_JANELA(TFormAtuPreco);
    REGISTRA_JANELA(TFormBalCen);
    REGISTRA_JANELA(TFormBalCli);
    REGISTRA_JANELA(TFormBalMen);
    REGISTRA_JANELA(TFormDatValid);
    REGISTRA_JANELA(TFormEntrada);
    REGISTRA_JANELA(TFormEstFor);
    REGISTRA_JANELA(TFormEstMin);
    REGISTRA_JANELA(TFormFicCli);
    REGISTRA_JANELA(TFormFicMov2);
    REGISTRA_JANELA(TFormImpRap);
    // No include carries this class's name; its declaration comes in through one of the other
    // headers. An include that seems to match no line may therefore still be needed.
    REGISTRA_JANELA(TFormListGeral);
    REGISTRA_JANELA(TFormRelSai);
    REGISTRA_JANELA(TFormRelSaiABC);
    REGISTRA_JANELA(TFormVenda);
    // Listings and export.
    REGISTRA_JANELA(TFormDeb);
    REGISTRA_JANELA(TFormEtiqsimples);
    REGISTRA_JANELA(TFormEtiqueta);
    REGISTRA_JANELA(TFormExpExcel);
    REGISTRA_JANELA(TFormMalaDir);
    REGISTRA_JANELA(TFormRelAniCas);
    REGISTRA_JANELA(TFormRelCli);
    // Also declared in a header with another name, like TFormListGeral.
    REGISTRA_JANELA(TFormRelFor);
    // Staff vouchers and service fees.
    REGISTRA_JANELA(TFormDebCreFunc);
    REGISTRA_JANELA(TFormValeFic);
    REGISTRA_JANELA(TFormComissao);
}
