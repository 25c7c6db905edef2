#pragma once

#include "backoffice/Estoque.h"
#include "checkout/TextoConta.h"
#include "platform/db/Banco.h"
#include "platform/db/FalhaGravacao.h"

#include <QDate>
#include <QHash>
#include <QString>
#include <QStringList>
#include <QVector>

#include <functional>
#include <optional>
#include <stdexcept>

// The rows of a sale: the header FATURA, the receipts RECARQ, the fees SERVICO and the stock
// rows ESTFIC, all tied by the sale number. The builder makes them from plain values; the
// writer inserts finished rows inside the caller's transaction.

// A launched item of a slip (a MESA row).
struct ItemVenda {
    int id = 0;
    QString mesa;
    QString codigo;
    QString nomep;
    double quant = 0;
    double valor = 0;  // unit price
    int vend = 0;      // waiter; 0 when none
};

// An ingredient of a composition (KITPROD) with the product's sale price (0 when the product
// is gone).
struct IngredienteKit {
    QString codprod;
    double quant = 0;
    double valor = 0;
};

// One payment form of the closing (a row of TabRecebe).
struct PagamentoVenda {
    int cod = 0;
    QString tipo;
    double valor = 0;
    QString bx;  // "S": settled at once
};

// What a sale's rows are made from.
struct DadosVenda {
    int numVenda = 0;
    QDate data;
    int caixa = 0;
    int terminal = 1;
    int cliente = 1;
    QString rotuloCliente;  // customer name as shown, or "Consumidor"
    QString rotuloComanda;  // slip number + " - " + customer name
    int vendedorMesa = 0;
    bool vendaComCliente = true;

    double antecipado = 0;
    QString notaAntecipado;  // CABMESA.COMPLEMENTO: starts with the payment-form code
    double devido = 0;       // amount due after the advance
    QVector<PagamentoVenda> pagamentos;
    QDate vencimento;  // base of the due dates
    int prazo = 30;    // days of a payment on account
    double troco = 0;

    double somaItens = 0;   // the items as launched
    double totalItens = 0;  // after the minimum consumption
    double servico = 0;
    double couver = 0;
    QString codigoCouver;
    double taxaEntrega = 0;
    double desconto = 0;
    int delyEntrega = 0;
    double delyTaxa = 0;

    QVector<ItemVenda> itens;                      // in the order read
    QHash<QString, QVector<IngredienteKit>> kits;  // by composition code
};

struct DuplicataVenda {
    QString duplicata;
    int codigo = 0;
    QString nome;
    QDate emissao;
    QDate vencimento;
    std::optional<QDate> baixa;
    double valor = 0;
};

struct FaturaVenda {
    int nota = 0;
    QString cliente;
    double valor = 0;
    int vendedor = 0;
    int comanda = 0;
    // The slip's delivery columns; a counter sale, which is no delivery, writes none.
    std::optional<int> delyEntrega;
    std::optional<double> delyTaxa;
    std::optional<int> balcao;  // counter sales only
};

enum TipoServico {
    TipoServicoTaxa = 1,
    TipoServicoCouvert = 2,
    TipoServicoDesconto = 6,
    TipoServicoEntrega = 9,
};

struct ServicoVenda {
    int tipo = TipoServicoTaxa;
    std::optional<QString> codigo;
    double valor = 0;
};

// A product whose running counter ESTGERAL the sale lowers.
struct BaixaEstoqueGeral {
    QString codigo;
    double quantidade = 0;
};

// Finished rows of one sale; the shared values (date, cash, terminal, number) go with them.
struct RegistrosVenda {
    int numVenda = 0;
    QDate data;
    int caixa = 0;
    int terminal = 1;
    int vendedor = 0;  // of the receipt rows
    QVector<DuplicataVenda> duplicatas;
    FaturaVenda fatura;
    QVector<ServicoVenda> servicos;
    QVector<LancamentoEstoque> estoque;
    QVector<BaixaEstoqueGeral> baixas;  // empty for a table closing
};

// Whether a payment panel's balance (due less received) is still owed, "Falta", rather than
// change, "Troco". Compared in cents: an exact payment's float leftover is neither.
bool SaldoEmFalta(double saldo);

