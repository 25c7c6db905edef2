#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

// What the two item windows of a purchase order share: the boxes, the product lookup with its
// last cost and supplier, and the values an item is stored with. They work on the shared items
// dataset, in the order the orders dataset stands on.
class JanelaItemPedido : public QDialog {
    Q_OBJECT
  public:
    // In the order Enter follows.
    QLineEdit* Edit1;  // Produto
    QLineEdit* Edit2;  // Quantidade
    QLineEdit* Edit3;  // Custo
    QLineEdit* Edit4;  // Aliq ICMS
    QLineEdit* Edit5;  // Aliq IPI
    QLabel* LabelNome;
    QLabel* LabelCusto;       // Custo Anterior
    QLabel* LabelFornecedor;  // Fornecedor
    QToolButton* SpeedButton1;
    QPushButton* BitBtn1;  // Confirmar
    QPushButton* BitBtn2;  // Retornar

    void Edit1Exit();
    void Edit2Exit();
    void SpeedButton1Click();
    void BitBtn1Click();
    void BitBtn2Click();

  protected:
    JanelaItemPedido(const char* classe, const QString& titulo, QWidget* parent);
    // Stores the boxes' values: a new item or the selected one.
    virtual void Grava() = 0;
    // Sets the stored fields of the item being written from the boxes.
    void DefineCampos();

  private:
    // Finds the product of the code box; false when there is none.
    bool ProcuraProduto();
};
