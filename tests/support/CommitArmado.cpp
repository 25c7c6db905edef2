/*
 * Two triggers and two tables stop a commit inside the server. A write to the given table flags
 * its transaction's context; at commit the other trigger sees the flag, notes a row and updates
 * the LIBERA row that durante keeps locked. A watcher thread polls for the note and calls back.
 */
#include "tests/support/CommitArmado.h"

#include "foundation/UnitLogon.h"

#include <QThread>

#include <atomic>
#include <thread>

namespace teste {

CommitArmado::CommitArmado(const QString& banco, const QString& tabela)
    : banco_(banco), c_(plat::db::Conexao::conecta(OpcoesLogon(banco))) {
    auto& c = *c_;
    c.executa("create table ARMADILHA (N integer)");
    c.executa("create table LIBERA (N integer)");
    c.executa("insert into LIBERA (N) values (0)");
    // The note goes in an autonomous transaction so that the watcher can read it while the commit
    // still waits. An error of the update, such as a lock conflict, is swallowed.
    c.executa(
        "create trigger ARMADILHA_COMMIT on transaction commit as begin "
        "if (rdb$get_context('USER_TRANSACTION', 'ARMADILHA') is not null) then begin "
        "in autonomous transaction do insert into ARMADILHA (N) values (1); "
        "update LIBERA set N = N + 1; "
        "when any do begin end end end");
    c.executa(QString("create trigger ARMADILHA_TABELA for %1 after insert or update or "
                      "delete as declare x integer; begin "
                      "x = rdb$set_context('USER_TRANSACTION', 'ARMADILHA', '1'); end")
                  .arg(tabela));
}

CommitArmado::~CommitArmado() {
    try {
        solta();
    } catch (...) {
    }
}

// The lock is taken before the action and outlives this call: it ends with solta or the
// destructor.
bool CommitArmado::durante(const std::function<void()>& acao, const std::function<void()>& chegou) {
    trava_ = c_->inicia();
    trava_->executa("update LIBERA set N = -1");
    std::atomic<bool> fim = false, foi = false;
    std::thread vigia([&] {
        auto c = plat::db::Conexao::conecta(OpcoesLogon(banco_));
        while (!fim) {
            if (c->executa("select count(*) from ARMADILHA").linha(0).at(0).toInt() > 0) {
                // Ended first: a freeze in `chegou` would hold its detach for the whole bound.
                c.reset();
                foi = true;
                chegou();
                return;
            }
            QThread::msleep(10);
        }
    });
    acao();
    fim = true;
    vigia.join();
    return foi;
}

void CommitArmado::solta() {
    if (trava_ && trava_->ativa()) trava_->rollback();
}

}  // namespace teste
