#pragma once

#include "platform/db/Banco.h"
#include "platform/report/Relatorio.h"

#include <QDialog>

#include <array>
#include <vector>

class GrupoRadio;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;

// One printed row of a label sheet: four columns, an empty code leaves its column blank.
struct LinhaEtiqueta {
    std::array<QString, 4> cod, nom, cus;
};

struct ProdutoEtiqueta {
    QString codigo, nome, preco;
    QVariant valor;  // VALOR as stored
};

// The sheet's geometry from etiqueta1.INI: row height and column edges in pixels, the top
// margin in millimetres, the texts' size in points.
struct GeometriaEtiqueta {
    int altura = 71;
    std::array<int, 4> colunas{8, 184, 360, 536};
    int margemTopo = 7;
    int fonte = 7;
};
// As the label sheet reads it: a bad line of an existing file takes the sheet's own fallbacks.
GeometriaEtiqueta GeometriaFolha();

// The products of a code range (codes compared as text) with the label's price text, empty
// when the price is left out.
std::vector<ProdutoEtiqueta> ProdutosDaFaixa(plat::db::Conexao& c, const QString& de,
                                             const QString& ate, bool semPreco);
// `opcao` is the entry of "Opção de impressão": 0 fills the columns one product after another,
// k gives every product k rows of four.
std::vector<LinhaEtiqueta> MontaEtiquetas(const std::vector<ProdutoEtiqueta>& produtos, int opcao,
                                          int porLinha);

// A whole number of a settings line, or the default for a missing or bad line.
int InteiroDaConfig(const QString& arquivo, int linha, int padrao);

// The code range fields of a label window: the lowest and the highest product code, a whole
// number typed rewritten with six digits.
void FaixaDeProdutos(plat::db::Conexao& c, QLineEdit* de, QLineEdit* ate);

// Code 39 of the trimmed code; a code it cannot take leaves no bar code.
void Code39DaEtiqueta(plat::report::Elemento& e, const QString& codigo);

// A 13-character code as EAN-13 when it encodes, else Code 39; neither leaves no bar code.
void CodigoDaEtiqueta(plat::report::Elemento& e, const QString& codigo);

// As the page of rows reads it: lines 0 to 5, the defaults for a missing or bad line.
GeometriaEtiqueta GeometriaPagina();

// The page of rows: each code typed gives a row of four labels of its product, an empty or
// unknown code an empty row.
std::vector<LinhaEtiqueta> LinhasDaPagina(plat::db::Conexao& c, const QStringList& codigos);

// The label sheet: one detail band per label row.
class TFormEtiqBar {
  public:
    TFormEtiqBar(const std::vector<LinhaEtiqueta>& linhas, int porLinha, const QString& empresa,
                 plat::report::Papel papel);
    TFormEtiqBar(const TFormEtiqBar&) = delete;
    TFormEtiqBar& operator=(const TFormEtiqBar&) = delete;

    plat::report::Relatorio QuickRep1;

  private:
    plat::report::FonteLinhas linhas_;
};

// The page of rows, its code drawn as a Code 39 bar code.
class TFormEtiqBar3 {
  public:
    explicit TFormEtiqBar3(const std::vector<LinhaEtiqueta>& linhas);
    TFormEtiqBar3(const TFormEtiqBar3&) = delete;
    TFormEtiqBar3& operator=(const TFormEtiqBar3&) = delete;

    plat::report::Relatorio QuickRep1;

  private:
    plat::report::FonteLinhas linhas_;
};

class TFormEtiqForm : public QDialog {
    Q_OBJECT
  public:
    explicit TFormEtiqForm(QWidget* parent = nullptr);

    std::array<QLineEdit*, 15> Edit;  // Linha 01 .. Linha 15
    QPushButton* BitBtn1;             // Imprimir

    void BitBtn1Click();
};

class TFormEtiqueta : public QDialog {
    Q_OBJECT
  public:
    explicit TFormEtiqueta(QWidget* parent = nullptr);

    QLineEdit* Edit1;  // first code
    QLineEdit* Edit2;  // last code
    QCheckBox* CheckBox1;
    QComboBox* ComboBox1;
    GrupoRadio* RadioGroup1;  // labels per row
    QLineEdit* Edit3;         // company
    GrupoRadio* RadioGroup2;  // paper
    QPushButton* BitBtn3;     // Ajustar Etiqueta na folha
    QPushButton* BitBtn6;     // Formatar Pagina
    QPushButton* BitBtn2;     // Confirmar
    QPushButton* BitBtn1;     // Retornar

    void BitBtn2Click();
    void BitBtn3Click();
    void BitBtn6Click();
};

// The longest side of the largest sheet offered (A4, 297 mm) in pixels at 96 dpi: no
// coordinate of a label lies beyond it.
constexpr int MaiorCoordenada = 1122;

// An adjust window of a settings file of whole numbers: one field per line, shown in the
// order given, written back as lines 0 to n-1.
class AjusteEtiqueta : public QDialog {
    Q_OBJECT
  public:
    struct Campo {
        QString legenda;
        int linha;
    };
    AjusteEtiqueta(const QString& classe, const QString& titulo, const QString& arquivo,
                   const std::vector<Campo>& campos, std::vector<int> padroes,
                   QWidget* parent = nullptr);

    std::vector<QLineEdit*> Edit;  // by line
    QPushButton* BitBtn1;          // Restaurar Padrão
    QPushButton* BitBtn2;          // Retornar
    QPushButton* BitBtn3;          // Confirmar

    void Restaura();
    void Confirma();

  private:
    QString arquivo_;
    std::vector<int> padroes_;
};

class TFormAjuEti1 : public AjusteEtiqueta {
    Q_OBJECT
  public:
    explicit TFormAjuEti1(QWidget* parent = nullptr);
};
