#pragma once

#include <QDialog>

class QCheckBox;
class QLineEdit;
class QProgressBar;
class QPushButton;

// Period of the totals per expense/credit code.
class TFormMedia : public QDialog {
    Q_OBJECT
  public:
    explicit TFormMedia(QWidget* parent = nullptr);

    QLineEdit* MaskEdit1;
    QLineEdit* MaskEdit2;
    QCheckBox* CheckBox1;  // Somente as com movimento
    QProgressBar* ProgressBar1;
    QPushButton* BitBtn1;  // &Gerar
    QPushButton* BitBtn3;  // &Retornar

    void BitBtn1Click();
};
