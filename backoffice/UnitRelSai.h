#pragma once

#include "backoffice/RelatorioEstoque.h"
#include "foundation/CabecalhoRelatorio.h"

#include <QDialog>

class QLineEdit;
class QPushButton;

// The stock exits of a period, by product.
class TFormSaiQui {
  public:
    TFormSaiQui();
    TFormSaiQui(const TFormSaiQui&) = delete;
    TFormSaiQui& operator=(const TFormSaiQui&) = delete;
    void Preenche(const QString& periodo, const std::vector<LinhaMovimento>& linhas);

    plat::report::Relatorio QuickRep1;

  private:
    EmpresaDoRelatorio empresa_;
    plat::report::FonteLinhas linhas_;
    double produto_ = 0, geral_ = 0;
};

class TFormRelSai : public QDialog {
    Q_OBJECT
  public:
    explicit TFormRelSai(QWidget* parent = nullptr);

    QLineEdit* Edit1;      // invoice number, empty or 0 = all
    QLineEdit* Edit2;      // product code, empty = all
    QLineEdit* MaskEdit1;  // from
    QLineEdit* MaskEdit2;  // to
    QPushButton* BitBtn2;  // &Imprimir
    QPushButton* BitBtn1;  // &Retorna

    void BitBtn2Click();
};
