#include "platform/ui/Teclas.h"

#include "platform/ui/Guarda.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QSet>
#include <QWidget>

namespace plat::ui {

namespace {
class Filtro : public QObject {
  public:
    ManipuladorTeclas atual;

  protected:
    bool eventFilter(QObject* alvo, QEvent* e) override {
        if (e->type() != QEvent::KeyPress || !atual || !alvo->isWidgetType() ||
            emCaminho_.contains(e))
            return false;
        // A key press travels from the focused widget up to its parents; act on its first
        // delivery only.
        QWidget* foco = QApplication::focusWidget();
        QObject* primeiro = foco ? static_cast<QObject*>(foco)
                                 : static_cast<QObject*>(QApplication::activeWindow());
        if (alvo != primeiro && primeiro) return false;
        auto* k = static_cast<QKeyEvent*>(e);
        ManipuladorTeclas m = atual;
        const QPointer<QObject> vivo(alvo);
        // A handler that accepts the key keeps it from the focused control.
        k->ignore();
        Guarda([&] { m(*k); });
        if (k->isAccepted() || !vivo) return true;
        // The handler may have moved the focus (a message box, a field it focused), so the
        // deliveries to the parents could pass for a first one: the key travels from here
        // marked as seen.
        k->accept();
        emCaminho_.insert(e);
        QApplication::sendEvent(alvo, e);
        emCaminho_.remove(e);
        k->accept();
        return true;
    }

  private:
    QSet<QEvent*> emCaminho_;
};

Filtro& filtro() {
    static Filtro* f = [] {
        auto* novo = new Filtro;
        qApp->installEventFilter(novo);
        return novo;
    }();
    return *f;
}
}  // namespace

void DefineTeclas(ManipuladorTeclas m) {
    filtro().atual = std::move(m);
}
ManipuladorTeclas TeclasAtuais() {
    return filtro().atual;
}

TrocaTeclas::TrocaTeclas(ManipuladorTeclas m) : anterior_(TeclasAtuais()) {
    DefineTeclas(std::move(m));
}
TrocaTeclas::~TrocaTeclas() {
    DefineTeclas(std::move(anterior_));
}

}  // namespace plat::ui
