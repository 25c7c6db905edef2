#pragma once

#include <QDialog>

class QLineEdit;
class QPushButton;

// The products sold on delivery on a date and the fees not settled yet, in the viewer.
class TformResDeli : public QDialog {
    Q_OBJECT
  public:
    explicit TformResDeli(QWidget* parent = nullptr);

    QLineEdit* MaskEdit1;
    QPushButton* BitBtn1;  // Confirmar
    QPushButton* BitBtn2;  // Retornar

    void BitBtn1Click();
};
