#pragma once

#include "checkout/RegistroCaixa.h"
#include "foundation/Globais.h"
#include "foundation/Janelas.h"
#include "foundation/UnitAbrFec.h"
#include "foundation/UnitLogon.h"

#include <QDate>

// The cashier MARIA with every right, the windows of the foundation and of the cash registered,
// and register 10 opened on 05/03/2026: where the order screen's tests start.
inline void AbreCaixaDaMaria() {
    OperadorAtual = "MARIA";
    DireitosUsuario = 767;
    Janelas::Limpa();
    RegistraJanelasFundacao();
    RegistraJanelasCaixa();
    AbreCaixa(Logon(), QDate(2026, 3, 5), 10, "MARIA");
}
