#pragma once

#include "platform/db/Banco.h"
#include "platform/report/Relatorio.h"

#include <QString>

#include <map>

class GrupoRadio;

// What report forms share: the company row they show, opened for the
// life of the form, and a page header with the report's title and the company lines.
class EmpresaDoRelatorio {
  public:
    EmpresaDoRelatorio();
    ~EmpresaDoRelatorio();
    EmpresaDoRelatorio(const EmpresaDoRelatorio&) = delete;
    EmpresaDoRelatorio& operator=(const EmpresaDoRelatorio&) = delete;
};

// Lines some page headers carry below the company's.
enum LinhaCabecalho : int {
    SemLinhas = 0,
    LinhaData = 1,    // "DATA" with the print date and time
    LinhaPagina = 2,  // "Pagina" with the page number
};

// Sets the paper (portrait), caption and exports of a report form and fills its page
// header with the title and the lines "EMPRESA", "ENDEREÇO", "CIDADE", "ESTADO" and "CNPJ" of
// the company row, then the LinhaCabecalho lines asked for. Answers the header band; `y` is
// where its free space starts, in millimetres.
plat::report::Banda& CabecalhoCaixa(plat::report::Relatorio& r, const QString& titulo,
                                    plat::report::Papel papel, double& y, int linhas = SemLinhas);

// The four-line hint of a cash report's print button.
extern const QString DicaImprimirRelatorio;

// The payment forms of FORMAPAGA, NOME by CD.
std::map<int, QString> FormasPagamento(plat::db::Conexao& c);
// The name of the form with code `cd`; "Outros" when no form has it.
QString NomeFormaPagamento(const std::map<int, QString>& formas, int cd);

// The choice "Opção": "Impressora" or "Video/Impressora" (chosen).
GrupoRadio* OpcaoSaida();
// Prints at once or previews, as the choice says.
void Emite(plat::report::Relatorio& r, const GrupoRadio* opcao);
