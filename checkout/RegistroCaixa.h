#pragma once

// Windows and report forms of the cash register.
void RegistraJanelasCaixa();
