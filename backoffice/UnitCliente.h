#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

namespace plat::data {
class Tabela;
}

// The customer register, on the shared customer dataset. With CodigoClienteNovo set (the
// order screen's delivery road) it registers that code and closes once it is confirmed.
class TFormCliente : public QDialog {
    Q_OBJECT
  public:
    explicit TFormCliente(QWidget* parent = nullptr);
    ~TFormCliente() override;

    QLineEdit* Edit1;            // the code
    QPushButton* BitBtn1;        // Procura
    QLineEdit* DBEdit1;          // NOME
    QLineEdit* DBEdit2;          // ENDERECO
    QLineEdit* DBEdit3;          // CENDERECO
    QLineEdit* DBEdit4;          // CIDADE
    QLineEdit* DBEdit5;          // ESTADO
    QLineEdit* DBEdit6;          // CEP
    QLineEdit* DBEdit7;          // CNPJ
    QLineEdit* DBEdit8;          // ESTADUAL
    QLineEdit* DBEdit9;          // FAX, the telephone
    QLineEdit* DBEdit10;         // VEDEDOR
    QLineEdit* DBEdit11;         // EMAIL
    QLineEdit* DBEdit12;         // REF
    QLineEdit* DBEdit13;         // NASC
    QLineEdit* DBEdit14;         // CASAMENTO
    QLineEdit* DBEdit15;         // CAPITAL
    QLineEdit* DBEdit16;         // BLOQUEIO
    QLabel* DBText1;             // OPERADOR
    QLabel* Label7;              // the row count
    QToolButton* SpeedButton1;   // &Novo
    QToolButton* SpeedButton2;   // &Alterar
    QToolButton* SpeedButton3;   // &Excluir
    QToolButton* SpeedButton4;   // &Localizar
    QToolButton* SpeedButton7;   // &Retornar
    QToolButton* SpeedButton8;   // last
    QToolButton* SpeedButton9;   // next
    QToolButton* SpeedButton10;  // previous
    QToolButton* SpeedButton11;  // first
    QPushButton* BitBtn2;        // &Confirma / Alterar

    void FormCreate();
    void Edit1Enter();
    void Edit1Exit();
    void SpeedButton1Click();
    void SpeedButton2Click();
    void SpeedButton3Click();
    void SpeedButton4Click();
    void SpeedButton7Click();
    void SpeedButton8Click();
    void SpeedButton9Click();
    void SpeedButton10Click();
    void SpeedButton11Click();
    void BitBtn2Click();

  private:
    // Customer 1, the walk-in consumer, in the code box or as the current row.
    bool Consumidor() const;
    void MostraQuantidade();
};
