#pragma once

#include "platform/barcode/CodigoBarras.h"

#include <QColor>
#include <QFont>
#include <QImage>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

class QPainter;
class QPrinter;

// The laid-out pages of a report: what preview, printing and export replay.
namespace plat::report {

// Lengths are millimetres throughout; layouts given in pixels at 96 per inch convert here.
constexpr double mm(double v) {
    return v;
}
constexpr double px(double v) {
    return v * 25.4 / 96.0;
}

struct Fonte {
    QString familia = QStringLiteral("Arial");
    double tamanho = 10;  // points
    bool negrito = false;
    bool italico = false;
    bool sublinhado = false;

    // The font drawn: Windows families map to the installed ones (Arial to Liberation Sans,
    // Lucida Console and Courier New to DejaVu Sans Mono).
    QFont qfont() const;
    bool operator==(const Fonte&) const = default;
};

QString FamiliaInstalada(const QString& familia);

// Measured at print resolution, in millimetres. A width of 0 measures one unwrapped line.
QSizeF MedeTexto(const QString& texto, const Fonte& fonte, double largura = 0);
double AlturaTextoRico(const QString& html, const Fonte& fonte, double largura);

enum class Alinhamento { Esquerda, Direita, Centro };

enum class TipoItem { Texto, TextoRico, Linha, Retangulo, Figura, Barras };

// One drawn thing. Areas are in millimetres from the page's top-left corner.
struct Item {
    TipoItem tipo = TipoItem::Texto;
    QRectF area;
    QString texto;  // the text, or the rich text's HTML
    Fonte fonte;
    Alinhamento alinhamento = Alinhamento::Esquerda;
    bool quebraLinha = false;
    double espessura = 0.2;     // lines and frames
    QColor preenchimento;       // rectangles; invalid leaves them hollow
    bool proporcional = false;  // pictures keep their aspect ratio
    QImage imagem;
    std::shared_ptr<const barcode::Simbolo> barras;
    QString nome;   // the element's name, empty when it has none
    QString banda;  // name of the band that drew it
};

struct Pagina {
    std::vector<Item> itens;
};

class Modelo {
  public:
    QSizeF tamanho;  // millimetres, as oriented
    bool paisagem = false;
    QString titulo;
    std::vector<Pagina> paginas;

    int quantas() const { return static_cast<int>(paginas.size()); }
    // Items of an element, in page order; page -1 looks at every page.
    std::vector<const Item*> itens(const QString& nome, int pagina = -1) const;
    // Texts of an element, in page order.
    QStringList textos(const QString& nome, int pagina = -1) const;
    // Texts of a page in reading order, one string per printed line, items joined by " | ".
    QStringList linhas(int pagina) const;
};

// Lines of a page: text items whose tops agree, sorted by their left edge.
struct LinhaTexto {
    double topo;
    std::vector<const Item*> itens;
};
std::vector<LinhaTexto> LinhasDaPagina(const Pagina& p);

// Draws a page at the painter's origin, scaled to the painter device's resolution.
void DesenhaPagina(const Modelo& m, int pagina, QPainter& p);
QImage ImagemPagina(const Modelo& m, int pagina, double dpi);

// Every page on a printer set up for the model's paper.
void Imprime(const Modelo& m, QPrinter& impressora);
void PreparaImpressora(const Modelo& m, QPrinter& impressora);

// Exports. Each throws std::runtime_error when the file cannot be written.
void GravaPdf(const Modelo& m, const QString& caminho);
QString ComoTexto(const Modelo& m);  // pages separated by form feeds
QString ComoHtml(const Modelo& m);
void GravaTexto(const Modelo& m, const QString& caminho);  // UTF-8
void GravaHtml(const Modelo& m, const QString& caminho);
QString ComoRtf(const Modelo& m);  // the text export's lines, pages split by \page
void GravaRtf(const Modelo& m, const QString& caminho);
void GravaPlanilha(const Modelo& m, const QString& caminho);

}  // namespace plat::report
