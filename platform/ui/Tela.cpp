#include "platform/ui/Tela.h"

#include <QEvent>
#include <QGuiApplication>
#include <QLineEdit>
#include <QScreen>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QWidget>

#include <xcb/xcb.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>

namespace plat::ui {

namespace {

QScreen* TelaDe(const QWidget& janela) {
    if (const QWidget* pai = janela.parentWidget()) return pai->window()->screen();
    return janela.screen() ? janela.screen() : QGuiApplication::primaryScreen();
}

// The frame around the client area, as far as the platform tells it before the window shows.
QMargins Margens(QWidget& janela) {
    janela.winId();
    const QRect m = janela.frameGeometry(), c = janela.geometry();
    return {c.left() - m.left(), c.top() - m.top(), m.right() - c.right(), m.bottom() - c.bottom()};
}

// Motif's hints, the ones window managers read for a frame's buttons: a title bar and a border,
// moving alone. Qt's own for a title without buttons name no decoration, and window managers that
// read the decorations then draw no title bar, or every button when they read neither.
void DicasSemBotoes(QWidget& janela) {
    if (QGuiApplication::platformName() != QStringLiteral("xcb")) return;
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t* c = x11 ? x11->connection() : nullptr;
    if (!c) return;
    static const char nome[] = "_MOTIF_WM_HINTS";
    xcb_intern_atom_reply_t* atomo =
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, sizeof nome - 1, nome), nullptr);
    if (!atomo) return;
    enum : std::uint32_t { Funcoes = 1, Decoracoes = 2, Mover = 4, Borda = 2, Titulo = 8 };
    const std::uint32_t dicas[5] = {Funcoes | Decoracoes, Mover, Borda | Titulo, 0, 0};
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, xcb_window_t(janela.winId()), atomo->atom,
                        atomo->atom, 32, 5, dicas);
    std::free(atomo);
}

// Written on every show, before the window is mapped, over what Qt wrote when it made it.
class FiltroSemBotoes : public QObject {
  public:
    using QObject::QObject;
    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() == QEvent::Show && o->isWidgetType())
            DicasSemBotoes(*static_cast<QWidget*>(o));
        return false;
    }
};

}  // namespace

void MolduraSemBotoes(QWidget& janela) {
    janela.setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    janela.installEventFilter(new FiltroSemBotoes(&janela));
}

QRect AreaDaTela(const QWidget& janela) {
    QScreen* s = TelaDe(janela);
    return s ? s->availableGeometry() : QRect(0, 0, 1024, 768);
}

QSize TamanhoMaximo(QWidget& janela) {
    const QMargins m = Margens(janela);
    const int titulo = std::max(m.top(), AlturaTitulo);
    return AreaDaTela(janela).size() - QSize(m.left() + m.right(), titulo + m.bottom());
}

void CabeNaTela(QWidget& janela) {
    janela.ensurePolished();
    if (!janela.testAttribute(Qt::WA_Resized)) janela.adjustSize();
    const QMargins m = Margens(janela);
    const int titulo = std::max(m.top(), AlturaTitulo);
    const QRect area = AreaDaTela(janela);
    janela.resize(janela.size().boundedTo(TamanhoMaximo(janela)));

    // The frame with its title bar, placed inside the area.
    const QSize fora = janela.size() + QSize(m.left() + m.right(), titulo + m.bottom());
    const QWidget* pai = janela.parentWidget() ? janela.parentWidget()->window() : nullptr;
    const QPoint centro = pai && pai->isVisible() ? pai->frameGeometry().center() : area.center();
    QRect r(QPoint(0, 0), fora);
    r.moveCenter(centro);
    r.moveLeft(
        std::clamp(r.left(), area.left(), std::max(area.left(), area.right() - r.width() + 1)));
    r.moveTop(
        std::clamp(r.top(), area.top(), std::max(area.top(), area.bottom() - r.height() + 1)));
    // move() places the frame; the title room the platform does not draw stays above it.
    janela.move(r.left(), r.top() + titulo - m.top());
}

void Maximiza(QWidget& janela) {
    const QMargins m = Margens(janela);
    janela.setGeometry(AreaDaTela(janela).marginsRemoved(m));
    janela.setWindowState(janela.windowState() | Qt::WindowMaximized);
}

void MostraMaximizada(QWidget& janela) {
    Maximiza(janela);
    janela.show();
}

int LarguraPara(const QWidget* w, const QStringList& textos, int caracteres) {
    const QFontMetrics fm = w->fontMetrics();
    int largura = caracteres * fm.averageCharWidth();
    for (const QString& t : textos) largura = std::max(largura, fm.horizontalAdvance(t));
    const QMargins m = w->contentsMargins();
    return largura + m.left() + m.right();
}

void LarguraMinima(QLineEdit* campo, int caracteres) {
    const QFontMetrics fm = campo->fontMetrics();
    const QMargins m = campo->textMargins();
    // Qt keeps two pixels of room on each side of the text.
    const QSize texto(fm.horizontalAdvance(QString(caracteres, u'0')) + m.left() + m.right() + 4,
                      fm.height());
    QStyleOptionFrame o;
    o.initFrom(campo);
    o.lineWidth = campo->hasFrame()
                      ? campo->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &o, campo)
                      : 0;
    campo->setMinimumWidth(
        campo->style()->sizeFromContents(QStyle::CT_LineEdit, &o, texto, campo).width());
}

}  // namespace plat::ui
