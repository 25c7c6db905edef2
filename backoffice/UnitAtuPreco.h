#pragma once

#include <QDialog>

class QComboBox;
class QLineEdit;
class QPushButton;

// Raises (or lowers) the sale or the cost prices of one group or of all by a percentage.
class TFormAtuPreco : public QDialog {
    Q_OBJECT
  public:
    explicit TFormAtuPreco(QWidget* parent = nullptr);

    QComboBox* ComboBox1;  // "0000 - Todos" first
    QLineEdit* Edit1;      // sale-price percentage
    QPushButton* BitBtn1;  // Confirma (sale prices)
    QLineEdit* Edit2;      // cost-price percentage
    QPushButton* BitBtn3;  // Confirma (cost prices)
    QPushButton* BitBtn2;  // Retorna

    void BitBtn1Click();
    void BitBtn3Click();
};
