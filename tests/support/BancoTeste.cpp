#include "tests/support/BancoTeste.h"

#include "foundation/Esquema.h"
#include "tests/support/Raiz.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>

#include <cstdio>
#include <stdexcept>

#include <gtest/gtest.h>

namespace teste {

namespace {

QString hash16(const QByteArray& dados) {
    return QString::fromLatin1(
        QCryptographicHash::hash(dados, QCryptographicHash::Sha1).toHex().left(16));
}

// The test program's own part of a template's name.
QString prefixoModelo() {
    const QFileInfo programa(QCoreApplication::applicationFilePath());
    return QStringLiteral("calvira-modelo-%1-").arg(hash16(programa.absoluteFilePath().toUtf8()));
}

// Keyed by the schema text and by the build of the test program, so a changed first-run
// routine never meets a template left by an older build.
QString caminhoModelo() {
    const QFileInfo programa(QCoreApplication::applicationFilePath());
    const QByteArray chave =
        TextoEsquema().toUtf8() + QByteArray::number(programa.lastModified().toMSecsSinceEpoch());
    return QDir::temp().filePath(prefixoModelo() + hash16(chave) + QStringLiteral(".fdb"));
}

// The templates of this program's older builds go; another program's template is never
// touched, as its tests may be copying it at this moment.
void apagaModelosVelhos(const QString& atual) {
    const QDir tmp = QDir::temp();
    for (const QFileInfo& f :
         tmp.entryInfoList({prefixoModelo() + QStringLiteral("*.fdb")}, QDir::Files))
        if (f.absoluteFilePath() != atual) QFile::remove(f.absoluteFilePath());
}

// Built under a private name and renamed into place, so test programs running side by side
// never copy a half-built file.
QString modelo() {
    static const QString caminho = [] {
        const QString destino = caminhoModelo();
        if (QFileInfo::exists(destino)) return destino;
        apagaModelosVelhos(destino);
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

QString ModeloDoBanco() {
    return modelo();
}

plat::db::Opcoes OpcoesArquivo(const QString& caminho) {
    plat::db::Opcoes op;
    op.banco = caminho;
    return op;
}

std::unique_ptr<plat::db::Conexao> EstacaoComEspera(const QString& caminho, int segundos) {
    auto op = OpcoesArquivo(caminho);
    op.esperaBloqueioSegundos = segundos;
    return plat::db::Conexao::conecta(op);
}

QString TextoDaRecusa(plat::db::Conexao& estacao, const std::function<void()>& escrita) {
    QElapsedTimer espera;
    espera.start();
    QString texto;
    try {
        escrita();
    } catch (const std::exception& e) {
        texto = QString::fromUtf8(e.what());
    }
    EXPECT_LT(espera.elapsed(), 2000LL * estacao.opcoes().esperaBloqueioSegundos)
        << "esperou "
           "mais de uma vez";
    return texto;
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
