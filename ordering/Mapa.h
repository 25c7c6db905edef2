#pragma once

#include <QPixmap>
#include <QPoint>
#include <QString>

// Geometry and captions of the order screen's run-time buttons (table maps, touch panels).

// Positions of the table maps filled with free tables.
constexpr int PosicoesMapa = 121;

// The caption of a touch button: the name cut into lines of about 11 and 12 characters at
// blanks, joined with carriage returns; empty when it would need more than five lines.
QString QuebraLegenda(const QString& nome);
// The picture of a JPEG file; a null pixmap when it cannot be read.
QPixmap CarregaJpeg(const QString& arquivo);

// Buttons in a row of a panel: its width over the pitch rounded (halves up), less `menos`;
// never fewer than one.
int BotoesPorLinha(int largura, int passo, int menos);
// Top-left corner of the n-th button (from 1) of a grid filled row by row.
QPoint PosicaoGrade(int n, int porLinha, int passo);