// Whether a bill's discount may be given: not below zero, and at most the items, never more than
// what the bill holds after the advance (the items plus service, couvert and delivery fee, less
// the advance), so that no amount due goes below zero. Compared in cents.
bool DescontoValido(double desconto, double itens, double acrescimos = 0, double antecipado = 0);

// Whether a payment form leaves its amount open on the customer's account: every flag but "S",
// which settles it at once. The sale writes such a payment unsettled, so no window lets one go
// to a sale that nobody owes.
bool FicaEmConta(const QString& bx);

// The sale number as text: six digits, a longer one whole.
QString TextoVenda(int numVenda);
// The parts of a mixed item's code ("/10/11/" gives 10 and 11) and the fraction each takes.
QStringList PartesMistas(const QString& codigo, double* fracao = nullptr);
// The stock code of a flavour part: six digits when it is a whole number, as product codes are.
QString CodigoSabor(const QString& parte);
// The ingredients of a composition with their products' sale prices, in KITPROD order.
QVector<IngredienteKit> IngredientesKit(plat::db::Transacao& tr, const QString& kit);

RegistrosVenda MontaVenda(const DadosVenda& d);
// A stock row of the sale: its date, number, register and terminal, the waiter and customer.
LancamentoEstoque LancamentoDaVenda(const RegistrosVenda& r, int vendedor, int cliente);
// Appends the row with its history cut to what the sale's rows keep (29 characters).
void AcrescentaLancamento(RegistrosVenda& r, LancamentoEstoque l);

// The items of the slips, slip by slip in launch order.
QVector<ItemVenda> ItensDasMesas(plat::db::Conexao& c, const QStringList& mesas);

// Inserts the rows in their order: receipts, header, fees, stock rows, counters.
void GravaVenda(plat::db::Transacao& tr, const RegistrosVenda& r);

// A closing refused with the text to show; nothing was written.
class VendaRecusada : public std::runtime_error {
  public:
    explicit VendaRecusada(const QString& texto);
    QString texto() const;
};

inline const QString MsgComandaNaoLocalizada =
    QStringLiteral("|     Comanda não Localizada      |");
inline const QString MsgCaixaFechado = QStringLiteral(" Caixa Fechado   ");
inline const QString MsgComandaAlterada =
    QStringLiteral("|   Comanda alterada em outra estação... confira e feche de novo   |");
inline const QString MsgValorForaDoLimite =
    QStringLiteral("|   Valor da conta fora do limite... confira os valores   |");

inline const QString MsgClienteNaoLocalizado =
    QStringLiteral("    Cliente Não Localizado..       |");
// An amount on account where nobody would owe it.
inline const QString MsgFormaNaoPermitida =
    QStringLiteral(" Forma de pagamento nao permitido para consumidor");

// Shown through plat::db::TextoFalhaGravacao, the engine's text below it.
inline const QString MsgVendaNaoGravada = QStringLiteral("|   ") + plat::db::MsgFalhaGravacao +
                                          QStringLiteral(", confirme a venda de novo   |");
// The words of a sale whose commit's answer was lost, naming it as NomeVendaPendente does: it
// stands; the server says it does not hold it (told as a write lost before its commit, with what
// it charged); not known yet.
QString MsgVendaGravadaNaQueda(const QString& venda);
QString MsgVendaPerdida(const QString& venda, double total);
QString MsgVendaIncerta(const QString& venda);
// The same at a later start, the sale's page long gone: it stands; it is not in the database;
// the number is another sale's there, what the entry holds kept at `arquivo`.
QString MsgVendaGravadaAntes(const QString& venda);
QString MsgVendaNaoGravadaAntes(const QString& venda, double total);
QString MsgVendaNaoConferida(const QString& venda, const QString& arquivo);
// A launch's entry settled at a later start, `item` naming the item and its slip: it stands and
// its ticket went to the printer; it is not in the database.
QString MsgLancamentoGravadoAntes(const QString& item);
QString MsgLancamentoNaoGravadoAntes(const QString& item);
// An entry kept for another database ("da venda …", "do item …"), put aside at `arquivo`.
QString MsgPendenteDeOutroBanco(const QString& deQue, const QString& arquivo);
// The sale refused because what it must still print could not be kept first.
inline const QString MsgSaidasNaoGuardadas = QStringLiteral("|   ") + plat::db::MsgFalhaGravacao +
                                             QStringLiteral(
                                                 ": não foi possível guardar antes o que a venda "
                                                 "deve imprimir   |");
