/*
 * Prints product labels with name, price and bar code, five across the sheet. The products of a
 * code range are first folded into rows of five, and each row then becomes one detail band of the
 * report. Label height, column positions and top margin come from etiqueta2.INI, which the
 * adjustment window edits and the report reads each time it is built.
 */
#include "backoffice/UnitEtiqsimples.h"

#include "backoffice/RelatorioEstoque.h"
#include "foundation/Busca.h"
#include "foundation/Config.h"
#include "foundation/Rotinas.h"
#include "foundation/UnitLogon.h"
#include "platform/data/Vinculos.h"
#include "platform/ui/Campos.h"
#include "platform/ui/Guarda.h"
#include "platform/ui/Modal.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using namespace plat::report;

namespace {

const QString kEtiqueta2 = QStringLiteral("etiqueta2.INI");

// Settings are addressed by their line number in the file, so the numbers used here must stay the
// same as those listed in TFormAjuEti2.
int LinhaInteira(int linha, int padrao) {
    return InteiroDaConfig(kEtiqueta2, linha, padrao);
}

}  // namespace

// Seven products give two rows, one with five labels and one with two whose other three cells stay
// empty. No products give no rows. The inner loop advances i, which is why the outer one has no
// step of its own.
std::vector<LinhaSimples> MontaSimples(const std::vector<ProdutoEtiqueta>& produtos) {
    std::vector<LinhaSimples> linhas;
    for (std::size_t i = 0; i < produtos.size();) {
        LinhaSimples l;
        for (int c = 0; c < 5 && i < produtos.size(); ++c, ++i) {
            const auto& p = produtos[i];
            l.cod[c] = p.codigo;
            l.nom[c] = p.nome.left(25);
            // A product without a price keeps an empty text here, which the report later prints as
            // zero.
            l.cus[c] = p.valor.isNull() ? QString() : QString::number(p.valor.toDouble());
        }
        linhas.push_back(l);
    }
    return linhas;
}

GeometriaSimples LeGeometriaSimples() {
    GeometriaSimples g;
    g.altura = LinhaInteira(0, g.altura);
    for (int c = 0; c < 5; ++c) g.colunas[c] = LinhaInteira(c + 1, g.colunas[c]);
    g.margemTopo = LinhaInteira(8, g.margemTopo);
    return g;
}

// The field names mix cases ("nom4" but "Nom5", "cus4" but "Cus5"), and the print callback repeats
// that spelling when it asks for a value.
TFormEtiqSimpQui::TFormEtiqSimpQui(const std::vector<LinhaSimples>& linhas, Papel papel)
    : linhas_({"Cod1", "Cod2", "Cod3", "Cod4", "Cod5", "nom1", "nom2", "nom3", "nom4", "Nom5",
               "cus1", "cus2", "cus3", "cus4", "Cus5"}) {
    for (const auto& l : linhas) {
        QVariantList v;
        // Five codes, then five names, then five prices: the same order as the field names above,
        // since the row is filled by position.
        for (const auto* a : {&l.cod, &l.nom, &l.cus})
            for (const auto& t : *a) v << t;
        linhas_.linha(v);
    }
    const GeometriaSimples g = LeGeometriaSimples();
    QuickRep1.legenda(".: Etiquetas Simples");
    auto& pg = QuickRep1.pagina();
    pg.papel = papel;
    pg.margemSuperior = g.margemTopo;
    pg.margemInferior = 10;
    pg.margemEsquerda = 10;
    pg.margemDireita = 10;
    QuickRep1.dados(&linhas_);
    auto& d = QuickRep1.detalhe(px(g.altura));
    for (int c = 0; c < 5; ++c) {
        const QString n = QString::number(c + 1);
        // Each position is used as an x within the band, not as a gap from the label before it:
        // with 4 and 109, the second label starts at 109, not at 113.
        const double x = px(g.colunas[c]);
        d.rotulo(QString(), x, px(10)).nome("nome" + n).tamanhoFonte(7);
        d.rotulo(QString(), x, px(21)).nome("preco" + n).tamanhoFonte(8);
        // Where the bar-code font's text stood.
        d.codigoBarras(x, px(33), px(123), px(33)).nome("barras" + n);
    }
    d.antesImprimir([](Banda& b) {
        for (int c = 0; c < 5; ++c) {
            const QString n = QString::number(c + 1);
            const QString cod = b.valor("Cod" + n).toString();
            // The same elements serve all rows, so visibility is set both ways. If it were only
            // switched off, a cell hidden in one row would stay hidden in the next.
            for (const char* e : {"nome", "preco", "barras"})
                b.elemento(e + n).visivel(!cod.isEmpty());
            if (cod.isEmpty()) continue;
            // The name was already cut to 25 characters in MontaSimples; the label takes only the
            // first 15 of them.
            b.elemento("nome" + n).texto(b.valor((c == 4 ? "Nom" : "nom") + n).toString().left(15));
            bool ok = false;
            // An empty price text fails to convert, and ok then selects 0.
            const double preco = b.valor((c == 4 ? "Cus" : "cus") + n).toString().toDouble(&ok);
            b.elemento("preco" + n)
                .texto("R$ " + FormataNumero("#0.00", 12, ok ? preco : 0).trimmed());
            Code39DaEtiqueta(b.elemento("barras" + n), cod);
        }
    });
}

