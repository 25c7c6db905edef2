#pragma once

#include "platform/report/Relatorio.h"

#include <QDialog>

class QGridLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

// What the two voucher windows share: the employee code with its picker, the name and the
// balance owed.
class JanelaVales : public QDialog {
    Q_OBJECT
  public:
    QLineEdit* Edit1;           // Codigo do Funcionario
    QToolButton* SpeedButton2;  // Pes&q Func
    QLabel* Label4;             // name
    QLabel* Label9;             // Saldo Devedor
    QPushButton* BitBtn6;       // &Retornar

    void Edit1Exit();
    void SpeedButton2Click();

  protected:
    JanelaVales(const QString& titulo, QWidget* parent);
    // The fields' grid: rows 0 to 2 are taken.
    QGridLayout* grade() const { return grade_; }
    // The valid code in the box, or none (the box may be empty).
    std::optional<int> codigo() const;
    void limpaFuncionario();

  private:
    QGridLayout* grade_;
};

class TFormDebCreFunc : public JanelaVales {
    Q_OBJECT
  public:
    explicit TFormDebCreFunc(QWidget* parent = nullptr);

    QLineEdit* MaskEdit1;  // Data
    QLineEdit* Edit2;      // Histórico
    QLineEdit* Edit3;      // Valor
    QLineEdit* Edit4;      // Movimento (D/C)
    QLabel* Label11;
    QPushButton* BitBtn1;  // Confirme

    void Edit4Exit();
    void BitBtn1Click();
};

// The receipt of a posting.
class TFormImpRec {
  public:
    TFormImpRec(double valor, const QString& historico, const QString& data,
                const QString& funcionario);
    TFormImpRec(const TFormImpRec&) = delete;
    TFormImpRec& operator=(const TFormImpRec&) = delete;

    plat::report::Relatorio QuickRep1;
};
