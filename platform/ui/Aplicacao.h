#pragma once

#include <functional>

namespace plat::ui {

// Qt's own dialogs and buttons speak Brazilian Portuguese (Qt's qtbase_pt_BR translations);
// false when they are not installed.
bool CarregaTraducoesQt();

// SIGTERM (a logout or a shutdown) ends the program as closing its main window does: every
// modal window returns, no further one opens (EncerraPrograma) and `fecha` runs on the main
// thread. Installing again replaces `fecha`.
void EncerraComSigterm(std::function<void()> fecha);

}  // namespace plat::ui
