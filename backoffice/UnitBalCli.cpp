/*
 * Previews the stock rows of one customer in a period, grouped by day, with each quantity valued
 * at cost, sale price or average cost. The window turns the radio choice into both the value to
 * query and the heading of the value column, then fills a report object made for that click. The
 * report multiplies quantity by unit value as each row prints and feeds two day sums and a grand
 * total. The day sums restart in the day's header, while the grand total runs on to the summary
 * band.
 */
#include "backoffice/UnitBalCli.h"

#include "foundation/Busca.h"
#include "foundation/UnitLogon.h"
#include "platform/ui/Campos.h"
#include "platform/ui/Guarda.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

using namespace plat::report;

namespace {
// Shared by the detail rows and the day footer, so that a day's sums show the same decimals as the
// rows above them.
const QString kValorDia = QStringLiteral("0.00");
const QString kQuantDia = QStringLiteral("0.0");
}  // namespace

TFormBalCliQui::TFormBalCliQui()
    : linhas_({"CODIGO", "NOME", "CUSTO", "SAIDA", "Data", "Classe", "UNIDADE", "Historico",
               "LOCACAO"}) {
    double y = 0;
    CabecalhoEstoque(QuickRep1, "Controle de Estoque - Resumo por Cliente", y, LinhaData);
    QuickRep1.fontePadrao().familia = QStringLiteral("Lucida Console");
    LinhaDoCabecalho(QuickRep1, y, "Cliente", "cliente", 25, "periodo", 120);
    QuickRep1.dados(&linhas_);
    auto& col = QuickRep1.cabecalhoColunas(10);
    // Headings and details both take two lines: the first holds date, code, unit and product, the
    // second location, history and the figures. A column moved here has to move in the detail band
    // as well.
    Colunas(col, 0.5, {{"DATA", 0}, {"CODIGO", 20}, {"UND", 46}, {"PRODUTO", 58}});
    Colunas(col, 5,
            {{"LOCAÇÂO", 20}, {"HISTORICO", 40}, {">SAIDAS", 140}, {">", 166}, {">TOTAL", 194}});
    // Elements are counted from zero in the order they were added: four from the first line, then
    // LOCAÇÂO 4, HISTORICO 5, SAIDAS 6 and the blank heading 7. A column inserted before it shifts
    // the index, and Preenche would then write the value's name over another heading.
    col.elementos()[7]->nome("colunaValor");
    col.moldura(false, true, false, false);

    auto& g = QuickRep1.grupo("Data", 5, 6);
    g.cabecalho().rotulo("Data : ", 0, 0.5).negrito().tamanhoFonte(8);
    g.cabecalho().campo("Data", 14, 0.5).nome("grupo").tamanhoFonte(8).formato(TextoData);
    // The day's sums are cleared here rather than in the footer, so they must not be needed once
    // the next day's header prints.
    g.cabecalho().antesImprimir([this](Banda&) { diaSaidas_ = diaValor_ = 0; });
    g.rodape().rotulo("TOTAL ", 100, 1).negrito().tamanhoFonte(8);
    g.rodape().rotulo(QString(), 140, 1).nome("diaSaidas").direita().tamanhoFonte(8);
    g.rodape().rotulo(QString(), 194, 1).nome("diaValor").direita().tamanhoFonte(8);
    g.rodape().antesImprimir([this](Banda& b) {
        b.elemento("diaSaidas").texto(Numero(kQuantDia, diaSaidas_));
        b.elemento("diaValor").texto(Numero(kValorDia, diaValor_));
    });

    auto& d = QuickRep1.detalhe(9);
    d.campo("Data", 0, 0).nome("data").tamanhoFonte(7).formato(TextoData);
    d.campo("CODIGO", 20, 0).nome("codigo").tamanhoFonte(7);
    d.campo("UNIDADE", 46, 0).nome("unidade").tamanhoFonte(7);
    d.campo("NOME", 58, 0).nome("nome").tamanhoFonte(7);
    d.campo("LOCACAO", 20, 4.5).nome("locacao").tamanhoFonte(7);
    d.campo("Historico", 40, 4.5).nome("historico").tamanhoFonte(7);
    d.campo("SAIDA", 140, 4.5)
        .nome("saida")
        .direita()
        .tamanhoFonte(7)
        .formato(FormatoNumero(kQuantDia));
    d.campo("CUSTO", 166, 4.5)
        .nome("unitario")
        .direita()
        .tamanhoFonte(7)
        .formato(FormatoNumero(kValorDia));
    d.rotulo(QString(), 194, 4.5).nome("total").direita().tamanhoFonte(7);
    // For an exit of 4 at a unit value of 2.50 the row prints 10.00, the day gains 4 in quantity
    // and 10.00 in value, and the grand total gains 10.00. The grand total is fed straight from
    // the rows, so it does not depend on the day footers.
    d.antesImprimir([this](Banda& b) {
        const double s = b.valor("SAIDA").toDouble();
        const double t = s * b.valor("CUSTO").toDouble();
        b.elemento("total").texto(Numero(kValorDia, t));
        diaSaidas_ += s;
        diaValor_ += t;
        geral_ += t;
    });

    auto& res = QuickRep1.resumo(7);
    res.linha(0, 0.5, QuickRep1.pagina().larguraUtil());
    res.rotulo("TOTAL GERAL", 100, 1.5).negrito().tamanhoFonte(8);
    res.rotulo(QString(), 194, 1.5).nome("totalGeral").direita().tamanhoFonte(8);
    res.antesImprimir([this](Banda& b) {
        b.elemento("totalGeral").texto(Numero("##,##0.00", geral_));
        geral_ = 0;
    });
    // A new run starts from zero even if the one before it ended before its summary band cleared
    // the total.
    QuickRep1.aoIniciar([this] { diaSaidas_ = diaValor_ = geral_ = 0; });
}

