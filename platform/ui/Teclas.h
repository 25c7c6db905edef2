#pragma once

#include <QObject>

#include <functional>

class QKeyEvent;

namespace plat::ui {

// One application-wide key handler at a time (the old application message hook). It sees
// each key press once, before the focused control. The key goes on to the control unless the
// handler accepts it (QKeyEvent::accept); it arrives ignored.
using ManipuladorTeclas = std::function<void(QKeyEvent&)>;

void DefineTeclas(ManipuladorTeclas m);
ManipuladorTeclas TeclasAtuais();

// Installs a handler for the life of a window and puts the previous one back afterwards.
class TrocaTeclas {
  public:
    explicit TrocaTeclas(ManipuladorTeclas m);
    ~TrocaTeclas();
    TrocaTeclas(const TrocaTeclas&) = delete;
    TrocaTeclas& operator=(const TrocaTeclas&) = delete;

  private:
    ManipuladorTeclas anterior_;
};

}  // namespace plat::ui
