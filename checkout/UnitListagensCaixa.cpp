/*
 * Offers four register listings: opening floats, withdrawals and reinforcements, expenses, and
 * cancellations. Each is a pair: a picker window takes its fields and buttons from JanelaCaixa,
 * and a report form receives the rows and lays them out in its constructor. The picker's print
 * handler turns the typed register numbers into a query, builds the report form as a local and
 * previews its QuickRep1. The form therefore lasts only as long as that handler needs it.
 */
#include "checkout/UnitListagensCaixa.h"

#include "checkout/RelatoriosCaixa.h"
#include "foundation/Globais.h"
#include "foundation/Rotinas.h"
#include "foundation/UnitLogon.h"
#include "platform/ui/Guarda.h"

#include <QLineEdit>
#include <QPushButton>

using namespace plat::report;

namespace {

// The pickers' answers are not checked here: what is not a number stops with the conversion
// message instead of filtering on nothing.
JanelaCaixa::Forma FormaListagem(const QString& titulo) {
    // Shared by the two listings that differ only in their title; .quadro is left out and keeps
    // its default. Designated initialisers must follow the order in which Forma declares its
    // fields.
    return {.titulo = titulo,
            .rotulo = "Caixa de numeros ",
            .entre = "a",
            .campos = 2,
            .confere = ConfereCaixa::Nao,
            .teclas = TeclasCaixa::Enter,
            .imprimir = "&Imprimir",
            .retornar = "&Retornar",
            .dica = false};
}

QString Faixa(const QLineEdit* de, const QLineEdit* ate) {
    return "Caixas de numeros " + de->text() + " a " + ate->text();
}

}  // namespace

TFormListAber::TFormListAber(QWidget* parent)
    : JanelaCaixa(FormaListagem(": Listagem Abertura de Caixa :"), parent) {
    setObjectName("TFormListAber");
    Edit1 = campo(0);
    Edit2 = campo(1);
    BitBtn1 = botaoImprimir();
    BitBtn2 = botaoRetornar();
    plat::ui::Liga(BitBtn1, &QPushButton::clicked, this, &TFormListAber::BitBtn1Click);
}

void TFormListAber::BitBtn1Click() {
    // Both fields are converted before the report is built, so a text that is not a number gives
    // its message and no preview opens.
    TFormListAberQui form(AberturasCaixa(Logon(), CaixaDoCampo(Edit1), CaixaDoCampo(Edit2)),
                          Faixa(Edit1, Edit2));
    form.QuickRep1.visualiza();
}

TFormListAberQui::TFormListAberQui(plat::db::Resultado linhas, const QString& faixa)
    : FormularioCaixa(std::move(linhas)) {
    cabecalho("Listagem de Valores Abertura do Caixa", Papel::A4, {faixa}, LinhaData);
    // Uses the same mask as the total below, so the column and its sum show alike; a null ABERTURA
    // reads as 0.
    const auto abertura = [](const QVariant& v) {
        return FormataNumero("0.00", 0, v.toDouble()).trimmed();
    };
    ColunasCaixa(QuickRep1, {{"DATA", "DATA", 25, true, FormatoData()},
                             {"CAIXA", "CAIXA", 50, true},
                             {"VALOR", "ABERTURA", 90, true, abertura}});
    TotaisCaixa(QuickRep1, "Total", {{"total", 90, "0.00", ParcelaCampo("ABERTURA")}});
}

TFormListSang::TFormListSang(QWidget* parent)
    : JanelaCaixa(FormaListagem(":: Listagem de Sangrias / Reforços ::"), parent) {
    setObjectName("TFormListSang");
    Edit1 = campo(0);
    Edit2 = campo(1);
    BitBtn1 = botaoImprimir();
    BitBtn2 = botaoRetornar();
    plat::ui::Liga(BitBtn1, &QPushButton::clicked, this, &TFormListSang::BitBtn1Click);
}

void TFormListSang::BitBtn1Click() {
    TFormListSangQui form(SangriasCaixa(Logon(), CaixaDoCampo(Edit1), CaixaDoCampo(Edit2)),
                          Faixa(Edit1, Edit2));
    form.QuickRep1.visualiza();
}

