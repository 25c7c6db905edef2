#include "platform/text/ArquivoLinhas.h"

#include "platform/text/Cp1252.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <stdexcept>

namespace plat::text {

QString resolveNome(const QString& pasta, const QString& nome) {
    QDir dir(pasta);
    const QString direto = dir.filePath(nome);
    if (QFileInfo::exists(direto)) return direto;
    // A settings file that is not there is looked for at every read: the folder is read as the
    // system gives it, and only an entry whose name matches is looked at. Of two spellings, the
    // first in code order is taken.
    DIR* d = ::opendir(QFile::encodeName(dir.path()).constData());
    if (!d) return direto;
    QString achado;
    while (const dirent* e = ::readdir(d)) {
        const QString n = QFile::decodeName(e->d_name);
        if (n.compare(nome, Qt::CaseInsensitive) != 0 || (!achado.isEmpty() && n >= achado))
            continue;
        if (QFileInfo(dir.filePath(n)).isFile()) achado = n;
    }
    ::closedir(d);
    return achado.isEmpty() ? direto : dir.filePath(achado);
}

QStringList leLinhas(const QString& caminho) {
    QFile f(caminho);
    if (!f.open(QIODevice::ReadOnly)) return {};
    const QString texto = deCp1252(f.readAll());
    QStringList linhas;
    QString atual;
    bool aberta = false;
    for (qsizetype i = 0; i < texto.size(); ++i) {
        const QChar c = texto[i];
        if (c == u'\r' || c == u'\n') {
            linhas.append(atual);
            atual.clear();
            aberta = false;
            if (c == u'\r' && i + 1 < texto.size() && texto[i + 1] == u'\n') ++i;
        } else {
            atual.append(c);
            aberta = true;
        }
    }
    if (aberta) linhas.append(atual);
    return linhas;
}

namespace {

QByteArray emLinhas(const QStringList& linhas) {
    QByteArray dados;
    for (const QString& l : linhas) {
        dados.append(paraCp1252(l));
        dados.append("\r\n");
    }
    return dados;
}

// What a disk writes whole.
constexpr qint64 kSetor = 512;

// A short write is written on: only a failure stops it.
bool escreveNoInicio(int fd, const QByteArray& dados) {
    for (qint64 feito = 0; feito < dados.size();) {
        const ssize_t n = ::pwrite(fd, dados.constData() + feito, dados.size() - feito, feito);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        feito += n;
    }
    return true;
}

[[noreturn]] void falhaGravacao(const QString& caminho, const QString& motivo) {
    throw std::runtime_error(
        QStringLiteral("nao foi possivel gravar %1: %2").arg(caminho, motivo).toStdString());
}

}  // namespace

void gravaLinhas(const QString& caminho, const QStringList& linhas) {
    gravaArquivo(caminho, emLinhas(linhas));
}

void regravaLinhas(const QString& caminho, const QStringList& linhas) {
    const QByteArray dados = emLinhas(linhas);
    const QByteArray nome = QFile::encodeName(caminho);
    const int fd = ::open(nome.constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
    struct stat st {};
    // In place only over exactly the bytes the file has: nothing to allocate, so nothing runs
    // out, and no length to change, which the system could keep apart from the bytes. A file
    // that cannot be made the program's own (another user's, on a shared root) or written where
    // it is goes the whole save's way, which needs only the folder.
    const bool noLugar = fd >= 0 && ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) &&
                         st.st_size <= kSetor && dados.size() == st.st_size &&
                         ((st.st_mode & 0777) == 0600 || ::fchmod(fd, 0600) == 0) &&
                         escreveNoInicio(fd, dados);
    if (fd >= 0) ::close(fd);
    if (!noLugar) gravaArquivo(caminho, dados);
}

namespace {

bool abrePrivado(QSaveFile& f) {
    // Unbuffered: Qt flushes its own buffer at the commit without counting a failure there, and
    // a full disk would then put an empty file in place. The temporary file takes the mode of the
    // file it replaces, or the umask's: it is made the owner's before the first byte.
    return f.open(QIODevice::WriteOnly | QIODevice::Unbuffered) &&
           f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

// A short write is no error to Qt; writing the rest has the system say why it stopped.
bool gravaTudo(QSaveFile& f, const QByteArray& dados) {
    for (qint64 feito = 0; feito < dados.size();) {
        const qint64 n = f.write(dados.constData() + feito, dados.size() - feito);
        if (n <= 0) return false;
        feito += n;
    }
    return true;
}

}  // namespace

void gravaArquivo(const QString& caminho, const QByteArray& dados) {
    criaPastaPrivada(QFileInfo(caminho).absolutePath());
    QSaveFile f(caminho);
    if (!abrePrivado(f) || !gravaTudo(f, dados) || !f.commit())
        falhaGravacao(caminho, f.errorString());
}

bool criaPastaPrivada(const QString& pasta) {
    const QString limpa = QDir::cleanPath(QDir(pasta).absolutePath());
    if (QFileInfo(limpa).isDir()) return true;
    const QString pai = QFileInfo(limpa).path();
    if (pai != limpa && !criaPastaPrivada(pai)) return false;
    return ::mkdir(QFile::encodeName(limpa).constData(), 0700) == 0 || errno == EEXIST;
}

}  // namespace plat::text
