#pragma once

#include "platform/db/FalhaGravacao.h"

#include <exception>
#include <functional>

namespace plat::ui {

// plat::db::TextoFalhaGravacao in an error box.
void MostraFalhaGravacao(const std::exception& e);

// A window's save, told as it stands. `grava` reads what the write needs and writes; `mostra`
// shows what was written (reads it again). Answers whether the write stands.
// - `grava` fails before a write of its was committed: nothing was written; the failed write is
//   shown and the answer is false, the window keeping what was typed. A commit in doubt is told
//   as such, with false: it may stand, and only a look tells.
// - Any failure once a write of `grava` was committed, in `grava` or in `mostra`: the write
//   stands and is never told as failed. A lost connection is told as the write done
//   (MsgGravadoSemTela), any other failure as it is; true, the window going on as after a save.
//   A failure of `mostra` after a `grava` that wrote nothing is a read's: told as it is.
bool GravaOuAvisa(const std::function<void()>& grava, const std::function<void()>& mostra = {});

}  // namespace plat::ui
