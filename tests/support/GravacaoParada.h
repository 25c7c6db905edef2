#pragma once

#include <QProcess>
#include <QStringList>

namespace teste {

// The program's writer in a process of its own, stopped part-way through its write (see
// tests/programas/GravaRascunho.cpp for its arguments): while it lives it holds what it writes;
// once killed, what it wrote is what a kill mid-write leaves. It is killed when this goes.
class GravacaoParada {
  public:
    explicit GravacaoParada(const QStringList& argumentos);
    ~GravacaoParada();
    GravacaoParada(const GravacaoParada&) = delete;
    GravacaoParada& operator=(const GravacaoParada&) = delete;

    // Whether it has stopped in its write; what it said otherwise.
    bool parada() const { return parada_; }
    QString relato() const;
    // SIGKILL, and the wait for its end.
    void mata();

  private:
    QProcess processo_;
    QByteArray saida_;
    bool parada_ = false;
};

}  // namespace teste
