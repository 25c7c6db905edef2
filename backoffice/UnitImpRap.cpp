/*
 * Recounts the stock of one group or of all and then prints it. BitBtn1Click drives the run:
 * RecontaEstoque first, then a TFormRapQui that Preenche fills with rows and Emite sends to the
 * chosen output. While printing, the detail band works out each row's value and adds it to grupo_
 * and geral_, which feed the totals.
 */
#include "backoffice/UnitImpRap.h"

#include "backoffice/Avisos.h"

#include "foundation/Busca.h"
#include "foundation/CabecalhoRelatorio.h"
#include "foundation/UnitLogon.h"
#include "platform/text/Numeros.h"
#include "platform/ui/Campos.h"
#include "platform/ui/GravacaoRecusada.h"
#include "platform/ui/Guarda.h"

#include <QComboBox>
#include <QProgressBar>
#include <QPushButton>

using namespace plat::report;

TFormRapQui::TFormRapQui(bool venda)
    : linhas_({"Codigo", "Nome", "Classe", "fornecedor", "EstGeral", "Custo", "valor", "Grupo"}),
      venda_(venda) {
    double y = 0;
    CabecalhoEstoque(QuickRep1, "Controle de Estoque - Estoque ", y, LinhaData);
    QuickRep1.dados(&linhas_);
    auto& col = QuickRep1.cabecalhoColunas(6);
    // The entry at 166 has no caption yet. It is set just below through index 4, so a column
    // inserted before it must move that index too.
    Colunas(col, 1,
            {{"CODIGO", 0},
             {"PRODUTO", 24},
             {">FORNECEDOR", 120},
             {">ATUAL", 142},
             {">", 166},
             {">TOTAL", 196}});
    // The value column's caption.
    col.elementos()[4]->nome("colunaValor").texto(venda ? "VENDA" : "CUSTO");
    col.moldura(false, true, false, false);

    // Rows are printed in the order Preenche receives them and nothing here sorts them, so the
    // rows of one Classe must arrive together for its total to be complete.
    auto& g = QuickRep1.grupo("Classe", 5, 6);
    g.cabecalho().rotulo("GRUPO/FAMILIA: ", 0, 0.5).negrito().tamanhoFonte(8);
    g.cabecalho()
        .calculado(
            [this] {
                return QuickRep1.valor("Classe").toString() + " " +
                       QuickRep1.valor("Grupo").toString();
            },
            30, 0.5)
        .nome("grupo")
        .tamanhoFonte(8);
    g.rodape().rotulo("TOTAL ", 142, 1).negrito().tamanhoFonte(8).direita();
    g.rodape().rotulo(QString(), 196, 1).nome("grupoTotal").direita().tamanhoFonte(8);
    // Prints what the detail rows of this group added up, then clears it for the next one. Rows
    // worth 10 and 5 print 15, and the following group starts from 0 again.
    g.rodape().antesImprimir([this](Banda& b) {
        b.elemento("grupoTotal").texto(Numero(kMascaraValor, grupo_));
        grupo_ = 0;
    });

    auto& d = QuickRep1.detalhe(4);
    d.campo("Codigo", 0, 0).nome("codigo").tamanhoFonte(7);
    d.campo("Nome", 24, 0).nome("nome").tamanhoFonte(7);
    d.campo("fornecedor", 120, 0).nome("fornecedor").direita().tamanhoFonte(7);
    d.campo("EstGeral", 142, 0)
        .nome("atual")
        .direita()
        .tamanhoFonte(7)
        .formato([](const QVariant& v) { return plat::text::textoFloat(v.toDouble()); });
    d.rotulo(QString(), 166, 0).nome("unitario").direita().tamanhoFonte(7);
    d.rotulo(QString(), 196, 0).nome("total").direita().tamanhoFonte(7);
    // The unit value is turned into text first and read back, so the total agrees with what the
    // reader sees on paper. A cost of 1.006 prints as 1.01, and 100 units give 101.00, not 100.60.
    // A text that cannot be read counts as 0.
    d.antesImprimir([this](Banda& b) {
        const QString unitario =
            venda_ ? Numero("###0.00", b.valor("valor")) : Numero("####0.00", b.valor("Custo"));
        // The stock value is the printed unit value times the stock.
        const double total =
            plat::text::leReal(unitario).value_or(0) * b.valor("EstGeral").toDouble();
        b.elemento("unitario").texto(unitario);
        b.elemento("total").texto(Numero(kMascaraValor, total));
        grupo_ += total;
        geral_ += total;
    });

    ResumoTotal(QuickRep1, "TOTAL GERAL", 142, 196, kMascaraValor, geral_);
    // Both sums are cleared at the start of a run, so running the same report again does not add
    // to the earlier totals.
    QuickRep1.aoIniciar([this] { grupo_ = geral_ = 0; });
}

