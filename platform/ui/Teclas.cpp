#include "platform/ui/Teclas.h"

#include "platform/ui/Guarda.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

namespace plat::ui {

namespace {
class Filtro : public QObject {
  public:
    ManipuladorTeclas atual;

  protected:
    bool eventFilter(QObject* alvo, QEvent* e) override {
        // A key press travels from the focused widget up to its parents; act on its first
        // delivery only.
        if (e->type() == QEvent::KeyPress && atual && alvo->isWidgetType()) {
            QWidget* foco = QApplication::focusWidget();
            QObject* primeiro = foco ? static_cast<QObject*>(foco)
                                     : static_cast<QObject*>(QApplication::activeWindow());
            if (alvo == primeiro || !primeiro) {
                auto* k = static_cast<QKeyEvent*>(e);
                ManipuladorTeclas m = atual;
                // A handler that accepts the key keeps it from the focused control.
                k->ignore();
                Guarda([&] { m(*k); });
                const bool consumida = k->isAccepted();
                k->accept();
                return consumida;
            }
        }
        return false;
    }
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