// Must run before the preview: it names the value column, fills the page heading and appends the
// rows.
void TFormBalCliQui::Preenche(const QString& coluna, const QString& cliente, const QString& periodo,
                              const std::vector<LinhaSaidaCliente>& linhas) {
    QuickRep1.cabecalhoColunas().elemento("colunaValor").texto(coluna);
    QuickRep1.cabecalhoPagina().elemento("cliente").texto(cliente);
    QuickRep1.cabecalhoPagina().elemento("periodo").texto(periodo);
    // Matched by position to the constructor's column list. The chosen value goes into the column
    // named CUSTO whether it is a cost, a sale price or an average, which is why the detail band
    // reads CUSTO in all three cases.
    for (const auto& l : linhas)
        linhas_.linha({l.codigo, l.nome, l.valor, l.saida, l.data, l.classe, l.unidade, l.historico,
                       l.locacao});
}

TFormBalCli::TFormBalCli(QWidget* parent) : QDialog(parent) {
    setObjectName("TFormBalCli");
    setWindowTitle("Balancete por Cliente (Saida)");
    MaskEdit1 = CampoPeriodo();
    MaskEdit2 = CampoPeriodo();
    ComboBox1 = new QComboBox;
    RadioGroup1 = new GrupoRadio("| Selecione |", {"Valor Custo", "Valor Venda", "Valor C Medio"});
    // Starts on "Valor Custo", the same choice the click handler falls back to.
    RadioGroup1->DefineItemIndex(0);
    BitBtn2 = BotaoImprimir();
    BitBtn1 = new QPushButton("&Retorna");
    MontaJanelaEstoque(this,
                       {{"Periodo", LinhaPeriodo(MaskEdit1, MaskEdit2, "a ")},
                        {"Clientes", ComboBox1},
                        {QString(), RadioGroup1}},
                       {BitBtn2, BitBtn1});
    plat::ui::EnterVai(MaskEdit2, ComboBox1);
    plat::ui::EnterVai(ComboBox1, BitBtn2);
    connect(BitBtn1, &QPushButton::clicked, this, &QDialog::reject);
    plat::ui::SaiDaJanela(BitBtn1);
    plat::ui::Liga(BitBtn2, &QPushButton::clicked, this, &TFormBalCli::BitBtn2Click);
    plat::ui::Guarda([this] { EncheClientes(ComboBox1, Logon()); });
}

void TFormBalCli::BitBtn2Click() {
    QDate de, ate;
    // Nothing is queried and no report is built until both dates are accepted.
    if (!Periodo(MaskEdit1, MaskEdit2, de, ate)) return;
    Desabilitado desabilitado(BitBtn2);
    const int opcao = RadioGroup1->ItemIndex();
    // Item 1 is the sale price and item 2 the average; item 0 and any other index mean cost. The
    // heading text below repeats the same test, so a new option has to be added in both places or
    // the column would be labelled with the wrong kind of value.
    const ValorCliente valor = opcao == 1   ? ValorCliente::Venda
                               : opcao == 2 ? ValorCliente::Medio
                                            : ValorCliente::Custo;
    TFormBalCliQui form;
    form.Preenche(opcao == 1   ? "VALOR"
                  : opcao == 2 ? "MEDIO"
                               : "CUSTO",
                  ComboBox1->currentText(),
                  "Periodo de " + MaskEdit1->text() + " a " + MaskEdit2->text(),
                  SaidasDoCliente(Logon(), CodigoDaLista(ComboBox1), de, ate, valor));
    form.QuickRep1.visualiza();
}
