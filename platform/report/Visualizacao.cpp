/*
 * Shows a laid-out Modelo page by page in a dialog and sends that same model to a printer or an
 * export file. Page moves and zoom changes set the current page or the requested zoom and end in
 * one redraw, which renders the page image and brings the navigation controls into line with it. A
 * resize of the scroll area takes the same route while a fitted zoom is on. Printing with or
 * without the dialog first consults a process-wide PDF path, which replaces the printer while it
 * is set. The Relatorio entry points at the end run the layout in full before a window opens or a
 * printer is touched.
 */
#include "platform/report/Visualizacao.h"

#include "platform/report/Relatorio.h"
#include "platform/ui/Guarda.h"
#include "platform/ui/Modal.h"

#include <QComboBox>
#include <QFileDialog>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <stdexcept>

namespace plat::report {

namespace DesvioImpressao {
namespace {
// Holds the single path that liga, desliga and caminho share; an empty path means printing is not
// diverted, so liga with an empty string has the same effect as desliga.
QString& destino() {
    static QString d;
    return d;
}
}  // namespace
void liga(const QString& caminhoPdf) {
    destino() = caminhoPdf;
}
void desliga() {
    destino().clear();
}
QString caminho() {
    return destino();
}
}  // namespace DesvioImpressao

// The diversion is tested before a QPrinter exists, so a diverted run needs no printer installed
// and ignores the name in impressora.
void ImprimeDireto(const Modelo& m, const QString& impressora) {
    if (!DesvioImpressao::caminho().isEmpty()) {
        GravaPdf(m, DesvioImpressao::caminho());
        return;
    }
    QPrinter p(QPrinter::HighResolution);
    if (!impressora.isEmpty()) p.setPrinterName(impressora);
    // Stops before Imprime is reached when the chosen or default printer cannot be used; the
    // caller gets a std::runtime_error.
    if (!p.isValid()) throw std::runtime_error("nenhuma impressora disponivel");
    Imprime(m, p);
}

namespace {

// The button belongs to pai. A theme without the icon gives an empty one, and the text still
// identifies the button.
QToolButton* Botao(const QString& texto, const QString& icone, QWidget* pai) {
    auto* b = new QToolButton(pai);
    b->setText(texto);
    b->setIcon(QIcon::fromTheme(icone));
    b->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    b->setAutoRaise(true);
    return b;
}

struct Formato {
    int bit;
    const char* nome;
    const char* filtro;
    const char* extensao;
};
// The order here is the order of the export menu. Each bit must also have a case in exporta, which
// throws for a format it does not know.
constexpr Formato kFormatos[] = {
    {Exporta::Pdf, "PDF", "Documento PDF (*.pdf)", ".pdf"},
    {Exporta::Texto, "Texto", "Texto (*.txt)", ".txt"},
    {Exporta::Html, "HTML", "Pagina HTML (*.html)", ".html"},
    {Exporta::Planilha, "Planilha", "Planilha (*.xlsx)", ".xlsx"},
    {Exporta::Rtf, "RTF", "Documento RTF (*.rtf)", ".rtf"},
};

}  // namespace

// The closing redesenha reads the scroll area, the page label, the spin box and the navigation
// buttons, so all of them must exist by then.
Visualizacao::Visualizacao(Modelo modelo, int exportacoes, QWidget* pai)
    : QDialog(pai), modelo_(std::move(modelo)), exportacoes_(exportacoes | Exporta::Pdf) {
    setObjectName(QStringLiteral("Visualizacao"));
    setWindowTitle(modelo_.titulo.isEmpty() ? QStringLiteral("Visualizar Relatório")
                                            : modelo_.titulo);
    setWindowState(Qt::WindowMaximized);

    auto* barra = new QHBoxLayout;
    BotaoPrimeira = Botao(QStringLiteral("Primeira"), QStringLiteral("go-first"), this);
    BotaoAnterior = Botao(QStringLiteral("Anterior"), QStringLiteral("go-previous"), this);
    CaixaPagina = new QSpinBox(this);
    // An empty model still gets the valid range 1 to 1, while the label beside it reads "de 0".
    CaixaPagina->setRange(1, std::max(1, modelo_.quantas()));
    RotuloPaginas = new QLabel(QStringLiteral("de %1").arg(modelo_.quantas()), this);
    BotaoProxima = Botao(QStringLiteral("Próxima"), QStringLiteral("go-next"), this);
    BotaoUltima = Botao(QStringLiteral("Última"), QStringLiteral("go-last"), this);
    CaixaZoom = new QComboBox(this);
    // The item data is what defineZoom receives: 0 and -1 select the fitted modes and positive
    // values are plain factors, so "75%" carries 0.75.
    CaixaZoom->addItem(QStringLiteral("Largura da página"), 0.0);
    CaixaZoom->addItem(QStringLiteral("Página inteira"), -1.0);
    for (int z : {50, 75, 100, 150, 200})
        CaixaZoom->addItem(QStringLiteral("%1%").arg(z), z / 100.0);
    BotaoImprimir = Botao(QStringLiteral("Imprimir"), QStringLiteral("document-print"), this);
    BotaoExportar = Botao(QStringLiteral("Exportar"), QStringLiteral("document-save-as"), this);
    BotaoExportar->setPopupMode(QToolButton::InstantPopup);
    auto* menu = new QMenu(BotaoExportar);
    for (const Formato& f : kFormatos) {
        if (!(exportacoes_ & f.bit)) continue;
        const int bit = f.bit;
        connect(menu->addAction(QString::fromUtf8(f.nome)), &QAction::triggered, this,
                [this, bit] { ui::Guarda([&] { Exportar(bit); }); });
    }
    BotaoExportar->setMenu(menu);
    BotaoFechar = Botao(QStringLiteral("Fechar"), QStringLiteral("window-close"), this);
    for (QWidget* w : std::initializer_list<QWidget*>{
             BotaoPrimeira, BotaoAnterior, CaixaPagina, RotuloPaginas, BotaoProxima, BotaoUltima,
             CaixaZoom, BotaoImprimir, BotaoExportar, BotaoFechar})
        barra->addWidget(w);
    barra->addStretch();

    Folha = new QLabel(this);
    Folha->setAlignment(Qt::AlignCenter);
    rolagem_ = new QScrollArea(this);
    rolagem_->setWidget(Folha);
    rolagem_->setWidgetResizable(true);
    rolagem_->setAlignment(Qt::AlignCenter);
    rolagem_->setBackgroundRole(QPalette::Dark);
    // The fitted zooms follow the room the page has, which settles only after the window's own
    // resize (and, where no window manager maximises, may never come with one).
    rolagem_->viewport()->installEventFilter(this);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(barra);
    layout->addWidget(rolagem_, 1);

    ui::Liga(BotaoPrimeira, &QToolButton::clicked, this, &Visualizacao::Primeira);
    ui::Liga(BotaoAnterior, &QToolButton::clicked, this, &Visualizacao::Anterior);
    ui::Liga(BotaoProxima, &QToolButton::clicked, this, &Visualizacao::Proxima);
    ui::Liga(BotaoUltima, &QToolButton::clicked, this, &Visualizacao::Ultima);
    ui::Liga(BotaoImprimir, &QToolButton::clicked, this, &Visualizacao::Imprimir);
    // Connected only after the items are in, because adding the first item to an empty combo box
    // already changes its current index.
    ui::Liga(CaixaZoom, &QComboBox::currentIndexChanged, this, &Visualizacao::ZoomEscolhido);
    // The box counts from 1 and pagina_ from 0: typing 3 goes to page index 2.
    connect(CaixaPagina, &QSpinBox::valueChanged, this, [this](int v) { irPara(v - 1); });
    connect(BotaoFechar, &QToolButton::clicked, this, &QDialog::accept);
    redesenha();
}

// Out-of-range requests are clamped, which lets Anterior and Proxima step blindly: with 5 pages,
// -1 becomes 0 and 5 becomes 4. An empty model stays at 0.
void Visualizacao::irPara(int pagina) {
    const int p = std::clamp(pagina, 0, std::max(0, modelo_.quantas() - 1));
    // Asking for the page already on display costs no new rendering.
    if (p == pagina_ && Folha->pixmap().isNull() == false) return;
    pagina_ = p;
    redesenha();
}

// A positive factor stays fixed when the window changes size; zero or a negative one is worked out
// again by eventFilter at each viewport resize.
void Visualizacao::defineZoom(double fator) {
    zoom_ = fator;
    redesenha();
}

void Visualizacao::Primeira() {
    irPara(0);
}
void Visualizacao::Anterior() {
    irPara(pagina_ - 1);
}
void Visualizacao::Proxima() {
    irPara(pagina_ + 1);
}
void Visualizacao::Ultima() {
    irPara(modelo_.quantas() - 1);
}
void Visualizacao::ZoomEscolhido() {
    defineZoom(CaixaZoom->currentData().toDouble());
}

// Turns zoom_ into a resolution for the page image. A 210 mm page is about 8.27 inches, or 794
// pixels at 96 dpi; in a viewport 1024 wide, 1000 remain after the margin, so fitting the width
// gives about 1.26. The whole-page mode takes the smaller of the width and height ratios.
void Visualizacao::redesenha() {
    const double dpiTela = logicalDpiX() > 0 ? logicalDpiX() : 96;
    const QSize vista = rolagem_->viewport()->size() - QSize(24, 24);
    const double larguraPol = modelo_.tamanho.width() / 25.4;
    const double alturaPol = modelo_.tamanho.height() / 25.4;
    double z = zoom_;
    if (z == 0) z = std::max(50, vista.width()) / (larguraPol * dpiTela);
    if (z < 0)
        z = std::min(std::max(50, vista.width()) / (larguraPol * dpiTela),
                     std::max(50, vista.height()) / (alturaPol * dpiTela));
    // Limits the size of the rendered image: at 96 dpi the page is drawn at no more than 768 dpi.
    // zoom_ keeps the requested value, so a fitted mode remains fitted.
    zoomEfetivo_ = std::clamp(z, 0.1, 8.0);
    Folha->setPixmap(QPixmap::fromImage(ImagemPagina(modelo_, pagina_, dpiTela * zoomEfetivo_)));
    // Without the blocker, setValue would emit valueChanged and call irPara from inside the
    // redraw.
    const QSignalBlocker b(CaixaPagina);
    CaixaPagina->setValue(pagina_ + 1);
    BotaoPrimeira->setEnabled(pagina_ > 0);
    BotaoAnterior->setEnabled(pagina_ > 0);
    BotaoProxima->setEnabled(pagina_ + 1 < modelo_.quantas());
    BotaoUltima->setEnabled(pagina_ + 1 < modelo_.quantas());
}

// Only observes the resize: the event still goes on to the base class and the viewport handles it
// as usual.
bool Visualizacao::eventFilter(QObject* alvo, QEvent* e) {
    if (alvo == rolagem_->viewport() && e->type() == QEvent::Resize && zoom_ <= 0) redesenha();
    return QDialog::eventFilter(alvo, e);
}

// Home and End change the page only with Ctrl; without it they go to QDialog like other keys,
// which keeps Escape closing the window.
void Visualizacao::keyPressEvent(QKeyEvent* e) {
    switch (e->key()) {
        case Qt::Key_PageDown:
            Proxima();
            return;
        case Qt::Key_PageUp:
            Anterior();
            return;
        case Qt::Key_Home:
            if (e->modifiers() & Qt::ControlModifier) return Primeira();
            break;
        case Qt::Key_End:
            if (e->modifiers() & Qt::ControlModifier) return Ultima();
            break;
        default:
            break;
    }
    QDialog::keyPressEvent(e);
}

void Visualizacao::Imprimir() {
    if (!DesvioImpressao::caminho().isEmpty()) {
        ImprimeDireto(modelo_);
        return;
    }
    QPrinter impressora(QPrinter::HighResolution);
    // The dialog works on this same QPrinter, so whatever the user picks there is what Imprime
    // receives. The range starts as the whole report.
    PreparaImpressora(modelo_, impressora);
    impressora.setFromTo(1, modelo_.quantas());
    QPrintDialog dialogo(&impressora, this);
    dialogo.setMinMax(1, modelo_.quantas());
    if (ui::ExecutaModal(dialogo) != QDialog::Accepted) return;
    Imprime(modelo_, impressora);
}

void Visualizacao::Exportar(int formato) {
    for (const Formato& f : kFormatos) {
        if (f.bit != formato) continue;
        QFileDialog dialogo(this, QStringLiteral("Exportar"), QString(),
                            QString::fromUtf8(f.filtro));
        dialogo.setAcceptMode(QFileDialog::AcceptSave);
        if (ui::ExecutaModal(dialogo) != QDialog::Accepted || dialogo.selectedFiles().isEmpty())
            return;
        QString nome = dialogo.selectedFiles().first();
        // The comparison ignores case: "vendas" becomes "vendas.pdf", while "VENDAS.PDF" is kept
        // as typed.
        if (!nome.endsWith(QLatin1String(f.extensao), Qt::CaseInsensitive)) nome += f.extensao;
        exporta(formato, nome);
    }
}

// Takes exactly one format bit. PDF is accepted in every preview because the constructor adds its
// bit; a combination such as 3 (PDF and text) passes the first test but ends in the default case
// and throws as well.
void Visualizacao::exporta(int formato, const QString& caminho) {
    if (!(exportacoes_ & formato)) throw std::invalid_argument("formato nao oferecido");
    switch (formato) {
        case Exporta::Pdf:
            return GravaPdf(modelo_, caminho);
        case Exporta::Texto:
            return GravaTexto(modelo_, caminho);
        case Exporta::Html:
            return GravaHtml(modelo_, caminho);
        case Exporta::Planilha:
            return GravaPlanilha(modelo_, caminho);
        case Exporta::Rtf:
            return GravaRtf(modelo_, caminho);
        default:
            throw std::invalid_argument("formato desconhecido");
    }
}

// The dialog takes over the generated model and lives on the stack, so both are gone once the
// modal loop returns.
void Relatorio::visualiza() {
    Visualizacao v(gera(), exportacoes());
    ui::ExecutaModal(v);
}

void Relatorio::imprime(const QString& impressora) {
    ImprimeDireto(gera(), impressora);
}

}  // namespace plat::report
