#pragma once

#include <QDialog>

class QComboBox;
class QLineEdit;
class QPushButton;

// Choice of the account and period of a cash-book statement.
class TFormImp : public QDialog {
    Q_OBJECT
  public:
    explicit TFormImp(QWidget* parent = nullptr);

    QComboBox* ComboBox1;  // accounts, the number as item data
    QLineEdit* MaskEdit1;
    QLineEdit* MaskEdit2;
    QPushButton* BitBtn1;  // &2-Imprimir
    QPushButton* BitBtn2;  // &1-Retornar

    void FormCreate();
    void BitBtn1Click();
};
