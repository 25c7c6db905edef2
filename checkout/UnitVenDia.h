#pragma once

#include "checkout/JanelaCaixa.h"
#include "foundation/FormularioCaixa.h"

class QLineEdit;
class QPushButton;

// The sales of one register by sale number.
class TFormVenDia : public JanelaCaixa {
    Q_OBJECT
  public:
    explicit TFormVenDia(QWidget* parent = nullptr);

    QLineEdit* Edit1;
    QPushButton* BitBtn2;  // Imprimir
    QPushButton* BitBtn1;  // Retornar

    void BitBtn2Click();
};

class TFormVenDiaQui : public FormularioCaixa {
  public:
    TFormVenDiaQui(plat::db::Resultado vendas, const QString& caixa);
};

// Its delivery sales, with the delivery man and the fee.
class TFormVenDiaDely : public JanelaCaixa {
    Q_OBJECT
  public:
    explicit TFormVenDiaDely(QWidget* parent = nullptr);

    QLineEdit* Edit1;
    QPushButton* BitBtn2;  // Imprimir
    QPushButton* BitBtn1;  // Retornar

    void BitBtn2Click();
};

class TFormVenDiaQuiDely : public FormularioCaixa {
  public:
    TFormVenDiaQuiDely(plat::db::Resultado vendas, const QString& caixa);
};
