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

// The order screen's "open comandas" list: loads every comanda into the shared comanda dataset,
// narrows it to those not pre-billed, previews TFormListMesa and puts the dataset back.
void ListaMesasAbertas();
