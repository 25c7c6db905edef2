#pragma once

#include "backoffice/SaldoEstoque.h"
#include "foundation/CabecalhoRelatorio.h"  // OpcaoSaida and Emite: "Impressora" / "Video/Impressora"
#include "platform/db/Banco.h"
#include "platform/report/Relatorio.h"

#include <QDate>
#include <QHash>
#include <QString>

#include <functional>
#include <optional>
#include <utility>
#include <vector>

class GrupoRadio;
class QComboBox;
class QDialog;
class QWidget;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QToolButton;

// What the stock report windows share: the lists that carry their code as item data, the
// period fields, the output choice, the progress rule and the page header; and the rows of
// each report, read without widgets so that they can be checked on their own.

// ---- Lists -------------------------------------------------------------------------------

// The group list of TIPOS in code order with an extra first item for every group:
// "0000 - Todos" / "0000 - NOME" or the variant "000000-Todos" / "000000-NOME".
enum class FormaGrupo { Usual, Variante };
void EncheGrupos(QComboBox* lista, plat::db::Conexao& c, FormaGrupo forma = FormaGrupo::Usual);
// "00000  Todos", then "00000 NOME" per waiter.
void EncheVendedores(QComboBox* lista, plat::db::Conexao& c);
// "000000  -  " and the first 20 characters of the name, per customer in code order.
void EncheClientes(QComboBox* lista, plat::db::Conexao& c);
// "00000 - NOME" per supplier in code order.
void EncheFornecedores(QComboBox* lista, plat::db::Conexao& c);
// "0000  -  " and the name, per cost centre of GENERO in code order.
void EncheCentros(QComboBox* lista, plat::db::Conexao& c);
// The chosen item's code; 0 (every one) when nothing is chosen.
int CodigoDaLista(const QComboBox* lista);

// ---- Window parts ------------------------------------------------------------------------

// A period field: the date mask and the hint of the period.
QLineEdit* CampoPeriodo(QLineEdit* campo = nullptr);
// "&Imprimir" with its hint on the printer set-up.
QPushButton* BotaoImprimir();
// A progress bar at 0..100.
QProgressBar* BarraProgresso();
// Record `registro` of `total`: registro × 100 / (total − 1); a list of one row is full.
int PosicaoProgresso(int registro, int total);
void MoveProgresso(QProgressBar* barra, int registro, int total);

// Lays a report window out: a labelled row per field (an empty label spans the row), then
// the buttons side by side.
void MontaJanelaEstoque(QDialog* janela, const std::vector<std::pair<QString, QWidget*>>& campos,
                        const std::vector<QPushButton*>& botoes);
// A search button "..." that takes no focus.
QToolButton* Seletor();
// Widgets side by side on one row.
QWidget* Linha(std::initializer_list<QWidget*> campos);
// Both period fields in one row: `de` `meio` `ate`.
QWidget* LinhaPeriodo(QLineEdit* de, QLineEdit* ate, const QString& meio = QStringLiteral("a"));

// Disables a button while a run lasts; it is enabled again however the run ends.
class Desabilitado {
  public:
    explicit Desabilitado(QWidget* botao);
    ~Desabilitado();
    Desabilitado(const Desabilitado&) = delete;
    Desabilitado& operator=(const Desabilitado&) = delete;

  private:
    QWidget* botao_;
};

// A field with its note on the right.
QWidget* ComNota(QWidget* campo, const QString& nota);

// Both dates of a period, or the message "Erro em uma das datas" with the conversion error
// and the focus on the first date.
bool PeriodoOuErro(QLineEdit* de, QLineEdit* ate, QDate& inicio, QDate& fim);
// Both dates, silently none when one does not convert.
bool Periodo(QLineEdit* de, QLineEdit* ate, QDate& inicio, QDate& fim);

// ---- Report forms ------------------------------------------------------------------------

// The company page header (Letter portrait unless told) with "DATA" and "Pagina" as asked
// (LinhaCabecalho); answers the band, `y` where its free space starts.
plat::report::Banda& CabecalhoEstoque(plat::report::Relatorio& r, const QString& titulo, double& y,
                                      int linhas,
                                      plat::report::Papel papel = plat::report::Papel::Carta);
