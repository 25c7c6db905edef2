#pragma once

#include <chrono>

namespace teste {

// Aborts a test program that hangs, long before the runner's own timeout, naming what hung: a
// test that runs past `porTeste`, or the program's end (from the last test to its exit, the
// engine's shutdown included) past `noFim`. Installed once, after InitGoogleTest.
void VigiaPrazos(std::chrono::seconds porTeste, std::chrono::seconds noFim);
// The tests ran: from now on the end's bound holds.
void ComecaFim();

}  // namespace teste
