#pragma once

#include "backoffice/RelatorioEstoque.h"
#include "foundation/CabecalhoRelatorio.h"

#include <QDialog>

class QLineEdit;
class QPushButton;

// The movement card of one product over a period, with a running stock that starts from the
// stock before the period.
class TFormFicQui {
  public:
    TFormFicQui();
    TFormFicQui(const TFormFicQui&) = delete;
    TFormFicQui& operator=(const TFormFicQui&) = delete;
    void Preenche(const QString& produto, const QString& periodo, const Ficha& ficha);

    plat::report::Relatorio QuickRep1;

  private:
    EmpresaDoRelatorio empresa_;
    plat::report::FonteLinhas linhas_;
    double inicial_ = 0, estoque_ = 0, entradas_ = 0, saidas_ = 0;
};

class TFormFicMov2 : public QDialog {
    Q_OBJECT
  public:
    explicit TFormFicMov2(QWidget* parent = nullptr);

    QLineEdit* Edit1;      // product code
    QLineEdit* Edit2;      // name
    QPushButton* BitBtn1;  // &Localizar
    QLineEdit* MaskEdit1;  // from
    QLineEdit* MaskEdit2;  // to
    QPushButton* BitBtn2;  // &Imprimir
    QPushButton* BitBtn3;  // &Sair

    void Edit1Exit();
    void BitBtn1Click();
    void BitBtn2Click();
};