// The slip's row kept by another workstation (or by a connection that died holding it) through
// the whole lock wait.
inline const QString MsgComandaEmUso =
    QStringLiteral("|   Comanda em uso em outra estação... aguarde e tente de novo   |");

// A sale whose commit was sent and whose answer never came: the server may have carried it out.
// It carries what the sale was written under, the number and, for a closing, the bill's lines,
// for the window to look it up (VendaGravada) before it tells anything.
class VendaEmDuvida : public std::runtime_error {
  public:
    VendaEmDuvida(int numVenda, QStringList conta);
    int numVenda() const { return numVenda_; }
    const QStringList& conta() const { return conta_; }

  private:
    int numVenda_;
    QStringList conta_;
};

// Whether the sale of that number stands, by its FATURA row; empty while the server does not
// answer. Settles the doubt of a commit this connection sent (Conexao::apura).
std::optional<bool> VendaGravada(plat::db::Conexao& c, int numVenda);

// What tells a sale from any other of its number: the database it is written to, by the name
// its server knows it by (the same by whatever route it is reached), and its FATURA row's
// register, terminal and value.
struct MarcaVenda {
    QString banco;
    int caixa = 0;
    int terminal = 0;
    double valor = 0;
    bool operator==(const MarcaVenda&) const = default;
};
// The name the server knows the connection's database by, read once per database.
QString NomeDoBanco(plat::db::Conexao& c);
// The FATURA rows of a number, as far as they tell one sale from another: none when it was not
// written, more than one after a restore took the numbers back. A value written as single
// precision by an older database matches to the cent.
struct FaturaLida {
    int caixa = 0;
    int terminal = 0;
    double valor = 0;
};
QVector<FaturaLida> FaturasDaVenda(plat::db::Conexao& c, int numVenda);
// Whether one of the rows is the sale so marked.
bool MesmaVenda(const MarcaVenda& m, const QVector<FaturaLida>& linhas);
// The mark of the rows about to be written to the database of that name.
MarcaVenda MarcaDaVenda(const QString& banco, const RegistrosVenda& r);

// Called inside a sale's transaction once its number (and a closing's bill) is known, before
// the commit: it keeps what the sale must still do. What it throws rolls the sale back.
using AntesDoCommit =
    std::function<void(int numVenda, const QStringList& conta, const MarcaVenda& marca)>;

// Throws VendaRecusada(MsgValorForaDoLimite) when an amount of the sale is not finite or
// beyond what an amount can hold.
void ConfereValores(const QVector<double>& valores);
// As ConfereValores over every amount of the sale; a total, discount, fee or payment below
// zero, or a discount DescontoValido refuses, is refused the same way: no window writes one.
void ConfereValoresVenda(const DadosVenda& d);

// A slip's closing as the window saw it: what it will charge, and what the slip held when the
// window opened, so that a change made meanwhile at another workstation is told.
struct PedidoFechamento {
    QStringList mesas;  // the slip first, then the joined ones
    DadosVenda dados;   // the window's values; slip, items, cash and number are read again
    QVector<ItemVenda> itensVistos;
    double antecipadoVisto = 0;
    bool imprime = false;   // setup.INI line 6 "S"
    ContaFechamento conta;  // the bill's fixed parts; the slip's parts are filled in
};

struct ResultadoFechamento {
    int numVenda = 0;
    QStringList conta;  // the bill's lines, without its feed
};

// Closes the slips in one transaction: locks and re-reads them, takes the sale number, builds
// the bill and the rows, writes them and deletes the slips; again when it lost a race for a slip,
// and once more when its attachment was found dead before the commit was sent.
// Throws VendaRecusada when the slip is gone or held, changed since it was seen, holds an amount
// out of range, or the register is closed; VendaEmDuvida when the commit's answer was lost.
ResultadoFechamento FechaVenda(plat::db::Conexao& c, const PedidoFechamento& p,
                               const AntesDoCommit& antesDoCommit = {});
