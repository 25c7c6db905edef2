/*
 * Produces the stock balance of a period: for each product the opening stock, entries, exits,
 * closing stock and its value, by group with totals. The window validates the dates, runs the
 * query for the chosen group, loads the rows into a report object and sends it to the chosen
 * output before closing itself. Closing stock and value are not fetched but computed as each row
 * prints, and those results feed the group sums. The group footers in turn feed the grand total,
 * so the totals depend on the bands printing in order. Figures too wide for their column are
 * printed in a smaller font.
 */
#include "backoffice/UnitBalMen.h"

#include "backoffice/Avisos.h"

#include "foundation/Busca.h"
#include "foundation/CabecalhoRelatorio.h"
#include "foundation/UnitLogon.h"
#include "platform/ui/Campos.h"
#include "platform/ui/Guarda.h"
#include "platform/ui/Mensagem.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>

using namespace plat::report;

namespace {
const QString kMascaraQuant3 = QStringLiteral("##,##0.000");

// Right edges of the figures' columns, and of the footer's label before its sums.
constexpr double xFornecedor = 90, xAnterior = 110, xEntradas = 128, xSaidas = 146, xAtual = 164,
                 xCusto = 180, xTotal = 196, xRotuloTotal = 90;
constexpr double kTamanhoDetalhe = 7, kTamanhoRodape = 8;
// What keeps a figure clear of the one on its left, and the smallest size a figure may shrink to.
constexpr double kFolga = 1.5, kMenorTamanho = 5;

// A figure right-aligned at `direita` whose left neighbour's column ends at `esquerda`: one too
// wide for the room at the band's `tamanho` (a group of years of ledger, a stock of millions)
// prints smaller, so that two never run together.
void CabeEntre(Elemento& e, double tamanho, double esquerda, double direita) {
    // Starts again from the band's normal size on each call, because the same element serves row
    // after row; otherwise one wide figure would leave the later ones small.
    Fonte f = e.fonte();
    f.tamanho = tamanho;
    // The text must already be set, since its width is measured here. For entries the room is 128
    // - 110 - 1.5 = 16.5, and a detail figure steps from 7 through 6.5, 6 and 5.5 down to 5. At 5
    // the loop stops even if the text is still too wide.
    while (f.tamanho > kMenorTamanho &&
           MedeTexto(e.texto(), f).width() > direita - esquerda - kFolga)
        f.tamanho -= 0.5;
    e.fonte(f);
}
}  // namespace

TFormBal::TFormBal()
    : linhas_({"Codigo", "Nome", "Classe", "fornecedor", "estoque", "Entrada", "Saida", "Custo"}) {
    double y = 0;
    CabecalhoEstoque(QuickRep1, "Controle de Estoque - Balanço", y, LinhaData | LinhaPagina);
    QuickRep1.dados(&linhas_);
    auto& col = QuickRep1.cabecalhoColunas(6);
    Colunas(col, 1,
            {{"CODIGO", 0},
             {"PRODUTO", 24},
             {">FORNECEDOR", xFornecedor},
             {">ANTERIOR", xAnterior},
             {">ENTRADAS", xEntradas},
             {">SAIDAS", xSaidas},
             {">ATUAL", xAtual},
             {">CUSTO", xCusto},
             {">TOTAL", xTotal}});
    col.moldura(false, true, false, false);

    auto& g = QuickRep1.grupo("Classe", 5, 6);
    g.cabecalho().rotulo("CENTRO DE CUSTO : ", 0, 0.5).negrito().tamanhoFonte(8);
    g.cabecalho().campo("Classe", 32, 0.5).nome("grupo").tamanhoFonte(8);
    // Clears the group's sums only when the next group opens, after the previous footer has
    // printed them and added its value to the grand total.
    g.cabecalho().antesImprimir(
        [this](Banda&) { grupoEntradas_ = grupoSaidas_ = grupoValor_ = 0; });
    g.rodape().rotulo("TOTAL ", xRotuloTotal, 1).negrito().tamanhoFonte(kTamanhoRodape).direita();
    // The footer has fewer figures than the rows, so each sum may spread over the empty columns to
    // its left: the group's value has the room from 146 to 196, where a row's total has only 180
    // to 196.
    const struct {
        const char* nome;
        double esquerda, direita;
    } somas[] = {{"grupoEntradas", xRotuloTotal, xEntradas},
                 {"grupoSaidas", xEntradas, xSaidas},
                 {"grupoTotal", xSaidas, xTotal}};
    for (const auto& s : somas)
        g.rodape()
            .rotulo(QString(), s.direita, 1)
            .nome(s.nome)
            .direita()
            .tamanhoFonte(kTamanhoRodape);
    // The array is captured by value because the handler runs after the constructor has returned
    // and its local copy is gone.
    g.rodape().antesImprimir([this, somas](Banda& b) {
        b.elemento("grupoEntradas").texto(Numero(kMascaraQuant3, grupoEntradas_));
        b.elemento("grupoSaidas").texto(Numero(kMascaraQuant3, grupoSaidas_));
        b.elemento("grupoTotal").texto(Numero(kMascaraValor, grupoValor_));
        for (const auto& s : somas)
            CabeEntre(b.elemento(s.nome), kTamanhoRodape, s.esquerda, s.direita);
        // The grand total grows by one group at a time, here and nowhere else; it must be added
        // before the next header clears grupoValor_.
        geralValor_ += grupoValor_;
    });

    auto& d = QuickRep1.detalhe(4);
    d.campo("Codigo", 20, 0).nome("codigo").direita().tamanhoFonte(kTamanhoDetalhe);
    // The name is cut to 25 characters to leave room for the supplier, which is right-aligned and
    // grows leftwards from 90. Trimming comes after the cut, so leading blanks count towards the
    // 25.
    d.campo("Nome", 24, 0)
        .nome("nome")
        .tamanhoFonte(kTamanhoDetalhe)
        .formato([](const QVariant& v) { return v.toString().left(25).trimmed(); });
    d.campo("fornecedor", xFornecedor, 0)
        .nome("fornecedor")
        .direita()
        .tamanhoFonte(kTamanhoDetalhe);
    // Each figure's left limit is the right edge of the column before it. The labels start empty
    // because their texts are set row by row, two of them from computed values.
    const struct {
        const char* nome;
        double esquerda, direita;
    } figuras[] = {{"anterior", xFornecedor, xAnterior},
                   {"entradas", xAnterior, xEntradas},
                   {"saidas", xEntradas, xSaidas},
                   {"atual", xSaidas, xAtual},
                   {"custo", xAtual, xCusto},
                   {"total", xCusto, xTotal}};
    for (const auto& f : figuras)
        d.rotulo(QString(), f.direita, 0).nome(f.nome).direita().tamanhoFonte(kTamanhoDetalhe);
    d.antesImprimir([this, figuras](Banda& b) {
        const double anterior = b.valor("estoque").toDouble();
        const double entrada = b.valor("Entrada").toDouble();
        const double saida = b.valor("Saida").toDouble();
        const double custo = b.valor("Custo").toDouble();
        // With 10 in stock before the period, 5 in and 3 out, the closing stock is 12; at a cost
        // of 2.00 the row's value is 24.00. Exits larger than stock plus entries give a negative
        // quantity and a negative value, which lowers the totals.
        const double atual = anterior + entrada - saida;
        const double total = atual * custo;
        b.elemento("anterior").texto(Numero(kMascaraQuant3, anterior));
        b.elemento("entradas").texto(Numero(kMascaraQuant3, entrada));
        b.elemento("saidas").texto(Numero(kMascaraQuant3, saida));
        b.elemento("atual").texto(Numero(kMascaraQuant3, atual));
        b.elemento("custo").texto(Numero(kMascaraValor, custo));
        b.elemento("total").texto(Numero(kMascaraValor, total));
        // Runs after all six texts are set, because the fit depends on the final text.
        for (const auto& f : figuras)
            CabeEntre(b.elemento(f.nome), kTamanhoDetalhe, f.esquerda, f.direita);
        grupoEntradas_ += entrada;
        grupoSaidas_ += saida;
        grupoValor_ += total;
    });

    // geralValor_ is still zero at this point; its sum builds up only as the group footers print.
    ResumoTotal(QuickRep1, "TOTAL GERAL", xRotuloTotal, xTotal, kMascaraValor, geralValor_);
    // All four sums are cleared at the start of a run, so rendering the report twice does not
    // double the grand total.
    QuickRep1.aoIniciar([this] { grupoEntradas_ = grupoSaidas_ = grupoValor_ = geralValor_ = 0; });
}

