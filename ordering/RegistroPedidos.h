#pragma once

// Windows and report forms of the order screen.
void RegistraJanelasPedidos();