// A line of the page header: `rotulo` in bold and, at `x`, an empty text named `nome` that the
// form fills (and a second one at `x2` when named); `y` moves one line down and the band
// grows to it.
void LinhaDoCabecalho(plat::report::Relatorio& r, double& y, const QString& rotulo,
                      const QString& nome, double x = 25, const QString& segundo = {},
                      double x2 = 120);
// The summary band: a rule, `rotulo` at `xRotulo` and the total named "totalGeral" through
// `padrao`, right-aligned at `xValor`; the total is set back to 0 once printed.
void ResumoTotal(plat::report::Relatorio& r, const QString& rotulo, double xRotulo, double xValor,
                 const QString& padrao, double& total);
// A number through a pattern, trimmed; a value that cannot be read counts as 0.
QString Numero(const QString& padrao, const QVariant& valor);
// A data field printed through a number pattern.
std::function<QString(const QVariant&)> FormatoNumero(const QString& padrao);
// A date field as dd/mm/yy, empty when there is none.
QString TextoData(const QVariant& v);
// Column captions along a band at the given x (a leading '>' aligns right).
void Colunas(plat::report::Banda& b, double y,
             std::initializer_list<std::pair<const char*, double>> colunas);

// ---- Balance of a period -----------------------------------------------------------------

struct LinhaBalanco {
    QString codigo, nome, unidade;
    int classe = 0;
    int fornecedor = 0;
    double valor = 0, custo = 0;
    double anterior = 0, entrada = 0, saida = 0;
    double atual() const { return anterior + entrada - saida; }
};

// SaldosAnteriores (SaldoEstoque.h) gives the stock before the period.
// Products (of group `grupo`, 0 = all) with a ledger row in the period, with their entries and
// exits, ordered by group and name; `anterior` left at 0.
std::vector<LinhaBalanco> MovimentoDoPeriodo(plat::db::Conexao& c, const QDate& inicio,
                                             const QDate& fim, int grupo);
// Both of the above joined.
std::vector<LinhaBalanco> Balancete(plat::db::Conexao& c, const QDate& inicio, const QDate& fim,
                                    int grupo);

// ---- Current stock and recount -----------------------------------------------------------

// Sets ESTGERAL of every product of the group (0 = all) to its EstoqueAtual and ESTOQUE,
// ENTRADA and SAIDA to 0, in one transaction: every row of the scope is locked before any
// ledger is summed, so a movement committed meanwhile is counted once. `progresso` gets the
// product's position and the count. A product another workstation keeps throws
// plat::db::Ocupado(kRecontagemEmUso), with nothing changed.
inline const QString kRecontagemEmUso = QStringLiteral(
    "Há produtos em uso em outra estação. O estoque não foi recontado; tente de novo.");
void RecontaEstoque(plat::db::Conexao& c, int grupo,
                    const std::function<void(int, int)>& progresso = {});

struct LinhaEstoque {
    QString codigo, nome;
    int classe = 0;
    int fornecedor = 0;
    double estoque = 0, custo = 0, valor = 0;
};
// The products of the group by group and name; only those whose stock is not 0 when asked.
std::vector<LinhaEstoque> EstoqueDosProdutos(plat::db::Conexao& c, int grupo,
                                             bool somenteComEstoque);

// ---- Listings ----------------------------------------------------------------------------

struct LinhaMovimento {
    QString codigo, nome, historico;
    QDate data;
    double quantidade = 0;
    double valor = 0;
    QVariant nfiscal;
};
// Entries of the period (invoice 0 = all), by the first 25 characters of the name.
std::vector<LinhaMovimento> EntradasDoPeriodo(plat::db::Conexao& c, const QDate& inicio,
                                              const QDate& fim, int nfiscal);
// Exits of the period that are not VEND 1 (invoice 0 = all, empty code = all).
std::vector<LinhaMovimento> SaidasDoPeriodo(plat::db::Conexao& c, const QDate& inicio,
                                            const QDate& fim, int nfiscal, const QString& codigo);

struct LinhaMinimo {
    QString codigo, nome, unidade;
    int classe = 0;
    QVariant fornecedor;
    double estoque = 0, minimo = 0, custo = 0;
};
// Products at or below their minimum, by group and name.
std::vector<LinhaMinimo> AbaixoDoMinimo(plat::db::Conexao& c, int grupo);