TFormListSangQui::TFormListSangQui(plat::db::Resultado linhas, const QString& faixa)
    : FormularioCaixa(std::move(linhas)) {
    cabecalho("Listagem de Sangrias e Reforço de Caixa", Papel::A4, {faixa}, LinhaData);
    // Only "1" is a withdrawal; every other DC counts as a reinforcement.
    const auto retirada = [](const Banda& b) { return b.valor("DC").toString() == "1"; };
    // Builds the function that feeds one of the two totals: a row's VALOR when its kind matches,
    // otherwise 0. With DC "1" and VALOR 50 the withdrawals gain 50 and the reinforcements 0; with
    // DC "2" and VALOR 30 they gain 0 and 30. Captures are by value because the functions run
    // after this constructor has returned.
    const auto coluna = [retirada](bool sangria) {
        return [retirada, sangria](Banda& b) {
            return retirada(b) == sangria ? b.valor("VALOR").toDouble() : 0.0;
        };
    };
    Banda& det = ColunasCaixa(QuickRep1, {{"CAIXA", "CAIXA", 0},
                                          {"DATA", "DATA", 15, false, FormatoData()},
                                          {"TERMINAL", "TERMINAL", 40},
                                          {"HISTORICO", "HISTORICO", 65},
                                          {"SANGRIA", "VALOR", 160, true, FormatoValor("0.00")},
                                          {"REFORÇO", "VALOR", 190, true, FormatoValor("0.00")}});
    // Both columns show VALOR; the detail's callback hides the one that does not apply.
    auto& elementos = det.elementos();
    // Found by position: SANGRIA and REFORÇO must stay the last two columns, or the wrong elements
    // get hidden.
    Elemento* sangria = elementos[elementos.size() - 2].get();
    Elemento* reforco = elementos.back().get();
    sangria->nome("sangria");
    reforco->nome("reforco");
    TotaisCaixa(QuickRep1, "Total",
                {{"totalSangria", 160, "0.00", coluna(true)},
                 {"totalReforco", 190, "0.00", [coluna, sangria, reforco, retirada](Banda& b) {
                      // Rides on the second total because that function sees each detail row. Both
                      // elements are set every time, since an earlier row of the other kind may
                      // have hidden one of them.
                      sangria->visivel(retirada(b));
                      reforco->visivel(!retirada(b));
                      return coluna(false)(b);
                  }}});
}

TFormRelDesp::TFormRelDesp(QWidget* parent)
    : JanelaCaixa({.titulo = ".: Relatório de despesas :.",
                   .quadro = "Relatório de Despesas",
                   .rotulo = "Caixa Numero de ",
                   .entre = "a",
                   .campos = 2,
                   .teclas = TeclasCaixa::Enter,
                   .imprimir = "&Imprimir",
                   .retornar = "&Retornar"},
                  parent) {
    setObjectName("TFormRelDesp");
    Edit1 = campo(0);
    Edit2 = campo(1);
    BitBtn2 = botaoImprimir();
    BitBtn1 = botaoRetornar();
    plat::ui::Liga(BitBtn2, &QPushButton::clicked, this, &TFormRelDesp::BitBtn2Click);
}

void TFormRelDesp::BitBtn2Click() {
    {
        // Enabled again when the run fails, so that the range can be mended.
        const BotaoOcupado ocupado(BitBtn2);
        TFormDespQui form(DespesasCaixa(Logon(), CaixaDoCampo(Edit1), CaixaDoCampo(Edit2)),
                          NomeEmpresa, "Caixas de N. " + Edit1->text() + " a " + Edit2->text());
        form.QuickRep1.visualiza();
    }
    // Reached only after a run without errors; if the run throws, the window stays open with the
    // typed range. The inner block ends first, so the report form and the busy state are gone
    // before the window closes.
    close();
}

