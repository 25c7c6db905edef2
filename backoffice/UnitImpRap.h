#pragma once

#include "backoffice/RelatorioEstoque.h"
#include "foundation/CabecalhoRelatorio.h"

#include <QDialog>

class GrupoRadio;
class QComboBox;
class QProgressBar;
class QPushButton;

// The current stock of the products by group, with a unit value and the stock value.
class TFormRapQui {
  public:
    // The value column: "CUSTO" (PRODUTOS.CUSTO) or "VENDA" (PRODUTOS.VALOR).
    explicit TFormRapQui(bool venda);
    TFormRapQui(const TFormRapQui&) = delete;
    TFormRapQui& operator=(const TFormRapQui&) = delete;
    void Preenche(const std::vector<LinhaEstoque>& linhas);

    plat::report::Relatorio QuickRep1;

  private:
    EmpresaDoRelatorio empresa_;
    plat::report::FonteLinhas linhas_;
    bool venda_;
    double grupo_ = 0, geral_ = 0;
};

// Recounts the stock counter of one group (or of all) from the ledger, then prints it.
class TFormImpRap : public QDialog {
    Q_OBJECT
  public:
    explicit TFormImpRap(QWidget* parent = nullptr);

    QComboBox* ComboBox1;     // groups, "0000 - Todos" first
    GrupoRadio* RadioGroup1;  // Opção
    GrupoRadio* RadioGroup2;  // Usar valores: custo, venda (chosen)
    GrupoRadio* RadioGroup3;  // Tipo de Relatório: todos, somente com estoque (chosen)
    QProgressBar* ProgressBar1;
    QPushButton* BitBtn1;  // &Imprimir
    QPushButton* BitBtn2;  // &Retorna

    void BitBtn1Click();
};
