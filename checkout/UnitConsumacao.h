#pragma once

#include <QDialog>

class QLineEdit;
class QPushButton;

// The minimum consumption per bill of Consumacao.INI; 0 (no minimum) when the file or the
// number is missing.
double ConsumacaoMinima();

// Sets the minimum consumption per bill.
class TFormConsumacao : public QDialog {
    Q_OBJECT
  public:
    explicit TFormConsumacao(QWidget* parent = nullptr);

    QLineEdit* Edit1;      // Valor
    QPushButton* BitBtn1;  // &Confirmar

    void FormCreate();
    void BitBtn1Click();
};
