#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <map>
#include <memory>
#include <stdexcept>
#include <utility>
#include <vector>

// A small .xlsx writer over libxlsxwriter: sheets of text, number and date cells, column widths
// and bold cells. Cells are kept in memory and the whole workbook is written at once.
namespace plat::sheet {

class Erro : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

struct Celula {
    QVariant valor;  // QString, a number type, QDate or QDateTime; null is an empty cell
    bool negrito = false;
};

// Rows and columns count from 0.
class Folha {
  public:
    explicit Folha(QString nome) : nome_(std::move(nome)) {}

    const QString& nome() const { return nome_; }

    void texto(int linha, int coluna, const QString& v, bool negrito = false);
    void numero(int linha, int coluna, double v, bool negrito = false);
    void data(int linha, int coluna, const QDate& v, bool negrito = false);
    // Text, numbers, dates and timestamps by the QVariant's type; anything else as its text.
    void valor(int linha, int coluna, const QVariant& v, bool negrito = false);
    // A row of bold texts from the given column on.
    void cabecalho(int linha, const QStringList& titulos, int coluna = 0);
    // Width in characters of the default font.
    void largura(int coluna, double caracteres);

    const std::map<std::pair<int, int>, Celula>& celulas() const { return celulas_; }
    const std::map<int, double>& larguras() const { return larguras_; }

  private:
    QString nome_;
    std::map<std::pair<int, int>, Celula> celulas_;
    std::map<int, double> larguras_;
};

class Planilha {
  public:
    // A new sheet; an empty name gets "Planilha1", "Planilha2"...
    Folha& folha(const QString& nome = QString());
    const std::vector<std::unique_ptr<Folha>>& folhas() const { return folhas_; }

    // Writes the workbook whole, replacing the file only then; throws Erro when it cannot be
    // written, leaving the file as it was.
    void grava(const QString& caminho) const;

  private:
    std::vector<std::unique_ptr<Folha>> folhas_;
};

// Opens a written file with the desktop's default program.
bool AbreNoPrograma(const QString& caminho);

}  // namespace plat::sheet
