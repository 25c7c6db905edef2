#pragma once

// Before Qt starts: without a runtime folder of the user's own (XDG_RUNTIME_DIR unset, or not a
// 0700 folder of this user), one is made, as a desktop session gives, and the variable set.
void PreparaPastaDeExecucao();
