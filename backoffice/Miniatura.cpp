/*
 * Turns a picture file into a small JPEG in the pictures folder. GravaMiniatura drives the path:
 * it gets the target name, reads the source, has it measured and resized, and writes the result.
 * Each step reports failure by an empty value, which ends the work before the target is touched.
 */
#include "backoffice/Miniatura.h"

#include "foundation/Config.h"
#include "foundation/Rotinas.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QPainter>
#include <QSaveFile>

#include <cmath>

// A 640 by 480 picture has the ratio 480 / 47, rounded to 10, and becomes 64 by 47. As the ratio
// is rounded first, the proportions are only approximate.
QSize TamanhoMiniatura(const QSize& original) {
    if (original.isEmpty()) return {};
    const double razao = std::round(double(original.height()) / AlturaMiniatura);
    const double largura = std::round(original.width() / std::max(1.0, razao));
    // A very narrow picture can round to width 0; at least one pixel keeps the size from counting
    // as empty.
    return {std::max(1, int(largura)), AlturaMiniatura};
}

QByteArray MiniaturaImagem(const QByteArray& fonte) {
    QBuffer entrada;
    entrada.setData(fonte);
    entrada.open(QIODevice::ReadOnly);
    QImageReader leitor(&entrada);
    QSize original = leitor.size();
    // Some formats tell their size only once decoded.
    if (!original.isValid()) original = leitor.read().size();
    const QSize tamanho = TamanhoMiniatura(original);
    if (tamanho.isEmpty()) return {};
    return RedimensionaImagem(fonte, tamanho.width(), tamanho.height(), "JPEG");
}

QString ArquivoImagem(const QString& nome) {
    if (nome.trimmed().isEmpty() || nome.contains(u'/') || nome.contains(QChar(0))) return {};
    return PastaImagens() + u'/' + nome + QStringLiteral(".jpg");
}

bool GravaMiniatura(const QString& origem, const QString& nome) {
    const QString destino = ArquivoImagem(nome);
    QFile f(origem);
    if (destino.isEmpty() || !f.open(QIODevice::ReadOnly)) return false;
    const QByteArray jpeg = MiniaturaImagem(f.readAll());
    if (jpeg.isEmpty() || !QDir().mkpath(PastaImagens())) return false;
    // QSaveFile writes to a temporary file and replaces the target only on commit, so a short
    // write leaves the old picture whole.
    QSaveFile saida(destino);
    return saida.open(QIODevice::WriteOnly) && saida.write(jpeg) == jpeg.size() && saida.commit();
}

QPixmap FiguraSemImagem() {
    QPixmap p(AlturaMiniatura, AlturaMiniatura);
    p.fill(QColor(235, 235, 235));
    QPainter g(&p);
    g.setPen(QColor(150, 150, 150));
    // With a one-pixel pen drawRect covers one pixel more than the given size, hence the minus 1.
    g.drawRect(0, 0, AlturaMiniatura - 1, AlturaMiniatura - 1);
    g.drawLine(8, 36, 20, 20);
    g.drawLine(20, 20, 28, 30);
    g.drawLine(28, 30, 34, 24);
    g.drawLine(34, 24, 40, 36);
    g.drawEllipse(30, 8, 8, 8);
    return p;
}
