#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

// Deletes a whole comanda, logs it and shows the voucher.
class TFormExcCom : public QDialog {
    Q_OBJECT
  public:
    explicit TFormExcCom(QWidget* parent = nullptr);

    QLineEdit* Edit2;      // comanda
    QLineEdit* Edit1;      // reason
    QLabel* Label6;        // waiter, not shown
    QPushButton* BitBtn2;  // Confirmar
    QPushButton* BitBtn1;  // Retornar

    void Edit2Exit();
    void BitBtn2Click();
};