TFormDespQui::TFormDespQui(plat::db::Resultado linhas, const QString& empresa,
                           const QString& periodo)
    : FormularioCaixa(std::move(linhas)) {
    QuickRep1.legenda("Controle de Despesas");
    QuickRep1.pagina().papel = Papel::Carta;
    QuickRep1.exportacoes(Exporta::Texto | Exporta::Html | Exporta::Planilha | Exporta::Rtf);
    auto& cab = QuickRep1.cabecalhoPagina(22);
    cab.rotulo("Controle de Despesas", 98, 0).centro().tamanhoFonte(14).negrito();
    cab.rotulo("EMPRESA", 0, 9).negrito();
    cab.rotulo(empresa, 25, 9).nome("empresa");
    cab.rotulo("PERIODO", 0, 14).negrito();
    cab.rotulo(periodo, 25, 14).nome("periodo");
    const FormatoCampo valor = [](const QVariant& v) {
        return FormataNumero("#,##0.00", 12, v.toDouble()).trimmed();
    };
    ColunasCaixa(QuickRep1, {{"Data", "DATA", 0, false, FormatoData()},
                             {"Histórico", "HISTORICO", 25},
                             {"VALOR", "VALOR", 190, true, valor}});
    // Running total of the current group, shared by the functions below: the row function adds to
    // it, the group footer prints it, and the report start and the group header set it to 0.
    // Shared ownership keeps it alive once the constructor returns. Rows of 10 and 20 for register
    // 1 and 5 for register 2 give footers of 30 and 5 and a grand total of 35.
    auto grupoTotal = std::make_shared<double>(0);
    // Breaks on CAIXA, so the rows of one register must arrive together, or it gets several groups
    // with partial totals.
    auto& g = QuickRep1.grupo("CAIXA", 7, 8);
    g.cabecalho().rotulo("CAIXA", 0, 1).negrito();
    g.cabecalho().campo("CAIXA", 20, 1).nome("caixa").negrito();
    g.rodape().rotulo("TOTAL DO DIA", 100, 1).negrito();
    g.rodape()
        .calculado([grupoTotal] { return FormataNumero("#,##0.00", 12, *grupoTotal).trimmed(); },
                   190, 1)
        .nome("totalDia")
        .direita()
        .negrito();
    TotaisCaixa(QuickRep1, "TOTAL GERAL", {{"totalGeral", 190, "#,##0.00", [grupoTotal](Banda& b) {
                                                const double v = b.valor("VALOR").toDouble();
                                                *grupoTotal += v;
                                                return v;
                                            }}});
    // Clears what a previous run left, so a repeated run starts from 0.
    QuickRep1.aoIniciar([grupoTotal] { *grupoTotal = 0; });
    g.cabecalho().antesImprimir([grupoTotal](Banda&) { *grupoTotal = 0; });
}

TFormRelCan::TFormRelCan(QWidget* parent)
    : JanelaCaixa({.titulo = "Relatório de Cancelamentos de Comandas/ Itens",
                   .quadro = "Ralatório dos cancelamentos efetuados no sistema",
                   .rotulo = "caixa Numero",
                   .imprimir = "&Confirmar",
                   .retornar = "&Retornar",
                   .dica = false},
                  parent) {
    setObjectName("TFormRelCan");
    Edit1 = campo(0);
    BitBtn1 = botaoImprimir();
    BitBtn2 = botaoRetornar();
    plat::ui::Liga(BitBtn1, &QPushButton::clicked, this, &TFormRelCan::BitBtn1Click);
}

void TFormRelCan::BitBtn1Click() {
    TFormRelCanQui form(CancelamentosCaixa(Logon(), CaixaDoCampo(Edit1)));
    form.QuickRep1.visualiza();
}

TFormRelCanQui::TFormRelCanQui(plat::db::Resultado linhas) : FormularioCaixa(std::move(linhas)) {
    cabecalho("Relatório de Itens Cancelados", Papel::Carta, {});
    // Two headings differ from their fields: DATA shows HORA and OCORRÊNCIA shows ACAO. There is
    // no totals band, as no column is an amount.
    ColunasCaixa(QuickRep1, {{"CAIXA", "CAIXA", 0},
                             {"DATA", "HORA", 15},
                             {"OPERADOR", "OPERADOR", 55},
                             {"MOTIVO", "MOTIVO", 90},
                             {"OCORRÊNCIA", "ACAO", 130}});
}
