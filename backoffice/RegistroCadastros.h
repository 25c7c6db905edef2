#pragma once

// Windows of the registers, stock and purchases.
void RegistraJanelasCadastros();
