/*
 * Prints product labels with bar codes, from the choice in a window to the finished report.
 * TFormEtiqueta turns a code range into products, MontaEtiquetas lays them out in rows of up to
 * four, and TFormEtiqBar draws one band per row. TFormEtiqForm takes typed codes instead and goes
 * through LinhasDaPagina to TFormEtiqBar3. Both reports place their columns from etiqueta1.INI,
 * which TFormAjuEti1 edits, so the line numbers used by the readers and by that window must agree.
 * The geometry is read while a report is constructed, not while its rows print.
 */
#include "backoffice/UnitEtiqueta.h"

#include "backoffice/RelatorioEstoque.h"
#include "foundation/Busca.h"
#include "foundation/Config.h"
#include "foundation/Globais.h"
#include "foundation/Rotinas.h"
#include "foundation/UnitLogon.h"
#include "platform/data/Vinculos.h"
#include "platform/text/Numeros.h"
#include "platform/ui/Campos.h"
#include "platform/ui/Guarda.h"
#include "platform/ui/Mensagem.h"
#include "platform/ui/Modal.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using namespace plat::report;
namespace bc = plat::barcode;

namespace {

// Shared by both geometry readers and TFormAjuEti1, so the window writes the same file the reports
// read.
const QString kEtiqueta1 = QStringLiteral("etiqueta1.INI");
const QString kForaDaFolha =
    QStringLiteral("|   Valor maior que a folha: até %1 pixels   |").arg(MaiorCoordenada);

}  // namespace

// Zero counts as a valid setting; a negative number is refused by the parse and ends in the
// default, as "-5" with a default of 64 gives 64.
int InteiroDaConfig(const QString& arquivo, int linha, int padrao) {
    const auto v =
        plat::text::leNumero(plat::text::TipoNumero::Inteiro, LeLinhaConfig(arquivo, linha),
                             plat::text::Sinal::NaoNegativo);
    return v ? int(*v) : padrao;
}

// On an empty PRODUTOS both aggregates are NULL, so the fields start empty. The rewriting is tied
// to editingFinished, which setText does not emit, so the handler cannot call itself again.
void FaixaDeProdutos(plat::db::Conexao& c, QLineEdit* de, QLineEdit* ate) {
    const auto faixa = c.executa("select min(CODIGO) as DE, max(CODIGO) as ATE from PRODUTOS");
    de->setText(faixa.primeiro("DE").toString());
    ate->setText(faixa.primeiro("ATE").toString());
    for (QLineEdit* e : {de, ate})
        QObject::connect(e, &QLineEdit::editingFinished, e,
                         [e] { e->setText(CodigoDoProduto(e->text())); });
}

// An encoder error is absorbed here, so one odd code costs its own bars and not the whole print
// run.
void Code39DaEtiqueta(Elemento& e, const QString& codigo) {
    try {
        e.codigo(bc::Tipo::Code39, codigo.trimmed());
    } catch (const bc::Erro&) {
        // The same element serves row after row, so it is cleared explicitly instead of being left
        // as the failed call left it.
        e.semCodigo();
    }
}

// Two sets of defaults are at work: without the file the struct's own values hold (height 71,
// first column 8), while a bad line in an existing file takes the numbers below (height 64, first
// column 30).
GeometriaEtiqueta GeometriaFolha() {
    GeometriaEtiqueta g;
    if (!QFile::exists(CaminhoConfig(kEtiqueta1))) return g;
    g.altura = InteiroDaConfig(kEtiqueta1, 0, 64);
    const std::array<int, 4> quebra{30, 213, 385, 565};
    for (int c = 0; c < 4; ++c) g.colunas[c] = InteiroDaConfig(kEtiqueta1, c + 1, quebra[c]);
    g.margemTopo = InteiroDaConfig(kEtiqueta1, 5, 11);
    g.fonte = InteiroDaConfig(kEtiqueta1, 7, 6);
    return g;
}

