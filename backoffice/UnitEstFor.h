#pragma once

#include "backoffice/RelatorioEstoque.h"
#include "foundation/CabecalhoRelatorio.h"

#include <QDialog>

class QComboBox;
class QLineEdit;
class QPushButton;

// Per product of one supplier, the entries and exits of a period, entries valued at cost.
class TFormBalFor {
  public:
    TFormBalFor();
    TFormBalFor(const TFormBalFor&) = delete;
    TFormBalFor& operator=(const TFormBalFor&) = delete;
    void Preenche(const QString& fornecedor, const QString& periodo,
                  const std::vector<LinhaFornecedor>& linhas);

    plat::report::Relatorio QuickRep1;

  private:
    EmpresaDoRelatorio empresa_;
    plat::report::FonteLinhas linhas_;
    double grupo_ = 0, geral_ = 0;
};

class TFormEstFor : public QDialog {
    Q_OBJECT
  public:
    explicit TFormEstFor(QWidget* parent = nullptr);

    QLineEdit* MaskEdit1;  // from
    QLineEdit* MaskEdit2;  // to
    QComboBox* ComboBox1;  // Fornecedores
    QPushButton* BitBtn2;  // &Imprimir
    QPushButton* BitBtn1;  // &Retorna

    void BitBtn2Click();
};
