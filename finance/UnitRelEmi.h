#pragma once

#include "finance/ContaCorrente.h"
#include "platform/report/Relatorio.h"

#include <QDialog>

#include <vector>

class GrupoRadio;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

// A customer's printed statement: a line per debit or credit with the running balance, on
// one row ("80 colunas") or on two ("40 colunas").
class RelatorioExtrato {
  public:
    RelatorioExtrato(const QString& titulo, bool duasLinhas);
    RelatorioExtrato(const RelatorioExtrato&) = delete;
    RelatorioExtrato& operator=(const RelatorioExtrato&) = delete;

    void Preenche(const ClienteConta& cliente, const std::vector<LinhaExtrato>& linhas);

    plat::report::Relatorio QuickRep1;

  private:
    plat::report::FonteLinhas linhas_;
};

class TFormRelREmiQui : public RelatorioExtrato {
  public:
    TFormRelREmiQui();
};
class TFormRelREmiQui40 : public RelatorioExtrato {
  public:
    TFormRelREmiQui40();
};

// "Relatório por cliente": prints the statement of one customer.
class TFormRelEmi : public QDialog {
    Q_OBJECT
  public:
    explicit TFormRelEmi(QWidget* parent = nullptr);

    QLineEdit* Edit1;  // Codigo do Cliente
    QToolButton* SpeedButton1;
    QLabel* Label2;           // the customer's name
    GrupoRadio* RadioGroup1;  // Opção
    GrupoRadio* RadioGroup2;  // | Tipo Relatório |
    QPushButton* BitBtn1;     // &Imprimir
    QPushButton* BitBtn2;     // &Retornar

    void Edit1Exit();
    void SpeedButton1Click();
    void BitBtn1Click();
};
