#include "foundation/Config.h"

#include "platform/text/ArquivoLinhas.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <stdexcept>
#include <utility>
#include <vector>

QString PastaTessmor() {
    const QString env = qEnvironmentVariable("TESSMOR_DIR");
    if (!env.isEmpty()) return QDir::cleanPath(env);
    QString base = qEnvironmentVariable("XDG_DATA_HOME");
    if (base.isEmpty()) base = QDir::homePath() + QStringLiteral("/.local/share");
    return QDir::cleanPath(base + QStringLiteral("/Tessmor"));
}

QString PastaDorvel() {
    return PastaTessmor() + QStringLiteral("/Dorvel");
}
QString PastaImagens() {
    return PastaDorvel() + QStringLiteral("/imagens");
}
QString CaminhoBancoLocal() {
    return PastaDorvel() + QStringLiteral("/TESSMARONDO16.FDB");
}

QString CaminhoConfig(const QString& arquivo) {
    if (arquivo.contains(u'/')) {
        const QFileInfo fi(arquivo);
        return plat::text::resolveNome(fi.path(), fi.fileName());
    }
    return plat::text::resolveNome(PastaDorvel(), arquivo);
}

QString LeLinhaConfig(const QString& arquivo, int linha) {
    const QStringList linhas = plat::text::leLinhas(CaminhoConfig(arquivo));
    return (linha >= 0 && linha < linhas.size()) ? linhas[linha] : QString();
}

void GravaConfig(const QString& arquivo, const QStringList& linhas) {
    plat::text::gravaLinhas(CaminhoConfig(arquivo), linhas);
}

void GravaContadorConfig(const QString& arquivo, const QString& valor) {
    plat::text::regravaLinhas(CaminhoConfig(arquivo), {valor});
}

namespace Instalacao {

namespace {
// Well above the lock wait (10 s): no sound call comes near it.
constexpr int kLimiteRespostaPadrao = 30;

const std::vector<std::pair<QString, QString>>& padroes() {
    static const std::vector<std::pair<QString, QString>> p = {
        {"SenhaAdministrador", "masterkey"},
        {"SenhaPrimeiroAcesso", "1234"},
        {"CaminhoBancoServidor", "c:\\Tessmor\\Dorvel\\TESSMARONDO16.FDB"},
        {"Calculadora", ""},
        {"LimiteRespostaServidor", QString::number(kLimiteRespostaPadrao)},
        {"EmpresaNome", "MINHA EMPRESA"},
        {"EmpresaEndereco", ""},
        {"EmpresaCidade", ""},
        {"EmpresaEstado", ""},
        {"SuporteSite", ""},
        {"SuporteEmail", ""},
        {"Porta.LPT1", ""},
        {"Porta.COM1", ""},
    };
    return p;
}

// Lines "chave=valor"; a missing file is created whole with the defaults.
QStringList carrega() {
    const QString arq = caminho();
    if (!QFileInfo::exists(arq)) {
        QStringList linhas;
        for (const auto& [k, v] : padroes()) linhas << k + u'=' + v;
        plat::text::gravaLinhas(arq, linhas);
        return linhas;
    }
    return plat::text::leLinhas(arq);
}
}  // namespace

QString caminho() {
    return PastaTessmor() + QStringLiteral("/instalacao.conf");
}

void prepara() {
    carrega();
}

QString valor(const QString& chave) {
    for (const QString& l : carrega()) {
        const qsizetype eq = l.indexOf(u'=');
        if (eq > 0 && l.left(eq).trimmed().compare(chave, Qt::CaseInsensitive) == 0)
            return l.mid(eq + 1).trimmed();
    }
    for (const auto& [k, v] : padroes())
        if (k.compare(chave, Qt::CaseInsensitive) == 0) return v;
    return {};
}

void grava(const QString& chave, const QString& novo) {
    QStringList linhas = carrega();
    bool achou = false;
    for (QString& l : linhas) {
        const qsizetype eq = l.indexOf(u'=');
        if (eq > 0 && l.left(eq).trimmed().compare(chave, Qt::CaseInsensitive) == 0) {
            l = chave + u'=' + novo;
            achou = true;
        }
    }
    if (!achou) linhas << chave + u'=' + novo;
    plat::text::gravaLinhas(caminho(), linhas);
}

QString SenhaAdministrador() {
    return valor("SenhaAdministrador");
}
QString SenhaPrimeiroAcesso() {
    return valor("SenhaPrimeiroAcesso");
}
QString CaminhoBancoServidor() {
    return valor("CaminhoBancoServidor");
}
QString DispositivoPorta(const QString& porta) {
    return valor("Porta." + porta.trimmed());
}
QString Calculadora() {
    return valor("Calculadora");
}
int LimiteRespostaServidor() {
    bool ok = false;
    const int segundos = valor("LimiteRespostaServidor").toInt(&ok);
    return ok && segundos > 0 ? segundos : kLimiteRespostaPadrao;
}

}  // namespace Instalacao
