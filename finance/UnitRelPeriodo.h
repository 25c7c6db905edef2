#pragma once

#include "finance/UnitRelTitulosX.h"

// The receivable titles due in a period: all of them by type, or those of one customer.

class TFormRelRPerQui : public RelatorioTitulos {
  public:
    TFormRelRPerQui();
};

class TFormRelPeriodo : public JanelaListagem {
    Q_OBJECT
  public:
    explicit TFormRelPeriodo(QWidget* parent = nullptr);
    QComboBox* ComboBox1;     // Tipo
    GrupoRadio* RadioGroup2;  // So em aberto, Baixados, Todos
    void BitBtn1Click();
};

class TFormRelPorCli : public JanelaPorFornecedor {
    Q_OBJECT
  public:
    explicit TFormRelPorCli(QWidget* parent = nullptr);
    void BitBtn1Click();
    void Edit1Exit();
    void SpeedButton1Click();
};
