#pragma once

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

}  // namespace teste
