#pragma once

#include <QDialog>

class QLineEdit;
class QPlainTextEdit;
class QPushButton;

// Names the database server of this workstation in SetupRede.Ini; the program ends after a
// change, since the connection is made only at start-up.
class TFormSetupRede : public QDialog {
    Q_OBJECT
  public:
    explicit TFormSetupRede(QWidget* parent = nullptr);

    QLineEdit* Edit1;  // Endereco IP
    QPlainTextEdit* Memo1;
    QPushButton* BitBtn1;  // &C-Confirmar
    QPushButton* BitBtn2;  // &R-Retornar

    void FormCreate();
    void BitBtn1Click();
    void BitBtn2Click();
};
