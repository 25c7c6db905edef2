#pragma once

#include "foundation/CabecalhoRelatorio.h"
#include "platform/db/Banco.h"
#include "platform/report/FonteDados.h"
#include "platform/report/Relatorio.h"

#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <initializer_list>
#include <memory>
#include <vector>

// What the small cash and staff report forms share: the rows of one query walked in their
// order, the company row for the form's life, one line of columns and totals in the summary.
class FormularioCaixa {
  public:
    explicit FormularioCaixa(plat::db::Resultado linhas);
    FormularioCaixa(const FormularioCaixa&) = delete;
    FormularioCaixa& operator=(const FormularioCaixa&) = delete;
    virtual ~FormularioCaixa() = default;

    plat::report::Relatorio QuickRep1;

  protected:
    const plat::db::Resultado& linhas() const { return linhas_; }
    // The page header of CabecalhoCaixa with the form's own lines below it, named "linha1",
    // "linha2"... (their texts may change before each run).
    plat::report::Banda& cabecalho(const QString& titulo, plat::report::Papel papel,
                                   const QStringList& linhas, int extras = SemLinhas);

  private:
    EmpresaDoRelatorio empresa_;
    plat::db::Resultado linhas_;
    plat::report::FonteResultado fonte_;
};

using FormatoCampo = std::function<QString(const QVariant&)>;
// FormataNumero of the pattern, blanks trimmed; a null value prints empty.
FormatoCampo FormatoValor(const QString& padrao);
// dd/mm/yy.
FormatoCampo FormatoData();

struct ColunaCaixa {
    QString titulo;
    QString campo;  // the element is named after it, in small letters
    double x;       // the right edge when right-aligned
    bool direita = false;
    FormatoCampo formato = {};
};
// The column titles (a rule below) and the detail band, one line per row.
plat::report::Banda& ColunasCaixa(plat::report::Relatorio& r,
                                  std::initializer_list<ColunaCaixa> colunas);

struct TotalCaixa {
    QString nome;
    double x;  // right edge
    QString padrao;
    // What the detail band adds for its row.
    std::function<double(plat::report::Banda&)> parcela;
};
// The parcel of a field.
std::function<double(plat::report::Banda&)> ParcelaCampo(const QString& campo);
// The summary: `rotulo` and each total at its column. The totals start at zero on every run,
// so printing again from the preview gives the same figures. Uses the detail's callback.
plat::report::Banda& TotaisCaixa(plat::report::Relatorio& r, const QString& rotulo,
                                 std::vector<TotalCaixa> totais);
