#include "tests/support/BancoTeste.h"

#include "foundation/Esquema.h"
#include "tests/support/Raiz.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cstdio>
#include <stdexcept>

namespace teste {

namespace {

// Keyed by the schema text and by the test program itself, so a changed first-run routine
// never meets a template left by an older build.
QString caminhoModelo() {
    QCryptographicHash h(QCryptographicHash::Sha1);
    h.addData(TextoEsquema().toUtf8());
    const QFileInfo programa(QCoreApplication::applicationFilePath());
    h.addData(programa.absoluteFilePath().toUtf8());
    h.addData(QByteArray::number(programa.lastModified().toMSecsSinceEpoch()));
    return QDir::temp().filePath(QStringLiteral("calvira-modelo-%1.fdb")
                                     .arg(QString::fromLatin1(h.result().toHex().left(16))));
}

// Every build of a test program makes its own template; those of past days are dropped.
void apagaModelosVelhos() {
    const QDateTime limite = QDateTime::currentDateTime().addDays(-1);
    const QDir tmp = QDir::temp();
    for (const QFileInfo& f :
         tmp.entryInfoList({QStringLiteral("calvira-modelo-*.fdb")}, QDir::Files))
        if (f.lastModified() < limite) QFile::remove(f.absoluteFilePath());
}

// Built under a private name and renamed into place, so test programs running side by side
// never copy a half-built file.
QString modelo() {
    static const QString caminho = [] {
        const QString destino = caminhoModelo();
        if (QFileInfo::exists(destino)) return destino;
        apagaModelosVelhos();
        RaizTemporaria raiz;
        const QString parcial = raiz.caminho() + QStringLiteral("/modelo.fdb");
        {
            auto con = plat::db::Conexao::cria(OpcoesArquivo(parcial));
            CriaBancoNovo(*con);
        }
        const QString copia =
            destino + QStringLiteral(".%1").arg(QCoreApplication::applicationPid());
        if (!QFile::copy(parcial, copia) ||
            std::rename(QFile::encodeName(copia).constData(),
                        QFile::encodeName(destino).constData()) != 0)
            throw std::runtime_error("modelo do banco de teste nao gravado");
        return destino;
    }();
    return caminho;
}

}  // namespace

plat::db::Opcoes OpcoesArquivo(const QString& caminho) {
    plat::db::Opcoes op;
    op.banco = caminho;
    return op;
}

BancoNovo::BancoNovo() {
    if (!dir_.isValid()) throw std::runtime_error("pasta temporaria indisponivel");
    caminho_ = dir_.filePath(QStringLiteral("banco.fdb"));
    if (!QFile::copy(modelo(), caminho_)) throw std::runtime_error("copia do banco falhou");
    QFile::setPermissions(caminho_, QFile::ReadOwner | QFile::WriteOwner);
    conexao_ = plat::db::Conexao::conecta(OpcoesArquivo(caminho_));
}

BancoNovo::~BancoNovo() {
    conexao_.reset();
}

std::unique_ptr<plat::db::Conexao> BancoNovo::outraConexao() const {
    return plat::db::Conexao::conecta(OpcoesArquivo(caminho_));
}

}  // namespace teste
