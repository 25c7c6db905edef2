#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

// The login window: checks a user against TESSMOR and leaves the accepted user's name,
// master flag and rights word, or ends the program.
class TFormProtecao : public QDialog {
    Q_OBJECT
  public:
    explicit TFormProtecao(QWidget* parent = nullptr);

    QLabel* Label1;
    QLabel* Label2;
    QLineEdit* EditNome;
    QLineEdit* EditSenha;
    QPushButton* BitBtn1;  // Confirma
    QPushButton* BitBtn2;  // Sair
    QPushButton* BitBtn3;  // first-access help

    void FormShow();
    void BitBtn1Click();
    void BitBtn2Click();
    void BitBtn3Click();

  protected:
    void showEvent(QShowEvent* e) override;
    void reject() override;
};

// The first-access help.
class TFormAjuAcesso : public QDialog {
    Q_OBJECT
  public:
    explicit TFormAjuAcesso(QWidget* parent = nullptr);
    QLabel* Label3;  // "Senha " + the first-run password
    QPushButton* BitBtn1;
};

// Ends the program from inside a window (login abandoned, attempts exhausted).
void TerminaPrograma();
