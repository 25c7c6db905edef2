#pragma once

#include "backoffice/RelatorioEstoque.h"
#include "foundation/CabecalhoRelatorio.h"

#include <QDialog>

class QComboBox;
class QLineEdit;
class QPushButton;

// Per product, the exits of a period of one cost centre, valued at cost.
class TFormBalCenQui {
  public:
    TFormBalCenQui();
    TFormBalCenQui(const TFormBalCenQui&) = delete;
    TFormBalCenQui& operator=(const TFormBalCenQui&) = delete;
    void Preenche(const QString& centro, const QString& periodo,
                  const std::vector<LinhaCentro>& linhas);

    plat::report::Relatorio QuickRep1;

  private:
    EmpresaDoRelatorio empresa_;
    plat::report::FonteLinhas linhas_;
    double grupo_ = 0;
};

class TFormBalCen : public QDialog {
    Q_OBJECT
  public:
    explicit TFormBalCen(QWidget* parent = nullptr);

    QLineEdit* MaskEdit1;  // from
    QLineEdit* MaskEdit2;  // to
    QComboBox* ComboBox1;  // Centro de Custo; none chosen: every row
    QPushButton* BitBtn2;  // &Imprimir
    QPushButton* BitBtn1;  // &Retorna

    void BitBtn2Click();
};
