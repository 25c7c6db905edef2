#pragma once

#include "foundation/CabecalhoRelatorio.h"
#include "platform/db/Banco.h"
#include "platform/report/FonteDados.h"
#include "platform/report/Relatorio.h"

#include <memory>

// The report form of the login, logoff and cash-register history. It is never shown itself:
// its opener creates it, previews QuickRep1 and frees it.
class TFormHistQui {
  public:
    TFormHistQui();
    TFormHistQui(const TFormHistQui&) = delete;
    TFormHistQui& operator=(const TFormHistQui&) = delete;

    plat::report::Relatorio QuickRep1;

  private:
    EmpresaDoRelatorio empresa_;
    plat::db::Resultado historico_;
    std::unique_ptr<plat::report::FonteResultado> fonte_;
};
