#pragma once

#include "foundation/CabecalhoRelatorio.h"
#include "platform/db/Banco.h"
#include "platform/report/Relatorio.h"

#include <QDate>
#include <QDialog>

#include <vector>

class GrupoRadio;
class QLineEdit;
class QPushButton;

enum class Comemoracao { Aniversario, Casamento };

struct LinhaAniversario {
    int codigo = 0;
    QString nome, fone, historico;  // historico: "Dia:15 Mes: 03"
};

// The customers, in code order, whose birth or wedding day falls in the period once placed in
// the year of `hoje`; 29 February falls on the 28th in a year without it. Customers without
// the date are left out.
std::vector<LinhaAniversario> Aniversariantes(plat::db::Conexao& c, Comemoracao qual,
                                              const QDate& inicio, const QDate& fim,
                                              const QDate& hoje = QDate::currentDate());

class TFormListAni {
  public:
    TFormListAni();
    TFormListAni(const TFormListAni&) = delete;
    TFormListAni& operator=(const TFormListAni&) = delete;
    void Preenche(Comemoracao qual, const QString& periodo,
                  const std::vector<LinhaAniversario>& linhas);

    plat::report::Relatorio QuickRep1;

  private:
    EmpresaDoRelatorio empresa_;
    plat::report::FonteLinhas linhas_;
};

class TFormRelAniCas : public QDialog {
    Q_OBJECT
  public:
    explicit TFormRelAniCas(QWidget* parent = nullptr);

    QLineEdit* MaskEdit1;
    QLineEdit* MaskEdit2;
    GrupoRadio* RadioGroup1;  // 0 - Aniversariantes, 0 - casamentos
    QPushButton* BitBtn1;     // Imprimir
    QPushButton* BitBtn2;     // Retornar

    void BitBtn1Click();
};
