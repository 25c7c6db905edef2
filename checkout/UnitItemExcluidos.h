/*
 * Lists deletions in a grid fed by the window's own query.
 */
#pragma once

#include "platform/data/ModeloGrade.h"
#include "platform/data/TabelaBanco.h"

#include <QDialog>

class QPushButton;
class QTableView;

// The deletion log, latest first.
class TFormItemExcluidos : public QDialog {
    Q_OBJECT
  public:
    explicit TFormItemExcluidos(QWidget* parent = nullptr);

    // Must stay declared before modelo_, whose constructor takes it.
    plat::data::Consulta Query1;
    QTableView* DBGrid1;
    QPushButton* BitBtn1;  // Fechar

    void BitBtn1Click();

  private:
    plat::data::ModeloGrade modelo_;
};
