#include "backoffice/Composicoes.h"

#include "platform/db/Banco.h"

void ExcluiComposicao(plat::db::Conexao& c, const QVariant& id, const QString& codigo) {
    auto tr = c.inicia();
    tr->executa(QStringLiteral("delete from KITMASTER where ID = ?"), {id});
    tr->executa(QStringLiteral("delete from KITPROD where CODIGO = ?"), {codigo});
    tr->commit();
}
