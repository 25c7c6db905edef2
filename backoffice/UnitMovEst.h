#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;
class QShowEvent;
class QToolButton;

// Stock movements typed by hand, one entry or exit at a time: each writes a ledger row and
// updates the product's counter and, for an entry, its costs, price and expiry.
class TFormMovEst : public QDialog {
    Q_OBJECT
  public:
    explicit TFormMovEst(QWidget* parent = nullptr);
    ~TFormMovEst() override;

    // In the order Enter follows.
    QLineEdit* Edit1;      // product code
    QLineEdit* MaskEdit1;  // date
    QLineEdit* Edit2;      // description
    QLineEdit* MaskEdit2;  // "0" exit, "1" entry
    QLineEdit* Edit3;      // quantity
    QLineEdit* Edit4;      // unit cost
    QLineEdit* Edit5;      // sale price
    QLineEdit* Edit6;      // supplier code
    QLineEdit* MaskEdit3;  // expiry date
    QLineEdit* Edit8;      // margin in per cent proposing the sale price

    QLabel* LabelNome;        // product name
    QLabel* LabelTipo;        // "(0) Saida / (1) Entrada", then the chosen kind
    QLabel* LabelEstoque;     // under "Estoque Atual"
    QLabel* LabelFornecedor;  // supplier name
    QLabel* LabelCusto;
    QLabel* LabelVenda;
    QLabel* LabelForne;

    QToolButton* SpeedButton1;  // product picker
    QToolButton* SpeedButton2;  // supplier picker

    QPushButton* BitBtn1;  // &Confirme
    QPushButton* BitBtn3;  // &Nao Confirmar
    QPushButton* BitBtn2;  // &Retornar
    QPushButton* BitBtn4;  // the incoming invoice

    void FormCreate();
    void FormShow();
    void FormClose();
    void Edit1Enter();
    void Edit1Exit();
    void MaskEdit2Exit();
    void Edit4Exit();
    void Edit6Enter();
    void Edit6Exit();
    void SpeedButton1Click();
    void SpeedButton2Click();
    void BitBtn1Click();
    void BitBtn2Click();
    void BitBtn3Click();
    void BitBtn4Click();

  protected:
    void showEvent(QShowEvent* e) override;

  private:
    void EnterHistorico();
    void EnterQuantidade();
    void EnterFornecedor();
    void ProcuraFornecedor();

    // The product the code field last found; empty when it found none.
    QString codigoProduto_;
    QString fornecedorProduto_;
};
