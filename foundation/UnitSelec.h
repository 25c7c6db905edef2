#pragma once

#include <QDialog>

class GrupoRadio;
class QLineEdit;
class QListWidget;
class QPushButton;

// Customer choice by name, CNPJ or city: leaves the shared customer table on the chosen row.
class TFormSelec : public QDialog {
    Q_OBJECT
  public:
    explicit TFormSelec(QWidget* parent = nullptr);

    QLineEdit* Edit1;
    GrupoRadio* RadioGroup1;  // Por Nome, Por CNPJ, Por Cidade
    QPushButton* BitBtn1;     // Procura
    QListWidget* ListBox1;

    void BitBtn1Click();
    void ListBox1Escolhe();
};
