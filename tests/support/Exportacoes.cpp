/*
 * Drives a report preview through its own controls to write a file, and reads exported files back
 * as text through outside programs. The PDF and RTF readers share one process runner, which fails
 * the current test and gives an empty text when the program fails. RTF pages pass through HTML and
 * are reduced to plain lines for comparison.
 */
#include "tests/support/Exportacoes.h"

#include "platform/report/Relatorio.h"
#include "platform/report/Visualizacao.h"
#include "platform/ui/Modal.h"
#include "tests/support/Janela.h"

#include <QAction>
#include <QFileDialog>
#include <QMenu>
#include <QPrintDialog>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QTextDocument>
#include <QToolButton>

#include <gtest/gtest.h>

namespace teste {

namespace {

QString Roda(const QString& programa, const QStringList& args) {
    QProcess p;
    p.start(programa, args);
    // A program that never started also ends here, as does one still running after 60 seconds.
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

// A form feed parts lines as a line break does: "A  1\r\n\fB" splits into "A  1", "" and "B", and
// gives "A 1" and "B".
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
    // What comes before the body is cut, so that the head's content is not read as text of the
    // first page.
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

void PelaVisualizacao(const plat::report::Modelo& m, const QString& acao, const QString& caminho) {
    using namespace plat::report;
    Visualizacao v(m, Exporta::Texto | Exporta::Html | Exporta::Planilha | Exporta::Rtf);
    // ExecutaModal blocks until the preview closes, so its script is queued beforehand. The inner
    // dialog's answer is likewise queued before the click or trigger that opens it.
    plat::ui::Roteiro::enfileira([&](QDialog& d) {
        if (acao == QLatin1String("Imprimir")) {
            plat::ui::Roteiro::enfileira([&](QDialog& dialogo) {
                // The cast to a reference throws when another kind of dialog opens, so a wrong
                // dialog is not answered silently.
                QPrinter* p = dynamic_cast<QPrintDialog&>(dialogo).printer();
                p->setOutputFormat(QPrinter::PdfFormat);
                p->setOutputFileName(caminho);
                dialogo.done(QDialog::Accepted);
            });
            Clica(v.BotaoImprimir);
        } else {
            plat::ui::Roteiro::enfileira([&](QDialog& dialogo) {
                dynamic_cast<QFileDialog&>(dialogo).selectFile(caminho);
                dialogo.done(QDialog::Accepted);
            });
            QAction* item = nullptr;
            for (QAction* a : v.BotaoExportar->menu()->actions())
                if (a->text() == acao) item = a;
            if (item)
                item->trigger();
            else
                ADD_FAILURE() << "a visualizacao nao exporta " << acao.toStdString();
        }
        // Closes the preview, which lets ExecutaModal return.
        d.accept();
    });
    plat::ui::ExecutaModal(v);
}

}  // namespace teste
