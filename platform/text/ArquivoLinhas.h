#pragma once

#include <QByteArray>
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

// Whether a save creates the missing folders of its path or needs them to exist.
enum class Pasta { Cria, Existente };

// Writes the whole file atomically in Windows-1252, every line ended by CR LF.
// Throws as gravaArquivo does.
void gravaLinhas(const QString& caminho, const QStringList& linhas, Pasta pasta = Pasta::Cria);

// Rewrites a small file in place, for a counter bumped at every sale: no new file, no rename
// and no wait for the disk, which a sale would pay for at every count; the system writes the
// block out within seconds, so a crash may lose the last counts. Only a file of the new data's
// length, within one disk sector, is rewritten so: the disk writes a sector whole, so a crash
// leaves an older count or the newer one. Any other (missing, longer, shorter, past a sector,
// or one it may not write or make its own) is saved as gravaArquivo does. Throws as
// gravaArquivo does.
void regravaLinhas(const QString& caminho, const QStringList& linhas);

// What the program writes (settings, secrets, exports) is its owner's alone: files 0600, the
// folders it creates 0700; a folder that exists keeps its mode.

// Writes the whole file atomically: it appears, or replaces the older one, only once every
// byte is written; it needs only the folder, whoever owns the file it replaces. The copy it
// writes beside the file, `.<name>.gravando-XXXXXX`, is held as above: a save removes the copies
// that earlier saves of the same name left and nobody holds, and no other file. Throws
// std::runtime_error "não foi possível gravar <caminho>: <motivo>".
void gravaArquivo(const QString& caminho, const QByteArray& dados, Pasta pasta = Pasta::Cria);
// What a writer makes beside its file while it writes (a scratch copy, a folder of them) is held
// with a lock while the writer runs: the next writer of the place removes what killed ones left,
// never what a running one holds, in this process or another, on this machine or another sharing
// the folder. On a file system without locks, only what nobody has touched for a day goes.

// A folder `<pasta>/<prefixo>XXXXXX` of the writer's own (0700), held while this lives and removed
// with what it holds at its end. Making it first removes the earlier ones of the prefix in
// `pasta` that nobody holds.
class PastaRascunho {
  public:
    PastaRascunho() = default;
    ~PastaRascunho();
    PastaRascunho(const PastaRascunho&) = delete;
    PastaRascunho& operator=(const PastaRascunho&) = delete;

    // False, with errno set, when the folder cannot be made.
    bool cria(const QString& pasta, const QString& prefixo);
    QString caminho() const { return caminho_; }

  private:
    QString caminho_;
    int trava_ = -1;
};

// Creates the folder and its missing parents, 0700. False, with errno set, when it cannot be had.
bool criaPastaPrivada(const QString& pasta);

// Throws the failure gravaArquivo throws, for the system's `erro`.
[[noreturn]] void falhaGravacao(const QString& caminho, int erro);

// The system's reason for a failed call (an errno value) in the program's words: the system's
// own are English.
QString motivoSistema(int erro);

}  // namespace plat::text
