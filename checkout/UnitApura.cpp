/*
 * Works out cost, sales and result per product for a range of registers and previews them grouped
 * by category. TFormApura takes the two register numbers, Apuracao reads and sorts the rows, and
 * TFormApuQui receives them through Preenche before its preview starts. The report keeps running
 * group and overall totals that its detail band fills and its footers print and clear, so the
 * figures depend on the bands being printed in order.
 */
#include "checkout/UnitApura.h"

#include "backoffice/RelatorioEstoque.h"
#include "checkout/UnitSangria.h"
#include "foundation/CampoCaixa.h"
#include "foundation/Rotinas.h"
#include "foundation/UnitLogon.h"
#include "platform/text/Numeros.h"
#include "platform/ui/Guarda.h"
#include "platform/ui/Mensagem.h"

#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <exception>

using namespace plat::report;

// One query sums the stock rows by code, then one lookup per code adds the product's data. The
// cost is therefore the one PRODUTOS holds at the time of reading, not one stored with the sale.
// Rows with VEND set, no quantity or no code are left out. The final sort is stable, so within a
// category the products keep the order of their first appearance.
std::vector<LinhaApura> Apuracao(plat::db::Conexao& c, int de, int ate) {
    // Summed in SQL by code, in the order each code first appears.
    const auto r = c.executa(
        "select E.CODIGO || '', sum(E.SAIDA), sum(E.SAIDA * E.VALOR), min(E.ID) from ESTFIC E "
        "where E.CAIXA between ? and ? and E.SAIDA <> 0 and E.VEND is null and E.CODIGO is not "
        "null and E.CODIGO <> '' group by 1 order by 4",
        {de, ate});
    std::vector<LinhaApura> l;
    for (const auto& v : r.linhas()) {
        LinhaApura a;
        a.codigo = v.at(0).toString();
        a.quant = v.at(1).toDouble();
        a.venda = v.at(2).toDouble();
        const auto p = c.executa(
            "select first 1 NOME, CUSTO, CLASSE from PRODUTOS where CODIGO = ? order by ID",
            {a.codigo});
        // A code without a product keeps the initial name, cost and category of LinhaApura, and
        // its sales still count.
        if (!p.vazio()) {
            a.nome = p.primeiro("NOME").toString();
            a.custo = p.primeiro("CUSTO").toDouble();
            a.classe = p.primeiro("CLASSE").toString();
        }
        l.push_back(a);
    }
    // Categories sort as text: "10" before "2".
    std::stable_sort(l.begin(), l.end(),
                     [](const LinhaApura& a, const LinhaApura& b) { return a.classe < b.classe; });
    return l;
}

namespace {

// Drops the padding FormataNumero adds, because the report aligns these elements by their right
// edge.
QString Numero(const QString& padrao, int largura, double v) {
    return FormataNumero(padrao, largura, v).trimmed();
}

// The columns' right edges, in millimetres.
constexpr double kQuant = 120, kCusto = 145, kVenda = 170, kApurado = 190;

}  // namespace

TFormApuQui::TFormApuQui() : linhas_({"Codigo", "Nome", "Quant", "Custo", "Venda", "Classe"}) {
    double y = 0;
    Banda& cab = CabecalhoCaixa(QuickRep1, "Controle de Estoque - Apuração de Resultado", Papel::A4,
                                y, LinhaData);
    // Created empty and named, so that Preenche can find it and write the register range into it.
    cab.rotulo(QString(), 0, y).nome("faixa");
    cab.altura(y + 6);
    // The report gets a pointer to the member, so rows added later by Preenche are seen, and
    // linhas_ must live as long as the report uses it.
    QuickRep1.dados(&linhas_);

    auto& col = QuickRep1.cabecalhoColunas(6);
    col.rotulo("CODIGO  PRODUTO", 0, 1).negrito();
    col.rotulo("Quant Vendas", kQuant, 1).negrito().direita();
    col.rotulo("Custo", kCusto, 1).negrito().direita();
    col.rotulo("Venda", kVenda, 1).negrito().direita();
    col.rotulo("Apurado", kApurado, 1).negrito().direita();

    // Rows of one category have to arrive together, which the sort in Apuracao provides; unsorted
    // rows would split a category over several groups.
    auto& g = QuickRep1.grupo("Classe", 6, 6);
    g.cabecalho().rotulo("CENTRO DE CUSTO : ", 0, 1).negrito();
    g.cabecalho().campo("Classe", 40, 1).nome("classe").negrito();

    auto& det = QuickRep1.detalhe(5);
    det.campo("Codigo", 20, 0.5).nome("codigo").direita();
    det.campo("Nome", 23, 0.5).nome("nome");
    // These four are labels rather than fields because their text is computed for each row; the
    // names must match those used in the handler below.
    for (const auto& [n, x] :
         {std::pair{"quant", kQuant}, {"custo", kCusto}, {"venda", kVenda}, {"apurado", kApurado}})
        det.rotulo(QString(), x, 0.5).nome(n).direita();
    // Custo is a unit cost and is multiplied here, while Venda is already the sum for the product.
    // With 3 units at a cost of 2.50 and sales of 20.00, the row prints 7.50, 20.00 and 12.50.
    det.antesImprimir([this](Banda& b) {
        const double q = b.valor("Quant").toDouble();
        const QString custo = Numero("####0.00", 12, q * b.valor("Custo").toDouble());
        const QString venda = Numero("####0.00", 12, b.valor("Venda").toDouble());
        // The result is the sale as printed minus the cost as printed.
        const double c = plat::text::converteFloat(custo), v = plat::text::converteFloat(venda);
        b.elemento("quant").texto(Numero("####0.0##", 8, q));
        b.elemento("custo").texto(custo);
        b.elemento("venda").texto(venda);
        b.elemento("apurado").texto(Numero("####0.00", 12, v - c));
        // The amounts are added as printed, so the totals match the sum of the visible lines: 3 x
        // 0.333 prints as 1.00 and counts as 1.00, not 0.999.
        for (Totais* t : {&grupo_, &geral_}) {
            t->quant += q;
            t->custo += c;
            t->venda += v;
            t->apurado += v - c;
        }
    });

    // Gives the group footer and the summary the same four columns; the prefix tells their element
    // names apart.
    const auto totais = [](Banda& b, const char* prefixo) {
        for (const auto& [n, x] : {std::pair{"quant", kQuant},
                                   {"custo", kCusto},
                                   {"venda", kVenda},
                                   {"apurado", kApurado}})
            b.rotulo(QString(), x, 1).nome(QString(prefixo) + n).direita().negrito();
    };
    totais(g.rodape(), "g.");
    // Clearing the group totals after they are written lets the next category start from zero; the
    // overall totals are left alone here.
    g.rodape().antesImprimir([this](Banda& b) {
        b.elemento("g.quant").texto(Numero("##,##0.0", 8, grupo_.quant));
        b.elemento("g.custo").texto(Numero("##,##0.00", 12, grupo_.custo));
        b.elemento("g.venda").texto(Numero("##,##0.00", 12, grupo_.venda));
        b.elemento("g.apurado").texto(FormataNumero("##,##0.00", 12, grupo_.apurado));
        grupo_ = {};
    });
    auto& res = QuickRep1.resumo(7);
    totais(res, "t.");
    res.antesImprimir([this](Banda& b) {
        b.elemento("t.quant").texto(Numero("##,##0.0", 8, geral_.quant));
        b.elemento("t.custo").texto(Numero("##,##0.00", 12, geral_.custo));
        b.elemento("t.venda").texto(Numero("##,##0.00", 12, geral_.venda));
        b.elemento("t.apurado").texto(Numero("##,##0.00", 12, geral_.apurado));
        geral_ = {};
    });
    // Clears both sets at the start, so a repeated run does not build on what an earlier one left
    // behind.
    QuickRep1.aoIniciar([this] { grupo_ = geral_ = {}; });
}

