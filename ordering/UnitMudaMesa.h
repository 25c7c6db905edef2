#pragma once

#include "ordering/OperacoesMesa.h"

#include <QDialog>

class QLineEdit;
class QPushButton;

// Moves every item of up to five comandas to one and closes them.
class TFormMudaMesa : public QDialog {
    Q_OBJECT
  public:
    explicit TFormMudaMesa(QWidget* parent = nullptr);

    QLineEdit* Edit1;  // first origin
    QLineEdit* Edit4;
    QLineEdit* Edit5;
    QLineEdit* Edit6;
    QLineEdit* Edit7;
    QLineEdit* Edit2;  // destination
    QLineEdit* Edit3;  // reason
    QPushButton* BitBtn1;
    QPushButton* BitBtn2;

    // The units of the first origin, for the voucher only.
    QVector<UnidadeMesa> Origem;

    void Edit1Exit();
    void Edit2Exit();
    void BitBtn1Click();

  private:
    QString garcom_;
};
