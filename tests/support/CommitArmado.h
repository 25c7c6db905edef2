#pragma once

#include "platform/db/Banco.h"

#include <QString>

#include <functional>
#include <memory>

namespace teste {

// A commit held at the server: once a transaction that wrote `tabela` sends its commit, the
// server notes it and then waits for a row that this keeps, so that a test acts at that moment,
// before the commit is answered. Its triggers are made through a connection of its own: the
// program's connection sees them only if made after.
class CommitArmado {
  public:
    CommitArmado(const QString& banco, const QString& tabela);
    ~CommitArmado();
    CommitArmado(const CommitArmado&) = delete;
    CommitArmado& operator=(const CommitArmado&) = delete;

    // Runs `acao`; `chegou` runs on a thread of its own the moment a commit of it reached the
    // server, the commit waiting meanwhile. Answers whether one did.
    bool durante(const std::function<void()>& acao, const std::function<void()>& chegou);
    // Lets the held commit go on (from `chegou` too).
    void solta();

  private:
    QString banco_;
    std::unique_ptr<plat::db::Conexao> c_;
    std::unique_ptr<plat::db::Transacao> trava_;
};

}  // namespace teste
