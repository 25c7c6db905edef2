#pragma once

#include <QDialog>

class QLineEdit;
class QPushButton;

// A free complement of an item: its text and the price it adds.
class TFormEscrever : public QDialog {
    Q_OBJECT
  public:
    explicit TFormEscrever(QWidget* parent = nullptr);

    QLineEdit* Edit1;      // Complemento
    QLineEdit* Edit2;      // Valor
    QPushButton* BitBtn1;  // Confirmar

    void BitBtn1Click();
    // The price as typed, 0 when it is no number.
    double valor() const;
};
