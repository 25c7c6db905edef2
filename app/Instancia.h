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
    // The window the user last worked in comes to the front in the state it had: a
    // maximised one stays maximised, a minimised one returns to its state before.
    static void TrazAFrente();

  private:
    void chamado();
    QLocalServer* servidor_ = nullptr;
    bool outra_ = false;
};
