#pragma once

#include "platform/db/Banco.h"

#include <functional>

namespace plat::db {

// Called with every error as it is raised, whoever catches it later: lets a test tell the
// engine's own words in whatever a window shows. One at a time; an empty one stops it.
void ObservaErros(std::function<void(const Erro&)> observador);

}  // namespace plat::db
