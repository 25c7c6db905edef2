#pragma once

#include "platform/db/FalhaGravacao.h"

#include <exception>
#include <functional>

namespace plat::data {
class Conjunto;
}

namespace plat::ui {

using plat::db::MsgFalhaGravacao;
using plat::db::TextoFalhaGravacao;
// TextoFalhaGravacao in an error box.
void MostraFalhaGravacao(const std::exception& e);
// Runs a write; when the engine refuses it, shows the failed write and gives false, the window
// keeping what was typed.
bool GravaOuAvisa(const std::function<void()>& grava);
// Posts the edit of `registro`. When another workstation deleted its row, says so once, drops the
// edit and reads the rows again, so that the window shows what the database holds and no later
// move or close posts the edit again; gives false then. Any other failure is thrown.
bool GravaOuRecarrega(plat::data::Conjunto& registro);

}  // namespace plat::ui
