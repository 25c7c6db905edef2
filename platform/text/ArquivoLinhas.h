#pragma once

#include <QString>
#include <QStringList>

namespace plat::text {

// Plain-text files addressed by line: Windows-1252, lines ended by CR LF, LF or CR.
// The name's case is ignored, as on the old file system.

// Path of an existing file in `pasta` whose name matches `nome` without regard to case,
// or pasta/nome when none exists.
QString resolveNome(const QString& pasta, const QString& nome);

// Every line of the file; an empty list when it is missing or unreadable.
QStringList leLinhas(const QString& caminho);

// Writes the whole file atomically in Windows-1252, every line ended by CR LF.
// Throws std::runtime_error with the system's message when it cannot be written.
void gravaLinhas(const QString& caminho, const QStringList& linhas);

}  // namespace plat::text
