#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

// The customer data of a delivery slip, shown at its opening: the caller sets the code and the
// five fields; "Confirme" stores them on that customer.
class TFormVerCliente : public QDialog {
    Q_OBJECT
  public:
    explicit TFormVerCliente(QWidget* parent = nullptr);

    QLabel* Label2;        // Fone: the customer's code
    QLineEdit* Edit29;     // Nome
    QLineEdit* Edit30;     // Endereco
    QLineEdit* Edit31;     // Bairro
    QLineEdit* Edit32;     // Cidade
    QLineEdit* Edit47;     // Estado
    QPushButton* BitBtn1;  // Confirme

    void BitBtn1Click();
};
