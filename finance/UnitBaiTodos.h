#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

// Settles at once every open receivable of one customer into the open register.
class TFormBaiTodos : public QDialog {
    Q_OBJECT
  public:
    explicit TFormBaiTodos(QWidget* parent = nullptr);

    QLineEdit* Edit2;  // Codigo do cliente
    QToolButton* SpeedButton1;
    QLabel* Label3;        // Nome do Cliente
    QLineEdit* MaskEdit3;  // Data da baixa
    QLabel* Label13;       // Status do Caixa
    QPushButton* BitBtn3;  // F7/Con&firmar
    QPushButton* BitBtn4;  // F8/&Retornar

    void FormCreate();
    void Edit2Enter();
    void Edit2Exit();
    void SpeedButton1Click();
    void BitBtn3Click();

  private:
    void CaixaFechou();
};
