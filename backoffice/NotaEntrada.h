#pragma once

#include <QDate>
#include <QString>

#include <stdexcept>
#include <vector>

namespace plat::db {
class Conexao;
class Transacao;
}  // namespace plat::db

// An incoming invoice: its payable titles, its stock entries and the purchase orders it
// received, written in one read-committed transaction so that a failure leaves nothing behind
// and a retry does not count anything twice.

struct LinhaNota {
    QString codigo;
    double quantidade = 0;
    double custo = 0;  // unit cost
};

struct ParcelaNota {
    QString titulo;
    QDate vencimento;
    double valor = 0;
};

struct NotaEntrada {
    int numero = 0;
    QDate data;
    QString observacao;
    int fornecedor = 0;
    std::vector<LinhaNota> linhas;
    std::vector<ParcelaNota> parcelas;
    std::vector<int> pedidos;  // orders imported into the invoice, deleted with it
};

// A refusal the invoice window shows as it is; nothing was written.
class NotaRecusada : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

inline const QString kTituloRepetido =
    QStringLiteral("|         Titulo com esse numero ja Cadastrado....        |");

// Whether a payable title already has that number, whatever its supplier.
bool TituloCadastrado(plat::db::Conexao& c, const QString& titulo);

// The ledger description of the invoice's rows, cut to the column.
QString HistoricoNota(const NotaEntrada& n);

// Writes the whole invoice or nothing. Throws NotaRecusada for an unknown supplier (when there
// are installments), a product that is gone or a title number stored meanwhile; EstoqueOcupado
// when another workstation keeps a product's row through the lock wait.
void ProcessaNota(plat::db::Conexao& c, const NotaEntrada& n);
