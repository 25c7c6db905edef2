#pragma once

#include <QByteArray>
#include <QSize>
#include <QString>

// The registers' picture rule: a JPEG 47 pixels high, its width divided by the same whole
// factor as its height (both divisions rounded half away from zero), as the order screen's
// buttons expect.

// The thumbnail's size for a picture of that size; empty for an empty size.
QSize TamanhoMiniatura(const QSize& original);

// The thumbnail (JPEG bytes) of an encoded picture; empty when it is not a picture.
QByteArray MiniaturaImagem(const QByteArray& fonte);

// Replaces the picture file `destino` by the thumbnail of the file `escolhido`. The old file
// goes only when the new one can be made; false when `escolhido` is not a picture or the
// thumbnail cannot be written.
bool GravaMiniatura(const QString& escolhido, const QString& destino);