struct LinhaValidade {
    QString codigo, classe, nome, fornecedor, unidade;
    double estoque = 0, entrada = 0, saida = 0, custo = 0;
    QDate validade;
};
// Products whose expiry is on or before `dia` and whose stock on that day does not round to
// 0,0, in code order. `progresso` gets the position and the count.
std::vector<LinhaValidade> ProdutosVencidos(plat::db::Conexao& c, const QDate& dia,
                                            const std::function<void(int, int)>& progresso = {});

// ---- Movement card and movement per customer ---------------------------------------------

// A product code as typed: six digits when it is a whole number, else trimmed.
QString CodigoDoProduto(const QString& texto);

struct LinhaFicha {
    QDate data;
    QString historico;
    double entrada = 0, saida = 0;
    QVariant pedido;
};
struct Ficha {
    double inicial = 0;  // before the period, undated rows included
    std::vector<LinhaFicha> linhas;
};
Ficha FichaDoProduto(plat::db::Conexao& c, const QString& codigo, const QDate& inicio,
                     const QDate& fim);

struct FiltroCliente {
    int cliente = 0;
    int caixaDe = 0, caixaAte = 0;
    bool sintetico = true;
    bool somenteContaCorrente = false;
    QString produto;  // "0" or empty: every product
};
struct LinhaCliente {
    QString chave, nome;
    QVariant caixa;
    QDate data;
    double saida = 0, valor = 0;
};
std::vector<LinhaCliente> MovimentoDoCliente(plat::db::Conexao& c, const FiltroCliente& f,
                                             const std::function<void(int, int)>& progresso = {});

// ---- Most sold ---------------------------------------------------------------------------

struct LinhaVendido {
    QString codigo, nome;
    QDate data;
    double quantidade = 0, total = 0;
};
// Exits of the period per product (waiter 0 = all), the largest quantity first.
std::vector<LinhaVendido> MaisVendidos(plat::db::Conexao& c, const QDate& inicio, const QDate& fim,
                                       int vendedor);

// ---- Price list, code listing and price update -------------------------------------------

struct LinhaProduto {
    QString codigo, nome, unidade;
    int classe = 0;
    double valor = 0;
};
// By group, then code (price list) or name (code listing).
std::vector<LinhaProduto> TabelaDeVenda(plat::db::Conexao& c, int grupo);
std::vector<LinhaProduto> ListagemGeral(plat::db::Conexao& c, int grupo);
// The group's name in TIPOS; empty when none.
QString NomeDoGrupo(plat::db::Conexao& c, int grupo);

enum class Preco { Venda, Custo };
// Multiplies the prices of the group (0 = all) by 1 + percentual / 100, rounded to cents, in
// one statement and one transaction: on failure nothing changes and it throws (a product
// another workstation keeps as plat::db::Ocupado(kPrecosEmUso)). Answers the products changed.
inline const QString kPrecosEmUso = QStringLiteral(
    "Há produtos em uso em outra estação. Nenhum preço foi alterado; tente de novo.");
int AtualizaPrecos(plat::db::Conexao& c, Preco qual, int grupo, double percentual);

// ---- Movement by customer, supplier and cost centre --------------------------------------

enum class ValorCliente { Custo, Venda, Medio };
struct LinhaSaidaCliente {
    QString codigo, nome, unidade, historico, locacao;
    QDate data;
    QVariant classe;
    double saida = 0, valor = 0;
};
std::vector<LinhaSaidaCliente> SaidasDoCliente(plat::db::Conexao& c, int cliente,
                                               const QDate& inicio, const QDate& fim,
                                               ValorCliente valor);

struct LinhaFornecedor {
    QString codigo, nome, unidade;
    int fornecedor = 0;
    double entrada = 0, saida = 0, custo = 0;
};
std::vector<LinhaFornecedor> MovimentoDoFornecedor(plat::db::Conexao& c, int fornecedor,
                                                   const QDate& inicio, const QDate& fim);

struct LinhaCentro {
    QString codigo, nome;
    int classe = 0;
    double saida = 0, custo = 0;
};
// Exits of the period per product of one cost centre (none: every row), by group.
std::vector<LinhaCentro> SaidasDoCentro(plat::db::Conexao& c, std::optional<int> centro,
                                        const QDate& inicio, const QDate& fim);
