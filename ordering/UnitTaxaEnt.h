#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;

// The delivery fee of each district, on the shared dataset of ENTREGA. Closing it leaves the
// fee of the current district in TaxaEscolhida.
class TFormTaxaEnt : public QDialog {
    Q_OBJECT
  public:
    explicit TFormTaxaEnt(QWidget* parent = nullptr);
    ~TFormTaxaEnt() override;

    QLabel* Label1;  // Selecione o bairro e tecle Enter
    QTableView* DBGrid1;
    QLineEdit* Edit1;      // Bairro
    QLineEdit* Edit2;      // Taxa
    QPushButton* BitBtn1;  // Confirme
    QPushButton* BitBtn2;  // &Excluir Taxa
    QPushButton* BitBtn3;  // &Retornar

    void FormCreate();
    void FormClose();
    void DBGrid1KeyPress();
    void BitBtn1Click();
    void BitBtn2Click();
    void BitBtn3Click();

  private:
    bool fechado_ = false;
};
