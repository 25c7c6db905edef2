#pragma once

#include "platform/data/ModeloGrade.h"

#include <QDialog>

class QLineEdit;
class QTableView;

// Supplier search over the shared supplier dataset; leaves it on the chosen supplier.
class TFormSelecX : public QDialog {
    Q_OBJECT
  public:
    explicit TFormSelecX(QWidget* parent = nullptr);

    QLineEdit* Edit1;
    QTableView* DBGrid1;

    void Edit1Enter();
    void Edit1Change();

  private:
    plat::data::ModeloGrade modelo_;
};

// Shows the supplier picker over the shared supplier dataset (opened for it when closed) and
// answers the chosen supplier's code; empty when there is none.
QString EscolheFornecedor(QWidget* pai);
