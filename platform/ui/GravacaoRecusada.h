#pragma once

#include "platform/db/FalhaGravacao.h"

#include <exception>
#include <functional>

namespace plat::ui {

// plat::db::TextoFalhaGravacao in an error box.
void MostraFalhaGravacao(const std::exception& e);
// Runs a write; when the engine refuses it, shows the failed write and gives false, the window
// keeping what was typed.
bool GravaOuAvisa(const std::function<void()>& grava);

}  // namespace plat::ui
