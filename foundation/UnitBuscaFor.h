#pragma once

#include "platform/data/ModeloGrade.h"
#include "platform/data/TabelaBanco.h"

#include <QDialog>

class QLineEdit;
class QTableView;

// Supplier search: every supplier by name, typing moves to the first name beginning with the
// text; hands back the code in CodigoEscolhido.
class TFormBuscaFor : public QDialog {
    Q_OBJECT
  public:
    explicit TFormBuscaFor(QWidget* parent = nullptr);

    QLineEdit* Edit1;
    QTableView* DBGrid1;
    plat::data::Consulta Query1;

    void FormCreate();
    void FormClose();
    void Edit1Change();

  private:
    plat::data::ModeloGrade modelo_;
};
