#pragma once

#include "platform/db/Banco.h"

#include <QDate>
#include <QString>

#include <optional>

// The stock ledger ESTFIC: one row per movement of a product's stock, with the quantity
// entered or taken out. The stock of a product is computed from its rows.
//
// Functions taking a Conexao open and commit their own read-committed transaction; those
// taking a Transacao are steps of a larger one and leave the commit to it.

// One ledger row; what is left empty stays NULL.
struct LancamentoEstoque {
    QString codigo{};  // null: the row has no product (CODIGO stays null)
    std::optional<QDate> data{};
    QString historico{};
    std::optional<double> entrada{};
    std::optional<double> saida{};
    std::optional<double> valor{};
    std::optional<int> nfiscal{};
    std::optional<int> pedido{};  // sale number
    std::optional<int> vendedor{};
    std::optional<int> cliente{};
    std::optional<int> caixa{};
    std::optional<int> terminal{};
};

// The HISTORICO of the first stock of a new product.
inline const QString HistoricoEstoqueInicial = QStringLiteral("Estoque Inicial");

// Other workstations kept the product's row through the lock wait or every retry; nothing
// was written.
class EstoqueOcupado : public plat::db::Ocupado {
  public:
    EstoqueOcupado();
};

// Workstations moving one product wait for its row in turn, and the engine answers a wait
// that ends with the other's commit as a conflict: each try lost means another movement went
// through, so many tries are cheap. A conflict after the whole lock wait is a transaction kept
// open elsewhere, and is not tried again.
constexpr int TentativasMovimento = 60;

// Runs a whole movement in its own read-committed transaction, again when it loses a race for
// a row; throws EstoqueOcupado when another workstation keeps the row.
template <typename F>
auto EmTransacaoDeEstoque(plat::db::Conexao& c, F&& passo) {
    return plat::db::EmTransacao(c, passo, TentativasMovimento, EstoqueOcupado());
}

// Writes the row with the next ID of the generator ESTFIC and answers that ID. Quantities and
// values are kept to three decimals.
int GravaLancamento(plat::db::Transacao& tr, const LancamentoEstoque& l);
int GravaLancamento(plat::db::Conexao& c, const LancamentoEstoque& l);

// The product's first stock, dated `data`. PRODUTOS.ESTGERAL is not changed.
int LancaEstoqueInicial(plat::db::Conexao& c, const QString& codigo, double quantidade,
                        const QDate& data = QDate::currentDate());

// Entries minus exits over every row of the product; no rows count 0. Inside `tr` it sees
// the rows that transaction wrote.
double EstoqueAtual(plat::db::Transacao& tr, const QString& codigo);
double EstoqueAtual(plat::db::Conexao& c, const QString& codigo);

// The average cost after `quantidade` units at `custo` enter a stock `estoque` whose average
// is `medio`; none when the stock after the entry is 0, the average is below zero (an entry
// into a negative stock) or it is no amount (a stock near 0 after the entry divides by almost
// nothing): the stored average stays.
std::optional<double> CustoMedio(double estoque, double medio, double custo, double quantidade);

// Adds `quantidade` (negative takes out) to the product's running counter PRODUTOS.ESTGERAL
// in one statement, so that two workstations moving the same product both count. Answers the
// counter after the change (none when no product has the code).
std::optional<double> SomaEstoqueGeral(plat::db::Transacao& tr, const QString& codigo,
                                       double quantidade);

// What an entry changes in the product row besides the counter; what is empty stays as it is.
struct EntradaProduto {
    QString codigo;
    std::optional<double> quantidade;
    std::optional<double> custo;  // unit cost: sets MEDIO by CustoMedio and CUSTO
    std::optional<double> venda;  // new sale price VALOR
    // VALIDADE, taken only with a new MEDIO.
    std::optional<QDate> validade;
};

// Updates the product for an entry. It takes the product's row lock first, so no other
// workstation's movement is committed in between; then the stock before the entry (its
// EstoqueAtual to three decimals, read under the lock) and the average give MEDIO; then
// CUSTO, VALOR, VALIDADE and ESTGERAL. Call it before writing the entry's ledger row.
void AtualizaEntrada(plat::db::Transacao& tr, const EntradaProduto& e);

// A movement typed by hand: its ledger row and, for an entry, what the product takes.
struct MovimentoManual {
    LancamentoEstoque lancamento;
    bool entrada = true;
    std::optional<double> venda;
    std::optional<QDate> validade;
};

// Writes the ledger row and updates the product in one transaction: an entry as
// AtualizaEntrada, an exit only takes its quantity off ESTGERAL. A lock conflict with another
// workstation runs it again; when they keep the product through every try it throws
// EstoqueOcupado. Answers the row's ID.
int GravaMovimentoManual(plat::db::Conexao& c, const MovimentoManual& m);

// Whether the product has any ledger row.
bool TemLancamento(plat::db::Conexao& c, const QString& codigo);

// A ledger row as corrected by hand.
struct CorrecaoLancamento {
    int id = 0;
    std::optional<QDate> data;
    QString historico;
    std::optional<double> entrada;
    std::optional<double> saida;
};

// Locks the stored row, writes the correction and moves the product's ESTGERAL by the change of
// its quantities (the old ones read from the locked row), in one transaction. Answers false,
// writing nothing, when the row is no longer there.
bool CorrigeLancamento(plat::db::Conexao& c, const CorrecaoLancamento& l);

// Deletes a ledger row; ESTGERAL is left as it is. Answers false when it was already gone.
bool ExcluiLancamento(plat::db::Conexao& c, int id);
