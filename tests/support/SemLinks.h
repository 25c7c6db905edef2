#pragma once

#include <functional>

namespace teste {

// Runs `f` on a thread of its own where every hard link fails with EPERM, as on a file system
// without them (FAT, exFAT), and waits for it; what it throws is thrown here. The rest of the
// process links as before.
void SemLinks(const std::function<void()>& f);

}  // namespace teste
