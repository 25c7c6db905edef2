#pragma once

#include "backoffice/RelatorioEstoque.h"
#include "foundation/CabecalhoRelatorio.h"

#include <QDialog>

class GrupoRadio;
class QComboBox;
class QLineEdit;
class QPushButton;

// Every stock row of one customer in a period, by day, valued as chosen.
class TFormBalCliQui {
  public:
    TFormBalCliQui();
    TFormBalCliQui(const TFormBalCliQui&) = delete;
    TFormBalCliQui& operator=(const TFormBalCliQui&) = delete;
    // `coluna`: "CUSTO", "VALOR" or "MEDIO".
    void Preenche(const QString& coluna, const QString& cliente, const QString& periodo,
                  const std::vector<LinhaSaidaCliente>& linhas);

    plat::report::Relatorio QuickRep1;

  private:
    EmpresaDoRelatorio empresa_;
    plat::report::FonteLinhas linhas_;
    double diaSaidas_ = 0, diaValor_ = 0, geral_ = 0;
};

class TFormBalCli : public QDialog {
    Q_OBJECT
  public:
    explicit TFormBalCli(QWidget* parent = nullptr);

    QLineEdit* MaskEdit1;     // from
    QLineEdit* MaskEdit2;     // to
    QComboBox* ComboBox1;     // Clientes
    GrupoRadio* RadioGroup1;  // Valor Custo, Valor Venda, Valor C Medio
    QPushButton* BitBtn2;     // &Imprimir
    QPushButton* BitBtn1;     // &Retorna

    void BitBtn2Click();
};
