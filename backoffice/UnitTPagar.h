#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;

namespace plat::data {
class TabelaMemoria;
}

// The installments of an incoming invoice, typed into the invoice window's table.
class TFormTPagar : public QDialog {
    Q_OBJECT
  public:
    explicit TFormTPagar(plat::data::TabelaMemoria& parcelas, QWidget* parent = nullptr);

    QLineEdit* Edit1;      // Titulo
    QLineEdit* MaskEdit1;  // Vencimento
    QLineEdit* Edit2;      // Valor
    QTableView* DBGrid1;
    QLabel* LabelTotal;
    QPushButton* BitBtn1;  // Confirmar
    QPushButton* BitBtn2;  // Excluir
    QPushButton* BitBtn3;  // Retornar

    void BitBtn1Click();
    void BitBtn2Click();
    void BitBtn3Click();

  private:
    void MostraTotal();

    plat::data::TabelaMemoria& parcelas_;
};
