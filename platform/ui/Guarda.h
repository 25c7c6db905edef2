#pragma once

#include <QObject>

#include <functional>

namespace plat::ui {

// Runs a handler; a database, conversion or other error it throws becomes a message box
// with the error's text instead of escaping into Qt (the old application-wide handler); a
// dataset's post the engine refused is told as a failed write. Returns false when the handler
// failed.
bool Guarda(const std::function<void()>& handler);

// Runs a step whose failure is passed over on purpose, as the old program did there; `motivo`
// says why at the call. Returns false when the step failed.
bool IgnoraFalha(const char* motivo, const std::function<void()>& passo);

// Connects a signal to a handler method with no arguments, run inside the guard.
template <typename Emissor, typename Sinal, typename Janela>
QMetaObject::Connection Liga(Emissor* emissor, Sinal sinal, Janela* janela,
                             void (Janela::*handler)()) {
    return QObject::connect(emissor, sinal, janela,
                            [janela, handler] { Guarda([&] { (janela->*handler)(); }); });
}

}  // namespace plat::ui