void TFormBal::Preenche(const std::vector<LinhaBalanco>& linhas) {
    // The order follows the constructor's column list; l.anterior fills the column named estoque,
    // which the detail band reads as the opening stock.
    for (const auto& l : linhas)
        linhas_.linha(
            {l.codigo, l.nome, l.classe, l.fornecedor, l.anterior, l.entrada, l.saida, l.custo});
}

TFormBalMen::TFormBalMen(QWidget* parent) : QDialog(parent) {
    setObjectName("TFormBalMen");
    setWindowTitle("Balancete Mensal");
    MaskEdit1 = CampoPeriodo();
    MaskEdit2 = CampoPeriodo();
    ComboBox1 = new QComboBox;
    RadioGroup1 = OpcaoSaida();
    ProgressBar1 = BarraProgresso();
    BitBtn2 = BotaoImprimir();
    BitBtn3 = new QPushButton("&Retorna");
    MontaJanelaEstoque(
        this,
        {{"Periodo", LinhaPeriodo(MaskEdit1, MaskEdit2)},
         {"Grupo", ComboBox1},
         {QString(), RadioGroup1},
         {"Progresso", ProgressBar1},
         {QString(), new QLabel("Esse relatório pode demorar um pouco a sua emissão")}},
        {BitBtn2, BitBtn3});
    plat::ui::EnterVai(MaskEdit2, ComboBox1);
    plat::ui::EnterVai(ComboBox1, BitBtn2);
    connect(BitBtn3, &QPushButton::clicked, this, &QDialog::reject);
    plat::ui::SaiDaJanela(BitBtn3);
    plat::ui::Liga(BitBtn2, &QPushButton::clicked, this, &TFormBalMen::BitBtn2Click);
    plat::ui::Guarda([this] { EncheGrupos(ComboBox1, Logon(), FormaGrupo::Variante); });
}

void TFormBalMen::BitBtn2Click() {
    QDate de, ate;
    // A bad period leaves the window open with its fields as typed, so the dates can be corrected.
    if (!Periodo(MaskEdit1, MaskEdit2, de, ate)) {
        plat::ui::Mensagem("      data informada errada...      ");
        return;
    }
    // The query comes first: if it throws, no report is built, the progress bar does not move and
    // the window is not accepted.
    const auto linhas = Balancete(Logon(), de, ate, CodigoDaLista(ComboBox1));
    TFormBal form;
    form.Preenche(linhas);
    // The bar is set once, after the rows are loaded, so it marks the end of the query and loading
    // rather than their progress.
    ProgressBar1->setValue(100);
    // The report is a local object, so the output has to be done with it before this handler
    // returns.
    Emite(form.QuickRep1, RadioGroup1);
    accept();
}