TFormAjuEti2::TFormAjuEti2(QWidget* parent)
    : AjusteEtiqueta("TFormAjuEti2", ".: Ajusta Etiqueta :.", kEtiqueta2,
                     {{"Alinhamento do top da Etiqueta (Vertical)", 8},
                      {QStringLiteral("Distância de uma etiqueta para outra (Vertical)"), 0},
                      {QStringLiteral("Distância da Etiqueta margem para 1 (Horizontal)"), 1},
                      {QStringLiteral("Distância da Etiqueta 1 para a 2 (Horizontal)"), 2},
                      {QStringLiteral("Distância da Etiqueta 2 para a 3 (Horizontal)"), 3},
                      {QStringLiteral("Distância da Etiqueta 3 para a 4 (Horizontal)"), 4},
                      {QStringLiteral("Distância da Etiqueta 4 para a 5 (Horizontal)"), 5},
                      {QStringLiteral("Distância da Etiqueta 5 para a 6 (Horizontal)"), 6},
                      {QStringLiteral("Distância da Etiqueta 6 para a 7 (Horizontal)"), 7}},
                     {57, 4, 109, 213, 322, 428, 534, 640, 12}, parent) {}

TFormEtiqsimples::TFormEtiqsimples(QWidget* parent) : QDialog(parent) {
    setObjectName("TFormEtiqsimples");
    setWindowTitle(".: Etiquetas Simples");
    Edit1 = new QLineEdit;
    Edit2 = new QLineEdit;
    for (QLineEdit* e : {Edit1, Edit2}) plat::data::LimitaAColuna(e, Logon(), "PRODUTOS", "CODIGO");
    // The order matters: BitBtn2Click takes index 1 as A4 and everything else as letter size.
    RadioGroup2 = new GrupoRadio("| Tipo de Papel |", {"Folha Carta", "Folha A4"});
    RadioGroup2->DefineItemIndex(0);
    BitBtn3 = new QPushButton("Ajustar Etiqueta na folha");
    BitBtn2 = new QPushButton("Confirmar");
    BitBtn1 = new QPushButton("Retornar");
    MontaJanelaEstoque(this,
                       {{"Codigo", LinhaPeriodo(Edit1, Edit2)},
                        {QString(), new QLabel("Pimaco A4251 tamanho 21,2 X 38,2")},
                        {QString(), RadioGroup2}},
                       {BitBtn3, BitBtn2, BitBtn1});
    FaixaDeProdutos(Logon(), Edit1, Edit2);
    connect(BitBtn1, &QPushButton::clicked, this, &QDialog::reject);
    plat::ui::SaiDaJanela(BitBtn1);
    plat::ui::Liga(BitBtn3, &QPushButton::clicked, this, &TFormEtiqsimples::BitBtn3Click);
    plat::ui::Liga(BitBtn2, &QPushButton::clicked, this, &TFormEtiqsimples::BitBtn2Click);
}

// New measurements apply to the next print without reopening this window, because the report reads
// the file in its constructor.
void TFormEtiqsimples::BitBtn3Click() {
    TFormAjuEti2 f(this);
    plat::ui::ExecutaModal(f);
}

void TFormEtiqsimples::BitBtn2Click() {
    Desabilitado desabilitado(BitBtn2);
    // The rows are a temporary that ends with this statement, which is enough because the
    // constructor moves their values into its own row source before returning.
    TFormEtiqSimpQui form(MontaSimples(ProdutosDaFaixa(Logon(), CodigoDoProduto(Edit1->text()),
                                                       CodigoDoProduto(Edit2->text()), true)),
                          RadioGroup2->ItemIndex() == 1 ? Papel::A4 : Papel::Carta);
    form.QuickRep1.visualiza();
    accept();
}
