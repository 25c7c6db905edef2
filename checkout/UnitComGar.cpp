/*
 * Asks for a waiter, a register range and a commission rate, then reports the sales per register
 * and the commission on their sum. The window adds its own fields to the grid of JanelaCaixa, and
 * the print button reads the sales once and hands them to one of two outputs: a previewed
 * TFormComGarQui or plain text lines sent through a print buffer. The report form computes the
 * commission itself from the rows it is given.
 */
#include "checkout/UnitComGar.h"

#include "foundation/Busca.h"
#include "foundation/Impressao.h"
#include "foundation/ListaGarcons.h"
#include "foundation/Rotinas.h"
#include "foundation/UnitLogon.h"
#include "platform/text/Numeros.h"
#include "platform/ui/Campos.h"
#include "platform/ui/Guarda.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using namespace plat::report;

namespace {

const JanelaCaixa::Forma kForma{
    .titulo = "Relatorio de Comissão", .rotulo = "Caixas de Numero", .entre = "a", .campos = 2};

}  // namespace

TFormComGar::TFormComGar(QWidget* parent) : JanelaCaixa(kForma, parent) {
    setObjectName("TFormComGar");
    // The range fields and both buttons belong to the base window; these members are only shorter
    // ways to reach them, and kForma must keep two fields for campo(1).
    Edit2 = campo(0);
    Edit3 = campo(1);
    BitBtn2 = botaoImprimir();
    BitBtn1 = botaoRetornar();
    ComboBox1 = new QComboBox;
    Edit1 = new QLineEdit("0");
    Edit1->setMaxLength(10);
    RadioGroup1 = new GrupoRadio("| Tipo do Relatório |",
                                 {"40 Colunas Matricial", "80 Colunas Jato de Tinta"});
    RadioGroup1->DefineItemIndex(1);
    grade()->addWidget(new QLabel("Funcionario"), 1, 0);
    grade()->addWidget(ComboBox1, 1, 1, 1, 5);
    grade()->addWidget(new QLabel("Comissao"), 2, 0);
    grade()->addWidget(Edit1, 2, 1);
    grade()->addWidget(RadioGroup1, 3, 0, 1, 6);
    PreencheGarcons(ComboBox1, Logon(), 5, OrdemGarcons::Tabela);

    plat::ui::VirgulaDecimal(Edit1);
    plat::ui::EnterFaz(Edit1, [this] { Edit1Enter(); });
    plat::ui::Liga(BitBtn2, &QPushButton::clicked, this, &TFormComGar::BitBtn2Click);
}

// Enter turns an unreadable or negative rate into 0 before moving on. A direct click on the print
// button skips this step.
void TFormComGar::Edit1Enter() {
    if (!plat::text::lePercentual(Edit1->text(), plat::text::Sinal::NaoNegativo))
        Edit1->setText("0");
    plat::ui::Foca(BitBtn2);
}

void TFormComGar::BitBtn2Click() {
    // With no waiter chosen the report is drawn for code 1.
    const int garcom = GarcomEscolhido(ComboBox1).value_or(1);
    // Enabled again whatever happens, so that a mistyped field can be mended.
    const BotaoOcupado ocupado(BitBtn2);
    const auto vendas =
        VendasGarcomPorCaixa(Logon(), garcom, CaixaDoCampo(Edit2), CaixaDoCampo(Edit3));
    // Index 1 is the 80-column choice, preset in the constructor; any other index falls through to
    // the text output.
    if (RadioGroup1->ItemIndex() == 1) {
        TFormComGarQui form(vendas, "Caixa do periodo de:" + Edit2->text() + " a " + Edit3->text(),
                            TaxaDigitada(Edit1->text()));
        form.QuickRep1.visualiza();
        return;
    }
    BufferImpressao impdervo;
    PreparaBuffer(impdervo, Chamador::Comissao);
    for (const QString& l : TextoComissao(ComboBox1->currentText(), vendas, Edit1->text()))
        impdervo.adiciona(l);
    Imprime(impdervo, Chamador::Comissao);
}

namespace {

// Shapes the sales as a query result, which is what FormularioCaixa takes. The values of each row
// must keep the order of the column names.
plat::db::Resultado Linhas(const std::vector<VendaCaixa>& vendas) {
    std::vector<QVector<QVariant>> l;
    for (const auto& v : vendas) l.push_back({v.caixa, v.data, v.valor});
    return plat::db::Resultado({"CAIXA", "DATA", "VALOR"}, std::move(l), 0);
}

}  // namespace

TFormComGarQui::TFormComGarQui(const std::vector<VendaCaixa>& vendas, const QString& periodo,
                               double taxa)
    : FormularioCaixa(Linhas(vendas)) {
    cabecalho("RELATÓRIO DE VENDA - COMISSÃO SOBRE VENDAS", Papel::Carta, {periodo});
    ColunasCaixa(QuickRep1, {{"CAIXA", "CAIXA", 0},
                             {"DATA", "DATA", 30, false, FormatoData()},
                             {"VALOR", "VALOR", 100, true, FormatoValor("0.00")}});
    Banda& soma = TotaisCaixa(QuickRep1, "Total", {{"total", 100, "0.00", ParcelaCampo("VALOR")}});
    // Summed here as well because the commission needs the figure now, while the band adds up its
    // own total from the VALOR field.
    double total = 0;
    for (const auto& v : vendas) total += v.valor;
    // The rate as typed, not its one-decimal label: 2,75 % pays 2,75 %.
    soma.altura(14);
    soma.rotulo("Comissão", 0, 7).negrito();
    soma.rotulo(FormataNumero("#0.0", 5, taxa).trimmed(), 40, 7).nome("taxa").direita();
    soma.rotulo("%", 42, 7);
    // Sales of 200 at 2.75 give 200 * 2.75 / 100 = 5.50; the rounded label, 2.8, would give 5.60.
    soma.rotulo(FormataNumero("0.00", 0, total * taxa / 100), 100, 7)
        .nome("comissao")
        .direita()
        .negrito();
}
