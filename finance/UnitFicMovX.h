#pragma once

#include "finance/RelatorioFinanceiro.h"
#include "finance/UnitRelTitulosX.h"

class QLineEdit;
class QToolButton;

// A supplier's movements of a period, A4: its issued titles under "DEBITO", its settlements
// under "CREDITO".
class TFormFicPQui {
  public:
    TFormFicPQui();
    TFormFicPQui(const TFormFicPQui&) = delete;
    TFormFicPQui& operator=(const TFormFicPQui&) = delete;

    // The movements of the supplier dated in the period.
    void Preenche(const QString& de, const QString& ate, int codigo, const QString& nome,
                  const plat::db::Resultado& movimentos);

    plat::report::Relatorio QuickRep1;

  private:
    plat::report::FonteLinhas linhas_;
};

// The movements of one supplier in a period (PAGFIC.DATA: the issue date of a "D", the
// settlement date of a "C").
plat::db::Resultado MovimentosDoFornecedor(plat::db::Conexao& c, int codigo, const QDate& inicio,
                                           const QDate& fim);

class TFormFicMovX : public JanelaListagem {
    Q_OBJECT
  public:
    explicit TFormFicMovX(QWidget* parent = nullptr);
    QLineEdit* Edit1;  // Codigo do  Fornecedor
    QToolButton* SpeedButton1;
    void BitBtn1Click();
    void SpeedButton1Click();
};