// Each member is passed as its own fallback, so the struct's defaults serve both a missing file
// and a bad line, unlike GeometriaFolha. The text size is not read; TFormEtiqBar3 sets its own.
GeometriaEtiqueta GeometriaPagina() {
    GeometriaEtiqueta g;
    g.altura = InteiroDaConfig(kEtiqueta1, 0, g.altura);
    for (int c = 0; c < 4; ++c) g.colunas[c] = InteiroDaConfig(kEtiqueta1, c + 1, g.colunas[c]);
    g.margemTopo = InteiroDaConfig(kEtiqueta1, 5, g.margemTopo);
    return g;
}

// One row comes out per entry, in the order typed, so the position of a code in the list is the
// position of its labels on the page.
std::vector<LinhaEtiqueta> LinhasDaPagina(plat::db::Conexao& c, const QStringList& codigos) {
    std::vector<LinhaEtiqueta> linhas;
    for (const QString& t : codigos) {
        LinhaEtiqueta l;
        // Normalised the same way as the range fields, so a short number typed here finds the
        // product too.
        const QString codigo = CodigoDoProduto(t);
        if (!codigo.isEmpty()) {
            const auto r = c.executa(
                "select first 1 CODIGO, NOME, VALOR from PRODUTOS where CODIGO = ?", {codigo});
            if (!r.vazio()) {
                const QVariant v = r.primeiro("VALOR");
                for (int k = 0; k < 4; ++k) {
                    l.cod[k] = r.primeiro("CODIGO").toString();
                    l.nom[k] = r.primeiro("NOME").toString().left(25);
                    l.cus[k] = v.isNull() ? QString() : QString::number(v.toDouble());
                }
            }
        }
        // Pushed even when nothing was found: the empty row keeps the following labels in their
        // places.
        linhas.push_back(l);
    }
    return linhas;
}

// Both ends are included; a range typed backwards matches nothing and gives an empty list.
std::vector<ProdutoEtiqueta> ProdutosDaFaixa(plat::db::Conexao& c, const QString& de,
                                             const QString& ate, bool semPreco) {
    const auto r = c.executa(
        "select CODIGO, NOME, VALOR from PRODUTOS where CODIGO >= ? and CODIGO <= ? "
        "order by CODIGO",
        {de, ate});
    std::vector<ProdutoEtiqueta> p;
    for (std::size_t i = 0; i < r.tamanho(); ++i) {
        ProdutoEtiqueta e;
        e.codigo = r.valor(i, "CODIGO").toString();
        e.nome = r.valor(i, "NOME").toString().left(25);
        // Kept unformatted next to the price text, and filled even when semPreco leaves that text
        // empty.
        e.valor = r.valor(i, "VALOR");
        if (!semPreco)
            e.preco = FormataNumero("0.00", 12, r.valor(i, "VALOR").toDouble()).trimmed();
        p.push_back(e);
    }
    return p;
}

// With opcao 0, five products at two per row give rows of 2, 2 and 1. With opcao 3, each product
// gives three full rows, twelve labels, whatever porLinha says; the sheet itself hides the columns
// from porLinha on.
std::vector<LinhaEtiqueta> MontaEtiquetas(const std::vector<ProdutoEtiqueta>& produtos, int opcao,
                                          int porLinha) {
    std::vector<LinhaEtiqueta> linhas;
    auto poe = [](LinhaEtiqueta& l, int c, const ProdutoEtiqueta& p) {
        l.cod[c] = p.codigo;
        l.nom[c] = p.nome;
        l.cus[c] = p.preco;
    };
    if (opcao <= 0) {
        // The index advances only inside the column loop, which is why the header has no step.
        for (std::size_t i = 0; i < produtos.size();) {
            LinhaEtiqueta l;
            // The floor of 1 keeps the outer loop moving: with a porLinha of 0 no product would be
            // taken and it would never end. The limit of 4 is the size of the row's arrays.
            for (int c = 0; c < std::max(1, porLinha) && c < 4 && i < produtos.size(); ++c)
                poe(l, c, produtos[i++]);
            linhas.push_back(l);
        }
        return linhas;
    }
    for (const auto& p : produtos)
        for (int k = 0; k < opcao; ++k) {
            LinhaEtiqueta l;
            for (int c = 0; c < 4; ++c) poe(l, c, p);
            linhas.push_back(l);
        }
    return linhas;
}

