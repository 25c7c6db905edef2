/*
 * Prints two product lists grouped by class: a price table and a general listing without prices.
 * Both windows are built by one helper and differ in captions and in the query behind the print
 * button. On a click the chosen group code selects the rows, a local report object copies them
 * into its own source, and the window closes after the preview.
 */
#include "backoffice/UnitVenda.h"

#include "foundation/UnitLogon.h"
#include "platform/text/Numeros.h"
#include "platform/ui/Campos.h"
#include "platform/ui/Guarda.h"

#include <QComboBox>
#include <QPushButton>

using namespace plat::report;

namespace {

// A window with the group list and its two buttons.
void MontaPorGrupo(QDialog* janela, const QString& rotulo, QComboBox*& lista,
                   QPushButton*& imprimir, QPushButton*& retorna) {
    // The list and the buttons are references to the caller's members, which are set here. A
    // caller can connect its print button only after this function returns.
    lista = new QComboBox;
    imprimir = BotaoImprimir();
    retorna = new QPushButton("&Retorna");
    MontaJanelaEstoque(janela, {{rotulo, lista}}, {imprimir, retorna});
    plat::ui::EnterVai(lista, imprimir);
    QObject::connect(retorna, &QPushButton::clicked, janela, &QDialog::reject);
    plat::ui::SaiDaJanela(retorna);
    // The lambda copies the pointer, so it does not depend on the reference parameter.
    plat::ui::Guarda([lista] { EncheGrupos(lista, Logon()); });
}

}  // namespace

TFormVenQui::TFormVenQui() : linhas_({"Codigo", "Nome", "Unidade", "Valor", "Classe", "Grupo"}) {
    double y = 0;
    auto& cab = CabecalhoEstoque(QuickRep1, "Controle de Estoque - Tabela de Venda", y, 0);
    // Anchored at the usable page width and right-aligned, so the date ends at the margin whatever
    // the paper size.
    cab.data(QuickRep1.pagina().larguraUtil(), 0).nome("data").direita().mascara("dd/MM/yy");
    QuickRep1.dados(&linhas_);
    auto& col = QuickRep1.cabecalhoColunas(6);
    Colunas(col, 1, {{"CODIGO", 0}, {"PRODUTO", 24}, {"Und", 120}, {">VENDA", 160}});
    col.moldura(false, true, false, false);
    auto& g = QuickRep1.grupo("Classe", 5, 0);
    g.cabecalho().rotulo("CENTRO DE CUSTO : ", 0, 0.5).negrito().tamanhoFonte(8);
    // Joins two fields in one text: class 12 with the group name Bebidas prints "12 Bebidas".
    g.cabecalho()
        .calculado(
            [this] {
                return QuickRep1.valor("Classe").toString() + " " +
                       QuickRep1.valor("Grupo").toString();
            },
            32, 0.5)
        .nome("grupo")
        .tamanhoFonte(8);
    auto& d = QuickRep1.detalhe(4);
    d.campo("Codigo", 0, 0).nome("codigo").tamanhoFonte(7);
    d.campo("Nome", 24, 0).nome("nome").tamanhoFonte(7);
    d.campo("Unidade", 120, 0).nome("unidade").tamanhoFonte(7);
    // The stored value's plain text.
    d.campo("Valor", 160, 0).nome("valor").direita().tamanhoFonte(7).formato([](const QVariant& v) {
        // A missing price prints blank, which keeps it apart from a price of zero.
        return v.isNull() ? QString() : plat::text::textoFloat(v.toDouble());
    });
}

// The group name is looked up for each row and stored with it, so the group heading can read it
// from the current row while printing.
void TFormVenQui::Preenche(const std::vector<LinhaProduto>& linhas) {
    auto& c = Logon();
    for (const auto& l : linhas)
        linhas_.linha({l.codigo, l.nome, l.unidade, l.valor, l.classe, NomeDoGrupo(c, l.classe)});
}

TFormVenda::TFormVenda(QWidget* parent) : QDialog(parent) {
    setObjectName("TFormVenda");
    setWindowTitle("Tabela de Venda");
    MontaPorGrupo(this, "Centro de Custo", ComboBox1, BitBtn2, BitBtn1);
    plat::ui::Liga(BitBtn2, &QPushButton::clicked, this, &TFormVenda::BitBtn2Click);
}

void TFormVenda::BitBtn2Click() {
    // The report draws on rows held inside form, so form has to last until the preview returns.
    TFormVenQui form;
    form.Preenche(TabelaDeVenda(Logon(), CodigoDaLista(ComboBox1)));
    form.QuickRep1.visualiza();
    accept();
}

TFormLGeral::TFormLGeral() : linhas_({"Codigo", "Nome", "Unidade", "Classe"}) {
    double y = 0;
    CabecalhoEstoque(QuickRep1, "Controle de Estoque - Listagem Geral dos Produtos", y, LinhaData);
    QuickRep1.dados(&linhas_);
    auto& col = QuickRep1.cabecalhoColunas(6);
    Colunas(col, 1, {{">CODIGO", 20}, {"PRODUTO", 24}, {"Unidade", 120}});
    col.moldura(false, true, false, false);
    auto& g = QuickRep1.grupo("Classe", 5, 0);
    g.cabecalho().rotulo("CENTRO DE CUSTO : ", 0, 0.5).negrito().tamanhoFonte(8);
    // This listing carries no group name, so its heading shows the class code alone.
    g.cabecalho().campo("Classe", 32, 0.5).nome("grupo").tamanhoFonte(8);
    auto& d = QuickRep1.detalhe(4);
    d.campo("Codigo", 20, 0).nome("codigo").direita().tamanhoFonte(7);
    d.campo("Nome", 24, 0).nome("nome").tamanhoFonte(7);
    d.campo("Unidade", 120, 0).nome("unidade").tamanhoFonte(7);
}

// Takes the same row type as the price table but leaves the price out; the values must follow the
// column order given in the constructor.
void TFormLGeral::Preenche(const std::vector<LinhaProduto>& linhas) {
    for (const auto& l : linhas) linhas_.linha({l.codigo, l.nome, l.unidade, l.classe});
}

TFormListGeral::TFormListGeral(QWidget* parent) : QDialog(parent) {
    setObjectName("TFormListGeral");
    setWindowTitle("Listagem Geral dos Produtos");
    MontaPorGrupo(this, "Grupo / Família", ComboBox1, BitBtn2, BitBtn1);
    plat::ui::Liga(BitBtn2, &QPushButton::clicked, this, &TFormListGeral::BitBtn2Click);
}

// Same course as the price table: there is no period to check, so the click goes straight to the
// query and the preview.
void TFormListGeral::BitBtn2Click() {
    TFormLGeral form;
    form.Preenche(ListagemGeral(Logon(), CodigoDaLista(ComboBox1)));
    form.QuickRep1.visualiza();
    accept();
}
