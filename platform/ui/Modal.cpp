#include "platform/ui/Modal.h"

#include <QDialog>
#include <QTimer>

#include <deque>

namespace plat::ui {

namespace {
struct Estado {
    bool ligado = false;
    std::deque<Roteiro::Passo> fila;
    QStringList abertas;
};
Estado& estado() {
    static Estado e;
    return e;
}
}  // namespace

int ExecutaModal(QDialog& janela) {
    Estado& e = estado();
    if (!e.ligado) return janela.exec();

    e.abertas << (janela.objectName().isEmpty() ? QString(janela.metaObject()->className())
                                                : janela.objectName());
    if (e.fila.empty()) {
        QTimer::singleShot(0, &janela, [&janela] { janela.reject(); });
    } else {
        Roteiro::Passo passo = std::move(e.fila.front());
        e.fila.pop_front();
        QTimer::singleShot(0, &janela, [&janela, passo] {
            passo(janela);
            // A script that forgot to close the window must not hang the test.
            if (janela.isVisible()) janela.reject();
        });
    }
    return janela.exec();
}

namespace Roteiro {
void liga() { estado().ligado = true; }
void desliga() { estado() = Estado{}; }
bool ligado() { return estado().ligado; }
void enfileira(Passo passo) { estado().fila.push_back(std::move(passo)); }
QStringList abertas() { return estado().abertas; }
}  // namespace Roteiro

}  // namespace plat::ui
