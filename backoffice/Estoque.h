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
    QString codigo{};
    std::optional<QDate> data{};
    QString historico{};
    std::optional<double> entrada{};
    std::optional<double> saida{};
    std::optional<double> valor{};
    std::optional<int> nfiscal{};
};

// The HISTORICO of the first stock of a new product.
inline const QString HistoricoEstoqueInicial = QStringLiteral("Estoque Inicial");

// Writes the row with the next ID of the generator ESTFIC and answers that ID. Without a
// transaction it is committed at once. Quantities and values are kept to three decimals.
int GravaLancamento(const LancamentoEstoque& l, plat::db::Transacao* tr = nullptr);

// The product's first stock, dated `data`. PRODUTOS.ESTGERAL is not changed.
int LancaEstoqueInicial(const QString& codigo, double quantidade,
                        const QDate& data = QDate::currentDate());

// Entries minus exits over every row of the product; no rows count 0. Inside `tr` it sees
// the rows that transaction wrote.
double EstoqueAtual(const QString& codigo, plat::db::Transacao* tr = nullptr);

// The average cost after `quantidade` units at `custo` enter a stock `estoque` whose average
// is `medio`; none when the stock after the entry is 0.
std::optional<double> CustoMedio(double estoque, double medio, double custo, double quantidade);

// Adds `quantidade` (negative takes out) to the product's running counter PRODUTOS.ESTGERAL
// in one statement, so that two workstations moving the same product both count.
void SomaEstoqueGeral(const QString& codigo, double quantidade, plat::db::Transacao* tr = nullptr);

// What an entry changes in the product row besides the counter; what is empty stays as it is.
struct EntradaProduto {
    QString codigo;
    std::optional<double> quantidade;
    std::optional<double> custo;  // unit cost: sets MEDIO by CustoMedio and CUSTO
    std::optional<double> venda;  // new sale price VALOR
    std::optional<QDate> validade;
};

// Updates the product for an entry inside `tr`: MEDIO from the stock before the entry (its
// EstoqueAtual to three decimals, read before the entry's ledger row is written) and the
// average read under a row lock, then CUSTO, VALOR, VALIDADE and ESTGERAL.
void AtualizaEntrada(const EntradaProduto& e, double estoqueAntes, plat::db::Transacao& tr);

// A movement typed by hand: its ledger row and, for an entry, what the product takes.
struct MovimentoManual {
    LancamentoEstoque lancamento;
    bool entrada = true;
    std::optional<double> venda;
    std::optional<QDate> validade;
};

// Writes the ledger row and updates the product in one transaction: an entry as
// AtualizaEntrada, an exit only takes its quantity off ESTGERAL. Answers the row's ID.
int GravaMovimentoManual(const MovimentoManual& m);

// Whether the product has any ledger row.
bool TemLancamento(const QString& codigo);