// The length is tested after trimming, so padding from the database does not hide a 13-digit code.
void CodigoDaEtiqueta(Elemento& e, const QString& codigo) {
    const QString c = codigo.trimmed();
    if (c.size() == 13) {
        bool ok = false;
        const qulonglong n = c.toULongLong(&ok);
        if (ok) {
            try {
                // The number has lost its leading zeros, and padding puts them back: 0012345678905
                // parses as 12345678905 and returns to 13 digits.
                e.codigo(bc::Tipo::Ean13, QString::number(n).rightJustified(13, '0'));
                return;
            } catch (const bc::Erro&) {
                // A wrong check digit: Code 39 takes any digits.
            }
        }
    }
    // Reached by other lengths, by 13 characters that are not a number, and by a failed EAN-13.
    Code39DaEtiqueta(e, c);
}

// Fills the row source, places four sets of elements once, then sets their texts and visibility
// for each row. The source's names are matched by position, so their order has to follow the order
// of the values in each linha call.
TFormEtiqBar::TFormEtiqBar(const std::vector<LinhaEtiqueta>& linhas, int porLinha,
                           const QString& empresa, Papel papel)
    : linhas_({"Cod1", "Cod2", "Cod3", "Cod4", "nom1", "nom2", "nom3", "nom4", "cus1", "cus2",
               "cus3", "cus4"}) {
    for (const auto& l : linhas)
        linhas_.linha({l.cod[0], l.cod[1], l.cod[2], l.cod[3], l.nom[0], l.nom[1], l.nom[2],
                       l.nom[3], l.cus[0], l.cus[1], l.cus[2], l.cus[3]});
    const GeometriaEtiqueta g = GeometriaFolha();
    QuickRep1.legenda("Etiquetas Codigo de Barra");
    auto& pg = QuickRep1.pagina();
    pg.papel = papel;
    pg.margemSuperior = g.margemTopo;
    pg.margemInferior = 7;
    pg.margemEsquerda = 10;
    pg.margemDireita = 10;
    QuickRep1.fontePadrao().tamanho = g.fonte;
    // The report receives the address of a member, so this object has to stay alive for as long as
    // QuickRep1 is in use.
    QuickRep1.dados(&linhas_);
    auto& d = QuickRep1.detalhe(px(g.altura));
    const QString emp = empresa.left(20);
    for (int c = 0; c < 4; ++c) {
        // Element names carry the column number from 1 to 4; the print handler rebuilds the same
        // names to find them.
        const QString n = QString::number(c + 1);
        const double x = px(g.colunas[c]);
        d.rotulo(emp, x, px(7)).nome("empresa" + n);
        d.rotulo(QString(), x, px(20)).nome("nome" + n);
        d.rotulo(QString(), x, px(33)).nome("codigo" + n);
        // The bar code stands at its own column's edge, under its texts.
        d.codigoBarras(x, px(48), px(161), px(17)).nome("barras" + n);
    }
    // porLinha is captured by value because the handler runs after the constructor has returned.
    d.antesImprimir([porLinha](Banda& b) {
        for (int c = 0; c < 4; ++c) {
            const QString n = QString::number(c + 1);
            const QString cod = b.valor("Cod" + n).toString();
            // The first column is shown on every row; the others need to be within porLinha and to
            // have a code, which hides the unfilled end of a last short row. Visibility is set
            // both ways, since the elements are reused by the next row.
            const bool mostra = c == 0 || (c < porLinha && !cod.trimmed().isEmpty());
            for (const char* e : {"empresa", "nome", "codigo", "barras"})
                b.elemento(e + n).visivel(mostra);
            if (!mostra) continue;
            b.elemento("nome" + n).texto(b.valor("nom" + n).toString());
            b.elemento("codigo" + n).texto(cod + " " + b.valor("cus" + n).toString());
            CodigoDaEtiqueta(b.elemento("barras" + n), cod);
        }
    });
}

