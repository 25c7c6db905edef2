#pragma once

#include <QApplication>

#include <functional>

namespace plat::ui {

// Qt's own dialogs and buttons speak Brazilian Portuguese (Qt's qtbase_pt_BR translations);
// false when they are not installed.
bool CarregaTraducoesQt();

// First thing in main, before any thread starts: SIGTERM and SIGINT are blocked in every thread
// and wait for EncerraComSigterm to read them.
void ReservaSinaisDeFim();

// SIGTERM (a logout or a shutdown) and SIGINT end the program as closing its main window does:
// every modal window returns, no further one opens (EncerraPrograma) and `fecha` runs on the main
// thread. Installing again replaces `fecha`.
void EncerraComSigterm(std::function<void()> fecha);
// Readable while such a signal waits for the main loop (-1 before EncerraComSigterm): a wait on
// a device polls it too, so that the signal ends the wait.
int AvisoDeFim();

// The application object: an error that a handler let through to the event loop is shown as a
// message and the program goes on (the last guard; each handler has its own).
class Aplicacao : public QApplication {
  public:
    Aplicacao(int& argc, char** argv);
    bool notify(QObject* destino, QEvent* evento) override;
};

}  // namespace plat::ui
