#include "platform/ui/Teclas.h"

#include "platform/ui/Guarda.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPointer>
#include <QSet>
#include <QWidget>

namespace plat::ui {

namespace {

// When each window was last shown, in order.
constexpr char kAbertura[] = "plat.ui.abertura";

class Filtro : public QObject {
  public:
    Teclas atual;

  protected:
    bool eventFilter(QObject* alvo, QEvent* e) override {
        if (e->type() == QEvent::Show && !e->spontaneous() && alvo->isWidgetType() &&
            static_cast<QWidget*>(alvo)->isWindow()) {
            alvo->setProperty(kAbertura, ++aberturas_);
            return false;
        }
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
        const Teclas m = atual;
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
    qulonglong aberturas_ = 0;
};

Filtro& filtro() {
    static Filtro* f = [] {
        auto* novo = new Filtro;
        qApp->installEventFilter(novo);
        return novo;
    }();
    return *f;
}

// Windows come one over the other, each modal: one shown after `janela` while that one is
// still open was opened from it.
bool AbertaDurante(const QWidget& w, const QWidget& janela) {
    return janela.isVisible() &&
           w.property(kAbertura).toULongLong() > janela.property(kAbertura).toULongLong();
}

}  // namespace

Teclas::Teclas(QWidget& janela, ManipuladorTeclas m, QList<int> nasQueAbre)
    : janela_(&janela), nasQueAbre_(std::move(nasQueAbre)), manipulador_(std::move(m)) {}

Teclas Teclas::DoPrograma(ManipuladorTeclas m) {
    Teclas t;
    t.programa_ = true;
    t.manipulador_ = std::move(m);
    return t;
}

bool Teclas::age(int tecla) const {
    if (!janela_ || QApplication::activePopupWidget()) return false;
    const bool nasQueAbre = nasQueAbre_.contains(tecla);
    for (const QWidget* w : {QApplication::activeModalWidget(), QApplication::activeWindow()}) {
        if (!w || w == janela_) continue;
        if (!nasQueAbre || qobject_cast<const QMessageBox*>(w) || !AbertaDurante(*w, *janela_))
            return false;
    }
    return true;
}

void Teclas::operator()(QKeyEvent& k) const {
    if (!manipulador_) return;
    if (!programa_ && !age(k.key())) return;
    manipulador_(k);
}

void DefineTeclas(Teclas t) {
    filtro().atual = std::move(t);
}
Teclas TeclasAtuais() {
    return filtro().atual;
}

TrocaTeclas::TrocaTeclas(QWidget& janela, ManipuladorTeclas m, QList<int> nasQueAbre)
    : TrocaTeclas(Teclas(janela, std::move(m), std::move(nasQueAbre))) {}
TrocaTeclas::TrocaTeclas(Teclas t) : anterior_(TeclasAtuais()) {
    DefineTeclas(std::move(t));
}
TrocaTeclas::~TrocaTeclas() {
    DefineTeclas(std::move(anterior_));
}

}  // namespace plat::ui
