#pragma once

#include "platform/db/FalhaGravacao.h"

#include <exception>

namespace plat::ui {

using plat::db::MsgFalhaGravacao;
using plat::db::TextoFalhaGravacao;
// TextoFalhaGravacao in an error box.
void MostraFalhaGravacao(const std::exception& e);

}  // namespace plat::ui
