#pragma once

#include "platform/data/ModeloGrade.h"
#include "platform/data/TabelaBanco.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;

// Category or supplier search, chosen by the caller through the text of Recebe
// ("Categorias de Produtos" or "Localiza Fornecedor"); hands back the code in CodigoEscolhido.
class TFormLocaliza : public QDialog {
    Q_OBJECT
  public:
    explicit TFormLocaliza(QWidget* parent = nullptr);

    QLabel* Recebe;
    QLineEdit* Edit1;
    QTableView* DBGrid1;
    QPushButton* BitBtn1;  // Retornar
    plat::data::Consulta Query1;

    void FormShow();
    void FormClose();
    void Edit1Change();

  protected:
    void showEvent(QShowEvent* e) override;

  private:
    // TIPOS or FORNECEDOR, from Recebe; empty for any other text.
    QString TabelaBusca() const;
    plat::data::ModeloGrade modelo_;
};
