#pragma once

#include <chrono>

namespace plat::db {

// What tells the calls of every attachment that the program is ending: `descritor` becomes
// readable when it is told to end (a signal waiting for the main loop), and MarcaEncerramento
// says it was read. A call the server keeps waiting then is given up after a short grace, and a
// lost attachment is not made again.
void DefineAvisoDeFim(int descritor);
void MarcaEncerramento(bool encerrando);
// Told to end, whether the main loop read the signal yet or not.
bool FimAvisado();

// The end's grace: every wait on the end's road, from the moment the end was first seen, ends
// within it.
inline constexpr std::chrono::milliseconds kCarenciaDoFim{2000};
// When the end's grace runs out; time_point::max() while the program was not told to end.
std::chrono::steady_clock::time_point PrazoDoFim();

}  // namespace plat::db
