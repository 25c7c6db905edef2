#pragma once

#include <QDialog>

class QGroupBox;
class QLineEdit;
class QPushButton;

// The company row: its tax numbers and telephone are completed here, and leaving with
// "Retornar" refreshes the company header everything prints.
class TFormEmpresa : public QDialog {
    Q_OBJECT
  public:
    explicit TFormEmpresa(QWidget* parent = nullptr);
    ~TFormEmpresa() override;

    QGroupBox* GroupBox1;
    QLineEdit* DBEdit1;    // EMPRESA
    QLineEdit* DBEdit2;    // ENDERECO
    QLineEdit* DBEdit3;    // CIDADE
    QLineEdit* DBEdit4;    // ESTADO
    QLineEdit* DBEdit5;    // CNPJ
    QLineEdit* DBEdit6;    // IESTADUAL
    QLineEdit* DBEdit9;    // FAX, the telephone
    QPushButton* BitBtn1;  // Retornar

    void FormCreate();
    void BitBtn1Click();
    void FormClose();
};
