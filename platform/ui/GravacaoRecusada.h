#pragma once

#include "platform/db/Banco.h"

#include <exception>
#include <functional>

namespace plat::ui {

// A post or a deletion the engine refused; nothing of it was written. The guard tells it as a
// failed write, the engine's text below.
class ErroGravacao : public plat::db::Erro {
  public:
    explicit ErroGravacao(const plat::db::Erro& e) : plat::db::Erro(e) {}
};

// plat::db::TextoFalhaGravacao in an error box.
void MostraFalhaGravacao(const std::exception& e);
// Runs a write; when the engine refuses it, shows the failed write and gives false, the window
// keeping what was typed.
bool GravaOuAvisa(const std::function<void()>& grava);

}  // namespace plat::ui
