/*
 * Keeps the sold-compositions report together with the rows and running total that it uses while
 * printing.
 */
#pragma once

#include "backoffice/Composicoes.h"
#include "foundation/CabecalhoRelatorio.h"
#include "platform/report/FonteDados.h"
#include "platform/report/Relatorio.h"

#include <vector>

// The report of the compositions sold; its opener previews QuickRep1.
class TFormKitVendQui {
  public:
    TFormKitVendQui(const std::vector<KitVendido>& kits, const QString& periodo);
    // A copy would carry callbacks and a row pointer that still refer to the first object.
    TFormKitVendQui(const TFormKitVendQui&) = delete;
    TFormKitVendQui& operator=(const TFormKitVendQui&) = delete;

    plat::report::Relatorio QuickRep1;

  private:
    EmpresaDoRelatorio empresa_;
    plat::report::FonteLinhas linhas_;
    double total_ = 0;
};
