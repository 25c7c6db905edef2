/*
 * Holds one process-wide callback, empty until Registra runs; registering again replaces it, and
 * Atribui calls whichever was stored last.
 */
#include "foundation/Entrega.h"

namespace Entrega {

namespace {

Atribuidor& registrada() {
    static Atribuidor a;
    return a;
}

}  // namespace

void Registra(Atribuidor atribui) {
    registrada() = std::move(atribui);
}

bool Registrada() {
    return bool(registrada());
}

Devolucao Atribui(const Pedido& pedido) {
    return registrada() ? registrada()(pedido) : Devolucao{};
}

}  // namespace Entrega
