/*
 * Asks for a period and a few filters, then lists the matching payable titles on a printed or
 * previewed report. JanelaListagem creates the shared widgets; each concrete window gets its own
 * boxes placed through Monta, which must run once, and connects BitBtn1 to its handler. A click
 * turns the typed texts into a FiltroTitulos, creates the report form as a local and hands both to
 * Lista, which queries, fills and emits. The settlement window stays open afterwards, while the
 * others call accept() after the listing.
 */
#include "finance/UnitRelTitulosX.h"

#include "finance/Formularios.h"
#include "finance/UnitSelecX.h"
#include "foundation/Busca.h"
#include "foundation/CabecalhoRelatorio.h"
#include "foundation/Rotinas.h"
#include "foundation/UnitLogon.h"
#include "foundation/UnitTabela.h"
#include "platform/text/Datas.h"
#include "platform/text/Numeros.h"
#include "platform/ui/Campos.h"
#include "platform/ui/Guarda.h"
#include "platform/ui/Mensagem.h"
#include "platform/ui/Modal.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

// The DataTitulo given to a report form is separate from the one its window puts in the filter, so
// the two have to be kept equal: Baixa here and in TFormRelBaixaX.
TFormRelPBaiQui::TFormRelPBaiQui()
    : RelatorioTitulos("Contas a Pagar - Relatório de Baixa", DataTitulo::Baixa, "FORNECEDOR") {}
TFormRelPPerQui::TFormRelPPerQui()
    : RelatorioTitulos("Contas a Pagar - Relatório de Titulos por Periodo", DataTitulo::Vencimento,
                       "FORNECEDOR") {}
TFormRelPEmiQui::TFormRelPEmiQui()
    : RelatorioTitulos("Contas a Pagar - Relatório de Titulos Emitidos", DataTitulo::Emissao,
                       "FORNECEDOR") {}
TFormRelRPCli::TFormRelRPCli(const QString& titulo, const QString& colunaNome)
    : RelatorioTitulos(titulo, DataTitulo::Vencimento, colunaNome) {}

// The widgets are created without a parent and join the window only when Monta runs. BitBtn1 is
// left unconnected because each listing has its own click handler.
JanelaListagem::JanelaListagem(const QString& nome, const QString& titulo, QWidget* parent)
    : QDialog(parent) {
    setObjectName(nome);
    setWindowTitle(titulo);
    MaskEdit1 = new QLineEdit;
    MaskEdit2 = new QLineEdit;
    plat::ui::MascaraData(MaskEdit1);
    plat::ui::MascaraData(MaskEdit2);
    RadioGroup1 = OpcaoSaida();
    ProgressBar1 = new QProgressBar;
    ProgressBar1->setRange(0, 100);
    ProgressBar1->setValue(0);
    BitBtn1 = new QPushButton("&Imprimir");
    BitBtn2 = new QPushButton("&Retornar");
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
    plat::ui::SaiDaJanela(BitBtn2);
    plat::ui::EnterVai(MaskEdit1, MaskEdit2);
}

// Adding to the layout makes this window the parent and owner of the widgets. The order of the
// calls is the order on screen, top to bottom; a null `antes` or `depois` is skipped.
void JanelaListagem::Monta(QWidget* antes, QWidget* depois) {
    auto* v = new QVBoxLayout(this);
    if (antes) v->addWidget(antes);
    auto* periodo = new QHBoxLayout;
    periodo->addWidget(new QLabel("Periodo"));
    periodo->addWidget(MaskEdit1);
    periodo->addWidget(new QLabel("a"));
    periodo->addWidget(MaskEdit2);
    v->addLayout(periodo);
    if (depois) v->addWidget(depois);
    v->addWidget(RadioGroup1);
    v->addWidget(ProgressBar1);
    auto* botoes = new QHBoxLayout;
    botoes->addWidget(BitBtn1);
    botoes->addWidget(BitBtn2);
    v->addLayout(botoes);
}

