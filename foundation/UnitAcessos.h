#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

// The supervisor prompt: finds the user who answered and leaves that user's name, master
// flag and rights word in NomeAutorizador, MasterAutorizador and DireitosAutorizador.
class TFormAcessos : public QDialog {
    Q_OBJECT
  public:
    explicit TFormAcessos(QWidget* parent = nullptr);

    QLabel* Label1;
    QLineEdit* EditNome;
    QLineEdit* EditSenha;
    QPushButton* BitBtn1;  // &Ok
    QPushButton* BitBtn2;  // Cancela

    void BitBtn1Click();
    void BitBtn2Click();
};

// Creates the prompt, shows it modally and frees it.
void PedeAutorizacao();
