#pragma once

#include <QDialog>

class QLabel;
class QPushButton;

// The address of the current row of the shared customer dataset, read only.
class TFormVerEndCliente : public QDialog {
    Q_OBJECT
  public:
    explicit TFormVerEndCliente(QWidget* parent = nullptr);

    QLabel* LabelNome;
    QLabel* LabelEndereco;
    QLabel* LabelCidade;
    QLabel* LabelEstado;
    QLabel* LabelFone;
    QLabel* LabelReferencia;
    QPushButton* BitBtn1;  // &Retornar

    void FormShow();
};
