/*
 * Lists the products whose stock has fallen to the minimum, grouped by class, with the quantity
 * needed to get back to it. The dialog offers only a class filter, fetches the rows and passes
 * them to a report object for preview. The report keeps no running totals, so its single computed
 * figure comes from the current row.
 */
#include "backoffice/UnitEstMin.h"

#include "foundation/UnitLogon.h"
#include "platform/ui/Campos.h"
#include "platform/ui/Guarda.h"

#include <QComboBox>
#include <QPushButton>

using namespace plat::report;

// Preenche supplies its values in the order of these eight names; a change in one list has to be
// made in the other.
TFormMinQui::TFormMinQui()
    : linhas_(
          {"Codigo", "Nome", "Unidade", "Classe", "fornecedor", "EstGeral", "Minimo", "Custo"}) {
    double y = 0;
    CabecalhoEstoque(QuickRep1, "Controle de Estoque - Estoque Minimo", y, 0);
    QuickRep1.dados(&linhas_);
    auto& col = QuickRep1.cabecalhoColunas(6);
    Colunas(col, 1,
            {{">CODIGO", 18},
             {"PRODUTO", 22},
             {"Und", 88},
             {">FORNECEDOR", 116},
             {">ATUAL", 134},
             {">MINIMO", 150},
             {">CUSTO", 166},
             {">SUGESTÃO", 184}});
    col.moldura(false, true, false, false);

    // Products of one class must arrive together, or its heading would be printed more than once.
    // The group has a heading only, with nothing summed at its end.
    auto& g = QuickRep1.grupo("Classe", 5, 0);
    g.cabecalho().rotulo("CENTRO DE CUSTO : ", 0, 0.5).negrito().tamanhoFonte(8);
    g.cabecalho().campo("Classe", 32, 0.5).nome("grupo").tamanhoFonte(8);

    const QString k1 = QStringLiteral("##,##0.0");
    auto& d = QuickRep1.detalhe(5);
    d.campo("Codigo", 18, 0).nome("codigo").direita().tamanhoFonte(7);
    d.campo("Nome", 22, 0).nome("nome").tamanhoFonte(7);
    d.campo("Unidade", 88, 0).nome("unidade").tamanhoFonte(7);
    d.campo("fornecedor", 116, 0).nome("fornecedor").direita().tamanhoFonte(7);
    d.campo("EstGeral", 134, 0).nome("atual").direita().tamanhoFonte(7).formato(FormatoNumero(k1));
    d.campo("Minimo", 150, 0).nome("minimo").direita().tamanhoFonte(7).formato(FormatoNumero(k1));
    d.campo("Custo", 166, 0)
        .nome("custo")
        .direita()
        .tamanhoFonte(7)
        .formato(FormatoNumero("##,##0.00"));
    // Minimum less current stock: 10 against 4 suggests 6, a stock equal to the minimum suggests
    // 0, and a negative stock of -2 suggests 12. The mask k1 is captured by value because the
    // function runs during printing, when the constructor's local is gone.
    d.calculado(
         [this, k1] {
             return Numero(
                 k1, QuickRep1.valor("Minimo").toDouble() - QuickRep1.valor("EstGeral").toDouble());
         },
         184, 0)
        .nome("sugestao")
        .direita()
        .tamanhoFonte(7);
    // A short rule for a note by hand.
    d.linha(186, 4, 196);
}

void TFormMinQui::Preenche(const std::vector<LinhaMinimo>& linhas) {
    for (const auto& l : linhas)
        linhas_.linha(
            {l.codigo, l.nome, l.unidade, l.classe, l.fornecedor, l.estoque, l.minimo, l.custo});
}

TFormEstMin::TFormEstMin(QWidget* parent) : QDialog(parent) {
    setObjectName("TFormEstMin");
    setWindowTitle("Listagem de Estoque Minimo");
    ComboBox1 = new QComboBox;
    BitBtn2 = BotaoImprimir();
    BitBtn1 = new QPushButton("&Retorna");
    MontaJanelaEstoque(this, {{"Centro de Custo", ComboBox1}}, {BitBtn2, BitBtn1});
    plat::ui::EnterVai(ComboBox1, BitBtn2);
    connect(BitBtn1, &QPushButton::clicked, this, &QDialog::reject);
    plat::ui::SaiDaJanela(BitBtn1);
    plat::ui::Liga(BitBtn2, &QPushButton::clicked, this, &TFormEstMin::BitBtn2Click);
    plat::ui::Guarda([this] { EncheGrupos(ComboBox1, Logon()); });
}

// There is nothing to validate here, as the list selection is the only input. The report object is
// local and has to live until visualiza returns.
void TFormEstMin::BitBtn2Click() {
    BitBtn2->setEnabled(false);
    TFormMinQui form;
    form.Preenche(AbaixoDoMinimo(Logon(), CodigoDaLista(ComboBox1)));
    form.QuickRep1.visualiza();
    accept();
}
