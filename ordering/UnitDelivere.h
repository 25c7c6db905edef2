#pragma once

#include <QDialog>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

// The delivery assignment of a slip at its check bill: the delivery man, time, fee and notes.
// The caller sets Label3, Label5 and the slip; it reads Edit2 to Edit6 and Label8 back.
class TFormDelivere : public QDialog {
    Q_OBJECT
  public:
    explicit TFormDelivere(QWidget* parent = nullptr);
    ~TFormDelivere() override;

    QString mesa;          // the slip; the current row of the shared slip dataset when blank
    QLabel* Label3;        // Nome do Cliente
    QLabel* Label5;        // Valor da Comanda
    QLabel* Label8;        // the delivery control number
    QComboBox* ComboBox1;  // Selecione o entregador
    QLineEdit* MaskEdit2;  // Hora para Entrega
    QLineEdit* Edit2;      // Observação, five lines
    QLineEdit* Edit3;
    QLineEdit* Edit4;
    QLineEdit* Edit5;
    QLineEdit* Edit6;
    QLineEdit* Edit1;      // Despesas Entregador
    QPushButton* Button1;  // &Selecionar bairro
    QPushButton* BitBtn1;  // &Confirmar
    QPushButton* BitBtn2;  // C&ancelar

    void FormCreate();
    void FormClose();
    void Button1Click();
    void BitBtn1Click();
    void BitBtn2Click();

  private:
    bool fechado_ = false;
};

// Registers the assignment as the check bill's delivery hand-off.
void RegistraAtribuicaoEntrega();