// Only the first column of each row goes into the source, because LinhasDaPagina fills all four
// alike; the band repeats it across the sheet.
TFormEtiqBar3::TFormEtiqBar3(const std::vector<LinhaEtiqueta>& linhas)
    : linhas_({"Cod1", "nom1", "cus1"}) {
    for (const auto& l : linhas) linhas_.linha({l.cod[0], l.nom[0], l.cus[0]});
    const GeometriaEtiqueta g = GeometriaPagina();
    QuickRep1.legenda("Etiquetas Codigo de Barra");
    auto& pg = QuickRep1.pagina();
    pg.papel = Papel::A4;
    pg.margemSuperior = g.margemTopo;
    pg.margemInferior = 7;
    pg.margemEsquerda = 10;
    pg.margemDireita = 10;
    QuickRep1.fontePadrao().tamanho = 7;
    QuickRep1.dados(&linhas_);
    // The company name comes from the database here, while TFormEtiqBar gets it from its caller.
    const auto emp = Logon().executa("select first 1 EMPRESA from EMPRESA");
    const QString empresa = emp.primeiro("EMPRESA").toString().left(25);
    auto& d = QuickRep1.detalhe(px(g.altura));
    for (int c = 0; c < 4; ++c) {
        const QString n = QString::number(c + 1);
        const double x = px(g.colunas[c]);
        d.rotulo(empresa, x, px(6)).nome("empresa" + n);
        d.rotulo(QString(), x, px(18)).nome("codigo" + n);
        d.rotulo(QString(), x, px(29)).nome("preco" + n);
        d.rotulo(QString(), x, px(41)).nome("nome" + n);
        // Where the bar-code font's text stood.
        d.codigoBarras(x, px(51), px(160), px(20)).nome("barras" + n);
    }
    // An empty code hides every element but the band still takes its height, which leaves a blank
    // strip of labels. The bars go straight to Code 39, even for 13-character codes.
    d.antesImprimir([](Banda& b) {
        const QString cod = b.valor("Cod1").toString();
        bool ok = false;
        // An empty or unreadable price text leaves ok false and is printed as zero.
        const double preco = b.valor("cus1").toString().toDouble(&ok);
        for (int c = 0; c < 4; ++c) {
            const QString n = QString::number(c + 1);
            for (const char* e : {"empresa", "codigo", "preco", "nome", "barras"})
                b.elemento(e + n).visivel(!cod.isEmpty());
            if (cod.isEmpty()) continue;
            b.elemento("codigo" + n).texto("Cod:" + cod);
            b.elemento("preco" + n).texto("R$:" + FormataNumero("0.00", 12, ok ? preco : 0));
            b.elemento("nome" + n).texto(b.valor("nom1").toString().left(30));
            Code39DaEtiqueta(b.elemento("barras" + n), cod);
        }
    });
}

// Enter walks down the fifteen fields and from the last one reaches the print button.
TFormEtiqForm::TFormEtiqForm(QWidget* parent) : QDialog(parent) {
    setObjectName("TFormEtiqForm");
    setWindowTitle(".: Imprmir Pagina :.");
    std::vector<std::pair<QString, QWidget*>> campos;
    for (int i = 0; i < 15; ++i) {
        Edit[i] = new QLineEdit;
        Edit[i]->setMaxLength(14);
        campos.push_back({QString("Linha %1").arg(i + 1, 2, 10, QChar('0')), Edit[i]});
    }
    BitBtn1 = new QPushButton("Imprimir");
    MontaJanelaEstoque(this, campos, {BitBtn1});
    for (int i = 0; i < 15; ++i)
        plat::ui::EnterVai(Edit[i], i < 14 ? static_cast<QWidget*>(Edit[i + 1]) : BitBtn1);
    plat::ui::Liga(BitBtn1, &QPushButton::clicked, this, &TFormEtiqForm::BitBtn1Click);
}

// Empty fields are passed on as well, so there are fifteen rows each time and gaps between codes
// stay gaps on paper.
void TFormEtiqForm::BitBtn1Click() {
    QStringList codigos;
    for (auto* e : Edit) codigos << e->text();
    TFormEtiqBar3 form(LinhasDaPagina(Logon(), codigos));
    form.QuickRep1.visualiza();
    accept();
}

