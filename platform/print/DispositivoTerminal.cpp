#include "platform/print/Interno.h"

namespace plat::print::interno {

// A pseudo-terminal: what a write returned waits in the terminal for its reader, and outlives
// the close; it tells no output queue, and shows room only after its reader took a chunk, so a
// reader that stops shows as a write that takes nothing. What the reader has not read of a job
// given up stays, with the jobs before it.
const Modo& modoTerminal() {
    static const Modo m{[](int) { return 0; }, 0, [](int) { return QString(); }, [](int) {}};
    return m;
}

}  // namespace plat::print::interno
