#pragma once

#include "backoffice/RelatorioEstoque.h"
#include "foundation/CabecalhoRelatorio.h"

#include <QDialog>

class QComboBox;
class QLineEdit;
class QProgressBar;
class QPushButton;

// The products ranked by the quantity that left the stock in a period.
class TFormSaiQuiABC {
  public:
    TFormSaiQuiABC();
    TFormSaiQuiABC(const TFormSaiQuiABC&) = delete;
    TFormSaiQuiABC& operator=(const TFormSaiQuiABC&) = delete;
    void Preenche(const QString& periodo, const std::vector<LinhaVendido>& linhas);

    plat::report::Relatorio QuickRep1;

  private:
    EmpresaDoRelatorio empresa_;
    plat::report::FonteLinhas linhas_;
    double geral_ = 0;
};

class TFormRelSaiABC : public QDialog {
    Q_OBJECT
  public:
    explicit TFormRelSaiABC(QWidget* parent = nullptr);

    QLineEdit* MaskEdit1;  // from
    QLineEdit* MaskEdit2;  // to
    QComboBox* ComboBox1;  // Garçon, "00000  Todos" first
    QProgressBar* ProgressBar1;
    QPushButton* BitBtn2;  // &Imprimir
    QPushButton* BitBtn1;  // &Retorna

    void BitBtn2Click();
};
