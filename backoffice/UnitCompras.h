#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;
class QToolButton;

// Purchase orders to suppliers: the header, its items with their rates, the totals and the
// printed order form.
class TFormCompras : public QDialog {
    Q_OBJECT
  public:
    explicit TFormCompras(QWidget* parent = nullptr);
    ~TFormCompras() override;

    QLineEdit* DBEdit1;  // order number, read only
    QLineEdit* DBEdit2;  // Data pedido
    QLineEdit* DBEdit3;  // Data para entrega
    QLineEdit* DBEdit4;  // Prazo
    QLineEdit* DBEdit5;  // supplier code
    QLineEdit* DBEdit6;  // Observação
    QLabel* LabelFornecedor;
    QToolButton* SpeedButton1;  // supplier picker
    QTableView* DBGrid1;
    QLabel* LabelPedido;
    QLabel* LabelIpi;
    QLabel* LabelTotal;

    QPushButton* BitBtn1;  // &A-Novo Pedido
    QPushButton* BitBtn2;  // &B-Ver Pedidos
    QPushButton* BitBtn3;  // &C-Excluir Pedido
    QPushButton* BitBtn4;  // &D-Confirme
    QPushButton* BitBtn5;  // &E-Inserir
    QPushButton* BitBtn6;  // &F-Alterar
    QPushButton* BitBtn7;  // &G-Excluir
    QPushButton* BitBtn8;  // &P-Imprimir
    QPushButton* BitBtn9;  // &R-Retornar

    void FormCreate();
    void FormClose();
    void DBEdit5Exit();
    void SpeedButton1Click();
    void BitBtn1Click();
    void BitBtn2Click();
    void BitBtn3Click();
    void BitBtn4Click();
    void BitBtn5Click();
    void BitBtn6Click();
    void BitBtn7Click();
    void BitBtn8Click();
    void BitBtn9Click();

  private:
    // The items of the order now current, and its totals.
    void FiltraItens();
    void MostraTotais();
    bool SemPedido() const;
};
