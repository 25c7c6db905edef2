#pragma once

#include "finance/ContaCorrente.h"
#include "platform/report/Relatorio.h"

#include <QDialog>

#include <vector>

class GrupoRadio;
class QLabel;
class QPushButton;

// The customers in debit, with their balances and the total.
class TFormRelRBaiQui {
  public:
    TFormRelRBaiQui();
    TFormRelRBaiQui(const TFormRelRBaiQui&) = delete;
    TFormRelRBaiQui& operator=(const TFormRelRBaiQui&) = delete;

    void Preenche(const std::vector<Devedor>& devedores);

    plat::report::Relatorio QuickRep1;

  private:
    plat::report::FonteLinhas linhas_;
};

// "Listagem de Débito": rebuilds every customer's open balance and lists those in debit.
class TFormRelBaixa : public QDialog {
    Q_OBJECT
  public:
    explicit TFormRelBaixa(QWidget* parent = nullptr);

    QLabel* Label2;
    GrupoRadio* RadioGroup1;  // Opção
    QPushButton* BitBtn2;     // &Imprimir
    QPushButton* BitBtn1;     // &Retornar

    void BitBtn2Click();
};
