#pragma once

#include "foundation/CabecalhoRelatorio.h"  // OpcaoSaida and Emite, for older includes
#include "platform/db/Banco.h"
#include "platform/report/Relatorio.h"

#include <QDate>
#include <QString>
#include <QVariant>

#include <vector>

class GrupoRadio;

// What the payable listings share: the period query, the page header, the grouped body of the
// title forms and the choice "Opção" between printing at once and the preview.

// The date a listing selects and groups by.
enum class DataTitulo { Baixa, Vencimento, Emissao };

// Which titles by settlement: "So em aberto", "Baixados", "Todos".
enum class Situacao { Abertos, Baixados, Todos };

struct LinhaTitulo {
    QString duplicata;
    QVariant codigo;
    QString nome;
    QDate emissao, vencimento, baixa;
    double valor = 0;
    double juros = 0;
    QVariant tipo;
};

struct FiltroTitulos {
    DataTitulo data = DataTitulo::Vencimento;
    QDate inicio, fim;
    int fornecedor = 0;  // 0: every supplier
    int tipo = 0;        // settlement type; 0: every type
    Situacao situacao = Situacao::Todos;
    bool receber = false;  // the receivables (RECARQ): `fornecedor` is then a customer
    QString prefixo;       // only titles whose number begins with it
};

// The titles of the period by their date (both ends included), in date order.
std::vector<LinhaTitulo> TitulosDoPeriodo(plat::db::Conexao& c, const FiltroTitulos& f);

// A supplier code box: its trimmed text as a number, 0 when it is none (0 lists every one).
int CodigoDaCaixa(const QString& texto);

// The page header: the title, "EMPRESA" with the company's name, "PERIODO" and the print date.
// Answers the header band; `y` is where its free space starts.
plat::report::Banda& CabecalhoFinanceiro(plat::report::Relatorio& r, const QString& titulo,
                                         plat::report::Papel papel, double& y);
// "PERIODO": first date + " A " + second date, as typed.
void DefinePeriodo(plat::report::Relatorio& r, const QString& de, const QString& ate);

// The body of the four title listings: a group per date with its caption, a line per title,
// "TOTAL DO DIA" and "TOTAL GERAL".
class RelatorioTitulos {
  public:
    RelatorioTitulos(const QString& titulo, DataTitulo grupo, const QString& colunaNome);
    RelatorioTitulos(const RelatorioTitulos&) = delete;
    RelatorioTitulos& operator=(const RelatorioTitulos&) = delete;

    void Preenche(const QString& de, const QString& ate, const std::vector<LinhaTitulo>& linhas);

    plat::report::Relatorio QuickRep1;

  private:
    plat::report::FonteLinhas linhas_;
    double diaValor_ = 0, diaJuros_ = 0, geralValor_ = 0, geralJuros_ = 0;
};

// The header's line below the company's in place of "PERIODO" (the customer of a statement);
// an empty caption leaves the line out.
void DefineLinhaCabecalho(plat::report::Relatorio& r, const QString& rotulo, const QString& texto);
