#include "platform/print/Interno.h"

namespace plat::print::interno {

// A FIFO: what a write returned is the pipe's, which outlives the close; a reader that stops
// reading shows as a write that takes nothing, and cannot say why.
const Modo& modoFifo() {
    static const Modo m{[](int) { return 0; }, 0, [](int) { return QString(); }, [](int) {}};
    return m;
}

}  // namespace plat::print::interno
