#pragma once

#include <QDate>
#include <QString>
#include <QVariant>

#include <vector>

namespace plat::db {
class Conexao;
}

// Deletes the composition row `id` and every ingredient of its code in one transaction: on a
// failure neither goes and the error reaches the caller (a row another workstation keeps as
// plat::db::Ocupado(kComposicaoEmUso)).
inline const QString kComposicaoEmUso =
    QStringLiteral("A composição está em uso em outra estação. Nada foi excluído; tente de novo.");
void ExcluiComposicao(plat::db::Conexao& c, const QVariant& id, const QString& codigo);

// One composition name's sales in a period (a mixed item of several flavours is listed the
// same way: its sale row has no product code either).
struct KitVendido {
    QString nome;
    QDate data;  // the earliest sale of the name in the period
    double quantidade = 0;
    double total = 0;  // sum of quantity x unit price
    double media() const { return quantidade != 0 ? total / quantidade : 0; }
};

// The sale rows without product code dated from `inicio` to `fim` (both included), grouped by
// name, most sold first and names in order among equals.
std::vector<KitVendido> KitsVendidos(plat::db::Conexao& c, const QDate& inicio, const QDate& fim);
