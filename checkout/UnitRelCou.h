#pragma once

#include "checkout/JanelaCaixa.h"
#include "foundation/FormularioCaixa.h"

class QLineEdit;
class QPushButton;

// The couvert fee lines of a register range.
class TFormRelCou : public JanelaCaixa {
    Q_OBJECT
  public:
    explicit TFormRelCou(QWidget* parent = nullptr);

    QLineEdit* Edit1;
    QLineEdit* Edit2;
    QPushButton* BitBtn2;  // Imprimir
    QPushButton* BitBtn1;  // Retornar

    void BitBtn2Click();
};

class TFormRelCouQui : public FormularioCaixa {
  public:
    TFormRelCouQui(plat::db::Resultado linhas, const QString& periodo);
};

// The delivery fees of one delivery man over a period of dates.
class TFormEntCom : public QDialog {
    Q_OBJECT
  public:
    explicit TFormEntCom(QWidget* parent = nullptr);

    QLineEdit* Edit1;  // delivery man code
    QLineEdit* MaskEdit1;
    QLineEdit* MaskEdit2;
    QPushButton* BitBtn1;  // &Confirmar
    QPushButton* BitBtn2;  // &Retornar

    void BitBtn1Click();
    void Edit1Exit();
};

class TFormEntComQ : public FormularioCaixa {
  public:
    TFormEntComQ(plat::db::Resultado linhas, const QString& periodo, const QString& entregador);
};
