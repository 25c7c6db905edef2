/*
 * Prints what came in and went out for the products of one supplier over a period. The dialog
 * takes two dates and a supplier from a list, then fills a report object and previews it. In the
 * report each detail row adds its value to the group sum, the group footer passes that sum to the
 * grand total, and the summary shows the result.
 */
#include "backoffice/UnitEstFor.h"

#include "backoffice/Avisos.h"

#include "foundation/Rotinas.h"
#include "foundation/UnitLogon.h"
#include "platform/text/Datas.h"
#include "platform/ui/Campos.h"
#include "platform/ui/Guarda.h"
#include "platform/ui/Mensagem.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

using namespace plat::report;

namespace {
const QString kMascaraQuant1 = QStringLiteral("##,##0.0");
}  // namespace

// The column names do not all say what they hold: "Duplicata" carries the product code. Preenche
// fills the eight columns by position, so the two lists must change together.
TFormBalFor::TFormBalFor()
    : linhas_(
          {"Duplicata", "Nome", "fornecedor", "Unidade", "entrada", "saida", "Custo", "Todos"}) {
    double y = 0;
    // The returned header band is kept here because this report adds a date and time to it,
    // right-aligned at the usable page width.
    auto& cab = CabecalhoEstoque(QuickRep1, "Controle de Estoque - Balanço", y, 0, Papel::A4);
    QuickRep1.fontePadrao().familia = QStringLiteral("Lucida Console");
    cab.dataHora(QuickRep1.pagina().larguraUtil(), 9)
        .nome("data")
        .direita()
        .mascara("dd/MM/yy hh:mm");
    LinhaDoCabecalho(QuickRep1, y, "FORNECEDOR", "fornecedor", 25, "periodo", 120);
    QuickRep1.dados(&linhas_);
    auto& col = QuickRep1.cabecalhoColunas(6);
    Colunas(col, 1,
            {{"CODIGO", 0},
             {">FORN", 34},
             {"PRODUTO", 38},
             {">SAIDAS", 126},
             {">ENTRADAS", 146},
             {">CUSTO", 166},
             {">TOTAL", 188}});
    col.moldura(false, true, false, false);

    // The whole list is one group.
    auto& g = QuickRep1.grupo("Todos", 5, 6);
    g.cabecalho().rotulo("FORNECEDOR", 0, 0.5).negrito().tamanhoFonte(8);
    g.rodape().rotulo("TOTAL ", 146, 1).negrito().tamanhoFonte(8);
    g.rodape().rotulo(QString(), 188, 1).nome("grupoTotal").direita().tamanhoFonte(8);
    // The group sum is printed, handed to the grand total and only then zeroed. Rows worth 30 and
    // 12.50 print 42.50 here, and as there is a single group the grand total is 42.50 too.
    g.rodape().antesImprimir([this](Banda& b) {
        b.elemento("grupoTotal").texto(Numero(kMascaraValor, grupo_));
        geral_ += grupo_;
        grupo_ = 0;
    });

    auto& d = QuickRep1.detalhe(4);
    d.campo("Duplicata", 0, 0).nome("codigo").tamanhoFonte(7);
    d.campo("fornecedor", 34, 0).nome("forn").direita().tamanhoFonte(7);
    // Blanks are trimmed before the cut, so the 35 characters kept start with the name itself.
    d.campo("Nome", 38, 0).nome("nome").tamanhoFonte(7).formato([](const QVariant& v) {
        return v.toString().trimmed().left(35);
    });
    d.campo("saida", 126, 0)
        .nome("saidas")
        .direita()
        .tamanhoFonte(7)
        .formato(FormatoNumero(kMascaraQuant1));
    d.campo("entrada", 146, 0)
        .nome("entradas")
        .direita()
        .tamanhoFonte(7)
        .formato(FormatoNumero(kMascaraQuant1));
    d.campo("Custo", 166, 0)
        .nome("custo")
        .direita()
        .tamanhoFonte(7)
        .formato(FormatoNumero(kMascaraValor));
    d.rotulo(QString(), 188, 0).nome("total").direita().tamanhoFonte(7);
    // Only entries are valued: 10 in and 4 out at a cost of 3.50 give 35, whatever the exits. The
    // exits are shown for information and enter no sum.
    d.antesImprimir([this](Banda& b) {
        const double t = b.valor("entrada").toDouble() * b.valor("Custo").toDouble();
        b.elemento("total").texto(Numero(kMascaraValor, t));
        grupo_ += t;
    });

    ResumoTotal(QuickRep1, "TOTAL GERAL", 146, 188, kMascaraValor, geral_);
    // Both sums restart with each run, so rendering the report twice does not double them.
    QuickRep1.aoIniciar([this] { grupo_ = geral_ = 0; });
}

void TFormBalFor::Preenche(const QString& fornecedor, const QString& periodo,
                           const std::vector<LinhaFornecedor>& linhas) {
    QuickRep1.cabecalhoPagina().elemento("fornecedor").texto(fornecedor);
    QuickRep1.cabecalhoPagina().elemento("periodo").texto(periodo);
    for (const auto& l : linhas)
        linhas_.linha({l.codigo, l.nome, FormataNumero("00000", 5, l.fornecedor), l.unidade,
                       l.entrada, l.saida, l.custo, 0});
}

TFormEstFor::TFormEstFor(QWidget* parent) : QDialog(parent) {
    setObjectName("TFormEstFor");
    setWindowTitle("entrada");
    MaskEdit1 = CampoPeriodo();
    MaskEdit2 = CampoPeriodo();
    ComboBox1 = new QComboBox;
    BitBtn2 = BotaoImprimir();
    BitBtn1 = new QPushButton("&Retorna");
    MontaJanelaEstoque(
        this, {{"Periodo", LinhaPeriodo(MaskEdit1, MaskEdit2, "a ")}, {"Fornecedores", ComboBox1}},
        {BitBtn2, BitBtn1});
    plat::ui::EnterVai(MaskEdit2, ComboBox1);
    plat::ui::EnterVai(ComboBox1, BitBtn2);
    connect(BitBtn1, &QPushButton::clicked, this, &QDialog::reject);
    plat::ui::SaiDaJanela(BitBtn1);
    plat::ui::Liga(BitBtn2, &QPushButton::clicked, this, &TFormEstFor::BitBtn2Click);
    // Comes last, once the window is complete, because filling the list needs the database and may
    // fail.
    plat::ui::Guarda([this] { EncheFornecedores(ComboBox1, Logon()); });
}

// The dates are checked one at a time, each with its own message. The button is disabled only when
// both have been read, so a missing date leaves the window ready for another try.
void TFormEstFor::BitBtn2Click() {
    const auto de = plat::text::leData(MaskEdit1->text());
    if (!de) {
        plat::ui::Mensagem("  Falta a a data inicial..   ");
        return;
    }
    const auto ate = plat::text::leData(MaskEdit2->text());
    if (!ate) {
        plat::ui::Mensagem("  Falta a a data final..   ");
        return;
    }
    BitBtn2->setEnabled(false);
    TFormBalFor form;
    // The heading takes the text of the selected item and the query takes the code of that same
    // item, so both describe one supplier.
    form.Preenche(ComboBox1->currentText(),
                  "PERIODO " + MaskEdit1->text() + " A " + MaskEdit2->text(),
                  MovimentoDoFornecedor(Logon(), CodigoDaLista(ComboBox1), *de, *ate));
    form.QuickRep1.visualiza();
    accept();
}
