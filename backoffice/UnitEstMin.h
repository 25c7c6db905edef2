#pragma once

#include "backoffice/RelatorioEstoque.h"
#include "foundation/CabecalhoRelatorio.h"

#include <QDialog>

class QComboBox;
class QPushButton;

// The products at or below their minimum stock, with a purchase suggestion.
class TFormMinQui {
  public:
    TFormMinQui();
    TFormMinQui(const TFormMinQui&) = delete;
    TFormMinQui& operator=(const TFormMinQui&) = delete;
    void Preenche(const std::vector<LinhaMinimo>& linhas);

    plat::report::Relatorio QuickRep1;

  private:
    EmpresaDoRelatorio empresa_;
    plat::report::FonteLinhas linhas_;
};

class TFormEstMin : public QDialog {
    Q_OBJECT
  public:
    explicit TFormEstMin(QWidget* parent = nullptr);

    QComboBox* ComboBox1;  // Centro de Custo, "0000 - Todos" first
    QPushButton* BitBtn2;  // &Imprimir
    QPushButton* BitBtn1;  // &Retorna

    void BitBtn2Click();
};
