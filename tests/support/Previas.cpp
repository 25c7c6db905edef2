/*
 * Queues handlers for coming dialogs that copy what a report preview or text viewer shows into the
 * caller's variable and dismiss it. The variable is captured by reference, so it must outlive the
 * queued handler.
 */
#include "tests/support/Previas.h"

#include "foundation/UnitVisao.h"
#include "platform/report/Visualizacao.h"
#include "platform/ui/Modal.h"

#include <QTextEdit>

namespace teste {

void GuardaPrevia(plat::report::Modelo& destino) {
    plat::ui::Roteiro::enfileira([&destino](QDialog& d) {
        auto* v = qobject_cast<plat::report::Visualizacao*>(&d);
        if (!v) return;
        destino = v->modelo();
        v->reject();
    });
}

void GuardaVisao(QStringList& destino) {
    plat::ui::Roteiro::enfileira([&destino](QDialog& d) {
        auto* v = qobject_cast<TFormVisao*>(&d);
        if (!v) return;
        destino = v->impdervo->toPlainText().split(u'\n');
        v->reject();
    });
}

}  // namespace teste
