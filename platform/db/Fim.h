#pragma once

namespace plat::db {

// What tells the calls of every attachment that the program is ending: `descritor` becomes
// readable when it is told to end (a signal waiting for the main loop), and MarcaEncerramento
// says it was read. A call the server keeps waiting then is given up after a short grace, and a
// lost attachment is not made again.
void DefineAvisoDeFim(int descritor);
void MarcaEncerramento(bool encerrando);
// Told to end, whether the main loop read the signal yet or not.
bool FimAvisado();

}  // namespace plat::db
