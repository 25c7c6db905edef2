#include "backoffice/Miniatura.h"

#include "foundation/Rotinas.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QSaveFile>

#include <cmath>

namespace {

constexpr int kAltura = 47;

}  // namespace

QSize TamanhoMiniatura(const QSize& original) {
    if (original.isEmpty()) return {};
    const long fator = std::lround(double(original.height()) / kAltura);
    // A picture under half the height would give a factor of 0: it is enlarged to the height
    // instead, keeping its proportions.
    const long largura = fator > 0
                             ? std::lround(double(original.width()) / double(fator))
                             : std::lround(double(original.width()) * kAltura / original.height());
    return {int(std::max(1L, largura)), kAltura};
}

QByteArray MiniaturaImagem(const QByteArray& fonte) {
    const QSize tamanho = TamanhoMiniatura(QImage::fromData(fonte).size());
    if (tamanho.isEmpty()) return {};
    return RedimensionaImagem(fonte, tamanho.width(), tamanho.height(), "JPEG");
}

bool GravaMiniatura(const QString& escolhido, const QString& destino) {
    QFile origem(escolhido);
    if (!origem.open(QIODevice::ReadOnly)) return false;
    const QByteArray miniatura = MiniaturaImagem(origem.readAll());
    if (miniatura.isEmpty()) return false;
    QDir().mkpath(QFileInfo(destino).absolutePath());
    QFile::remove(destino);  // a file that cannot go is overwritten below, or stays
    QSaveFile arquivo(destino);
    if (!arquivo.open(QIODevice::WriteOnly)) return false;
    arquivo.write(miniatura);
    return arquivo.commit();
}