// The values must follow the column order given to linhas_ in the constructor. It has to be called
// before the preview, which reads these rows.
void TFormApuQui::Preenche(const QString& faixa, const std::vector<LinhaApura>& linhas) {
    QuickRep1.cabecalhoPagina().elemento("faixa").texto(faixa);
    for (const LinhaApura& l : linhas)
        linhas_.linha({l.codigo, l.nome, l.quant, l.custo, l.venda, l.classe});
}

TFormApura::TFormApura(QWidget* parent) : QDialog(parent) {
    setObjectName("TFormApura");
    setWindowTitle("Apura Resultado");
    Edit1 = new QLineEdit("0");
    Edit1->setObjectName("Edit1");
    SpeedButton1 = Seletor();
    Edit2 = new QLineEdit("0");
    Edit2->setObjectName("Edit2");
    SpeedButton2 = Seletor();
    BitBtn1 = new QPushButton("&Imprimir");
    BitBtn1->setObjectName("BitBtn1");
    BitBtn1->setToolTip(DicaImprimirRelatorio);
    BitBtn2 = new QPushButton("&Retornar");
    BitBtn2->setObjectName("BitBtn2");
    auto* campos = new QFormLayout;
    campos->addRow("Caixa de numeros ",
                   Linha({Edit1, SpeedButton1, new QLabel("a"), Edit2, SpeedButton2}));
    auto* v = new QVBoxLayout(this);
    v->addLayout(campos);
    v->addLayout(LinhaDeBotoes({BitBtn1, BitBtn2}));
    v->setSizeConstraint(QLayout::SetFixedSize);

    // Each field is wired to its picker button and to the control that follows it: Edit1, then
    // Edit2, then the print button.
    LigaCampoCaixa(Edit1, SpeedButton1, Edit2, ConfereCaixa::Nao, TeclasCaixa::Enter);
    LigaCampoCaixa(Edit2, SpeedButton2, BitBtn1, ConfereCaixa::Nao, TeclasCaixa::Enter);
    plat::ui::Liga(BitBtn1, &QPushButton::clicked, this, &TFormApura::BitBtn1Click);
    plat::ui::Liga(BitBtn2, &QPushButton::clicked, this, &TFormApura::BitBtn2Click);
}

void TFormApura::BitBtn1Click() {
    // Not whole numbers (an empty picker answer among them): nothing runs, silently.
    const auto de = plat::text::leInteiro(Edit1->text().trimmed());
    const auto ate = plat::text::leInteiro(Edit2->text().trimmed());
    if (!de || !ate) return;
    // The trimmed texts are written back because the report's range line is built from the fields
    // themselves.
    Edit1->setText(Edit1->text().trimmed());
    Edit2->setText(Edit2->text().trimmed());
    try {
        // The bounds are not compared: with 9 and 5 the SQL range matches nothing, and the report
        // opens without rows.
        const auto linhas = Apuracao(Logon(), *de, *ate);
        TFormApuQui form;
        form.Preenche("Caixas de numeros " + Edit1->text() + " a " + Edit2->text(), linhas);
        form.QuickRep1.visualiza();
    } catch (const std::exception&) {
        plat::ui::ShowMessage("|     Erro no relatório, verifique as datas     |");
        return;
    }
    // Reached only after the preview has returned without an exception; after a failure the dialog
    // stays open with the typed numbers.
    accept();
}

void TFormApura::BitBtn2Click() {
    reject();
}
