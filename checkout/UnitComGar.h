#pragma once

#include "checkout/JanelaCaixa.h"
#include "checkout/RelatoriosCaixa.h"
#include "foundation/FormularioCaixa.h"

class GrupoRadio;
class QComboBox;
class QLineEdit;
class QPushButton;

// A waiter's sales per register over a range and the commission at a typed rate.
class TFormComGar : public JanelaCaixa {
    Q_OBJECT
  public:
    explicit TFormComGar(QWidget* parent = nullptr);

    QComboBox* ComboBox1;  // Funcionario
    QLineEdit* Edit1;      // Comissao
    QLineEdit* Edit2;
    QLineEdit* Edit3;
    GrupoRadio* RadioGroup1;  // 40 Colunas Matricial, 80 Colunas Jato de Tinta
    QPushButton* BitBtn2;     // Imprimir
    QPushButton* BitBtn1;     // Retornar

    void BitBtn2Click();
    void Edit1Enter();
};

class TFormComGarQui : public FormularioCaixa {
  public:
    TFormComGarQui(const std::vector<VendaCaixa>& vendas, const QString& periodo, double taxa);
};
