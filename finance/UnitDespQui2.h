/*
 * Declares a report that owns both its layout and the rows it prints, to be filled through
 * Preenche before it is shown.
 */
#pragma once

#include "finance/LivroCaixa.h"
#include "platform/report/Relatorio.h"

#include <QString>

#include <vector>

// Totals per expense/credit code of a period, "CAIXA/RAZAO - Por Codigo Desp/Créditos".
class TFormDespQui2 {
  public:
    TFormDespQui2();
    // The callbacks inside QuickRep1 capture this, so a copied report would go on summing into the
    // original's total_.
    TFormDespQui2(const TFormDespQui2&) = delete;
    TFormDespQui2& operator=(const TFormDespQui2&) = delete;

    void Preenche(const QString& linhaEmpresa, const QString& linhaPeriodo,
                  const std::vector<TotalCodigo>& totais);

    plat::report::Relatorio QuickRep1;

  private:
    plat::report::FonteLinhas linhas_;
    double total_ = 0;
};
