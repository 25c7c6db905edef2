#pragma once

#include "platform/db/Banco.h"

#include <functional>

namespace plat::db {

// While it lives, `observador` is called with every error as it is raised, on whatever thread
// raises it and whoever catches it later: lets a test tell the engine's own words in whatever a
// window shows. Only the newest one alive is called, one call at a time. Its end puts back the
// one before and waits for a call under way, so no observer sees an error after its test.
class ObservaErros {
  public:
    explicit ObservaErros(std::function<void(const Erro&)> observador);
    ~ObservaErros();
    ObservaErros(const ObservaErros&) = delete;
    ObservaErros& operator=(const ObservaErros&) = delete;

  private:
    std::function<void(const Erro&)> observador_;
};

}  // namespace plat::db
