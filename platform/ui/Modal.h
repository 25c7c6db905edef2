#pragma once

#include <QString>
#include <QStringList>

#include <functional>

class QDialog;

namespace plat::ui {

// Shows a window modally and returns its result, inside its screen's available area (or
// maximised when it asks to be). Every window but the main one goes through here, so tests can
// drive it: a queued script runs once the window is up (inside its event loop) and is expected to
// close it; with the script queue on and empty, the window is recorded and closed at once as
// cancelled.
int ExecutaModal(QDialog& janela);

// Ends the program from inside any window: every modal loop returns, no further window
// opens, and start-up or the main loop ends on seeing the flag.
void EncerraPrograma();
bool ProgramaEncerrando();
// Tests go on after a window ended the program.
void CancelaEncerramento();
// Told with true when the program starts to end and with false when a test goes on: lets a
// layer below the windows (the database's calls) know, without the windows knowing it.
void AvisaEncerramento(std::function<void(bool)> aviso);

namespace Roteiro {
using Passo = std::function<void(QDialog&)>;
void liga();
void desliga();
bool ligado();
void enfileira(Passo passo);
// Runs for every window that finds the queue empty, instead of closing it as cancelled.
void definePadrao(Passo passo);
// Object names (class names when unnamed) of the windows shown, in order.
QStringList abertas();
}  // namespace Roteiro

}  // namespace plat::ui
