#pragma once

#include "platform/report/FonteDados.h"
#include "platform/report/Relatorio.h"

// The report form of the open comandas, over the shared comanda dataset as it stands.
class TFormListMesa {
  public:
    TFormListMesa();
    TFormListMesa(const TFormListMesa&) = delete;
    TFormListMesa& operator=(const TFormListMesa&) = delete;

    plat::report::Relatorio QuickRep1;

  private:
    plat::report::FonteCursor fonte_;
};

// The order screen's "open comandas" list: narrows the shared comanda dataset to the comandas
// not pre-billed, previews TFormListMesa and puts the dataset's filter back.
void ListaMesasAbertas();