// The fields have to exist before FaixaDeProdutos fills them and EnterVai links them, so the
// wiring comes last.
TFormEtiqueta::TFormEtiqueta(QWidget* parent) : QDialog(parent) {
    setObjectName("TFormEtiqueta");
    setWindowTitle("Etiquetas Codigo de Barra");
    Edit1 = new QLineEdit;
    Edit2 = new QLineEdit;
    for (QLineEdit* e : {Edit1, Edit2}) plat::data::LimitaAColuna(e, Logon(), "PRODUTOS", "CODIGO");
    CheckBox1 = new QCheckBox(QStringLiteral("Não imprimir com o preço de venda /Marca"));
    ComboBox1 = new QComboBox;
    // The list index itself becomes opcao, the number of rows of four: entry 0 reads 01, entry 3
    // reads 12 and entry 15 reads 60.
    for (int k = 0; k < 16; ++k)
        ComboBox1->addItem(QString("%1 de cada").arg(k == 0 ? 1 : 4 * k, 2, 10, QChar('0')));
    RadioGroup1 = new GrupoRadio("| Etiqueta por linha |",
                                 {"1 p/linha", "2 p/linha", "3 p/linha", "4 p/linha"});
    RadioGroup1->DefineItemIndex(3);
    Edit3 = new QLineEdit(NomeEmpresa);
    Edit3->setMaxLength(40);
    // textEdited fires for the user's typing only, so the setText inside does not trigger it
    // again.
    connect(Edit3, &QLineEdit::textEdited, Edit3,
            [this](const QString& t) { Edit3->setText(t.toUpper()); });
    RadioGroup2 = new GrupoRadio("| Tipo de Papel |", {"Folha Carta", "Folha A4"});
    RadioGroup2->DefineItemIndex(0);
    BitBtn3 = new QPushButton("Ajustar Etiqueta na folha");
    BitBtn6 = new QPushButton("Formatar Pagina");
    BitBtn2 = new QPushButton("Confirmar");
    BitBtn1 = new QPushButton("Retornar");
    MontaJanelaEstoque(this,
                       {{"Codigo", LinhaPeriodo(Edit1, Edit2)},
                        {QString(), CheckBox1},
                        {"Opção de impressão", ComboBox1},
                        {QString(), RadioGroup1},
                        {"| Empresa |", Edit3},
                        {"Modelo da Etiqueta", new QLabel("16,93 x 44,45 mm  pimaco 6089")},
                        {QString(), RadioGroup2}},
                       {BitBtn3, BitBtn6, BitBtn2, BitBtn1});

    FaixaDeProdutos(Logon(), Edit1, Edit2);
    plat::ui::EnterVai(Edit1, Edit2);
    plat::ui::EnterVai(Edit2, BitBtn2);
    connect(BitBtn1, &QPushButton::clicked, this, &QDialog::reject);
    plat::ui::SaiDaJanela(BitBtn1);
    plat::ui::Liga(BitBtn3, &QPushButton::clicked, this, &TFormEtiqueta::BitBtn3Click);
    plat::ui::Liga(BitBtn6, &QPushButton::clicked, this, &TFormEtiqueta::BitBtn6Click);
    plat::ui::Liga(BitBtn2, &QPushButton::clicked, this, &TFormEtiqueta::BitBtn2Click);
}

void TFormEtiqueta::BitBtn3Click() {
    TFormAjuEti1 f(this);
    plat::ui::ExecutaModal(f);
}

void TFormEtiqueta::BitBtn6Click() {
    TFormEtiqForm f(this);
    plat::ui::ExecutaModal(f);
}

// Codes are normalised again here, since text placed by setText never went through the fields'
// editingFinished. The group index counts from 0, so 1 is added to get labels per row.
void TFormEtiqueta::BitBtn2Click() {
    Desabilitado desabilitado(BitBtn2);
    const auto linhas =
        MontaEtiquetas(ProdutosDaFaixa(Logon(), CodigoDoProduto(Edit1->text()),
                                       CodigoDoProduto(Edit2->text()), CheckBox1->isChecked()),
                       ComboBox1->currentIndex(), RadioGroup1->ItemIndex() + 1);
    TFormEtiqBar form(linhas, RadioGroup1->ItemIndex() + 1, Edit3->text(),
                      RadioGroup2->ItemIndex() == 1 ? Papel::A4 : Papel::Carta);
    form.QuickRep1.visualiza();
    accept();
}

