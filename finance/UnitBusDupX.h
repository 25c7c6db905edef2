#pragma once

#include "platform/data/ModeloGrade.h"

#include <QDialog>

class QLineEdit;
class QPushButton;
class QTableView;

// Title search over the shared PAGARQ dataset; leaves it on the chosen title.
class TFormBusDupX : public QDialog {
    Q_OBJECT
  public:
    explicit TFormBusDupX(QWidget* parent = nullptr);

    QLineEdit* Edit1;
    QPushButton* BitBtn1;  // &Localiza
    QTableView* DBGrid1;

    void BitBtn1Click();

  private:
    plat::data::ModeloGrade modelo_;
};
