#pragma once

#include "platform/data/ModeloGrade.h"
#include "platform/data/TabelaBanco.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;

// People per table: CABMESA.CLIMESA of a comanda, with the list of every comanda and the total.
class TFormCliMesa : public QDialog {
    Q_OBJECT
  public:
    explicit TFormCliMesa(QWidget* parent = nullptr);

    QLineEdit* Edit1;  // Mesa
    QLineEdit* Edit2;  // Num. Clientes
    QTableView* DBGrid1;
    QLabel* Label4;
    QPushButton* BitBtn1;  // Confirma
    plat::data::Consulta Query1;

    void DBGrid1DblClick();
    void BitBtn1Click();

  private:
    void leLista();
    plat::data::ModeloGrade modelo_;
};
