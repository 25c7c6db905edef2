#pragma once

#include "platform/data/ModeloGrade.h"
#include "platform/data/TabelaBanco.h"

#include <QDialog>

class GrupoRadio;
class QLineEdit;
class QTableView;

// Customer search by name or address; hands back the chosen code in CodigoEscolhido.
class TFormBusca : public QDialog {
    Q_OBJECT
  public:
    explicit TFormBusca(QWidget* parent = nullptr);

    QLineEdit* Edit1;
    GrupoRadio* RadioGroup1;  // Nome, Endereço
    QTableView* DBGrid1;
    plat::data::Consulta Query1;

    void FormCreate();
    void FormClose();
    void Edit1Change();

  private:
    plat::data::ModeloGrade modelo_;
};
