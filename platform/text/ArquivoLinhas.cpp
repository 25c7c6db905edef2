#include "platform/text/ArquivoLinhas.h"

#include "platform/text/Cp1252.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <sys/stat.h>

#include <cerrno>
#include <stdexcept>

namespace plat::text {

QString resolveNome(const QString& pasta, const QString& nome) {
    QDir dir(pasta);
    const QString direto = dir.filePath(nome);
    if (QFileInfo::exists(direto)) return direto;
    const QStringList todos = dir.entryList(QDir::Files | QDir::Hidden);
    for (const QString& n : todos)
        if (n.compare(nome, Qt::CaseInsensitive) == 0) return dir.filePath(n);
    return direto;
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

void gravaLinhas(const QString& caminho, const QStringList& linhas) {
    QByteArray dados;
    for (const QString& l : linhas) {
        dados.append(paraCp1252(l));
        dados.append("\r\n");
    }
    gravaArquivo(caminho, dados);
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
        throw std::runtime_error(QStringLiteral("nao foi possivel gravar %1: %2")
                                     .arg(caminho, f.errorString())
                                     .toStdString());
}

bool criaPastaPrivada(const QString& pasta) {
    const QString limpa = QDir::cleanPath(QDir(pasta).absolutePath());
    if (QFileInfo(limpa).isDir()) return true;
    const QString pai = QFileInfo(limpa).path();
    if (pai != limpa && !criaPastaPrivada(pai)) return false;
    return ::mkdir(QFile::encodeName(limpa).constData(), 0700) == 0 || errno == EEXIST;
}

}  // namespace plat::text
