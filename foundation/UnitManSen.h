#pragma once

#include <QDialog>

#include <array>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTableView;

namespace plat::data {
class ModeloGrade;
}

// The users register, on the shared users dataset. Passwords go in by the password rule and
// are never shown; a save or a deletion that would leave no master user, or two users of the
// same name, is refused.
class TFormManSen : public QDialog {
    Q_OBJECT
  public:
    explicit TFormManSen(QWidget* parent = nullptr);
    ~TFormManSen() override;

    QTableView* DBGrid1;
    QComboBox* ComboBox1;  // every name, picked only
    QLineEdit* DBEdit1;    // Nome
    QLineEdit* Edit1;      // Senha
    QLineEdit* DBEdit3;    // Tipo Master
    // Box n stands for the rights bit 2 to the power n-1.
    std::array<QCheckBox*, 10> CheckBox;
    QPushButton* BitBtn1;  // &Novo
    QPushButton* BitBtn2;  // &Confirmar
    QPushButton* BitBtn3;  // &Excluir
    QPushButton* BitBtn4;  // &Retornar
    QLabel* Label1;
    QPlainTextEdit* Memo1;

    void ComboBox1Click();
    void ComboBox1Enter();
    void DBEdit1Exit();
    void BitBtn1Click();
    void BitBtn2Click();
    void BitBtn3Click();
    void BitBtn4Click();

    // The boxes of the current row's rights word.
    void CarregaDireitos();
    // The name list rebuilt from every row; the first row and entry become current.
    void RecarregaNomes();

  private:
    // Run before every post of the users dataset while the window is open.
    void ConfereGravacao();

    plat::data::ModeloGrade* grade_;
};
