#pragma once

#include "backoffice/RelatorioEstoque.h"
#include "foundation/CabecalhoRelatorio.h"

#include <QDialog>

class GrupoRadio;
class QComboBox;
class QLineEdit;
class QProgressBar;
class QPushButton;

// The stock balance of a period: per product the stock before it, its entries and exits,
// the stock at its end and the stock value, by group with group and grand totals.
class TFormBal {
  public:
    TFormBal();
    TFormBal(const TFormBal&) = delete;
    TFormBal& operator=(const TFormBal&) = delete;
    void Preenche(const std::vector<LinhaBalanco>& linhas);

    plat::report::Relatorio QuickRep1;

  private:
    EmpresaDoRelatorio empresa_;
    plat::report::FonteLinhas linhas_;
    double grupoEntradas_ = 0, grupoSaidas_ = 0, grupoValor_ = 0, geralValor_ = 0;
};

class TFormBalMen : public QDialog {
    Q_OBJECT
  public:
    explicit TFormBalMen(QWidget* parent = nullptr);

    QLineEdit* MaskEdit1;     // from
    QLineEdit* MaskEdit2;     // to
    QComboBox* ComboBox1;     // groups, "000000-Todos" first
    GrupoRadio* RadioGroup1;  // Opção
    QProgressBar* ProgressBar1;
    QPushButton* BitBtn2;  // &Imprimir
    QPushButton* BitBtn3;  // &Retorna

    void BitBtn2Click();
};
