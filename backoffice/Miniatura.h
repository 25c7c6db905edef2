#pragma once

#include <QByteArray>
#include <QPixmap>
#include <QSize>
#include <QString>

// Pictures of products, categories and complements, kept in the pictures folder as JPEG
// thumbnails 47 pixels high, so the order screen's buttons load them small.

inline constexpr int AlturaMiniatura = 47;

// What a picture area shows while there is no picture: a small drawing of our own.
QPixmap FiguraSemImagem();

// Size of the thumbnail of a picture: 47 high, and the width divided by the height's ratio to
// 47, both rounded half away from zero. The ratio is at least 1, so a picture under 24 pixels
// high keeps its width as one of 24 to 70 does. Empty for an empty size.
QSize TamanhoMiniatura(const QSize& original);

// The thumbnail of an encoded picture as JPEG bytes; empty when it is not a picture.
QByteArray MiniaturaImagem(const QByteArray& fonte);

// The picture file of a name ("000012", "G3", "CP7"): the pictures folder, the name, ".jpg".
// Empty for a blank name or one that would leave the folder.
QString ArquivoImagem(const QString& nome);

// Replaces the named picture by the thumbnail of the file `origem`. Answers false, leaving
// the old picture, when `origem` is not a picture or the thumbnail cannot be written.
bool GravaMiniatura(const QString& origem, const QString& nome);
