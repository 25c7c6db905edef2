#pragma once

#include "backoffice/RelatorioEstoque.h"
#include "foundation/CabecalhoRelatorio.h"

#include <QDialog>

class GrupoRadio;
class QComboBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QToolButton;

// The products sold to one customer over a range of cash register numbers.
class TFormFicCliQui {
  public:
    TFormFicCliQui();
    TFormFicCliQui(const TFormFicCliQui&) = delete;
    TFormFicCliQui& operator=(const TFormFicCliQui&) = delete;
    void Preenche(const QString& cliente, const std::vector<LinhaCliente>& linhas);

    plat::report::Relatorio QuickRep1;

  private:
    EmpresaDoRelatorio empresa_;
    plat::report::FonteLinhas linhas_;
    double geral_ = 0;
};

class TFormFicCli : public QDialog {
    Q_OBJECT
  public:
    explicit TFormFicCli(QWidget* parent = nullptr);

    QLineEdit* Edit3;  // customer code
    QToolButton* SpeedButton1;
    QLabel* Label1;    // customer name
    QLineEdit* Edit1;  // first cash number
    QToolButton* SpeedButton3;
    QLineEdit* Edit2;  // last cash number
    QToolButton* SpeedButton4;
    QLineEdit* Edit4;         // product filter, "0" = every product (not shown)
    QComboBox* ComboBox1;     // Analítico, Sintético
    GrupoRadio* RadioGroup1;  // Todas Vendas, Somente C/Corrente
    QProgressBar* ProgressBar1;
    QPushButton* BitBtn2;  // &Imprimir
    QPushButton* BitBtn1;  // &Sair

    void Edit3Exit();
    void SpeedButton1Click();
    void SpeedButton3Click();
    void SpeedButton4Click();
    void BitBtn2Click();

  private:
    void EscolheCaixa(QLineEdit* campo);
};
