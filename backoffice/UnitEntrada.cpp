/*
 * Asks for a period and an optional invoice number and previews the stock entries that match,
 * grouped by product. The dialog checks the input, runs the query and hands the rows to a report
 * object built on the spot. That object wires its bands once in the constructor, receives the data
 * through Preenche, and adds up its totals while the bands print.
 */
#include "backoffice/UnitEntrada.h"

#include "backoffice/Avisos.h"

#include "foundation/UnitLogon.h"
#include "platform/text/Numeros.h"
#include "platform/ui/Campos.h"
#include "platform/ui/Guarda.h"

#include <QLineEdit>
#include <QPushButton>

using namespace plat::report;

// The column names fix the order in which Preenche must list its values, since rows are filled by
// position. The band callbacks capture this, so they are tied to this one object, and a copy would
// still update the totals of the first.
TFormEntQui::TFormEntQui()
    : linhas_({"Codigo", "Data", "Nome", "NFiscal", "Entrada", "Valor", "Historico"}) {
    double y = 0;
    CabecalhoEstoque(QuickRep1, "Controle de Estoque - Relatorio de Entradas", y, 0);
    QuickRep1.fontePadrao().familia = QStringLiteral("Lucida Console");
    LinhaDoCabecalho(QuickRep1, y, "PERIODO DE", "periodo", 25, "nota", 100);
    QuickRep1.dados(&linhas_);
    auto& col = QuickRep1.cabecalhoColunas(6);
    // Headings marked with '>' share their x with the right-aligned fields of the detail band,
    // such as 18 for the code, so moving one means moving the other.
    Colunas(col, 1,
            {{">CODIGO", 18},
             {"DATA", 22},
             {"PRODUTO", 42},
             {">NF", 112},
             {">Entrada", 136},
             {">Valor", 160},
             {">Valor", 190}});
    col.moldura(false, true, false, false);

    // Rows of one product must arrive together; a code that came back later would open a second
    // group with its own subtotal.
    auto& g = QuickRep1.grupo("Codigo", 5, 6);
    g.cabecalho().rotulo("Produto", 0, 0.5).negrito().tamanhoFonte(8);
    g.cabecalho().campo("Codigo", 20, 0.5).nome("grupo").tamanhoFonte(8);
    g.rodape().rotulo(QString(), 190, 1).nome("grupoValor").direita().tamanhoFonte(8);
    // The subtotal is written before it is zeroed. Without the reset the next product would start
    // from this one's sum.
    g.rodape().antesImprimir([this](Banda& b) {
        b.elemento("grupoValor").texto(Numero(kMascaraValor, produto_));
        produto_ = 0;
    });

    auto& d = QuickRep1.detalhe(4);
    d.campo("Codigo", 18, 0).nome("codigo").direita().tamanhoFonte(7);
    d.campo("Data", 22, 0).nome("data").tamanhoFonte(7).formato(TextoData);
    d.campo("Nome", 42, 0).nome("nome").tamanhoFonte(7);
    d.campo("NFiscal", 112, 0).nome("nf").direita().tamanhoFonte(7);
    d.campo("Entrada", 136, 0)
        .nome("entrada")
        .direita()
        .tamanhoFonte(7)
        .formato(FormatoNumero("####0.0##"));
    d.campo("Valor", 160, 0)
        .nome("unitario")
        .direita()
        .tamanhoFonte(7)
        .formato(FormatoNumero("####0.00"));
    d.rotulo(QString(), 190, 0).nome("valor").direita().tamanhoFonte(7);
    // The row value is not in the data but worked out here: 12 units at 2.50 give 30, which goes
    // into both the product and the grand total.
    d.antesImprimir([this](Banda& b) {
        const double v = b.valor("Entrada").toDouble() * b.valor("Valor").toDouble();
        b.elemento("valor").texto(Numero(kMascaraValor, v));
        produto_ += v;
        geral_ += v;
    });

    ResumoTotal(QuickRep1, "Total", 136, 190, kMascaraValor, geral_);
    // Starting from zero at each run keeps a second rendering of the same report from adding to
    // the sums of the first.
    QuickRep1.aoIniciar([this] { produto_ = geral_ = 0; });
}

// An invoice number of 0 stands for all invoices and leaves the note in the page header blank. The
// two header elements exist because the constructor created them under these names.
void TFormEntQui::Preenche(const QString& periodo, int nfiscal,
                           const std::vector<LinhaMovimento>& linhas) {
    QuickRep1.cabecalhoPagina().elemento("periodo").texto(periodo);
    QuickRep1.cabecalhoPagina().elemento("nota").texto(
        nfiscal != 0 ? "Nota fiscal n." + QString::number(nfiscal) : QString());
    for (const auto& l : linhas)
        linhas_.linha({l.codigo, l.data, l.nome, l.nfiscal, l.quantidade, l.valor, l.historico});
}

TFormEntrada::TFormEntrada(QWidget* parent) : QDialog(parent) {
    setObjectName("TFormEntrada");
    setWindowTitle("Listagem de Entrada no estoque");
    Edit1 = new QLineEdit;
    MaskEdit1 = CampoPeriodo();
    MaskEdit2 = CampoPeriodo();
    BitBtn2 = BotaoImprimir();
    BitBtn1 = new QPushButton("&Retorna");
    MontaJanelaEstoque(this,
                       {{"Nota Fiscal N", ComNota(Edit1, "(p/todas nf, não informar)")},
                        {"Periodo de", LinhaPeriodo(MaskEdit1, MaskEdit2)}},
                       {BitBtn2, BitBtn1});
    plat::ui::EnterVai(Edit1, MaskEdit1);
    plat::ui::EnterVai(MaskEdit2, BitBtn2);
    // BitBtn2Click disables the print button; entering either date box makes it available again.
    for (QLineEdit* e : {MaskEdit1, MaskEdit2})
        plat::ui::AoEntrar(e, [this] { BitBtn2->setEnabled(true); });
    connect(BitBtn1, &QPushButton::clicked, this, &QDialog::reject);
    plat::ui::SaiDaJanela(BitBtn1);
    plat::ui::Liga(BitBtn2, &QPushButton::clicked, this, &TFormEntrada::BitBtn2Click);
}

void TFormEntrada::BitBtn2Click() {
    QDate de, ate;
    // A refused period returns before the button is disabled, so the user can correct the dates
    // and print at once.
    if (!PeriodoOuErro(MaskEdit1, MaskEdit2, de, ate)) return;
    BitBtn2->setEnabled(false);
    // An empty or non-numeric box counts as 0, meaning all invoices, and the 0 is written back so
    // the user sees what was used.
    const int nf = plat::text::leInteiro(Edit1->text().trimmed()).value_or(0);
    Edit1->setText(QString::number(nf));
    TFormEntQui form;
    form.Preenche(MaskEdit1->text() + " a " + MaskEdit2->text(), nf,
                  EntradasDoPeriodo(Logon(), de, ate, nf));
    form.QuickRep1.visualiza();
    accept();
}
