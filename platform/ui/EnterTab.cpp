/*
 * Watches key presses for the whole application through one event filter and, while switched on,
 * turns Enter inside its own window into a click on the focused button or a step along the focus
 * chain. Keys it does not act on go on to their widget as usual.
 */
#include "platform/ui/EnterTab.h"

#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

namespace plat::ui {

EnterComoTab::EnterComoTab(QWidget* janela) : QObject(janela), janela_(janela) {
    qApp->installEventFilter(this);
}

bool EnterComoTab::eventFilter(QObject* alvo, QEvent* e) {
    if (!ligado_ || e->type() != QEvent::KeyPress || !alvo->isWidgetType()) return false;
    auto* k = static_cast<QKeyEvent*>(e);
    if (k->key() != Qt::Key_Return && k->key() != Qt::Key_Enter) return false;
    auto* w = static_cast<QWidget*>(alvo);
    // The first delivery only, and only inside our window.
    if (w != QApplication::focusWidget() || w->window() != janela_) return false;
    if (auto* b = qobject_cast<QAbstractButton*>(w)) {
        b->click();
        return true;
    }
    // The next control that Tab would reach.
    for (QWidget* p = w->nextInFocusChain(); p && p != w; p = p->nextInFocusChain()) {
        // Hidden, disabled and proxied controls are passed over; when the chain comes back to `w`
        // with none found, the focus stays and Enter is still consumed.
        if ((p->focusPolicy() & Qt::TabFocus) && p->isEnabled() && p->isVisibleTo(janela_) &&
            p->window() == janela_ && !p->focusProxy()) {
            p->setFocus(Qt::TabFocusReason);
            break;
        }
    }
    return true;
}

}  // namespace plat::ui
