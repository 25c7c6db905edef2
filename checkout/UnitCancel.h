#pragma once

#include "platform/data/TabelaMemoria.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTableView;

// Cancels a closed sale: pick it in the list, check its items with "OK", then "Confirma".
class TFormCancel : public QDialog {
    Q_OBJECT
  public:
    explicit TFormCancel(QWidget* parent = nullptr);

    plat::data::TabelaMemoria Vendas;  // CAIXA, NFISCAL, EMISSAO, TOTAL
    QTableView* DBGrid1;
    QLineEdit* Edit1;      // the sale number
    QLabel* Label5;        // its date, "__/__/__" until a line is picked
    QPushButton* BitBtn3;  // OK
    QPlainTextEdit* Memo1;
    QPushButton* BitBtn1;  // Confirma
    QPushButton* BitBtn2;  // Retornar

    void FormCreate();
    void DBGrid1Click();
    void Edit1Change();
    void Edit1Exit();
    void BitBtn3Click();
    void BitBtn1Click();
    void BitBtn2Click();
    // Whether its first read succeeded: a window that could not read what it shows is not
    // opened (the guard told why).
    bool aberta() const { return aberta_; }

  private:
    void leVendas(bool inicio);
    bool aberta_ = false;
};
