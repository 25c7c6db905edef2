#include "tests/support/Exportacoes.h"

#include <QProcess>
#include <QRegularExpression>
#include <QTextDocument>

#include <gtest/gtest.h>

namespace teste {

namespace {

QString Roda(const QString& programa, const QStringList& args) {
    QProcess p;
    p.start(programa, args);
    if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        ADD_FAILURE() << programa.toStdString() << " falhou: " << p.errorString().toStdString()
                      << p.readAllStandardError().toStdString();
        return {};
    }
    return QString::fromUtf8(p.readAllStandardOutput());
}

}  // namespace

QString TextoDoPdf(const QString& caminho) {
    return Roda(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), caminho, "-"});
}

QStringList LinhasSimples(const QString& texto) {
    QStringList r;
    for (const QString& l : texto.split(QRegularExpression(QStringLiteral("\r?\n|\f")))) {
        const QString s = l.simplified();
        if (!s.isEmpty()) r << s;
    }
    return r;
}

QList<QStringList> PaginasDoRtf(const QString& caminho) {
    QString html = Roda(QStringLiteral("unrtf"), {QStringLiteral("--html"), caminho});
    const int corpo = html.indexOf(QStringLiteral("<body"));
    if (corpo >= 0) html = html.mid(corpo);
    QList<QStringList> paginas;
    // The reader marks a page break as a rule.
    for (const QString& pagina : html.split(QStringLiteral("<hr>"))) {
        QTextDocument d;
        d.setHtml(pagina);
        paginas << LinhasSimples(d.toPlainText().replace(QChar::Nbsp, u' '));
    }
    return paginas;
}

}  // namespace teste
