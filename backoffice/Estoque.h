#pragma once

#include <QDate>
#include <QString>

#include <optional>

namespace plat::db {
class Transacao;
}

// The stock ledger ESTFIC: one row per movement of a product's stock, with the quantity
// entered or taken out. The stock of a product is computed from its rows.

// One ledger row; what is left empty stays NULL.
struct LancamentoEstoque {
    QString codigo;
    std::optional<QDate> data;
    QString historico;
    std::optional<double> entrada;
    std::optional<double> saida;
    std::optional<double> valor;
    std::optional<int> nfiscal;
};

// The HISTORICO of the first stock of a new product.
inline const QString HistoricoEstoqueInicial = QStringLiteral("Estoque Inicial");

// Writes the row with the next ID of the generator ESTFIC and answers that ID. Without a
// transaction it is committed at once. Quantities and values are kept to three decimals.
int GravaLancamento(const LancamentoEstoque& l, plat::db::Transacao* tr = nullptr);

// The product's first stock, dated `data`. PRODUTOS.ESTGERAL is not changed.
int LancaEstoqueInicial(const QString& codigo, double quantidade,
                        const QDate& data = QDate::currentDate());

// Entries minus exits over every row of the product; no rows count 0.
double EstoqueAtual(const QString& codigo);

// Whether the product has any ledger row.
bool TemLancamento(const QString& codigo);
