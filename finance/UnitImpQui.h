#pragma once

#include "finance/LivroCaixa.h"
#include "foundation/CabecalhoRelatorio.h"
#include "platform/report/Relatorio.h"

#include <QString>

#include <vector>

// The statement of one account, "Extrato do Caixa": the postings of a period with the balance
// carried in, a running balance and the totals. Its opener fills it, previews it and frees it.
class TFormImpQui {
  public:
    TFormImpQui();
    TFormImpQui(const TFormImpQui&) = delete;
    TFormImpQui& operator=(const TFormImpQui&) = delete;

    void Preenche(const QString& linhaConta, const QString& linhaPeriodo, double saldoAnterior,
                  const std::vector<Lancamento>& lancamentos);

    plat::report::Relatorio QuickRep1;

  private:
    EmpresaDoRelatorio empresa_;
    plat::report::FonteLinhas TabExtrato;
    double saldoAnterior_ = 0;
    double saldo_ = 0;
    double totalCredito_ = 0;
    double totalDebito_ = 0;
};
