#pragma once

#include "backoffice/RelatorioEstoque.h"
#include "foundation/CabecalhoRelatorio.h"

#include <QDialog>

class QComboBox;
class QPushButton;

// The sale-price list of one group or of all.
class TFormVenQui {
  public:
    TFormVenQui();
    TFormVenQui(const TFormVenQui&) = delete;
    TFormVenQui& operator=(const TFormVenQui&) = delete;
    void Preenche(const std::vector<LinhaProduto>& linhas);

    plat::report::Relatorio QuickRep1;

  private:
    EmpresaDoRelatorio empresa_;
    plat::report::FonteLinhas linhas_;
};

class TFormVenda : public QDialog {
    Q_OBJECT
  public:
    explicit TFormVenda(QWidget* parent = nullptr);

    QComboBox* ComboBox1;  // Centro de Custo, "0000 - Todos" first
    QPushButton* BitBtn2;  // &Imprimir
    QPushButton* BitBtn1;  // &Retorna

    void BitBtn2Click();
};

// The product codes, names and units of one group or of all.
class TFormLGeral {
  public:
    TFormLGeral();
    TFormLGeral(const TFormLGeral&) = delete;
    TFormLGeral& operator=(const TFormLGeral&) = delete;
    void Preenche(const std::vector<LinhaProduto>& linhas);

    plat::report::Relatorio QuickRep1;

  private:
    EmpresaDoRelatorio empresa_;
    plat::report::FonteLinhas linhas_;
};

class TFormListGeral : public QDialog {
    Q_OBJECT
  public:
    explicit TFormListGeral(QWidget* parent = nullptr);

    QComboBox* ComboBox1;  // Grupo / Família, "0000 - Todos" first
    QPushButton* BitBtn2;  // &Imprimir
    QPushButton* BitBtn1;  // &Retorna

    void BitBtn2Click();
};
