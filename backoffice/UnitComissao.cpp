/*
 * Asks for a range of registers, a waiter and a layout, then prints that waiter's service charge.
 * BitBtn2Click runs one query through TaxasGarcom and gives its result to one of two outputs: the
 * wide page built by TFormcomissaoQui, or text lines gathered in a print buffer. The waiter's name
 * comes from the combo box text, not from the query, in both.
 */
#include "backoffice/UnitComissao.h"

#include "backoffice/CadastroCodigo.h"
#include "backoffice/RelatoriosFuncionarios.h"
#include "foundation/Busca.h"
#include "foundation/CampoCaixa.h"
#include "foundation/Impressao.h"
#include "foundation/ListaGarcons.h"
#include "foundation/UnitLogon.h"
#include "platform/ui/Campos.h"
#include "platform/ui/Guarda.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

using namespace plat::report;

TFormComissao::TFormComissao(QWidget* parent) : QDialog(parent) {
    setObjectName("TFormComissao");
    setWindowTitle("Relatorio de taxa de serviço");
    Edit1 = new QLineEdit("0");
    Edit2 = new QLineEdit("0");
    SpeedButton1 = new QToolButton;
    SpeedButton2 = new QToolButton;
    // Nine digits at most: 999999999 still fits a 32-bit int, while a tenth digit could go past
    // 2147483647.
    for (QLineEdit* e : {Edit1, Edit2}) e->setMaxLength(9);
    for (QToolButton* b : {SpeedButton1, SpeedButton2}) b->setText("...");
    ComboBox1 = new QComboBox;
    RadioGroup1 = new GrupoRadio("| Tipo do Relatório |",
                                 {"40 Colunas Matricial", "80 Colunas Jato de Tinta"});
    // Index 0 is the 40-column layout and 1 the wide one; BitBtn2Click tests for 1, so the order
    // of the captions matters.
    RadioGroup1->DefineItemIndex(0);
    BitBtn2 = new QPushButton("Imprimir");
    BitBtn2->setToolTip(DicaImprimirRelatorio);
    BitBtn3 = new QPushButton("Retornar");
    auto* painel = new QGroupBox("Relatorio Comissão");
    auto* g = new QGridLayout(painel);
    g->addWidget(new QLabel("Caixa de Numero"), 0, 0);
    g->addWidget(Edit1, 0, 1);
    g->addWidget(SpeedButton1, 0, 2);
    g->addWidget(new QLabel("a"), 0, 3);
    g->addWidget(Edit2, 0, 4);
    g->addWidget(SpeedButton2, 0, 5);
    g->addWidget(new QLabel("Garçon"), 1, 0);
    g->addWidget(ComboBox1, 1, 1, 1, 5);
    g->addWidget(RadioGroup1, 2, 0, 1, 6);
    auto* botoes = plat::ui::LinhaDeBotoes({BitBtn2, BitBtn3});
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(painel);
    layout->addLayout(botoes);

    PreencheGarcons(ComboBox1, Logon(), 5, OrdemGarcons::Tabela);
    LigaCampoCaixa(Edit1, SpeedButton1, Edit2, ConfereCaixa::Sim, TeclasCaixa::Digitos);
    LigaCampoCaixa(Edit2, SpeedButton2, BitBtn2, ConfereCaixa::Sim, TeclasCaixa::Digitos);
    plat::ui::EnterVai(ComboBox1, BitBtn2);
    plat::ui::Liga(BitBtn2, &QPushButton::clicked, this, &TFormComissao::BitBtn2Click);
    connect(BitBtn3, &QPushButton::clicked, this, &QDialog::close);
    plat::ui::SaiDaJanela(BitBtn3);
}

// The query runs before the layout is chosen, so both layouts show the same rows for the same
// input.
void TFormComissao::BitBtn2Click() {
    // The item's own code; an empty list fails as a code that is not a number.
    const auto escolhido = GarcomEscolhido(ComboBox1);
    // Without a chosen item the first five characters of the visible text are read as the code:
    // "00012 ANA" gives "00012".
    const int garcom = escolhido ? *escolhido : CodigoDigitado(ComboBox1->currentText().left(5));
    const auto taxas =
        TaxasGarcom(Logon(), garcom, CodigoDigitado(Edit1->text()), CodigoDigitado(Edit2->text()));
    if (RadioGroup1->ItemIndex() == 1) {
        // The wide layout always previews, whatever the print destination.
        TFormcomissaoQui form(taxas, "Caixa do periodo de:" + Edit1->text() + " a " + Edit2->text(),
                              ComboBox1->currentText());
        // The form is a local object and is destroyed on return, so the preview has to be finished
        // when this call comes back.
        form.QuickRep1.visualiza();
        return;
    }
    // The buffer is prepared before any line goes in, and the same Chamador value is given to the
    // preparation and to the printing.
    BufferImpressao impdervo;
    PreparaBuffer(impdervo, Chamador::Comissao);
    for (const QString& l : TextoTaxaServico(ComboBox1->currentText(), taxas)) impdervo.adiciona(l);
    Imprime(impdervo, Chamador::Comissao);
}

// The result is moved into the base class, so the parameter must not be read in the body; the
// report takes its rows from the base.
TFormcomissaoQui::TFormcomissaoQui(plat::db::Resultado taxas, const QString& periodo,
                                   const QString& garcom)
    : FormularioCaixa(std::move(taxas)) {
    cabecalho("RELATÓRIO DE VENDA - TAXA DE SERVIÇO", Papel::Carta, {periodo});
    // Each entry gives the heading, the column it reads and its position. Heading and column
    // differ in places: NOTA reads CONTROLE and TAXA reads TENT.
    ColunasCaixa(QuickRep1, {{"CAIXA", "CAIXA", 0},
                             {"DATA", "DATA", 20, false, FormatoData()},
                             {"NOTA", "CONTROLE", 45, false, FormatoValor("0")},
                             {"GARCON", "CODIGO", 70},
                             {"TAXA", "TENT", 190, true, FormatoValor("0.00")}});
    // Prints the waiter's text in place of the code on each row, ignoring the row's value; this
    // holds because the query is for one waiter. The text is captured by value, since the
    // formatter runs after this constructor has returned. The column must already exist to be
    // found by name.
    QuickRep1.detalhe().elemento("codigo").formato([garcom](const QVariant&) { return garcom; });
    // Sums TENT, the column printed under TAXA, and sets it at the same 190 so that the total
    // falls beneath its figures.
    TotaisCaixa(QuickRep1, "Total", {{"total", 190, "0.00", ParcelaCampo("TENT")}});
}
