#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

// The waiter prompt: code and password; a match leaves the code in CodigoEscolhido.
class TFormSenGarcom : public QDialog {
    Q_OBJECT
  public:
    explicit TFormSenGarcom(QWidget* parent = nullptr);

    QLineEdit* Edit42;  // Codigo
    QLabel* Label79;    // waiter name
    QLineEdit* Edit43;  // Senha
    QPushButton* BitBtn1;

    void Edit42Exit();
    void BitBtn1Click();
};
