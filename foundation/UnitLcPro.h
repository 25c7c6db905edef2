#pragma once

#include "platform/data/ModeloGrade.h"
#include "platform/data/TabelaBanco.h"

#include <QDialog>

class GrupoRadio;
class QLabel;
class QLineEdit;
class QTableView;

// Product or composition search; hands back the code in CodigoEscolhido and ProdutoEscolhido,
// a composition's with "*" in front.
class TFormLcPro : public QDialog {
    Q_OBJECT
  public:
    explicit TFormLcPro(QWidget* parent = nullptr);

    QLineEdit* Edit1;
    GrupoRadio* RadioGroup1;  // Nome, Codigo, Pratos (kits)
    QLabel* Label1;           // code of the current row
    QLabel* Label2;           // name of the current row
    QTableView* DBGrid1;
    plat::data::Consulta Query1;

    void FormCreate();
    void FormClose();
    void Edit1Change();

  private:
    void MostraAtual();
    plat::data::ModeloGrade modelo_;
    QString sqlAtual_;
    plat::db::Parametros parametrosAtuais_;
};
