#pragma once

#include "platform/data/ModeloGrade.h"

#include <QDialog>

class QTableView;

// The waiter picker over the shared staff table; a choice leaves that row current and its
// code in CodigoEscolhido (emptied when the window opens).
class TFormVerVend : public QDialog {
    Q_OBJECT
  public:
    explicit TFormVerVend(QWidget* parent = nullptr);

    QTableView* DBGrid1;

    void DBGrid1DblClick();
    bool Escolheu() const { return escolheu_; }

  private:
    plat::data::ModeloGrade modelo_;
    bool escolheu_ = false;
};
