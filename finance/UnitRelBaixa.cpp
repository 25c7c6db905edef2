/*
 * Lists the customers in debit with their balances and a grand total. The window's button
 * recalculates the balances, fetches the debtors, fills a temporary report object and sends it to
 * the output chosen in the radio group. The report object owns both the layout and its rows, so it
 * has to exist until Emite returns.
 */
#include "finance/UnitRelBaixa.h"

#include "finance/Formularios.h"
#include "finance/RelatorioFinanceiro.h"
#include "foundation/Busca.h"
#include "foundation/Rotinas.h"
#include "foundation/UnitLogon.h"
#include "platform/ui/Campos.h"
#include "platform/ui/Guarda.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

using namespace plat::report;

namespace {

QString Saldo(double v) {
    return FormataNumero(QStringLiteral("#,##0.00"), 12, v);
}

}  // namespace

// Column titles, the rule and the band height are all placed relative to y, below the common
// heading. The rule sits at y + 5 and the band ends at y + 6, leaving one unit before the first
// row.
TFormRelRBaiQui::TFormRelRBaiQui() : linhas_(QStringList{"Codigo", "Nome", "LIMITE"}) {
    double y = 0;
    auto& cab = CabecalhoFinanceiro(QuickRep1, "Contas a Receber - Relatório de clientes em débito",
                                    Papel::Carta, y);
    DefineLinhaCabecalho(QuickRep1, QString(), QString());
    // The report is given a pointer to linhas_, so the rows must live as long as it prints.
    QuickRep1.dados(&linhas_);
    cab.rotulo("CODIGO", 0, y).negrito();
    cab.rotulo("CLIENTE", 25, y).negrito();
    cab.rotulo("SALDO DEVEDOR", 180, y).negrito().direita();
    cab.linha(0, y + 5, QuickRep1.pagina().larguraUtil());
    cab.altura(y + 6);

    auto& det = QuickRep1.detalhe(5);
    det.campo("Codigo", 0, 0).nome("codigo");
    det.campo("Nome", 25, 0).nome("nome");
    det.campo("LIMITE", 180, 0)
        .nome("saldo")
        .direita()
        .familia("Lucida Console")
        .formato([](const QVariant& v) { return Saldo(v.toDouble()); });

    auto& res = QuickRep1.resumo(7);
    res.linha(0, 0.5, QuickRep1.pagina().larguraUtil());
    res.rotulo("TOTAL GERAL", 25, 1.5).negrito();
    res.rotulo(QString(), 180, 1.5).nome("total").direita().familia("Lucida Console");
}

// The values of each row follow the column order given in the constructor: code, name, balance.
// The total is summed here and stored as text before printing, so laying out the report twice
// cannot change it: 100.50 and 49.50 give 150.00 each time. An empty list prints a total of zero.
void TFormRelRBaiQui::Preenche(const std::vector<Devedor>& devedores) {
    double total = 0;
    for (const Devedor& d : devedores) {
        linhas_.linha({d.codigo, d.nome, d.saldo});
        total += d.saldo;
    }
    QuickRep1.resumo().elemento("total").texto(Saldo(total));
}

TFormRelBaixa::TFormRelBaixa(QWidget* parent) : QDialog(parent) {
    setObjectName("TFormRelBaixa");
    setWindowTitle(".: Listagem de Débito :.");
    Label2 = new QLabel;
    RadioGroup1 = OpcaoSaida();
    BitBtn2 = new QPushButton("&Imprimir");
    BitBtn1 = new QPushButton("&Retornar");
    auto* campos = new QVBoxLayout;
    campos->addWidget(Label2);
    campos->addWidget(RadioGroup1);
    MontaJanela(this, campos, {BitBtn2, BitBtn1});
    plat::ui::Liga(BitBtn2, &QPushButton::clicked, this, &TFormRelBaixa::BitBtn2Click);
    connect(BitBtn1, &QPushButton::clicked, this, &QDialog::reject);
    plat::ui::SaiDaJanela(BitBtn1);
}

void TFormRelBaixa::BitBtn2Click() {
    Desabilitado(BitBtn2, [this] {
        // Has to come before ClientesEmDebito, which would otherwise list balances from before the
        // recalculation.
        RecalculaLimites(Logon());
        TFormRelRBaiQui form;
        form.Preenche(ClientesEmDebito(Logon()));
        Emite(form.QuickRep1, RadioGroup1);
    });
    // Closes the window once the listing has been issued, even if there were no debtors.
    accept();
}
