#pragma once

#include <QDialog>

class QLineEdit;
class QPushButton;

// Takes back the pre-bill lock of a comanda. The order screen puts its comanda field into
// Edit2 before showing it.
class TFormReabrirCom : public QDialog {
    Q_OBJECT
  public:
    explicit TFormReabrirCom(QWidget* parent = nullptr);

    QLineEdit* Edit2;  // Mesa/Comanda
    QPushButton* BitBtn1;

    void Edit2Exit();
    void BitBtn1Click();
};
