#pragma once

#include <QDialog>

class QLineEdit;
class QPushButton;
class QToolButton;

// The supplier register, on the shared supplier dataset.
class TFormForne : public QDialog {
    Q_OBJECT
  public:
    explicit TFormForne(QWidget* parent = nullptr);
    ~TFormForne() override;

    QLineEdit* Edit1;            // the code
    QPushButton* BitBtn1;        // Procura
    QLineEdit* DBEdit1;          // NOME
    QLineEdit* DBEdit2;          // ENDERECO
    QLineEdit* DBEdit3;          // CIDADE
    QLineEdit* DBEdit4;          // ESTADO
    QLineEdit* DBEdit5;          // CEP
    QLineEdit* DBEdit6;          // CNPJ
    QLineEdit* DBEdit7;          // ESTADUAL
    QLineEdit* DBEdit8;          // FONE
    QLineEdit* DBEdit9;          // FAX
    QLineEdit* DBEdit10;         // EMAIL
    QLineEdit* DBEdit11;         // PAGINA
    QLineEdit* DBEdit12;         // CONTATO
    QPushButton* BitBtn2;        // &Confirme
    QToolButton* SpeedButton1;   // &Novo
    QToolButton* SpeedButton2;   // &Alterar
    QToolButton* SpeedButton3;   // &Excluir
    QToolButton* SpeedButton4;   // &Localizar
    QToolButton* SpeedButton7;   // &Retornar
    QToolButton* SpeedButton9;   // first
    QToolButton* SpeedButton8;   // previous
    QToolButton* SpeedButton10;  // next
    QToolButton* SpeedButton11;  // last

    void FormCreate();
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
};