// Edit is indexed by file line while campos gives the order on screen. Each Campo's linha must
// therefore be below the number of defaults; it is used as an index without a check.
AjusteEtiqueta::AjusteEtiqueta(const QString& classe, const QString& titulo, const QString& arquivo,
                               const std::vector<Campo>& campos, std::vector<int> padroes,
                               QWidget* parent)
    : QDialog(parent), arquivo_(arquivo), padroes_(std::move(padroes)) {
    setObjectName(classe);
    setWindowTitle(titulo);
    // Reads the member and not the parameter, whose contents were moved out in the initialiser
    // list.
    for (std::size_t i = 0; i < padroes_.size(); ++i) Edit.push_back(new QLineEdit);
    BitBtn1 = new QPushButton(QStringLiteral("Restaurar Padrão"));
    BitBtn2 = new QPushButton("Retornar");
    BitBtn3 = new QPushButton("Confirmar");
    std::vector<std::pair<QString, QWidget*>> linhas;
    for (const auto& c : campos) linhas.push_back({c.legenda, Edit[c.linha]});
    linhas.push_back({QString(), new QLabel("Coordenadas informadas em Pixels")});
    linhas.push_back({QString(), new QLabel("Somente informar numeros inteiros")});
    MontaJanelaEstoque(this, linhas, {BitBtn1, BitBtn2, BitBtn3});
    // Defaults go in first, so the file's lines only need to overwrite what they have.
    Restaura();
    // A line the file lacks keeps its default.
    if (QFile::exists(CaminhoConfig(arquivo_)))
        for (std::size_t i = 0; i < Edit.size(); ++i) {
            // Shown as stored, even if it is not a number; the check waits until Confirma.
            const QString v = LeLinhaConfig(arquivo_, int(i));
            if (!v.isEmpty()) Edit[i]->setText(v);
        }
    connect(BitBtn1, &QPushButton::clicked, this, &AjusteEtiqueta::Restaura);
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
    plat::ui::SaiDaJanela(BitBtn2);
    plat::ui::Liga(BitBtn3, &QPushButton::clicked, this, &AjusteEtiqueta::Confirma);
}

// Changes the fields only; the file keeps its values until Confirma.
void AjusteEtiqueta::Restaura() {
    for (std::size_t i = 0; i < Edit.size(); ++i) Edit[i]->setText(QString::number(padroes_[i]));
}

// All lines are checked before anything is written, so a bad field leaves the file as it was. The
// first bad one gets the focus and the window stays open.
void AjusteEtiqueta::Confirma() {
    QStringList linhas;
    for (auto* e : Edit) {
        // Pixels on the sheet: a negative or broken number would print off the paper.
        const auto v = plat::text::leNumero(plat::text::TipoNumero::Inteiro, e->text(),
                                            plat::text::Sinal::NaoNegativo);
        // The limit itself is accepted: 1122 passes and 1123 is refused.
        if (!v || *v > MaiorCoordenada) {
            plat::ui::Mensagem(!v ? QStringLiteral("Somente informar numeros inteiros")
                                  : kForaDaFolha);
            plat::ui::Foca(e);
            return;
        }
        linhas << e->text().trimmed();
    }
    // Position in the list is the line number in the file, which holds because Edit is walked in
    // line order.
    GravaConfig(arquivo_, linhas);
    accept();
}

TFormAjuEti1::TFormAjuEti1(QWidget* parent)
    : AjusteEtiqueta("TFormAjuEti1", ".: Ajustar Etiqueta :.", kEtiqueta1,
                     {{"Alinhamento do top da Etiqueta (Vertical)", 5},
                      {QStringLiteral("Distância de uma etiqueta para outra (Vertical)"), 0},
                      {QStringLiteral("Distância da Etiqueta margem para 1 (Horizontal)"), 1},
                      {QStringLiteral("Distância da Etiqueta 1 para a 2 (Horizontal)"), 2},
                      {QStringLiteral("Distância da Etiqueta 2 para a 3 (Horizontal)"), 3},
                      {QStringLiteral("Distância da Etiqueta 3 para a 4 (Horizontal)"), 4}},
                     {71, 8, 184, 360, 536, 7}, parent) {}
