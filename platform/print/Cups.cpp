/*
 * Sends documents to CUPS queues by one of two routes and answers which queues exist. imprime
 * looks the queue up in filas: a raw queue gets the document's bytes through a CUPS job, any other
 * gets its text lines painted with Qt. While gravacao is on, the queue list and the default come
 * from it, and jobs are stored there instead of printed. imprime also remembers the queue in
 * ultimaFila, which filaAtual prefers over the default.
 */
#include "platform/print/Interno.h"

#include <QFont>
#include <QFontMetrics>
#include <QPainter>
#include <QPrinter>

#include <cups/cups.h>

#include <cstring>

namespace plat::print {

namespace {

using interno::gravacao;
using interno::ultimaFila;

// A line that held only control bytes (a pitch or pulse line) leaves no blank behind.
QStringList semControle(const QStringList& linhas) {
    QStringList r;
    for (const QString& l : linhas) {
        // Qualified because this function hides the one that cleans a single string. An empty line
        // stays as spacing; ESC followed by E leaves "E", as only control characters go.
        const QString limpa = plat::print::semControle(l);
        if (limpa.isEmpty() && !l.isEmpty()) continue;
        r << limpa;
    }
    return r;
}

void imprimeBruto(const QString& fila, const Documento& doc) {
    const QByteArray nome = fila.toUtf8();
    const QByteArray titulo = doc.titulo.toUtf8();
    const QByteArray dados = bytesBrutos(doc);
    const int job =
        cupsCreateJob(CUPS_HTTP_DEFAULT, nome.constData(), titulo.constData(), 0, nullptr);
    if (job <= 0)
        throw ErroImpressao(QStringLiteral("Erro ao imprimir em %1: %2")
                                .arg(fila, QString::fromUtf8(cupsLastErrorString()))
                                .toStdString());
    bool ok = cupsStartDocument(CUPS_HTTP_DEFAULT, nome.constData(), job, titulo.constData(),
                                CUPS_FORMAT_RAW, 1) == HTTP_STATUS_CONTINUE;
    ok = ok && cupsWriteRequestData(CUPS_HTTP_DEFAULT, dados.constData(),
                                    static_cast<size_t>(dados.size())) == HTTP_STATUS_CONTINUE;
    // Called even when an earlier step failed, so `&& ok` comes last: put first, it would skip the
    // call.
    ok = cupsFinishDocument(CUPS_HTTP_DEFAULT, nome.constData()) == IPP_STATUS_OK && ok;
    if (!ok) {
        // Read before the cancel, whose own result would replace it.
        const QString erro = QString::fromUtf8(cupsLastErrorString());
        cupsCancelJob2(CUPS_HTTP_DEFAULT, nome.constData(), job, 0);
        throw ErroImpressao(
            QStringLiteral("Erro ao imprimir em %1: %2").arg(fila, erro).toStdString());
    }
}

void imprimePintado(const QString& fila, const QStringList& linhas, int tamanhoFonte,
                    const QString& titulo) {
    QPrinter impressora(QPrinter::HighResolution);
    impressora.setPrinterName(fila);
    impressora.setDocName(titulo);
    QPainter p;
    if (!p.begin(&impressora))
        throw ErroImpressao(
            QStringLiteral("Erro ao iniciar a impressão em %1").arg(fila).toStdString());
    QFont fonte(QStringLiteral("DejaVu Sans Mono"));
    fonte.setStyleHint(QFont::Monospace);
    fonte.setPointSize(qMax(1, tamanhoFonte));
    p.setFont(fonte);
    // Measured for the printer, so that line heights and page height are in the same pixels.
    const QFontMetrics fm(fonte, &impressora);
    const int altura = fm.lineSpacing();
    const int pagina = impressora.pageLayout().paintRectPixels(impressora.resolution()).height();
    int y = fm.ascent();
    for (const QString& l : linhas) {
        // y is a baseline. With ascent 10, spacing 12 and page height 40, lines go at 10, 22 and
        // 34; 46 is past the page and starts a new one. The second test lets a page shorter than
        // one line still take a line, without an empty page first.
        if (y > pagina && y > fm.ascent()) {
            impressora.newPage();
            y = fm.ascent();
        }
        p.drawText(0, y, l);
        y += altura;
    }
    p.end();
}

}  // namespace

QVector<Fila> filas() {
    if (gravacao().ligada) return gravacao().filas;
    QVector<Fila> r;
    cups_dest_t* dests = nullptr;
    const int n = cupsGetDests2(CUPS_HTTP_DEFAULT, &dests);
    for (int i = 0; i < n; ++i) {
        // An instance is a saved set of options for a queue, and would repeat that queue's name.
        if (dests[i].instance) continue;
        const char* modelo =
            cupsGetOption("printer-make-and-model", dests[i].num_options, dests[i].options);
        // A queue that tells no model counts as not raw. The name is copied, as cupsFreeDests
        // releases the original.
        r.push_back({QString::fromUtf8(dests[i].name),
                     modelo && std::strcmp(modelo, "Local Raw Printer") == 0});
    }
    cupsFreeDests(n, dests);
    return r;
}

QStringList impressoras() {
    QStringList r;
    for (const Fila& f : filas()) r << f.nome;
    return r;
}

QString impressoraPadrao() {
    if (gravacao().ligada) return gravacao().padrao;
    const char* p = cupsGetDefault2(CUPS_HTTP_DEFAULT);
    if (p) return QString::fromUtf8(p);
    const QStringList todas = impressoras();
    return todas.isEmpty() ? QString() : todas.first();
}

QString escolheFila(const QString& nome) {
    return impressoras().contains(nome) ? nome : impressoraPadrao();
}

void imprime(const QString& fila, const Documento& doc) {
    bool bruta = false;
    bool existe = false;
    for (const Fila& f : filas())
        if (f.nome == fila) {
            bruta = f.bruta;
            existe = true;
        }
    if (!existe)
        throw ErroImpressao(
            QStringLiteral("Nenhuma impressora instalada (%1)").arg(fila).toStdString());

    // Set before sending, so a job that fails still leaves its queue as the current one.
    ultimaFila() = fila;
    if (gravacao().ligada) {
        Gravacao::Trabalho t;
        t.fila = fila;
        t.bruto = bruta;
        t.tamanhoFonte = doc.tamanhoFonte;
        if (bruta)
            t.bytes = bytesBrutos(doc);
        else
            t.linhas = semControle(doc.linhas);
        gravacao().trabalhos.push_back(std::move(t));
        return;
    }
    // The painted route takes only the lines: `antes` and `depois` reach raw queues alone.
    if (bruta)
        imprimeBruto(fila, doc);
    else
        imprimePintado(fila, semControle(doc.linhas), doc.tamanhoFonte, doc.titulo);
}

QString filaAtual() {
    return ultimaFila().isEmpty() ? impressoraPadrao() : ultimaFila();
}

}  // namespace plat::print
