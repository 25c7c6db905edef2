#pragma once

#include "backoffice/RelatorioEstoque.h"
#include "foundation/CabecalhoRelatorio.h"

#include <QDialog>

class GrupoRadio;
class QLineEdit;
class QProgressBar;
class QPushButton;

// The products whose expiry has passed on a day and that still have stock on it.
class TFormDatValidQ {
  public:
    TFormDatValidQ();
    TFormDatValidQ(const TFormDatValidQ&) = delete;
    TFormDatValidQ& operator=(const TFormDatValidQ&) = delete;
    void Preenche(const std::vector<LinhaValidade>& linhas);

    plat::report::Relatorio QuickRep1;

  private:
    EmpresaDoRelatorio empresa_;
    plat::report::FonteLinhas linhas_;
};

class TFormDatValid : public QDialog {
    Q_OBJECT
  public:
    explicit TFormDatValid(QWidget* parent = nullptr);

    QLineEdit* MaskEdit1;     // Data para verificação
    GrupoRadio* RadioGroup1;  // Opção
    QProgressBar* ProgressBar1;
    QPushButton* BitBtn1;  // &Imprimir
    QPushButton* BitBtn2;  // &Retornar

    void BitBtn1Click();
};
