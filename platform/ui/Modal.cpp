/*
 * Runs dialogs in their modal loops and ends the program by rejecting those still open. Once the
 * ending flag is up, ExecutaModal opens nothing and answers Rejected. With scripts on, it records
 * the window and posts a step that acts on it from inside its own loop. The flag, the notice and
 * the script state are held once for the whole process.
 */
#include "platform/ui/Modal.h"

#include "platform/ui/Tela.h"

#include <QApplication>
#include <QDialog>
#include <QTimer>

#include <deque>

namespace plat::ui {

namespace {
struct EstadoModal {
    bool ligado = false;
    std::deque<Roteiro::Passo> fila;
    Roteiro::Passo padrao;
    QStringList abertas;
};
EstadoModal& estadoModal() {
    static EstadoModal e;
    return e;
}
}  // namespace

namespace {
bool encerrando = false;
std::function<void(bool)> avisoEncerramento;
}  // namespace

void AvisaEncerramento(std::function<void(bool)> aviso) {
    avisoEncerramento = std::move(aviso);
}

void EncerraPrograma() {
    // Raised before any dialog is closed, so that code resuming after its exec already sees it and
    // cannot open another window.
    encerrando = true;
    if (avisoEncerramento) avisoEncerramento(true);
    // Every open modal window returns; the main loop, when it runs, ends after them.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* d = qobject_cast<QDialog*>(w); d && d->isVisible()) d->done(QDialog::Rejected);
    // Queued, so that quit is called from an event loop after this function has returned.
    QMetaObject::invokeMethod(qApp, &QCoreApplication::quit, Qt::QueuedConnection);
}
bool ProgramaEncerrando() {
    return encerrando;
}
void CancelaEncerramento() {
    encerrando = false;
    if (avisoEncerramento) avisoEncerramento(false);
    // Takes back a quit still waiting in the queue, which would otherwise end the next loop that
    // runs; other queued calls to qApp go with it.
    QCoreApplication::removePostedEvents(qApp, QEvent::MetaCall);
}

int ExecutaModal(QDialog& janela) {
    if (encerrando) return QDialog::Rejected;
    if (janela.windowState() & Qt::WindowMaximized)
        Maximiza(janela);
    else
        CabeNaTela(janela);
    EstadoModal& e = estadoModal();
    if (!e.ligado) {
        const int r = janela.exec();
        // A window that was accepted while the program was ending still counts as rejected, so its
        // caller does not go on with the result.
        return encerrando ? int(QDialog::Rejected) : r;
    }

    e.abertas << (janela.objectName().isEmpty() ? QString(janela.metaObject()->className())
                                                : janela.objectName());
    if (e.fila.empty() && !e.padrao) {
        // Fires only when the exec below starts handling events; with the window as context, it
        // does not fire once the window is gone.
        QTimer::singleShot(0, &janela, [&janela] { janela.reject(); });
    } else {
        Roteiro::Passo passo = e.padrao;
        if (!e.fila.empty()) {
            // Taken off the queue before it runs, so that a window opened by this step gets the
            // next one. A queued step goes before the default.
            passo = std::move(e.fila.front());
            e.fila.pop_front();
        }
        QTimer::singleShot(0, &janela, [&janela, passo] {
            passo(janela);
            // A script that forgot to close the window must not hang the test.
            if (janela.isVisible()) janela.reject();
        });
    }
    const int r = janela.exec();
    return encerrando ? int(QDialog::Rejected) : r;
}

namespace Roteiro {
void liga() {
    estadoModal().ligado = true;
}
void desliga() {
    estadoModal() = EstadoModal{};
}
bool ligado() {
    return estadoModal().ligado;
}
void enfileira(Passo passo) {
    estadoModal().fila.push_back(std::move(passo));
}
void definePadrao(Passo passo) {
    estadoModal().padrao = std::move(passo);
}
QStringList abertas() {
    return estadoModal().abertas;
}
}  // namespace Roteiro

}  // namespace plat::ui