// Values are matched to the column names by position, so their order must follow the list given to
// linhas_ in the constructor. Cost and sale price are both stored; venda_ picks one only at
// printing.
void TFormRapQui::Preenche(const std::vector<LinhaEstoque>& linhas) {
    auto& c = Logon();
    for (const auto& l : linhas)
        linhas_.linha({l.codigo, l.nome, l.classe, l.fornecedor, l.estoque, l.custo, l.valor,
                       NomeDoGrupo(c, l.classe)});
}

TFormImpRap::TFormImpRap(QWidget* parent) : QDialog(parent) {
    setObjectName("TFormImpRap");
    setWindowTitle(".: Estoque Atual - Impressão Rapida :.");
    ComboBox1 = new QComboBox;
    RadioGroup1 = OpcaoSaida();
    RadioGroup2 = new GrupoRadio("| Usar valores |", {"Valor de custo", "Valor de venda"});
    // BitBtn1Click tests for index 1 here and in RadioGroup3, so the order of the captions carries
    // meaning: 1 is the sale price here and "only with stock" there.
    RadioGroup2->DefineItemIndex(1);
    RadioGroup3 =
        new GrupoRadio("| Tipo de Relatório |", {"Todos os Prrodutos", "Somente com estoque"});
    RadioGroup3->DefineItemIndex(1);
    RadioGroup1->setTitle("| Opção |");
    ProgressBar1 = BarraProgresso();
    BitBtn1 = BotaoImprimir();
    BitBtn2 = new QPushButton("&Retorna");
    MontaJanelaEstoque(this,
                       {{"Grupo", ComboBox1},
                        {QString(), RadioGroup1},
                        {QString(), RadioGroup2},
                        {QString(), RadioGroup3},
                        {"Progresso", ProgressBar1}},
                       {BitBtn1, BitBtn2});
    plat::ui::EnterVai(ComboBox1, BitBtn1);
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
    plat::ui::SaiDaJanela(BitBtn2);
    plat::ui::Liga(BitBtn1, &QPushButton::clicked, this, &TFormImpRap::BitBtn1Click);
    plat::ui::Guarda([this] { EncheGrupos(ComboBox1, Logon()); });
}

void TFormImpRap::BitBtn1Click() {
    // A local object, so it covers both the recount and the report and ends on either way out of
    // the method.
    Desabilitado desabilitado(BitBtn1);
    const int grupo = CodigoDaLista(ComboBox1);
    // A failure of the recount or of the report is shown; the window stays.
    if (!plat::ui::GravaOuAvisa(
            [&] {
                // The recount comes before the report because the report reads the stock it
                // leaves. Both use the same grupo, so the rows printed are the ones just
                // recounted.
                RecontaEstoque(Logon(), grupo,
                               [this](int i, int n) { MoveProgresso(ProgressBar1, i, n); });
            },
            [&] {
                // The report lives only inside this step, so Emite has to be called before the
                // block ends.
                TFormRapQui form(RadioGroup2->ItemIndex() == 1);
                form.Preenche(EstoqueDosProdutos(Logon(), grupo, RadioGroup3->ItemIndex() == 1));
                Emite(form.QuickRep1, RadioGroup1);
            }))
        return;
    accept();
}
