#pragma once

#include <QByteArray>
#include <QString>

// What the folder of pending entries holds is trusted no further than its own regular files:
// nothing is followed out of it, nothing waited on, no device opened.
namespace pendentes {

// The most an entry can hold: a sale's tickets and bill are a few kilobytes.
inline constexpr qint64 kMaiorEntrada = 512 * 1024;

enum class Tipo {
    Ausente,
    Arquivo,  // a regular file of the program's user within kMaiorEntrada
    Pasta,    // a real folder of the program's user
    Outro,    // a link, a FIFO, a device, another user's, an oversized file
};

// What stands at `caminho` itself, never what a link there names.
Tipo TipoDe(const QString& caminho);
// The whole file when it is Tipo::Arquivo as it is opened (without following a link and without
// blocking, then checked on the descriptor): the bytes; otherwise what it was found to be.
Tipo Le(const QString& caminho, QByteArray& dados);
// Whether anything (a link that names nothing included) stands at `caminho`.
bool Existe(const QString& caminho);
// Moves the entry itself aside under its name, `como` and the moment; a file or folder of the
// program's own becomes its owner's alone, through its own descriptor; anything else keeps its
// mode. Answers where it went; throws as plat::text::gravaArquivo does.
QString PoeDeLado(const QString& caminho, const QString& como);

}  // namespace pendentes
