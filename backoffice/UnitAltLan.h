#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

// A master user opens one product's ledger rows of a period to correct them.
class TFormAltLan : public QDialog {
    Q_OBJECT
  public:
    explicit TFormAltLan(QWidget* parent = nullptr);
    ~TFormAltLan() override;

    // In the order Enter follows.
    QLineEdit* Edit1;      // Codigo Produto
    QLineEdit* MaskEdit1;  // period start
    QLineEdit* MaskEdit2;  // period end
    QLineEdit* Edit3;      // user name
    QLineEdit* Edit4;      // password
    QLabel* LabelNome;
    QPushButton* BitBtn3;  // &Localizar
    QPushButton* BitBtn1;  // &Confirma
    QPushButton* BitBtn2;  // &Sair

    void FormCreate();
    void FormClose();
    void Edit1Enter();
    void Edit1Exit();
    void BitBtn3Click();
    void BitBtn1Click();
    void BitBtn2Click();
};
