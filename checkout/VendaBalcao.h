#pragma once

#include "checkout/TextoConta.h"
#include "checkout/Venda.h"
#include "foundation/Impressao.h"
#include "foundation/OpcoesVenda.h"
#include "platform/db/Banco.h"

#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QVector>

// The counter sale of the order screen: its control ticket, kitchen ticket and receipt, its
// rows, and the service that writes them. The items live in the screen until then.

// A row of the screen's counter item list.
struct ItemBalcao {
    QString codigo;
    double quant = 0;
    double valor = 0;  // unit price, complements included
    QString mesa;      // the entry number ("AV" + six digits)
    QString nomep;
    QString cozinha;  // kitchen printer number, "0" none
    QString complemento;
};

// A row of the counter kitchen list.
struct ItemCozinhaBalcao {
    QString produto;  // quantity ("0.##"), a blank, the name
    QString obs1;     // complement text
    QString cozinha;
    QString codigo;
    double quant = 0;
};

constexpr int ClienteConsumidor = 1;
constexpr int FaturaBalcao = 1;  // FATURA.BALCAO of a counter sale
// The walk-in customer of a counter sale: the field's default.
inline const QString NomeVendaAvulsa = QStringLiteral("Venda Avulsa");
// Whether a counter sale's customer is someone's account: the walk-in customer (0) and the
// consumer (1) are nobody's.
bool ClienteComConta(int cliente);
// The CLIENTES row (CODIGO, NOME, BLOQUEIO) of a customer code as typed; none when the text is no
// whole number or no customer has it.
plat::db::Resultado ClienteDigitado(plat::db::Conexao& c, const QString& codigo);
// The consumer's name, shown where a typed code finds nobody.
QString NomeConsumidor(plat::db::Conexao& c);
inline const QString MsgDescontoInvalido = QStringLiteral("|      Desconto invalido      |");
// A negative quantity or unit price at the counter is no item.
inline const QString MsgQuantidadeInvalida = QStringLiteral("|      Quantidade invalida      |");
inline const QString MsgPrecoInvalido = QStringLiteral("|      Preço unitario invalido      |");
inline const QString MsgVendaEmUso = QStringLiteral(
    "|   Produto em uso em outra estação... a venda não foi gravada, tente de novo   |");

// The kitchen list's product text.
QString ProdutoCozinhaBalcao(double quant, const QString& nome);
// A text in pieces of 35: the first 35 characters, then the rest trimmed, again and again
// while something is left.
QStringList Pedacos35(const QString& texto);

// "CONTROLE VENDA": one ticket per unit of an added item, feed lines not included.
QStringList LinhasControleVenda(const QString& empresa, const QDateTime& quando,
                                const QString& item, const QString& complemento);

struct CabecalhoCozinhaBalcao {
    QString empresa;
    QString senha;
    QString mesa;  // the entry number
    QString garcom;
    QString nomeGarcom;
    QDateTime quando;
};
// The counter kitchen ticket of one kitchen number, feed lines not included.
QStringList LinhasCozinhaBalcao(const CabecalhoCozinhaBalcao& c,
                                const QVector<ItemCozinhaBalcao>& itens);
// The kitchen-monitor row of a counter item.
ItemMonitor MonitorBalcao(const ItemCozinhaBalcao& item);

// Everything the counter receipt "FECHAMENTO DA CONTA" prints.
struct CupomBalcao {
    OpcoesDeVenda opcoes;
    QDateTime momento;
    QString numVenda;
    QString senha;
    QVector<ItemBalcao> itens;
    double desconto = 0;
    QVector<QPair<QString, double>> pagamentos;  // form name and amount, in the list's order
    double troco = 0;
    QString rodape1, rodape2;
};
// The receipt's lines, feed lines not included.
QStringList LinhasCupomBalcao(const CupomBalcao& c);

// What the counter sale's rows are made from.
struct DadosVendaBalcao {
    int numVenda = 0;
    QDate data;
    int caixa = 0;
    int terminal = 1;
    int cliente = 0;
    QString nomeCliente = NomeVendaAvulsa;
    double desconto = 0;
    QVector<PagamentoVenda> pagamentos;
    double troco = 0;
    QVector<ItemBalcao> itens;
    QHash<QString, QVector<IngredienteKit>> kits;  // by composition code
};
// The sum of quantity x price over the items.
double TotalBalcao(const QVector<ItemBalcao>& itens);
// Receipts, header (a counter sale, no waiter, no comanda), the discount, the stock rows and
// the ingredients' ESTGERAL decreases.
RegistrosVenda MontaVendaBalcao(const DadosVendaBalcao& d);

struct PedidoBalcao {
    DadosVendaBalcao dados;  // number, register and kits are read again
    QVector<ItemMonitor> monitor;
};
struct ResultadoBalcao {
    int numVenda = 0;
    QDate data;
};
// Writes the sale in one read-committed transaction, again when it loses a race for a
// product row. Throws VendaRecusada when the register is closed or a product stays held
// elsewhere; nothing is written then. Throws VendaEmDuvida when the commit's answer was lost.
ResultadoBalcao FechaVendaBalcao(plat::db::Conexao& c, const PedidoBalcao& p,
                                 const AntesDoCommit& antesDoCommit = {});
