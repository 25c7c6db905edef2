#pragma once

#include "backoffice/RelatorioEstoque.h"
#include "foundation/CabecalhoRelatorio.h"

#include <QDialog>

class QLineEdit;
class QPushButton;

// The stock entries of a period, by product, valued at their unit cost.
class TFormEntQui {
  public:
    TFormEntQui();
    TFormEntQui(const TFormEntQui&) = delete;
    TFormEntQui& operator=(const TFormEntQui&) = delete;
    void Preenche(const QString& periodo, int nfiscal, const std::vector<LinhaMovimento>& linhas);

    plat::report::Relatorio QuickRep1;

  private:
    EmpresaDoRelatorio empresa_;
    plat::report::FonteLinhas linhas_;
    double produto_ = 0, geral_ = 0;
};

class TFormEntrada : public QDialog {
    Q_OBJECT
  public:
    explicit TFormEntrada(QWidget* parent = nullptr);

    QLineEdit* Edit1;      // invoice number, empty or 0 = all
    QLineEdit* MaskEdit1;  // from
    QLineEdit* MaskEdit2;  // to
    QPushButton* BitBtn2;  // &Imprimir
    QPushButton* BitBtn1;  // &Retorna

    void BitBtn2Click();
};
