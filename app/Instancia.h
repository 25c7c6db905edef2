#pragma once

#include <QObject>
#include <QString>

class QLocalServer;

// One running copy per user of a workstation: a second start asks the first to come to the
// front and ends. Keyed on the application title rather than a window search.
class InstanciaUnica : public QObject {
    Q_OBJECT
  public:
    explicit InstanciaUnica(const QString& titulo);
    // True when another copy answered; it has been asked to come to the front.
    bool OutraEmExecucao() const { return outra_; }

  private:
    void chamado();
    QLocalServer* servidor_ = nullptr;
    bool outra_ = false;
};
