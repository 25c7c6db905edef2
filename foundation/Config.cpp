/*
 * Locates the data folders, reads and writes small line-based settings files and serves the
 * installation settings. The folders all hang from PastaTessmor(). The Instalacao settings are
 * "chave=valor" lines in one file that carrega() creates with the defaults when missing; nothing
 * is cached, so each valor() call reads the file again and sees edits made while the program runs.
 * LimiteRespostaServidor() is the one reader that also checks its value.
 */
#include "foundation/Config.h"

#include "platform/text/ArquivoLinhas.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <algorithm>
#include <cstdio>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <utility>
#include <vector>

// TESSMOR_DIR wins as the full folder; otherwise "/Tessmor" is added to XDG_DATA_HOME or, when
// that is empty, to .local/share in the home folder.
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
    // A name with a slash is looked up in its own folder; a bare name belongs to PastaDorvel().
    if (arquivo.contains(u'/')) {
        const QFileInfo fi(arquivo);
        return plat::text::resolveNome(fi.path(), fi.fileName());
    }
    return plat::text::resolveNome(PastaDorvel(), arquivo);
}

QString LeLinhaConfig(const QString& arquivo, int linha) {
    const QStringList linhas = plat::text::leLinhas(CaminhoConfig(arquivo));
    // Lines count from 0; a line outside the file gives a null string.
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
// A bound the setting may take: ten minutes is past any call of a till; a bound that waits longer
// only leaves the cashier before a frozen screen.
constexpr int kLimiteRespostaMinimo = 1;
constexpr int kLimiteRespostaMaximo = 600;

// Serves twice: as the content of a new file and as the fallback for a key the file lacks. A new
// setting goes here, so that files written before it still get a value.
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
    // Called for its side effect: it creates the file when missing.
    carrega();
}

QString valor(const QString& chave) {
    for (const QString& l : carrega()) {
        const qsizetype eq = l.indexOf(u'=');
        // A line needs at least one character before the first "=". Only that sign splits, so
        // "a=b=c" gives "b=c".
        if (eq > 0 && l.left(eq).trimmed().compare(chave, Qt::CaseInsensitive) == 0)
            return l.mid(eq + 1).trimmed();
    }
    // Reached only when the key is absent: "EmpresaNome=" in the file answers the empty text, not
    // the default.
    for (const auto& [k, v] : padroes())
        if (k.compare(chave, Qt::CaseInsensitive) == 0) return v;
    return {};
}

void grava(const QString& chave, const QString& novo) {
    QStringList linhas = carrega();
    bool achou = false;
    // Every line with the key is rewritten, the others stay as they are, and a key not found goes
    // at the end.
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
    const QString escrito = valor("LimiteRespostaServidor");
    bool ok = false;
    const qlonglong lido = escrito.toLongLong(&ok);
    // Tells overflow from nonsense: 99999999999999999999 is all digits yet fails toLongLong().
    const bool digitos =
        !escrito.isEmpty() &&
        std::all_of(escrito.begin(), escrito.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
    // Past the longest, the longest: a long wait was meant. Below one second, or no whole number,
    // the default: a limit of none or a slip of the keyboard must not make every slow call give
    // up.
    int segundos = kLimiteRespostaPadrao;
    // "45" gives 45; "900" and an overflowing number give 600; "0", "-5" and "abc" give 30.
    if (digitos && (!ok || lido > kLimiteRespostaMaximo))
        segundos = kLimiteRespostaMaximo;
    else if (ok && lido >= kLimiteRespostaMinimo && lido <= kLimiteRespostaMaximo)
        segundos = int(lido);
    // Warns whenever the value used differs from the one written.
    if (!ok || lido != segundos) {
        // Told once for the value written, not at every attachment made again.
        static std::mutex trava;
        static std::optional<QString> avisado;
        const std::lock_guard l(trava);
        // An empty optional differs from any text, so the first bad value is reported. A different
        // bad value is reported again, and the lock keeps concurrent callers from printing the
        // same one twice.
        if (avisado != escrito) {
            avisado = escrito;
            std::fprintf(stderr,
                         "Calvira 16: LimiteRespostaServidor=\"%s\" em %s não é um número inteiro "
                         "de segundos de %d a %d; usado %d\n",
                         escrito.toUtf8().constData(), QFile::encodeName(caminho()).constData(),
                         kLimiteRespostaMinimo, kLimiteRespostaMaximo, segundos);
        }
    }
    return segundos;
}

}  // namespace Instalacao
