#pragma once

#include "backoffice/Compras.h"
#include "platform/report/FonteDados.h"
#include "platform/report/Relatorio.h"

#include <QString>
#include <QVariantMap>

// The printed purchase order. Its opener gives it the lines (code, name, quantity, cost and
// rates, blank lines included), the order, company and supplier rows and the totals.
class TFormCompraQui {
  public:
    struct Dados {
        QVariantMap pedido;      // COMPRAS row
        QVariantMap empresa;     // EMPRESA row
        QVariantMap fornecedor;  // FORNECEDOR row
        TotaisPedido totais;
    };

    TFormCompraQui(plat::report::FonteLinhas& linhas, Dados dados);
    TFormCompraQui(const TFormCompraQui&) = delete;
    TFormCompraQui& operator=(const TFormCompraQui&) = delete;

    plat::report::Relatorio QuickRep1;

    // The lines of the form: one per item, then blank ones up to 24.
    static constexpr int LinhasMinimas = 24;

  private:
    Dados dados_;
};
