#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QWidget>

#include <functional>

class QKeyEvent;

namespace plat::ui {

// One application-wide key handler at a time (the old application message hook). It sees
// each key press once, before the focused control. The key goes on to the control unless the
// handler accepts it (QKeyEvent::accept); it arrives ignored.
using ManipuladorTeclas = std::function<void(QKeyEvent&)>;

// A handler and whose keys it answers. A window's keys act only while it is the active window:
// never behind a message box, a popup or another window, nor once it is gone. The keys of
// `nasQueAbre`, which the window takes for its whole life, act in the windows opened while it is
// open too (its pickers, the calendar), but never under a message box nor in an older window.
// The program's keys (the main window's calculator and calendar) act in every window, modal
// ones included.
class Teclas {
  public:
    Teclas() = default;
    Teclas(QWidget& janela, ManipuladorTeclas m, QList<int> nasQueAbre = {});
    static Teclas DoPrograma(ManipuladorTeclas m);

    // Runs the handler when its window may take the key; otherwise the key goes on untouched.
    void operator()(QKeyEvent& k) const;
    explicit operator bool() const { return bool(manipulador_); }
    // The window whose keys these are; null for the program's.
    QWidget* janela() const { return janela_; }

  private:
    bool age(int tecla) const;

    QPointer<QWidget> janela_;
    bool programa_ = false;
    QList<int> nasQueAbre_;
    ManipuladorTeclas manipulador_;
};

void DefineTeclas(Teclas t);
Teclas TeclasAtuais();

// Installs a handler for the life of a window and puts the previous one back afterwards.
class TrocaTeclas {
  public:
    TrocaTeclas(QWidget& janela, ManipuladorTeclas m, QList<int> nasQueAbre = {});
    explicit TrocaTeclas(Teclas t);
    ~TrocaTeclas();
    TrocaTeclas(const TrocaTeclas&) = delete;
    TrocaTeclas& operator=(const TrocaTeclas&) = delete;

  private:
    Teclas anterior_;
};

}  // namespace plat::ui