// Sets only the date kind and both ends; callers add supplier, type or settlement to the result.
// Since a bad date throws here, a listing stops before its report form exists.
FiltroTitulos JanelaListagem::Periodo(DataTitulo qual) const {
    FiltroTitulos f;
    f.data = qual;
    f.inicio = plat::text::converteData(MaskEdit1->text());
    f.fim = plat::text::converteData(MaskEdit2->text());
    return f;
}

void JanelaListagem::Desabilitado(const std::function<void()>& f) {
    ::Desabilitado(BitBtn1, f);
}

// The form receives the dates as typed while the query uses the converted ones in `f`, so both
// must come from the same click. Emite comes last because it needs the filled form.
void JanelaListagem::Lista(RelatorioTitulos& form, const FiltroTitulos& f) {
    form.Preenche(MaskEdit1->text(), MaskEdit2->text(), TitulosDoPeriodo(Logon(), f));
    ProgressBar1->setValue(100);
    Emite(form.QuickRep1, RadioGroup1);
}

namespace {

// A labelled box above the period.
QWidget* Rotulado(const QString& rotulo, QWidget* campo, QWidget* extra = nullptr) {
    auto* w = new QWidget;
    auto* h = new QHBoxLayout(w);
    h->setContentsMargins(0, 0, 0, 0);
    h->addWidget(new QLabel(rotulo));
    h->addWidget(campo);
    if (extra) h->addWidget(extra);
    return w;
}

}  // namespace

TFormRelBaixaX::TFormRelBaixaX(QWidget* parent)
    : JanelaListagem("TFormRelBaixaX", "Listagem de Titulos  Baixados", parent) {
    ComboBox1 = new QComboBox;
    ComboBox1->setPlaceholderText("Banco de Tipos");
    Monta(nullptr, Rotulado("Tipo", ComboBox1));
    plat::ui::EnterVai(MaskEdit2, ComboBox1);
    plat::ui::EnterVai(ComboBox1, BitBtn1);
    plat::ui::Liga(BitBtn1, &QPushButton::clicked, this, &TFormRelBaixaX::BitBtn1Click);
    plat::ui::Guarda([this] {
        ComboBox1->addItem("000 Todos", 0);
        const auto r =
            Logon().prepara("select CODIGO, NOME from TIPBAIXA order by ID").roda(nullptr, {});
        // The label shows the code through the "000" mask before the name; the plain integer goes
        // along as item data, which is what the filter reads.
        for (const auto& l : r.linhas())
            ComboBox1->addItem(FormataNumero("000", 3, l[0].toDouble()) + " " + l[1].toString(),
                               l[0].toInt());
        // A combo with placeholder text does not select its first item by itself. If the query
        // throws, this line is skipped, nothing is selected and BitBtn1Click refuses to list.
        ComboBox1->setCurrentIndex(0);
    });
}

void TFormRelBaixaX::BitBtn1Click() {
    if (ComboBox1->currentIndex() < 0) {
        plat::ui::Mensagem("      Falta Escolher o Tipo      ");
        return;
    }
    FiltroTitulos f = Periodo(DataTitulo::Baixa);
    f.tipo = ComboBox1->currentData().toInt();
    // This window stays open for another listing.
    TFormRelPBaiQui form;
    Lista(form, f);
}

// Calls Monta itself, so derived windows only connect their signals. Without a picker SpeedButton1
// stays null, and Rotulado skips it.
JanelaPorFornecedor::JanelaPorFornecedor(const QString& nome, const QString& titulo,
                                         const QString& rotuloCodigo, bool comSeletor,
                                         QWidget* parent)
    : JanelaListagem(nome, titulo, parent) {
    Edit1 = new QLineEdit("0");
    if (comSeletor) {
        SpeedButton1 = new QToolButton;
        SpeedButton1->setText("...");
        plat::ui::SemFoco(SpeedButton1);
    }
    RadioGroup2 = new GrupoRadio("Opção", {"So em aberto", "Baixados", "Todos"});
    RadioGroup2->DefineItemIndex(0);
    Monta(Rotulado(rotuloCodigo, Edit1, SpeedButton1), RadioGroup2);
    plat::ui::EnterVai(Edit1, MaskEdit1);
    plat::ui::EnterVai(MaskEdit2, BitBtn1);
}

