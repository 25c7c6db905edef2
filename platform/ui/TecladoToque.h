#pragma once

#include <QWidget>

class QGridLayout;

namespace plat::ui {

// An on-screen keyboard for touch screens. Its keys never take the focus: each press is
// delivered as a key press and release to the widget that has the focus, so every field and
// key handler behaves as with a real keyboard.
class TecladoToque : public QWidget {
  public:
    enum class Disposicao {
        Completo,  // letters, digits and the usual editing keys
        Numerico,  // 0-9, "/", "*", "-", "+", ".", Enter and Num Lock
    };

    explicit TecladoToque(Disposicao d, QWidget* parent = nullptr);

    Disposicao disposicao() const { return disposicao_; }

    // Num Lock of the numeric layout: while off, the digit keys send nothing.
    bool numLock() const { return numLock_; }

    // Sends `tecla` (with `texto`) to the focused widget, as a press of this keyboard does.
    static void envia(int tecla, const QString& texto, Qt::KeyboardModifiers mod = Qt::NoModifier);

  private:
    void tecla(QGridLayout* g, int linha, int coluna, const QString& rotulo, int codigo,
               const QString& texto, int largura = 1);

    Disposicao disposicao_;
    bool numLock_ = true;
};

}  // namespace plat::ui
