#pragma once

#include <QDialog>

#include <array>

class QCheckBox;
class QPushButton;

// The two option words of the company row: SCC5 (sales options) and SCC4 (operations of the
// order screen allowed without a supervisor).
class TFormConfSis : public QDialog {
    Q_OBJECT
  public:
    explicit TFormConfSis(QWidget* parent = nullptr);

    // SCC5, bits 1 to 4096.
    QCheckBox* CheckBox1;
    QCheckBox* CheckBox2;
    QCheckBox* CheckBox3;
    QCheckBox* CheckBox4;
    QCheckBox* CheckBox5;
    QCheckBox* CheckBox6;
    QCheckBox* CheckBox7;
    QCheckBox* CheckBox8;
    QCheckBox* CheckBox9;
    QCheckBox* CheckBox10;
    QCheckBox* CheckBox11;
    QCheckBox* CheckBox12;
    QCheckBox* CheckBox13;
    // SCC4, bits 1 to 32.
    QCheckBox* CheckBox14;
    QCheckBox* CheckBox15;
    QCheckBox* CheckBox16;
    QCheckBox* CheckBox17;
    QCheckBox* CheckBox18;
    QCheckBox* CheckBox19;
    QPushButton* BitBtn1;  // Confirmar
    QPushButton* BitBtn2;  // Cancelar

    void FormCreate();
    void FormClose();
    void BitBtn1Click();
    void BitBtn2Click();

    // The boxes of each word, the box at index i standing for bit 2^i.
    std::array<QCheckBox*, 13> Vendas() const;
    std::array<QCheckBox*, 6> SemSenha() const;
};
