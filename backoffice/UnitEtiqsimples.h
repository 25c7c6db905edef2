#pragma once

#include "backoffice/UnitEtiqueta.h"

class GrupoRadio;
class QLineEdit;
class QPushButton;

// One row of five simple labels; an empty code leaves its column blank.
struct LinhaSimples {
    std::array<QString, 5> cod, nom, cus;
};

// Rows of five, the products one after another; the price as stored, in plain text.
std::vector<LinhaSimples> MontaSimples(const std::vector<ProdutoEtiqueta>& produtos);

// etiqueta2.INI as the report reads it: row height, five column edges (pixels), top margin (mm).
struct GeometriaSimples {
    int altura = 80;
    std::array<int, 5> colunas{1, 150, 300, 450, 600};
    int margemTopo = 12;
};
GeometriaSimples LeGeometriaSimples();

class TFormEtiqSimpQui {
  public:
    TFormEtiqSimpQui(const std::vector<LinhaSimples>& linhas, plat::report::Papel papel);
    TFormEtiqSimpQui(const TFormEtiqSimpQui&) = delete;
    TFormEtiqSimpQui& operator=(const TFormEtiqSimpQui&) = delete;

    plat::report::Relatorio QuickRep1;

  private:
    plat::report::FonteLinhas linhas_;
};

class TFormAjuEti2 : public AjusteEtiqueta {
    Q_OBJECT
  public:
    explicit TFormAjuEti2(QWidget* parent = nullptr);
};

class TFormEtiqsimples : public QDialog {
    Q_OBJECT
  public:
    explicit TFormEtiqsimples(QWidget* parent = nullptr);

    QLineEdit* Edit1;
    QLineEdit* Edit2;
    GrupoRadio* RadioGroup2;
    QPushButton* BitBtn3;  // Ajustar Etiqueta na folha
    QPushButton* BitBtn2;  // Confirmar
    QPushButton* BitBtn1;  // Retornar

    void BitBtn2Click();
    void BitBtn3Click();
};
