#pragma once

#include <QDialog>

class QLineEdit;
class QPushButton;
class QTableView;
class QToolButton;

// The delivery men register, on the shared dataset of DELICAD.
class TFormEntregador : public QDialog {
    Q_OBJECT
  public:
    explicit TFormEntregador(QWidget* parent = nullptr);
    ~TFormEntregador() override;

    QLineEdit* Edit1;  // code
    QLineEdit* Edit2;  // Entregador
    QLineEdit* Edit3;  // Endereço
    QLineEdit* Edit4;  // Cidade
    QLineEdit* Edit5;  // Estado
    QLineEdit* Edit6;  // Fone
    QTableView* DBGrid1;
    QToolButton* SpeedButton1;  // &Novo
    QToolButton* SpeedButton2;  // &Alterar
    QToolButton* SpeedButton3;  // &Excluir
    QToolButton* SpeedButton4;  // &Retornar
    QToolButton* SpeedButton5;  // first
    QToolButton* SpeedButton6;  // previous
    QToolButton* SpeedButton7;  // next
    QToolButton* SpeedButton8;  // last
    QPushButton* BitBtn1;       // &Confirmar Cadastro Alteração

    void FormCreate();
    void SpeedButton1Click();
    void SpeedButton2Click();
    void SpeedButton3Click();
    void SpeedButton4Click();
    void SpeedButton5Click();
    void SpeedButton6Click();
    void SpeedButton7Click();
    void SpeedButton8Click();
    void BitBtn1Click();

  private:
    void mostra();
};
