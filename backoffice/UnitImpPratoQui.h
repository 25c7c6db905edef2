#pragma once

#include "foundation/CabecalhoRelatorio.h"
#include "platform/report/FonteDados.h"
#include "platform/report/Relatorio.h"

#include <QString>

// The technical sheet of the composition the register stands on: its ingredients with their
// cost, the total cost and the sale price. Its opener previews QuickRep1.
class TFormImpPratoQui {
  public:
    TFormImpPratoQui();
    TFormImpPratoQui(const TFormImpPratoQui&) = delete;
    TFormImpPratoQui& operator=(const TFormImpPratoQui&) = delete;

    plat::report::Relatorio QuickRep1;

  private:
    EmpresaDoRelatorio empresa_;
    plat::report::FonteLinhas linhas_;
    double total_ = 0;
};
