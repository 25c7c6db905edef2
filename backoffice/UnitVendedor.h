#pragma once

#include <QDialog>

#include <array>

class QLineEdit;
class QToolButton;

// The staff register, on the shared dataset of VENDEDOR: the fields edit the current row, which
// a move to another row saves and a close without confirming drops. A waiter's password goes
// in by the password rule and is never shown.
class TFormVendedor : public QDialog {
    Q_OBJECT
  public:
    explicit TFormVendedor(QWidget* parent = nullptr);
    ~TFormVendedor() override;

    QLineEdit* Edit1;            // Codigo
    QLineEdit* DBEdit1;          // Nome
    QLineEdit* DBEdit2;          // Endereço
    QLineEdit* DBEdit3;          // Cidade
    QLineEdit* DBEdit4;          // Estado
    QLineEdit* DBEdit5;          // SENHA: typed only, stored as its hash
    QLineEdit* DBEdit6;          // CPF
    QLineEdit* DBEdit7;          // RG
    QLineEdit* DBEdit8;          // Telefone
    QLineEdit* DBEdit9;          // Admissao
    QLineEdit* DBEdit10;         // Afastamento
    QToolButton* SpeedButton1;   // &Novo
    QToolButton* SpeedButton2;   // &Alterar
    QToolButton* SpeedButton3;   // &Excluir
    QToolButton* SpeedButton7;   // &Retornar
    QToolButton* SpeedButton8;   // &Confirmar
    QToolButton* SpeedButton11;  // first
    QToolButton* SpeedButton10;  // previous
    QToolButton* SpeedButton9;   // next
    QToolButton* SpeedButton4;   // last

    void FormCreate();
    void Edit1Exit();
    void SpeedButton1Click();
    void SpeedButton2Click();
    void SpeedButton8Click();
    void SpeedButton3Click();
    void SpeedButton7Click();
    void SpeedButton11Click();
    void SpeedButton10Click();
    void SpeedButton9Click();
    void SpeedButton4Click();

  private:
    void MostraCodigo();
    void SenhaDigitada();
    void EntregaSenha();
};
