#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;
class QToolButton;

namespace plat::data {
class Conjunto;
class ModeloGrade;
}  // namespace plat::data

// The sum of QUANT x the product's CUSTO over the ingredient rows in view; a product that is
// not in the products dataset adds nothing.
double CustoKit(const plat::data::Conjunto& ingredientes, const plat::data::Conjunto& produtos);

// The ingredients of one composition, inside the filter its register set on TabKitProd. The
// opener fills Label1 (code), Label2 (name) and Label3 (price) before showing it.
class TFormKitItens : public QDialog {
    Q_OBJECT
  public:
    explicit TFormKitItens(QWidget* parent = nullptr);

    QLabel* Label1;
    QLabel* Label2;
    QLabel* Label3;
    QLabel* Label11;  // cost
    QTableView* DBGrid1;
    QLineEdit* Edit2;           // product code
    QLineEdit* Edit3;           // product name
    QLineEdit* Edit4;           // quantity
    QPushButton* BitBtn4;       // Novo Prod
    QPushButton* BitBtn5;       // Confirma
    QPushButton* BitBtn7;       // Excluir
    QToolButton* SpeedButton1;  // product search
    QToolButton* SpeedButton2;

    void FormShow();
    void BitBtn4Click();
    void Edit2Enter();
    void Edit2Exit();
    void SpeedButton1Click();
    void BitBtn5Click();
    void BitBtn7Click();

  protected:
    void showEvent(QShowEvent* e) override;

  private:
    void MostraCusto();
    void LimpaCaixas();

    plat::data::ModeloGrade* grade_;
};
