#include "checkout/RegistroCaixa.h"

#include "checkout/UnitHistQui.h"
#include "foundation/Janelas.h"

void RegistraJanelasCaixa() {
    Janelas::Registra(QStringLiteral("TFormHistQui"), [] {
        TFormHistQui form;
        form.QuickRep1.visualiza();
    });
}
