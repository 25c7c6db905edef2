#pragma once

#include "platform/db/Banco.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

// The rows of the sales, waiter, couvert and cash listings, and the lines of their text
// reports. Every filter is bound; a register range runs from `de` to `ate`, both included.

// Sale headers of a register by sale number: NOTA, DATA, CLIENTE, VALOR, VENDEDOR.
plat::db::Resultado VendasDoCaixa(plat::db::Conexao& c, int caixa);
// Its delivery sales: NOTA, DATA, NOME (the customer), VALOR, ENTREGADOR (empty when the
// delivery man is gone), DELYTAXA.
plat::db::Resultado VendasDeliveryDoCaixa(plat::db::Conexao& c, int caixa);

// The products sold on delivery slips on a date and the fees still to be settled.
struct ResumoDelivery {
    struct Produto {
        QString nome;
        double quant = 0;
        double valor = 0;
    };
    struct Entrega {
        QString cliente;
        double taxa = 0;
    };
    std::vector<Produto> produtos;  // by code, a product sold twice twice
    std::vector<Entrega> entregas;
};
ResumoDelivery ResumoDasEntregas(plat::db::Conexao& c, const QDate& data);
QStringList TextoResumoDelivery(const ResumoDelivery& r);

// A waiter's sales per register (sale lines only), by register; the date is that of the last
// row written.
struct VendaCaixa {
    int caixa = 0;
    QDate data;
    double valor = 0;
};
std::vector<VendaCaixa> VendasGarcomPorCaixa(plat::db::Conexao& c, int garcom, int de, int ate);
// The 40-column commission text; a rate that is not a number pays nothing.
QStringList TextoComissao(const QString& funcionario, const std::vector<VendaCaixa>& vendas,
                          const QString& taxa);
// The typed rate; 0 when it is not a number.
double TaxaDigitada(const QString& taxa);

// A waiter's sales per product, date, register and price: CODIGO, DATA, CAIXA, SAI, VALOR,
// NOME. An empty code lists every product.
plat::db::Resultado VendasGarcomProdutos(plat::db::Conexao& c, int garcom, int de, int ate,
                                         const QString& codigo);
// Without the closing empty line, which the print routing adds.
QStringList TextoVendasGarcom(int de, int ate, const QDate& hoje, const plat::db::Resultado& r);

// The stock rows of a register with a product, of one waiter and one category when given:
// NOME, SAIDA, VALOR.
plat::db::Resultado ProdutosVendidos(plat::db::Conexao& c, int caixa, std::optional<int> garcom,
                                     std::optional<int> categoria);
QStringList TextoProdutosVendidos(const plat::db::Resultado& r);

// Couvert fee lines of a register range, as written: CAIXA, DATA, CONTROLE, VALOR.
plat::db::Resultado ServicosCouvert(plat::db::Conexao& c, int de, int ate);
// The delivery fees of a delivery man in a period, as written: CODIGO, NOTA, DATA, CAIXA, VALOR.
plat::db::Resultado ComissoesEntrega(plat::db::Conexao& c, int entregador, const QDate& de,
                                     const QDate& ate);
// The delivery man's name; empty when he is not registered.
QString NomeEntregador(plat::db::Conexao& c, int entregador);

// Opening floats of a register range, as written: DATA, CAIXA, ABERTURA.
plat::db::Resultado AberturasCaixa(plat::db::Conexao& c, int de, int ate);
// Withdrawals and reinforcements, as written: CAIXA, DATA (the register's, empty when it has
// none), TERMINAL, HISTORICO, VALOR, DC.
plat::db::Resultado SangriasCaixa(plat::db::Conexao& c, int de, int ate);
// Expenses by register, then as written: CAIXA, DATA, HISTORICO, VALOR.
plat::db::Resultado DespesasCaixa(plat::db::Conexao& c, int de, int ate);
// Deletions logged in a register, as written: CAIXA, HORA, OPERADOR, MOTIVO, ACAO.
plat::db::Resultado CancelamentosCaixa(plat::db::Conexao& c, int caixa);

// A typed whole number, or the platform's conversion message ("'x' não é um valor inteiro
// válido") as plat::text::ErroConversao.
int ConverteInteiro(const QString& texto);

// The payment form of a receipt: the first two characters of the trimmed DUPLICATA as a
// number; none when they are not one.
std::optional<int> FormaDaDuplicata(const QString& duplicata);
