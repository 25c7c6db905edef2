/*
 * Builds and fills the printed statement of a cash account. The constructor lays out the bands and
 * attaches callbacks; Preenche then supplies the opening balance, the two header lines and the
 * rows, so it has to run before the report is shown. While the detail band prints, each row
 * updates the running balance and the two totals held in the object, and the summary band prints
 * what they have reached. Bands, rows and callbacks are tied together by column and element names
 * given as text, so renaming one side requires renaming the other.
 */
#include "finance/UnitImpQui.h"

#include "finance/Formularios.h"

#include "foundation/UnitTabela.h"
#include "platform/text/Datas.h"
#include "platform/text/Numeros.h"

using namespace plat::report;

namespace {

QString Valor(double v) {
    return plat::text::formataFloat(QStringLiteral("0.00"), v);
}

}  // namespace

// The callbacks registered here capture this, so the object must stay at one address while the
// report exists.
TFormImpQui::TFormImpQui()
    : TabExtrato(QStringList{"Data", "Historico", "Debito", "Credito", "Desp"}) {
    auto& r = QuickRep1;
    PreparaRelatorio(r, "Extrato do Caixa", Papel::A4, &TabExtrato);

    auto& cab = r.cabecalhoPagina(36.8);
    cab.rotulo("Extrato do Caixa", 69.8, 1.3).nome("titulo").tamanhoFonte(13).negrito();
    // The inner closure keeps its own copy of the column name and reads TabEmpresa when it is
    // called, not while the layout is built. An inactive or empty table gives a blank field.
    const auto empresa = [](const QString& coluna) {
        return [coluna] {
            auto& emp = Tabela().TabEmpresa;
            return emp.ativo() && !emp.vazio() ? emp.texto(coluna) : QString();
        };
    };
    cab.rotulo("EMPRESA", 2.1, 6.3);
    cab.calculado(empresa("EMPRESA"), 23.3, 6.3).nome("empresa");
    cab.rotulo("ENDEREÇO", 2.1, 10.6);
    cab.calculado(empresa("ENDERECO"), 23.3, 10.6).nome("endereco");
    cab.rotulo("CIDADE", 2.1, 14.8);
    cab.calculado(empresa("CIDADE"), 23.3, 14.8).nome("cidade");
    cab.rotulo("ESTADO", 101.6, 14.8);
    cab.calculado(empresa("ESTADO"), 118.5, 14.8).nome("estado");
    // Created without text; Preenche finds this element and "conta" by name.
    cab.rotulo(QString(), 2.1, 19.1).nome("periodo");
    cab.rotulo("DATA", 112.2, 19.1);
    cab.dataHora(124.9, 19.1).nome("impresso").mascara("dd/MM/yy HH:mm:ss");
    cab.rotulo(QString(), 2.1, 23.3).nome("conta");
    const double largura = r.pagina().larguraUtil();
    cab.linha(0, 27.5, largura);
    cab.linha(0, 33.9, largura);
    const struct {
        const char* texto;
        double x;
    } titulos[] = {{"Data", 2.1},      {"Cod Desp.", 19.1}, {"Histórico", 36.0},
                   {"Crédito", 107.9}, {"Débito", 135.5},   {"Saldo", 163.0}};
    for (const auto& t : titulos) cab.rotulo(QString::fromUtf8(t.texto), t.x, 29.6);

    auto& det = r.detalhe(5.3);
    // A null date prints as blank instead of going through the date formatter.
    det.campo("Data", 2.1, 0).nome("data").formato([](const QVariant& v) {
        return v.isNull() ? QString() : plat::text::formataData(v.toDate());
    });
    det.campo("Desp", 19.1, 0).nome("desp");
    det.campo("Historico", 36.0, 0).nome("historico");
    det.rotulo(QString(), 116.9, 0).nome("credito").direita();
    det.rotulo(QString(), 145.5, 0).nome("debito").direita();
    det.rotulo(QString(), 178.1, 0).nome("saldo").direita();
    // With 100.00 carried in, a credit of 50.00 prints the balance 150.00 and a debit of 30.00
    // after it prints 120.00; the summary then shows 50.00, 30.00 and 120.00. The balance depends
    // on the rows being printed in order.
    det.antesImprimir([this](Banda& b) {
        const double debito = b.valor("Debito").toDouble();
        const double credito = b.valor("Credito").toDouble();
        saldo_ += credito - debito;
        totalDebito_ += debito;
        totalCredito_ += credito;
        b.elemento("credito").texto(Valor(credito));
        b.elemento("debito").texto(Valor(debito));
        b.elemento("saldo").texto(Valor(saldo_));
    });

    auto& res = r.resumo(7.1);
    res.rotulo(QString(), 116.7, 2.1).nome("totalCredito").direita();
    res.rotulo(QString(), 146.3, 2.1).nome("totalDebito").direita();
    res.rotulo(QString(), 178.1, 2.1).nome("saldoFinal").direita();
    res.antesImprimir([this](Banda& b) {
        b.elemento("totalCredito").texto(Valor(totalCredito_));
        b.elemento("totalDebito").texto(Valor(totalDebito_));
        b.elemento("saldoFinal").texto(Valor(saldo_));
    });
    // Every run starts from the balance carried in, so a second layout counts nothing twice.
    r.aoIniciar([this] {
        saldo_ = saldoAnterior_;
        totalCredito_ = totalDebito_ = 0;
    });
}

void TFormImpQui::Preenche(const QString& linhaConta, const QString& linhaPeriodo,
                           double saldoAnterior, const std::vector<Lancamento>& lancamentos) {
    // Kept apart from saldo_, which changes during printing, so that aoIniciar can restore the
    // opening balance. It is not added as a row.
    saldoAnterior_ = saldoAnterior;
    auto& cab = QuickRep1.cabecalhoPagina();
    cab.elemento("conta").texto(linhaConta);
    cab.elemento("periodo").texto(linhaPeriodo);
    for (const Lancamento& l : lancamentos)
        TabExtrato.linha({l.data, l.historico, l.debito, l.credito, l.desp});
}
