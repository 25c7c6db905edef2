#pragma once

#include <QDialog>

class QLabel;
class QPushButton;

// The connection-problem window: the server could not be reached.
class TFormErro : public QDialog {
    Q_OBJECT
  public:
    enum Resultado { Abortar = QDialog::Rejected, Conectar = QDialog::Accepted };

    explicit TFormErro(QWidget* parent = nullptr);

    QLabel* Label1;
    QLabel* Label2;
    QLabel* Label3;
    QLabel* Label4;
    QLabel* Label5;
    QPushButton* BitBtn1;  // Abortar
    QPushButton* BitBtn2;  // Conectar

    void BitBtn1Click();
    void BitBtn2Click();
};
