#pragma once

#include "foundation/CabecalhoRelatorio.h"
#include "platform/db/Banco.h"
#include "platform/report/FonteDados.h"
#include "platform/report/Relatorio.h"

#include <QDialog>
#include <QString>

#include <vector>

class QLineEdit;
class QPushButton;
class QToolButton;

// Sales of a range of registers set against today's cost, per product, by category as text.
struct LinhaApura {
    QString codigo;
    QString nome;  // empty for a code no longer in PRODUTOS, as its cost (0) and category
    double quant = 0;
    double custo = 0;  // unit cost today
    double venda = 0;
    QString classe;
};
std::vector<LinhaApura> Apuracao(plat::db::Conexao& c, int de, int ate);

// The report form: a group per category, totals per group and for the report.
class TFormApuQui {
  public:
    TFormApuQui();
    TFormApuQui(const TFormApuQui&) = delete;
    TFormApuQui& operator=(const TFormApuQui&) = delete;

    void Preenche(const QString& faixa, const std::vector<LinhaApura>& linhas);

    plat::report::Relatorio QuickRep1;

  private:
    struct Totais {
        double quant = 0, custo = 0, venda = 0, apurado = 0;
    };
    EmpresaDoRelatorio empresa_;
    plat::report::FonteLinhas linhas_;
    Totais grupo_, geral_;
};

class TFormApura : public QDialog {
    Q_OBJECT
  public:
    explicit TFormApura(QWidget* parent = nullptr);

    QLineEdit* Edit1;
    QToolButton* SpeedButton1;
    QLineEdit* Edit2;
    QToolButton* SpeedButton2;
    QPushButton* BitBtn1;  // &Imprimir
    QPushButton* BitBtn2;  // &Retornar

    void BitBtn1Click();
    void BitBtn2Click();
};
