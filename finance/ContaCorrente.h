#pragma once

#include "platform/db/Banco.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

// The customers' current accounts on RECARQ: how a row reads, the statement built from a
// customer's rows, and the writes of the account window and the bulk settlement.

// The texts the account windows share.
inline const QString CaixaAbertoTexto = QStringLiteral("|     Caixa Aberto      |");
inline const QString CaixaFechado = QStringLiteral("|    Caixa Fechado      |");
inline const QString ClienteNaoCadastrado =
    QStringLiteral("         Cliente não Cadastrado            ");
inline const QString CaixaPrecisaAbrir =
    QStringLiteral("|    O caixa precisa ser aberto...      |");

// A RECARQ row as the account reads it.
struct LancamentoConta {
    int id = 0;
    QString duplicata;
    QString nome;
    QDate emissao, vencimento, baixa;  // invalid: no date
    double valor = 0;
};

// How one row counts on the account of the customer named `nomeCliente`.
struct LeituraLancamento {
    bool tresDatas = false;  // paid at once or settled: moves no balance
    bool debito = false;     // a debit line dated EMISSAO
    bool credito = false;    // a credit line dated BAIXA
    bool comNome = false;    // NOME, trimmed, is the customer's name
};
LeituraLancamento LeLancamento(const LancamentoConta& l, const QString& nomeCliente);

// Who builds the statement; each build has its own texts.
enum class Extrato {
    Codigo,      // leaving the code box
    Figura,      // the picture button
    Exclusao,    // after a deletion: three-date rows show as a debit and a credit
    Lancamento,  // after a confirmed entry
    Relatorio,   // the printed statement
};

enum class Lado { Debito, Credito };

struct LinhaExtrato {
    Lado lado = Lado::Debito;
    int entrada = 0;  // RECARQ.ID
    QString duplicata;
    QDate data;
    QString historico;  // at most 25 characters
    QDate vencimento;
    double debito = 0;
    double credito = 0;
    double saldo = 0;
};

// The lines in the rows' order, then sorted stably by date with the running balance.
std::vector<LinhaExtrato> MontaExtrato(Extrato quem, const std::vector<LancamentoConta>& linhas,
                                       const QString& nomeCliente);

struct ClienteConta {
    int codigo = 0;
    QString nome, endereco, cidade, estado, fone;
};
std::optional<ClienteConta> LeCliente(plat::db::Conexao& c, int codigo);
// A code box: a customer's code, or nothing when the text is no whole number.
std::optional<int> CodigoCliente(const QString& texto);

// The customer's rows in the order of DUPLICATA (then ID).
std::vector<LancamentoConta> LancamentosDoCliente(plat::db::Conexao& c, int codigo);

// An entry typed in the account window. A credit is a payment into the open register.
struct NovoLancamento {
    int codigo = 0;
    QString historico;  // stored as ":" + the text
    QDate data;
    double valor = 0;
    Lado lado = Lado::Credito;
    // The sale whose pending service lines are released to the waiters, when asked.
    std::optional<double> liberaServico;
};

// The open register the write went to; 0 when it was closed and nothing was written.
struct Gravado {
    int caixa = 0;
    int id = 0;
};
// A write another workstation keeps rows of throws plat::db::Ocupado with one of these, with
// nothing written.
inline const QString ContaEmUso = QStringLiteral(
    "A conta do cliente está em uso em outra estação. Nada foi gravado; tente de novo.");
inline const QString SaldosEmUso = QStringLiteral(
    "Há clientes em uso em outra estação. Os saldos não foram recalculados; tente de novo.");

// Releases the service lines and stores the row in one transaction that reads the register.
Gravado GravaLancamento(plat::db::Conexao& c, const NovoLancamento& l);

// Deletes the row only when it is the customer's. Answers whether a row went.
bool ExcluiLancamento(plat::db::Conexao& c, int id, int codigo);

struct Baixa {
    int caixa = 0;  // 0: the register was closed, nothing written
    int baixados = 0;
};
// Settles every open row of the customer on `data` into the open register.
Baixa BaixaAutomatica(plat::db::Conexao& c, int codigo, const QDate& data);

// Rebuilds every customer's open balance into CLIENTES.LIMITE (SaldosEmUso when kept).
void RecalculaLimites(plat::db::Conexao& c);
struct Devedor {
    int codigo = 0;
    QString nome;
    double saldo = 0;
};
// The customers whose balance, to the cent, is not 0, by name.
std::vector<Devedor> ClientesEmDebito(plat::db::Conexao& c);

// How the account's grids and reports show their values: amounts "0.00" and dates dd/mm/yy,
// empty when there is none.
QString ValorConta(const QVariant& v);
QString DataConta(const QVariant& v);
QVariant DataOuNulo(const QDate& d);

// The payment receipt.
struct DadosRecibo {
    QString empresa, endereco, cidade, estado, cnpj;
    ClienteConta cliente;
    QDateTime momento;
    int caixa = 0;
    QString titulo, historico, pagamento;
    double valor = 0;
};
QStringList ReciboPagamento(const DadosRecibo& d);
