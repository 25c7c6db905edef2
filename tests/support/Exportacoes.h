#pragma once

#include "platform/report/Modelo.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace teste {

// An exported report read back by a tool of its own, so that the file, not our writer's idea
// of it, is checked. Both fail the test when the tool is missing or fails.

// `pdftotext -layout`: the pages' text.
QString TextoDoPdf(const QString& caminho);
// `unrtf --html`, page by page: the non-empty lines with their runs of blanks made one (the
// reader joins them) and the escaped characters decoded.
QList<QStringList> PaginasDoRtf(const QString& caminho);
// Lines of a text with runs of blanks made one, empty lines left out: what PaginasDoRtf gives
// for the same text.
QStringList LinhasSimples(const QString& texto);

// The preview of `m`, every export offered, driven through its controls: `acao` is an export's
// menu item ("PDF", "Texto", "HTML", "Planilha", "RTF"), the file dialog answered with `caminho`,
// or "Imprimir" with a print to the PDF file `caminho` chosen in the print dialog. Needs the
// modal script queue on; what the preview shows goes to the scripted message boxes.
void PelaVisualizacao(const plat::report::Modelo& m, const QString& acao, const QString& caminho);

}  // namespace teste
