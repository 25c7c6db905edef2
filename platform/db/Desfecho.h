#pragma once

namespace plat::db {

class Erro;

// What became of a call that failed, as one value: the window's words and running the action
// again both follow from it. Recusada: the server refused or failed it, nothing of it stands and
// nothing runs it again by itself. NaoEnviada: lost before a commit was sent; once the old
// attachment is ended the server keeps nothing of it, so the action may run once more from its
// start. EmDuvida: a commit was sent and its answer never came; only a look by the write's key
// tells whether it stands, and it is never sent again by itself.
enum class Desfecho { Recusada, NaoEnviada, EmDuvida };

// The one rule for running a failed action again from its start: once after a loss before its
// commit was sent, and after a lost race for a row (a conflict that came before the whole lock
// wait: run again, the loser sees the winner's work) until `tentativas` runs in all. A conflict
// after the whole wait is a row kept, not a race.
class Repeticao {
  public:
    explicit Repeticao(int tentativas = 1) : tentativas_(tentativas) {}
    // Whether the action that just failed with `e` runs again.
    bool outraVez(const Erro& e);

  private:
    int tentativas_;
    int corridas_ = 1;
    bool perdeu_ = false;
};

}  // namespace plat::db
