#pragma once

#include <QDialog>

class QComboBox;
class QPushButton;

// The stock rows of one register, of one waiter and one category when chosen, in the viewer.
class TFormVendGarcom : public QDialog {
    Q_OBJECT
  public:
    explicit TFormVendGarcom(QWidget* parent = nullptr);

    QComboBox* DBLookupComboBox1;  // Selecione Garcom
    QComboBox* DBLookupComboBox2;  // ou Selecione a Categoria
    QComboBox* DBLookupComboBox3;  // Informe o intervalo de caixas
    QPushButton* BitBtn1;          // Imprimir
    QPushButton* BitBtn2;          // Retornar

    void BitBtn1Click();
};
