#pragma once

#include <QDialog>
#include <QVariant>

class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;

// Settlement of the pending deliveries when the delivery man comes back.
class TFormPCEDelivere : public QDialog {
    Q_OBJECT
  public:
    explicit TFormPCEDelivere(QWidget* parent = nullptr);
    ~TFormPCEDelivere() override;

    QTableView* DBGrid1;
    QLabel* Label3;        // Cliente
    QLabel* Label5;        // Valor da Comanda
    QLineEdit* Edit1;      // Valor Entregue
    QPushButton* BitBtn1;  // &Confirmar
    QPushButton* BitBtn2;  // &Retornar

    void FormCreate();
    void FormClose();
    void DBGrid1Enter();
    void DBGrid1Exit();
    void Edit1Exit();
    void BitBtn1Click();
    void BitBtn2Click();

  private:
    // Whether the amount brought back may be settled: a shortfall needs the cashier's Yes.
    bool valorAceito();
    void limpa();

    QVariant id_;  // the delivery shown, taken when the grid is left
    double valor_ = 0;
    QString faltaAceita_;  // the amount whose shortfall the cashier confirmed
    bool fechado_ = false;
};
