/*
 * Measures, draws and exports report pages made of items placed in millimetres. Paper, PDF and
 * image output share DesenhaPagina, which scales each item to the resolution of the painter's
 * device. The text, RTF and spreadsheet exports draw nothing: LinhasDaPagina regroups a page's
 * texts into printed lines, and each export turns those into characters or cells. HTML places each
 * item by its own box instead. Measuring and drawing take their fonts from the same place, so a
 * height worked out beforehand fits what is painted later.
 */
#include "platform/report/Modelo.h"

#include "platform/sheet/Planilha.h"
#include "platform/text/ArquivoLinhas.h"
#include "platform/text/Cp1252.h"

#include <QAbstractTextDocumentLayout>
#include <QBuffer>
#include <QFile>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QRegularExpression>
#include <QTextDocument>

#include <algorithm>
#include <cmath>
#include <map>
#include <stdexcept>

namespace plat::report {

// Measuring, painting and the HTML styles all pass through this mapping; a family replaced in one
// of them alone would wrap at other points than were measured. The comparison ignores case and
// outer blanks, but a name without a mapping comes back exactly as given.
QString FamiliaInstalada(const QString& familia) {
    const QString f = familia.trimmed().toLower();
    if (f == QLatin1String("arial") || f == QLatin1String("ms sans serif"))
        return QStringLiteral("Liberation Sans");
    if (f == QLatin1String("lucida console") || f == QLatin1String("courier new"))
        return QStringLiteral("DejaVu Sans Mono");
    return familia;
}

QFont Fonte::qfont() const {
    QFont f(FamiliaInstalada(familia));
    // Qt refuses a point size of zero or less, so a font without a size gets 10 points.
    f.setPointSizeF(tamanho > 0 ? tamanho : 10);
    f.setBold(negrito);
    f.setItalic(italico);
    f.setUnderline(sublinhado);
    return f;
}

namespace {

// Also the resolution of the PDF. One pixel is 25.4 / 1200 = 0.021 mm, so rounding to whole pixels
// hardly shows in a measured width.
constexpr double kDpiMedida = 1200;

// Measurements are taken on a picture at print resolution, never on the screen.
const QImage& DispositivoMedida() {
    // Built once, on first use. One pixel is enough, since nothing is painted on it: only its
    // resolution counts.
    static const QImage img = [] {
        QImage i(1, 1, QImage::Format_RGB32);
        // Qt keeps an image's resolution in dots per metre: 1200 / 0.0254 gives 47244. Font
        // metrics turn points into pixels by it, so 10 points become about 167 pixels.
        const int dpm = static_cast<int>(std::lround(kDpiMedida / 0.0254));
        i.setDotsPerMeterX(dpm);
        i.setDotsPerMeterY(dpm);
        return i;
    }();
    return img;
}

constexpr double kMmPorPonto = 25.4 / kDpiMedida;

int FlagsAlinhamento(Alinhamento a) {
    switch (a) {
        case Alinhamento::Direita:
            return Qt::AlignRight;
        case Alinhamento::Centro:
            return Qt::AlignHCenter;
        case Alinhamento::Esquerda:
            break;
    }
    return Qt::AlignLeft;
}

// Shared by AlturaTextoRico and DesenhaPagina so that both lay the markup out alike. The width is
// in pixels of `dispositivo`, whose resolution also sizes the fonts; the two must belong together.
void PreparaDocumento(QTextDocument& doc, const QString& html, const Fonte& fonte,
                      QPaintDevice* dispositivo, double larguraPx) {
    doc.documentLayout()->setPaintDevice(dispositivo);
    doc.setDefaultFont(fonte.qfont());
    // Qt's default margin would push the text in from its box and narrow the lines.
    doc.setDocumentMargin(0);
    doc.setHtml(html);
    doc.setTextWidth(larguraPx);
}

}  // namespace

// Without a width the text breaks at its own newlines alone: the result is the widest line by the
// number of lines, and an empty text still counts as one. With a width the text wraps inside it,
// that width is returned unchanged, and the height is never less than one line.
QSizeF MedeTexto(const QString& texto, const Fonte& fonte, double largura) {
    QFontMetricsF fm(fonte.qfont(), const_cast<QImage*>(&DispositivoMedida()));
    if (largura <= 0) {
        const QStringList partes = texto.split('\n');
        double w = 0;
        for (const QString& l : partes) w = std::max(w, fm.horizontalAdvance(l));
        return QSizeF(w * kMmPorPonto, fm.height() * partes.size() * kMmPorPonto);
    }
    // The box is as good as bottomless, so the height found is that of the wrapped text. A width
    // of 100 mm is 4724 pixels here.
    const QRectF r = fm.boundingRect(QRectF(0, 0, largura / kMmPorPonto, 1e9),
                                     Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, texto);
    return QSizeF(largura, std::max(r.height(), fm.height()) * kMmPorPonto);
}

double AlturaTextoRico(const QString& html, const Fonte& fonte, double largura) {
    QTextDocument doc;
    PreparaDocumento(doc, html, fonte, const_cast<QImage*>(&DispositivoMedida()),
                     largura / kMmPorPonto);
    return doc.size().height() * kMmPorPonto;
}

// A negative page searches them all; one past the end finds nothing. The pointers lead into the
// model itself and hold only while it lives and its item lists stay unchanged.
std::vector<const Item*> Modelo::itens(const QString& nome, int pagina) const {
    std::vector<const Item*> r;
    for (int i = 0; i < quantas(); ++i) {
        if (pagina >= 0 && i != pagina) continue;
        for (const Item& it : paginas[i].itens)
            if (it.nome == nome) r.push_back(&it);
    }
    return r;
}

// Rich text comes back with its markup, unlike in linhas(), which strips it.
QStringList Modelo::textos(const QString& nome, int pagina) const {
    QStringList r;
    for (const Item* it : itens(nome, pagina)) r << it->texto;
    return r;
}

namespace {

// The markup is parsed by a document of its own; its paragraphs come out separated by newlines,
// which callers wanting a single line must replace.
QString TextoSimples(const Item& it) {
    if (it.tipo != TipoItem::TextoRico) return it.texto;
    QTextDocument d;
    d.setHtml(it.texto);
    return d.toPlainText();
}

}  // namespace

// Like itens(), this returns pointers into the page, which must outlive the lines.
std::vector<LinhaTexto> LinhasDaPagina(const Pagina& p) {
    std::vector<const Item*> textos;
    for (const Item& it : p.itens)
        if (it.tipo == TipoItem::Texto || it.tipo == TipoItem::TextoRico) textos.push_back(&it);
    // The grouping below looks at the last line opened and no other, so the texts must come from
    // top to bottom. Being stable, the sort keeps the page's order for equal tops.
    std::stable_sort(textos.begin(), textos.end(),
                     [](const Item* a, const Item* b) { return a->area.top() < b->area.top(); });
    // Texts of one printed line may sit a little apart (a bold title beside a plain label).
    constexpr double kTolerancia = 1.2;
    // A text is compared with the first top of its line, not with its neighbour's, so small steps
    // do not add up. Tops of 10.0, 10.9 and 11.8 give two lines: 10.9 joins 10.0, but 11.8 lies
    // 1.8 below it and opens the next.
    std::vector<LinhaTexto> linhas;
    for (const Item* it : textos) {
        if (linhas.empty() || it->area.top() - linhas.back().topo > kTolerancia)
            linhas.push_back({it->area.top(), {}});
        linhas.back().itens.push_back(it);
    }
    // Within a line the order so far follows the tops, so a bold title set slightly lower would
    // come last; the exports need left to right.
    for (LinhaTexto& l : linhas)
        std::stable_sort(l.itens.begin(), l.itens.end(), [](const Item* a, const Item* b) {
            return a->area.left() < b->area.left();
        });
    return linhas;
}

QStringList Modelo::linhas(int pagina) const {
    QStringList r;
    // Here a negative page is out of range and gives an empty list; it does not mean every page as
    // in itens().
    if (pagina < 0 || pagina >= quantas()) return r;
    for (const LinhaTexto& l : LinhasDaPagina(paginas[pagina])) {
        QStringList partes;
        for (const Item* it : l.itens) partes << TextoSimples(*it);
        r << partes.join(QStringLiteral(" | "));
    }
    return r;
}

// A page out of range draws nothing. The painter gets its own state back at the end, so pages can
// be drawn one after another with it.
void DesenhaPagina(const Modelo& m, int pagina, QPainter& p) {
    if (pagina < 0 || pagina >= m.quantas()) return;
    // Device pixels per millimetre, taken separately for each direction because a device may
    // differ between them; at 1200 dpi it is 47.24.
    const double k = p.device()->logicalDpiX() / 25.4;
    const double kv = p.device()->logicalDpiY() / 25.4;
    auto dev = [k, kv](const QRectF& a) {
        return QRectF(a.x() * k, a.y() * kv, a.width() * k, a.height() * kv);
    };
    p.save();
    p.setRenderHint(QPainter::Antialiasing, false);
    for (const Item& it : m.paginas[pagina].itens) {
        const QRectF r = dev(it.area);
        switch (it.tipo) {
            case TipoItem::Texto: {
                p.setFont(it.fonte.qfont());
                p.setPen(Qt::black);
                // A text larger than its box is painted whole rather than cut, since the box may
                // be a little tighter than the font on this device.
                int flags = Qt::AlignTop | Qt::TextDontClip | FlagsAlinhamento(it.alinhamento);
                if (it.quebraLinha) flags |= Qt::TextWordWrap;
                p.drawText(r, flags, it.texto);
                break;
            }
            case TipoItem::TextoRico: {
                QTextDocument doc;
                PreparaDocumento(doc, it.texto, it.fonte, p.device(), r.width());
                // The document draws from its own origin, so the painter is moved to the box, and
                // drawContents clips to the rectangle given. The inner save and restore keep both
                // from reaching the next items.
                p.save();
                p.translate(r.topLeft());
                doc.drawContents(&p, QRectF(0, 0, r.width(), r.height()));
                p.restore();
                break;
            }
            case TipoItem::Linha:
                // Never thinner than one pixel: 0.1 mm on a 96 dpi image would be 0.38 of one.
                p.setPen(QPen(Qt::black, std::max(1.0, it.espessura * k)));
                p.drawLine(r.topLeft(), r.bottomRight());
                break;
            case TipoItem::Retangulo:
                p.setPen(QPen(Qt::black, std::max(1.0, it.espessura * k)));
                p.setBrush(it.preenchimento.isValid() ? QBrush(it.preenchimento) : QBrush());
                p.drawRect(r);
                p.setBrush(QBrush());
                break;
            case TipoItem::Figura: {
                if (it.imagem.isNull()) break;
                QRectF alvo = r;
                if (it.proporcional) {
                    // The picture grows or shrinks until it meets the box on one side and stays at
                    // the top left corner: 200 by 100 pixels in a box of 60 by 60 are drawn as 60
                    // by 30.
                    QSizeF s = QSizeF(it.imagem.size()).scaled(r.size(), Qt::KeepAspectRatio);
                    alvo = QRectF(r.topLeft(), s);
                }
                p.drawImage(alvo, it.imagem);
                break;
            }
            case TipoItem::Barras:
                if (it.barras) barcode::Desenha(p, r, *it.barras);
                break;
        }
    }
    p.restore();
}

QImage ImagemPagina(const Modelo& m, int pagina, double dpi) {
    // An A4 width of 210 mm at 96 dpi gives 794 pixels. At least one pixel each way keeps the
    // image valid for the painter.
    const QSize tam(std::max(1, int(std::lround(m.tamanho.width() / 25.4 * dpi))),
                    std::max(1, int(std::lround(m.tamanho.height() / 25.4 * dpi))));
    QImage img(tam, QImage::Format_RGB32);
    // DesenhaPagina reads its scale from the image, so the resolution must be set before the
    // painter starts; otherwise the page would be drawn at the default one and not fill the
    // picture.
    const int dpm = static_cast<int>(std::lround(dpi / 0.0254));
    img.setDotsPerMeterX(dpm);
    img.setDotsPerMeterY(dpm);
    // A new QImage holds undefined pixels, and DesenhaPagina paints no background.
    img.fill(Qt::white);
    QPainter p(&img);
    p.setRenderHint(QPainter::TextAntialiasing);
    DesenhaPagina(m, pagina, p);
    return img;
}

namespace {

QPageLayout Disposicao(const Modelo& m) {
    // QPageSize describes the upright sheet and the orientation turns it. A page of 297 by 210 is
    // handed over as 210 by 297 plus Landscape; given as it stands, it would be turned back
    // upright.
    const QSizeF retrato(std::min(m.tamanho.width(), m.tamanho.height()),
                         std::max(m.tamanho.width(), m.tamanho.height()));
    return QPageLayout(QPageSize(retrato, QPageSize::Millimeter),
                       m.paisagem ? QPageLayout::Landscape : QPageLayout::Portrait,
                       QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
}

// Draws pages `de` to `ate`, counted from zero and both included. The device must have its layout
// and resolution already, as the first page begins with the painter.
template <typename Dispositivo>
void DesenhaTodas(const Modelo& m, Dispositivo& d, int de, int ate) {
    QPainter p(&d);
    if (!p.isActive()) throw std::runtime_error("nao foi possivel iniciar a impressao");
    for (int i = de; i <= ate; ++i) {
        // The painter opens the first page itself, so a break comes only between pages and no
        // blank sheet leads or ends the job.
        if (i > de) d.newPage();
        DesenhaPagina(m, i, p);
    }
}

void gravaPdf(const Modelo& m, const QString& caminho, int de, int ate) {
    // Made whole in memory first: the PDF writer does not look at what its device took.
    QByteArray pdf;
    {
        // The inner block ends the writer and the buffer before the bytes are saved, so `pdf` is
        // complete by then.
        QBuffer buf(&pdf);
        buf.open(QIODevice::WriteOnly);
        QPdfWriter w(&buf);
        w.setPageLayout(Disposicao(m));
        w.setResolution(static_cast<int>(kDpiMedida));
        w.setTitle(m.titulo);
        DesenhaTodas(m, w, de, ate);
    }
    plat::text::gravaArquivo(caminho, pdf);
}

}  // namespace

void PreparaImpressora(const Modelo& m, QPrinter& impressora) {
    // With the full page, the origin is the corner of the paper, from which the items' positions
    // count, and not that of the printable area.
    impressora.setFullPage(true);
    impressora.setPageLayout(Disposicao(m));
    impressora.setDocName(m.titulo);
}

void Imprime(const Modelo& m, QPrinter& impressora) {
    PreparaImpressora(m, impressora);
    int de = 0, ate = m.quantas() - 1;
    // The printer counts pages from 1 and the model from 0: pages 2 to 3 become 1 to 2. An end
    // past the last page is cut back to it.
    if (impressora.printRange() == QPrinter::PageRange && impressora.fromPage() > 0) {
        de = std::max(0, impressora.fromPage() - 1);
        ate = std::min(ate, impressora.toPage() - 1);
    }
    // An empty model, or a range wholly past its end, leaves before a painter starts, so no blank
    // job is sent.
    if (ate < de) return;
    // Qt would write a file printed to with the umask's rights: it is saved as an export is.
    if (impressora.outputFormat() == QPrinter::PdfFormat && !impressora.outputFileName().isEmpty())
        return gravaPdf(m, impressora.outputFileName(), de, ate);
    DesenhaTodas(m, impressora, de, ate);
}

void GravaPdf(const Modelo& m, const QString& caminho) {
    gravaPdf(m, caminho, 0, m.quantas() - 1);
}

namespace {

// Text export: one character cell every 2 mm across, one line every sixth of an inch down.
constexpr double kLarguraCaractere = 2.0;
constexpr double kAlturaLinha = 25.4 / 6;

QString PaginaComoTexto(const Pagina& pag) {
    QStringList saida;
    double topoAnterior = -1;
    for (const LinhaTexto& l : LinhasDaPagina(pag)) {
        // The distance to the line above becomes blank lines: 12.7 mm is three line heights, hence
        // two blanks. Lines closer than one height still get a row each, and five blanks at most
        // keep a wide gap from stretching the text. Nothing is put before the first line, so the
        // top margin is dropped.
        if (topoAnterior >= 0) {
            const int vazias =
                std::clamp(int(std::lround((l.topo - topoAnterior) / kAlturaLinha)) - 1, 0, 5);
            for (int i = 0; i < vazias; ++i) saida << QString();
        }
        topoAnterior = l.topo;
        QString linha;
        for (const Item* it : l.itens) {
            // A text of several lines must stay in its one row, or the columns of what follows it
            // would be lost.
            const QString t = TextoSimples(*it).replace('\n', ' ');
            // Alignment is kept by counting from the matching edge. "1.234,56" ending at 190 mm
            // ends at column 95 and, with its 8 characters, starts at 87, so amounts line up at
            // the right whatever their length.
            int col = int(std::lround(it->area.left() / kLarguraCaractere));
            if (it->alinhamento == Alinhamento::Direita)
                col = int(std::lround(it->area.right() / kLarguraCaractere)) - t.size();
            else if (it->alinhamento == Alinhamento::Centro)
                col = int(std::lround(it->area.center().x() / kLarguraCaractere)) - t.size() / 2;
            // Texts never run into each other: at least one blank apart.
            if (!linha.isEmpty()) col = std::max(col, int(linha.size()) + 1);
            col = std::max(col, 0);
            // The column already lies past the end of the line, so leftJustified has just blanks
            // to add and cuts nothing.
            linha = linha.leftJustified(col, ' ') + t;
        }
        saida << linha;
    }
    return saida.join(QStringLiteral("\r\n"));
}

QString Html(QString t) {
    return t.toHtmlEscaped();
}

QString EstiloFonte(const Fonte& f) {
    return QStringLiteral("font-family:'%1';font-size:%2pt;font-weight:%3;font-style:%4;%5")
        .arg(FamiliaInstalada(f.familia))
        .arg(f.tamanho)
        .arg(f.negrito ? "bold" : "normal")
        .arg(f.italico ? "italic" : "normal")
        .arg(f.sublinhado ? "text-decoration:underline;" : "");
}

// The picture is embedded in the page's source, so the HTML export stays a single file.
QString Png(const QImage& img) {
    QByteArray bytes;
    QBuffer buf(&bytes);
    buf.open(QIODevice::WriteOnly);
    img.save(&buf, "PNG");
    return QStringLiteral("data:image/png;base64,") + QString::fromLatin1(bytes.toBase64());
}

}  // namespace

QString ComoTexto(const Modelo& m) {
    QStringList paginas;
    for (const Pagina& p : m.paginas) paginas << PaginaComoTexto(p);
    // A form feed stands between pages, after the line end that closes the last row, and none
    // follows the last page.
    return paginas.join(QStringLiteral("\r\n\f")) + QStringLiteral("\r\n");
}

// Each page is a box of the paper's size and its items lie in it at absolute positions. They are
// written in the model's order, so a later one covers an earlier one, as on paper.
QString ComoHtml(const Modelo& m) {
    QString h;
    h += QStringLiteral(
             "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>%1</title><style>\n"
             ".pagina{position:relative;width:%2mm;height:%3mm;margin:4mm auto;"
             "background:#fff;border:1px solid #999;overflow:hidden}\n"
             ".pagina>div{position:absolute;white-space:pre;line-height:1.15}\n"
             ".pagina>img{position:absolute}\n</style></head><body>\n")
             .arg(Html(m.titulo))
             .arg(m.tamanho.width())
             .arg(m.tamanho.height());
    // Fixed notation with a decimal point, to a hundredth of a millimetre: 12.7 becomes 12.70mm.
    auto caixa = [](const QRectF& a) {
        return QStringLiteral("left:%1mm;top:%2mm;width:%3mm;height:%4mm;")
            .arg(a.left(), 0, 'f', 2)
            .arg(a.top(), 0, 'f', 2)
            .arg(a.width(), 0, 'f', 2)
            .arg(a.height(), 0, 'f', 2);
    };
    for (const Pagina& p : m.paginas) {
        h += QStringLiteral("<div class=\"pagina\">\n");
        for (const Item& it : p.itens) {
            switch (it.tipo) {
                case TipoItem::Texto: {
                    const char* al = it.alinhamento == Alinhamento::Direita  ? "right"
                                     : it.alinhamento == Alinhamento::Centro ? "center"
                                                                             : "left";
                    // All five parts go in with one arg call, which does not look at what it has
                    // just inserted: a text containing "%2" is printed as it is.
                    h += QStringLiteral("<div style=\"%1text-align:%2;%3%4\">%5</div>\n")
                             .arg(caixa(it.area), al, EstiloFonte(it.fonte),
                                  it.quebraLinha ? "white-space:pre-wrap;" : "", Html(it.texto));
                    break;
                }
                case TipoItem::TextoRico:
                    // The text is HTML already, and escaping it would show its tags. Normal white
                    // space undoes the style sheet's "pre", under which the markup's own line
                    // breaks would show.
                    h += QStringLiteral("<div style=\"%1white-space:normal;%2\">%3</div>\n")
                             .arg(caixa(it.area), EstiloFonte(it.fonte), it.texto);
                    break;
                case TipoItem::Linha:
                    // A rule is an empty box with one border. A horizontal one shows by its top
                    // border; a vertical one has no width, so this first box shows nothing and the
                    // left border below draws it. CSS takes no negative width, hence the lower
                    // bound.
                    h += QStringLiteral("<div style=\"%1border-top:%2mm solid #000\"></div>\n")
                             .arg(caixa(QRectF(it.area.topLeft(),
                                               QSizeF(std::max(it.area.width(), 0.0), 0))))
                             .arg(it.espessura);
                    if (it.area.height() > 0)
                        h += QStringLiteral("<div style=\"%1border-left:%2mm solid #000\"></div>\n")
                                 .arg(caixa(QRectF(it.area.topLeft(), QSizeF(0, it.area.height()))))
                                 .arg(it.espessura);
                    break;
                case TipoItem::Retangulo:
                    h += QStringLiteral("<div style=\"%1border:%2mm solid #000;%3\"></div>\n")
                             .arg(caixa(it.area))
                             .arg(it.espessura)
                             .arg(it.preenchimento.isValid()
                                      ? "background:" + it.preenchimento.name()
                                      : QString());
                    break;
                case TipoItem::Figura:
                    if (!it.imagem.isNull())
                        h += QStringLiteral("<img style=\"%1\" src=\"%2\">\n")
                                 .arg(caixa(it.area), Png(it.imagem));
                    break;
                case TipoItem::Barras:
                    if (it.barras) {
                        // Four pixels per module keeps the bars sharp when the page is zoomed.
                        const int w = std::max(1, it.barras->modulos * 4);
                        // The picture takes the proportions of the box, so the browser does not
                        // distort it: 95 modules make 380 pixels, and in a box of 38 by 19 mm the
                        // height is 190. The 0.1 guards the division against a box without width.
                        const int hh =
                            std::max(1, int(w * it.area.height() / std::max(it.area.width(), 0.1)));
                        h += QStringLiteral("<img style=\"%1\" src=\"%2\">\n")
                                 .arg(caixa(it.area), Png(barcode::Imagem(*it.barras, {w, hh})));
                    }
                    break;
            }
        }
        h += QStringLiteral("</div>\n");
    }
    h += QStringLiteral("</body></html>\n");
    return h;
}

void GravaTexto(const Modelo& m, const QString& caminho) {
    plat::text::gravaArquivo(caminho, ComoTexto(m).toUtf8());
}

void GravaHtml(const Modelo& m, const QString& caminho) {
    // The encoding must match the charset that ComoHtml declares in the head.
    plat::text::gravaArquivo(caminho, ComoHtml(m).toUtf8());
}

QString ComoRtf(const Modelo& m) {
    // The text export's lines in a fixed-pitch font: one layout for both.
    QString r = QStringLiteral(
        "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fmodern DejaVu Sans Mono;}}"
        "\\f0\\fs16\n");
    // The break goes before each page but the first, so no empty page follows the last.
    bool primeira = true;
    for (const Pagina& p : m.paginas) {
        if (!primeira) r += QStringLiteral("\\page\n");
        primeira = false;
        // Undoes the join made by PaginaComoTexto; blank rows survive as empty paragraphs and keep
        // the vertical spacing.
        for (const QString& linha : PaginaComoTexto(p).split(QStringLiteral("\r\n"))) {
            for (const QChar c : linha) {
                const char16_t u = c.unicode();
                // These three are RTF's own syntax; without the backslash a brace in a text would
                // open or close a group and upset the rest of the document.
                if (u == '\\' || u == '{' || u == '}')
                    r += u'\\' + QString(c);
                else if (u < 0x80)
                    r += c;
                else  // \u takes a signed 16-bit number, then its Windows-1252 stand-in
                    r += QStringLiteral("\\u%1\\'%2")
                             .arg(static_cast<int16_t>(u))
                             .arg(static_cast<uint8_t>(text::paraCp1252(QString(c)).at(0)), 2, 16,
                                  QLatin1Char('0'));
            }
            r += QStringLiteral("\\par\n");
        }
    }
    return r + QStringLiteral("}\n");
}

void GravaRtf(const Modelo& m, const QString& caminho) {
    // ComoRtf has escaped everything beyond ASCII, so this conversion loses nothing.
    plat::text::gravaArquivo(caminho, ComoRtf(m).toLatin1());
}

namespace {

// A printed amount ("1.234,56", "-12,5", "7") becomes a number cell; codes with leading zeros
// stay text.
QVariant ValorCelula(const QString& t) {
    // Dots are accepted only as thousands marks before groups of three digits: "1.234" is 1234,
    // but "12.34" and "007" do not match and stay text.
    static const QRegularExpression numero(
        QStringLiteral("^-?(0|[1-9]\\d{0,2}(\\.\\d{3})*|[1-9]\\d*)(,\\d+)?$"));
    const QString s = t.trimmed();
    // What is not a number goes back untrimmed, just as it was printed.
    if (!numero.match(s).hasMatch()) return t;
    QString c = s;
    c.remove('.').replace(',', '.');
    bool ok = false;
    const double v = c.toDouble(&ok);
    return ok ? QVariant(v) : QVariant(t);
}

}  // namespace

// Works in two passes, because the columns are known only once every page has been looked at: the
// first gathers lines and anchors, the second writes the cells.
void GravaPlanilha(const Modelo& m, const QString& caminho) {
    // Columns are the distinct anchors of the texts (left edges, right edges of right-aligned
    // amounts), 3 mm apart at least, over every page, so one column holds one printed column.
    constexpr double kJunta = 3.0;
    auto ancora = [](const Item* it) {
        return it->alinhamento == Alinhamento::Direita ? it->area.right() : it->area.left();
    };
    std::vector<double> ancoras;
    // The lines are kept for the second pass; they point into `m`, which outlives them here.
    std::vector<std::vector<LinhaTexto>> paginas;
    for (const Pagina& p : m.paginas) {
        paginas.push_back(LinhasDaPagina(p));
        for (const LinhaTexto& l : paginas.back())
            for (const Item* it : l.itens) ancoras.push_back(ancora(it));
    }
    std::sort(ancoras.begin(), ancoras.end());
    std::vector<double> colunas;
    // Each anchor is compared with the one that opened the column, so a column cannot creep along.
    // Anchors 10, 13 and 14 open columns at 10 and 14, as 13 is not more than 3 away from 10.
    for (double a : ancoras)
        if (colunas.empty() || a - colunas.back() > kJunta) colunas.push_back(a);
    // The nearest column wins, which need not be the one the anchor was merged into: of 10 and 14,
    // 13 takes 14. On a tie the left one stays. The list is empty only when there are no texts,
    // and then nothing calls this.
    auto coluna = [&](double a) {
        int melhor = 0;
        for (int i = 0; i < int(colunas.size()); ++i)
            if (std::abs(colunas[i] - a) < std::abs(colunas[melhor] - a)) melhor = i;
        return melhor;
    };

    sheet::Planilha planilha;
    QString nome = m.titulo;
    // Spreadsheet programs refuse these characters in a sheet's name, and names longer than 31.
    nome.remove(QRegularExpression(QStringLiteral("[\\[\\]:*?/\\\\]")));
    sheet::Folha& f = planilha.folha(nome.trimmed().left(31));
    // Rows run on from one page to the next without a gap.
    int linha = 0;
    for (const auto& pag : paginas) {
        for (const LinhaTexto& l : pag) {
            int ultima = -1;
            for (const Item* it : l.itens) {
                // Two texts of one line may share a nearest column; the second then moves one to
                // the right instead of overwriting the first. This relies on the items coming from
                // left to right.
                const int c = std::max(coluna(ancora(it)), ultima + 1);
                f.valor(linha, c, ValorCelula(TextoSimples(*it)), it->fonte.negrito);
                ultima = c;
            }
            ++linha;
        }
    }
    planilha.grava(caminho);
}

}  // namespace plat::report
