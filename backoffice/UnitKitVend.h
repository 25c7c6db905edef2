#pragma once

#include <QDialog>

class QLineEdit;
class QProgressBar;
class QPushButton;

// The compositions sold in a period, most sold first.
class TFormKitVend : public QDialog {
    Q_OBJECT
  public:
    explicit TFormKitVend(QWidget* parent = nullptr);

    QLineEdit* MaskEdit1;
    QLineEdit* MaskEdit2;
    QProgressBar* ProgressBar1;
    QPushButton* BitBtn2;  // &Imprimir
    QPushButton* BitBtn3;  // &Retorna

    void BitBtn2Click();
    void BitBtn3Click();
};
