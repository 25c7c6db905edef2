/*
 * Prints an employee's voucher statement with a running balance. The window adds a period to the
 * employee fields it inherits, fetches the movements together with the balance before the period,
 * and passes both to the report. The report starts from that balance, updates it before each row
 * prints, and shows the final value in the summary.
 */
#include "backoffice/UnitValeFic.h"

#include "backoffice/RelatoriosFuncionarios.h"
#include "foundation/Rotinas.h"
#include "foundation/UnitLogon.h"
#include "platform/text/Datas.h"
#include "platform/ui/Campos.h"
#include "platform/ui/Guarda.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace plat::report;
namespace ui = plat::ui;

TFormValeFic::TFormValeFic(QWidget* parent)
    : JanelaVales(".: Ficha de acompanhamento de débito :.", parent) {
    setObjectName("TFormValeFic");
    MaskEdit1 = new QLineEdit;
    MaskEdit2 = new QLineEdit;
    for (QLineEdit* e : {MaskEdit1, MaskEdit2}) ui::MascaraData(e);
    BitBtn1 = new QPushButton("Imprimir");
    BitBtn1->setAutoDefault(false);
    // The period goes into row 3 of the grid built by the base class, below the inherited fields.
    grade()->addWidget(new QLabel("Período"), 3, 0);
    grade()->addWidget(MaskEdit1, 3, 1);
    grade()->addWidget(new QLabel("a"), 3, 2);
    grade()->addWidget(MaskEdit2, 3, 3);
    // The cast is unchecked, so the base window must keep a QVBoxLayout as its main layout.
    static_cast<QVBoxLayout*>(layout())->addLayout(ui::LinhaDeBotoes({BitBtn1, BitBtn6}));
    ui::EnterVai(Edit1, MaskEdit1);
    ui::EnterVai(MaskEdit1, MaskEdit2);
    ui::EnterVai(MaskEdit2, BitBtn1);
    ui::Liga(BitBtn1, &QPushButton::clicked, this, &TFormValeFic::BitBtn1Click);
    // The window opens with no employee chosen; this comes after the widgets are in place.
    limpaFuncionario();
}

void TFormValeFic::BitBtn1Click() {
    // A missing or unreadable code becomes 0, and the query and the heading both use that number.
    const int n = codigo().value_or(0);
    const QDate de = plat::text::converteData(MaskEdit1->text());
    const QDate ate = plat::text::converteData(MaskEdit2->text());
    FichaVales f = FichaDeVales(Logon(), n, de, ate);
    // The rows are moved out of f, while the opening balance is a plain number and stays readable
    // beside them.
    TFormValeFicQui form(std::move(f.linhas), f.saldoAnterior,
                         QString::number(n) + " - " + Label4->text());
    form.QuickRep1.visualiza();
}

TFormValeFicQui::TFormValeFicQui(plat::db::Resultado linhas, double saldoAnterior,
                                 const QString& funcionario)
    : FormularioCaixa(std::move(linhas)) {
    QuickRep1.legenda("Ficha de Controle de Funcionário");
    QuickRep1.pagina().papel = Papel::Carta;
    QuickRep1.exportacoes(Exporta::Texto | Exporta::Html | Exporta::Planilha | Exporta::Rtf);
    // One row is enough, as the heading needs a single company name.
    const QString empresa =
        Logon().executa("select first 1 EMPRESA from EMPRESA").primeiro("EMPRESA").toString();
    auto& cab = QuickRep1.cabecalhoPagina(27);
    cab.rotulo("EMPRESA", 0, 0).negrito();
    cab.rotulo(empresa, 25, 0).nome("empresa");
    cab.rotulo("Ficha de Controle de Funcionário", 98, 7).centro().tamanhoFonte(14).negrito();
    cab.rotulo("DATA", 0, 15).negrito();
    cab.dataHora(25, 15).nome("momento").mascara("dd/MM/yy hh:mm:ss");
    cab.rotulo("Funcionario", 0, 20).negrito();
    cab.rotulo(funcionario, 25, 20).nome("funcionario");
    const FormatoCampo valor = FormatoValor("##0.00");
    Banda& det = ColunasCaixa(QuickRep1, {{"Data", "DATA", 0, false, FormatoData()},
                                          {"Historico", "HISTORICO", 25},
                                          {"Débito", "DEBITO", 130, true, valor},
                                          {"Crédito", "CREDITO", 160, true, valor}});
    QuickRep1.cabecalhoColunas().rotulo("Saldo", 190, 1).direita().negrito();
    det.calculado([this] { return FormataNumero("##0.00", 0, saldo_).trimmed(); }, 190, 0.5)
        .nome("saldo")
        .direita();
    // The opening balance shows only through the balance column; every run starts from it.
    QuickRep1.aoIniciar([this, saldoAnterior] { saldo_ = saldoAnterior; });
    // Debits raise the balance and credits lower it. From an opening 100, a debit of 30 shows 130
    // and a later credit of 50 shows 80. The update runs before the row prints, so the balance
    // includes that row.
    det.antesImprimir([this](Banda& b) {
        saldo_ += b.valor("DEBITO").toDouble() - b.valor("CREDITO").toDouble();
    });
    auto& soma = QuickRep1.resumo(8);
    soma.moldura(true, false, false, false);
    soma.rotulo("Total", 0, 1).negrito();
    // Despite its caption this is the closing balance, not a sum of a column: 80 in the example
    // above, or the opening balance when there are no rows.
    soma.calculado([this] { return FormataNumero("#0.00", 0, saldo_).trimmed(); }, 190, 1)
        .nome("total")
        .direita()
        .negrito();
}
