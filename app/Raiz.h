#pragma once

// Before anything is written: a missing installation root is created for its owner alone
// (0700); one that exists keeps its mode, with a line in the log when others can read it.
void PreparaPastaTessmor();
