#pragma once

#include "checkout/JanelaCaixa.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

// A waiter's sales per product, date and register over a range, routed like a receipt.
class TFormRelVenGar : public JanelaCaixa {
    Q_OBJECT
  public:
    explicit TFormRelVenGar(QWidget* parent = nullptr);

    QComboBox* ComboBox1;  // Garçom
    QLineEdit* Edit1;
    QLineEdit* Edit2;
    QLineEdit* Edit3;  // product code, 0 for all
    QToolButton* SpeedButton3;
    QLabel* Label5;  // Nome do Produto
    QCheckBox* CheckBox1;
    QPushButton* SpeedButton4;  // &Confirma
    QPushButton* SpeedButton5;  // Cancela

    void SpeedButton3Click();
    void SpeedButton4Click();
};
