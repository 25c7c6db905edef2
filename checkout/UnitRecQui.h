#pragma once

#include "foundation/CabecalhoRelatorio.h"
#include "platform/report/Relatorio.h"

#include <QDate>
#include <QString>

// The voucher of one daily expense, "COMPROVANTE DE DESPESAS", to be signed by the
// management. Its opener fills it, previews QuickRep1 and frees it.
class TFormRecQui {
  public:
    TFormRecQui();
    TFormRecQui(const TFormRecQui&) = delete;
    TFormRecQui& operator=(const TFormRecQui&) = delete;

    // The values after "Caixa", "Data", "Historico" and "Valor".
    void Preenche(int caixa, const QDate& data, const QString& historico, const QString& valor);

    plat::report::Relatorio QuickRep1;

  private:
    EmpresaDoRelatorio empresa_;
};