FiltroTitulos JanelaPorFornecedor::Filtro() const {
    FiltroTitulos f = Periodo(DataTitulo::Vencimento);
    f.fornecedor = CodigoDaCaixa(Edit1->text());
    f.situacao = Situacao(RadioGroup2->ItemIndex());
    return f;
}

TFormRelPeriodoX::TFormRelPeriodoX(QWidget* parent)
    : JanelaPorFornecedor("TFormRelPeriodoX", "Listagem de Titulos por Periodo",
                          "Codigo Fornecedor (0 = Todos)", false, parent) {
    plat::ui::Liga(BitBtn1, &QPushButton::clicked, this, &TFormRelPeriodoX::BitBtn1Click);
}

void TFormRelPeriodoX::BitBtn1Click() {
    Desabilitado([this] {
        const FiltroTitulos f = Filtro();
        // Shows the code actually used in place of the typed text. Filtro() ran first, so a bad
        // date leaves the box as typed.
        Edit1->setText(QString::number(f.fornecedor));
        TFormRelPPerQui form;
        Lista(form, f);
    });
    accept();
}

TFormRelPorCliX::TFormRelPorCliX(QWidget* parent)
    : JanelaPorFornecedor("TFormRelPorCliX", "Listagem por Fornecedor",
                          "Codigo Fornecedo ( 0 =Todos)", true, parent) {
    plat::ui::AoSair(Edit1, [this] { Edit1Exit(); });
    plat::ui::Liga(SpeedButton1, &QToolButton::clicked, this, &TFormRelPorCliX::SpeedButton1Click);
    plat::ui::Liga(BitBtn1, &QPushButton::clicked, this, &TFormRelPorCliX::BitBtn1Click);
}

void TFormRelPorCliX::Edit1Exit() {
    // Text that does not read as a whole number, such as "abc", cancels the whole window rather
    // than only clearing the box.
    if (!plat::text::leInteiro(Edit1->text().trimmed())) reject();
}

void TFormRelPorCliX::SpeedButton1Click() {
    const QString codigo = EscolheFornecedor(this);
    // An empty answer means no supplier, so the code already typed is kept.
    if (!codigo.isEmpty()) Edit1->setText(codigo);
}

void TFormRelPorCliX::BitBtn1Click() {
    Desabilitado([this] {
        const FiltroTitulos f = Filtro();
        Edit1->setText(QString::number(f.fornecedor));
        TFormRelRPCli form("Contas a Pagar - Relatório por Fornecedor", "Fornecedor");
        Lista(form, f);
    });
    accept();
}

// Derives from JanelaListagem directly: this listing goes by issue date and offers no settlement
// choice, so the filter's `situacao` keeps its initial value.
TFormRelEmiX::TFormRelEmiX(QWidget* parent)
    : JanelaListagem("TFormRelEmiX", "Listagem de Titulos Emitidos", parent) {
    Edit1 = new QLineEdit("0");
    Monta(Rotulado("Codigo Fornecedor ( 0 = Todos)", Edit1), nullptr);
    plat::ui::EnterVai(Edit1, MaskEdit1);
    plat::ui::EnterVai(MaskEdit2, BitBtn1);
    plat::ui::Liga(BitBtn1, &QPushButton::clicked, this, &TFormRelEmiX::BitBtn1Click);
}

void TFormRelEmiX::BitBtn1Click() {
    Desabilitado([this] {
        FiltroTitulos f = Periodo(DataTitulo::Emissao);
        f.fornecedor = CodigoDaCaixa(Edit1->text());
        Edit1->setText(QString::number(f.fornecedor));
        TFormRelPEmiQui form;
        Lista(form, f);
    });
    accept();
}
