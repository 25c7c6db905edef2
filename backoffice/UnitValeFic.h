/*
 * Pairs the window that asks for an employee and a period with the report it prints.
 */
#pragma once

#include "backoffice/UnitDebCreFunc.h"
#include "foundation/FormularioCaixa.h"

// The statement of an employee's vouchers over a period.
class TFormValeFic : public JanelaVales {
    Q_OBJECT
  public:
    explicit TFormValeFic(QWidget* parent = nullptr);

    QLineEdit* MaskEdit1;
    QLineEdit* MaskEdit2;
    QPushButton* BitBtn1;  // Imprimir

    void BitBtn1Click();
};

class TFormValeFicQui : public FormularioCaixa {
  public:
    TFormValeFicQui(plat::db::Resultado linhas, double saldoAnterior, const QString& funcionario);

  private:
    // Set to the opening balance at each run, then changed row by row.
    double saldo_ = 0;
};
