/*
 * Builds the text timestamp and inserts HISTORICO rows, through the shared logon connection or the
 * caller's transaction.
 */
#include "foundation/Historico.h"

#include "foundation/UnitLogon.h"

#include <QDateTime>

// The hour runs 00 to 23, as the format has no AM/PM mark.
QString MomentoTexto() {
    return QDateTime::currentDateTime().toString(QStringLiteral("dd/MM/yy hh:mm:ss"));
}

namespace {
const QString kInsereSemId =
    QStringLiteral("insert into HISTORICO (HORA, OPERADOR, ACAO) values (?, ?, ?)");
}

// With idDoGerador the ID is fetched first and bound; otherwise the insert names no ID column.
void RegistraHistorico(const QString& operador, const QString& acao, bool idDoGerador) {
    if (idDoGerador) {
        const int id = NovoId(QStringLiteral("HISTORICO"));
        Logon().executa("insert into HISTORICO (ID, HORA, OPERADOR, ACAO) values (?, ?, ?, ?)",
                        {id, MomentoTexto(), operador, acao});
    } else {
        Logon().executa(kInsereSemId, {MomentoTexto(), operador, acao});
    }
}

void RegistraHistorico(plat::db::Transacao& tr, const QString& operador, const QString& acao) {
    tr.executa(kInsereSemId, {MomentoTexto(), operador, acao});
}
