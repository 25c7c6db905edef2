#pragma once

#include "foundation/CabecalhoRelatorio.h"
#include "platform/report/FonteDados.h"
#include "platform/report/Relatorio.h"

// The list of every composition: code, name and price. Its opener previews QuickRep1.
class TFormImpKits {
  public:
    TFormImpKits();
    TFormImpKits(const TFormImpKits&) = delete;
    TFormImpKits& operator=(const TFormImpKits&) = delete;

    plat::report::Relatorio QuickRep1;

  private:
    EmpresaDoRelatorio empresa_;
    plat::report::FonteLinhas linhas_;
};
