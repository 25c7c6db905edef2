#include "platform/text/ArquivoLinhas.h"

#include "platform/text/Cp1252.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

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
    QDir().mkpath(QFileInfo(caminho).absolutePath());
    QSaveFile f(caminho);
    if (!f.open(QIODevice::WriteOnly) || f.write(dados) != dados.size() || !f.commit())
        throw std::runtime_error(
            QStringLiteral("Erro ao gravar %1: %2").arg(caminho, f.errorString()).toStdString());
}

}  // namespace plat::text
