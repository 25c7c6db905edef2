#pragma once

#include <QObject>

class QWidget;

namespace plat::ui {

// Enter as Tab inside one window: while on, Enter in a field moves the focus to the next
// control, and Enter on a focused button clicks it. Off when made.
class EnterComoTab : public QObject {
  public:
    explicit EnterComoTab(QWidget* janela);
    void liga(bool ligado) { ligado_ = ligado; }
    bool ligado() const { return ligado_; }

  protected:
    bool eventFilter(QObject* alvo, QEvent* e) override;

  private:
    QWidget* janela_;
    bool ligado_ = false;
};

}  // namespace plat::ui
