#pragma once

#include <QImage>
#include <QRectF>
#include <QString>

#include <stdexcept>
#include <vector>

class QPainter;

// Linear bar codes through zint: the bars of a symbol, quiet zones included, as fractions of
// its width and height, so it can be drawn at any size on screen, paper or PDF.
namespace plat::barcode {

enum class Tipo { Ean13, Code39 };

// The data cannot be encoded (an EAN-13 with a wrong check digit, a character Code 39 lacks).
class Erro : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

struct Barra {
    double x, y, largura, altura;  // fractions of the symbol's width and height
};

struct Simbolo {
    Tipo tipo;
    QString dados;
    int modulos = 0;  // width in modules, quiet zones included
    std::vector<Barra> barras;
};

// Throws Erro when the data does not fit the symbology. Code 39's start and stop asterisks
// may come with the data; they are the symbology's own and are left to zint.
Simbolo Codifica(Tipo tipo, const QString& dados);

// Bars in black on the area (the background is left as it is).
void Desenha(QPainter& p, const QRectF& area, const Simbolo& s);

// White picture of the given size with the symbol drawn across it.
QImage Imagem(const Simbolo& s, const QSize& tamanho);

}  // namespace plat::barcode
