#pragma once

#include "platform/data/TabelaMemoria.h"

#include <QDialog>

#include <vector>

class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;
class QToolButton;

// An invoice received from a supplier: lines typed or imported from purchase orders, and its
// installments; processing writes titles, stock and orders in one go.
class TFormNFEntrada : public QDialog {
    Q_OBJECT
  public:
    explicit TFormNFEntrada(QWidget* parent = nullptr);
    ~TFormNFEntrada() override;

    // In the order Enter follows.
    QLineEdit* Edit7;      // invoice number
    QLineEdit* MaskEdit1;  // date
    QLineEdit* Edit2;      // Pedido/Obs
    QLineEdit* Edit6;      // supplier code
    QLineEdit* Edit1;      // product code
    QLineEdit* Edit3;      // quantity
    QLineEdit* Edit5;      // unit cost
    QLineEdit* Edit4;      // sale price
    QLineEdit* Edit8;      // order number

    QLabel* LabelNome;        // product name
    QLabel* LabelFornecedor;  // supplier name
    QLabel* LabelTotal;       // under "Total Custo"
    QTableView* DBGrid1;
    QToolButton* SpeedButton1;  // product picker
    QToolButton* SpeedButton2;  // supplier picker

    QPushButton* BitBtn1;  // &Confirme
    QPushButton* BitBtn4;  // &Estornar
    QPushButton* BitBtn6;  // Ver Pedidos
    QPushButton* BitBtn5;  // Importar Pedido
    QPushButton* BitBtn7;  // Lanc C. Pagar
    QPushButton* BitBtn3;  // &Processar entrada
    QPushButton* BitBtn2;  // &Retornar

    plat::data::TabelaMemoria TabPedido;
    plat::data::TabelaMemoria TabTPagar;

    void FormCreate();
    void FormClose();
    void Edit1Enter();
    void Edit1Exit();
    void Edit5Exit();
    void Edit6Exit();
    void SpeedButton1Click();
    void SpeedButton2Click();
    void BitBtn1Click();
    void BitBtn4Click();
    void BitBtn5Click();
    void BitBtn6Click();
    void BitBtn7Click();
    void BitBtn3Click();
    void BitBtn2Click();

  private:
    void MostraTotal();
    void ProcuraFornecedor();
    void Limpa();

    QString fornecedorProduto_;
    std::vector<int> importados_;  // orders whose items went into the lines
};
