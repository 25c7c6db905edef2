/*
 * Records one manual stock movement, an entry or an output, for a product. Leaving the code box
 * loads the product and remembers its code in codigoProduto_; leaving the type box shows or hides
 * the fields that only an entry uses; confirming checks the code again, converts the boxes and
 * writes the movement. fornecedorProduto_ keeps the product's own supplier, to be put back when an
 * unknown one is typed. Much of the work hangs on focus events, so the order in which the boxes
 * are entered and left matters.
 */
#include "backoffice/UnitMovEst.h"

#include "backoffice/Avisos.h"

#include "backoffice/CadastroCodigo.h"
#include "backoffice/Estoque.h"
#include "backoffice/PadraoCadastro.h"
#include "backoffice/UnitNFEntrada.h"
#include "foundation/Globais.h"
#include "foundation/Rotinas.h"
#include "foundation/UnitBuscaFor.h"
#include "foundation/UnitLcPro.h"
#include "foundation/UnitLogon.h"
#include "foundation/UnitTabela.h"
#include "platform/data/Vinculos.h"
#include "platform/text/Datas.h"
#include "platform/text/Numeros.h"
#include "platform/ui/Campos.h"
#include "platform/ui/GravacaoRecusada.h"
#include "platform/ui/Guarda.h"
#include "platform/ui/Modal.h"
#include "platform/ui/Tela.h"

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

namespace ui = plat::ui;

namespace {

// Shown beside the type box until a type is chosen, and put back by Edit1Exit for the next
// product.
const QString kDicaTipo = QStringLiteral("(0) Saida / (1) Entrada");

}  // namespace

TFormMovEst::TFormMovEst(QWidget* parent) : QDialog(parent) {
    setObjectName("TFormMovEst");
    setWindowTitle("Movimenta Estoque");

    Edit1 = new QLineEdit;
    Edit1->setMaxLength(14);
    ui::Maiusculas(Edit1);
    MaskEdit1 = new QLineEdit;
    ui::MascaraData(MaskEdit1);
    Edit2 = new QLineEdit;
    plat::data::LimitaAColuna(Edit2, Logon(), "ESTFIC", "HISTORICO");
    ui::Maiusculas(Edit2);
    MaskEdit2 = new QLineEdit;
    MaskEdit2->setMaxLength(1);
    // The validator allows any single digit; the limit to 0 or 1 is kept by MaskEdit2Exit.
    MaskEdit2->setValidator(new QRegularExpressionValidator(QRegularExpression("[0-9]"), this));
    Edit3 = new QLineEdit;
    Edit4 = new QLineEdit;
    Edit5 = new QLineEdit;
    Edit6 = new QLineEdit;
    MaskEdit3 = new QLineEdit;
    ui::MascaraData(MaskEdit3);
    Edit8 = new QLineEdit;
    for (QLineEdit* e : {Edit3, Edit4, Edit5}) ui::VirgulaDecimal(e);

    LabelNome = new QLabel;
    LabelTipo = new QLabel(kDicaTipo);
    LabelEstoque = new QLabel;
    LabelFornecedor = new QLabel;
    LabelCusto = new QLabel("Custo");
    LabelVenda = new QLabel("Venda");
    LabelForne = new QLabel("Fornecedor");
    SpeedButton1 = BotaoBusca();
    SpeedButton2 = BotaoBusca();
    BitBtn1 = new QPushButton;
    BitBtn3 = new QPushButton;
    BitBtn2 = new QPushButton;
    BitBtn4 = new QPushButton;
    ui::LarguraMinima(Edit1, 14);

    auto* campos = new QGridLayout;
    int linha = 0;
    // Adds one row and moves linha on. The product and supplier rows are added by hand because
    // their third column is a layout, so they advance linha themselves in their last call.
    const auto campo = [&](QWidget* rotulo, QWidget* w, QWidget* lado = nullptr) {
        campos->addWidget(rotulo, linha, 0);
        campos->addWidget(w, linha, 1);
        if (lado) campos->addWidget(lado, linha, 2);
        ++linha;
    };
    auto* produto = new QHBoxLayout;
    produto->addWidget(SpeedButton1);
    produto->addWidget(LabelNome, 1);
    campos->addWidget(new QLabel("Produto"), linha, 0);
    campos->addWidget(Edit1, linha, 1);
    campos->addLayout(produto, linha++, 2);
    campo(new QLabel("Data"), MaskEdit1);
    campo(new QLabel("Historico"), Edit2);
    campo(new QLabel("Cod Movimento"), MaskEdit2, LabelTipo);
    campo(new QLabel("Quantidade"), Edit3);
    campo(LabelCusto, Edit4);
    campo(LabelVenda, Edit5);
    auto* fornecedor = new QHBoxLayout;
    fornecedor->addWidget(SpeedButton2);
    fornecedor->addWidget(LabelFornecedor, 1);
    campos->addWidget(LabelForne, linha, 0);
    campos->addWidget(Edit6, linha, 1);
    campos->addLayout(fornecedor, linha++, 2);
    campo(new QLabel("Validade\nproduto"), MaskEdit3);
    // A name or a not-found message beside the boxes has its room from the start, so the
    // boxes keep their width whatever shows.
    campos->setColumnMinimumWidth(
        2, SpeedButton1->sizeHint().width() +
               style()->layoutSpacing(QSizePolicy::ToolButton, QSizePolicy::Label, Qt::Horizontal) +
               ui::LarguraPara(LabelNome, {kSemProduto, kSemFornecedor}, 40));
    auto* margem = new QHBoxLayout;
    margem->addWidget(new QLabel("Calcular Preço Venda"));
    margem->addWidget(Edit8);
    margem->addWidget(new QLabel("%"));
    margem->addStretch();
    auto* estoque = new QVBoxLayout;
    estoque->addWidget(new QLabel("Estoque Atual"));
    estoque->addWidget(LabelEstoque);
    estoque->addStretch();
    auto* corpo = new QHBoxLayout;
    corpo->addLayout(campos, 1);
    corpo->addLayout(estoque);
    auto* botoes = new QHBoxLayout;
    for (QPushButton* b : {BitBtn1, BitBtn3, BitBtn4, BitBtn2}) {
        // Qt makes the push buttons of a dialog auto-default, so Enter in a box could click one of
        // them; here Enter moves the cursor along the boxes.
        b->setAutoDefault(false);
        botoes->addWidget(b);
    }
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(corpo);
    layout->addLayout(margem);
    layout->addLayout(botoes);

    // Enter follows the order product, date, history, type, quantity, cost, price, supplier,
    // expiry, confirm. Where the next stop depends on the movement type or on a disabled box, a
    // method picks it.
    ui::EnterVai(Edit1, MaskEdit1);
    ui::EnterVai(MaskEdit1, Edit2);
    ui::EnterFaz(Edit2, [this] { EnterHistorico(); });
    ui::EnterVai(MaskEdit2, Edit3);
    ui::EnterFaz(Edit3, [this] { EnterQuantidade(); });
    ui::EnterVai(Edit4, Edit5);
    ui::EnterVai(Edit5, Edit6);
    ui::EnterFaz(Edit6, [this] { EnterFornecedor(); });
    ui::EnterVai(MaskEdit3, BitBtn1);
    ui::EnterClica(BitBtn1, BitBtn1);

    ui::AoEntrar(Edit1, [this] { Edit1Enter(); });
    ui::AoSair(Edit1, [this] { Edit1Exit(); });
    ui::AoSair(MaskEdit2, [this] { MaskEdit2Exit(); });
    ui::AoSair(Edit4, [this] { Edit4Exit(); });
    ui::AoEntrar(Edit6, [this] { Edit6Enter(); });
    ui::AoSair(Edit6, [this] { Edit6Exit(); });
    ui::Liga(SpeedButton1, &QToolButton::clicked, this, &TFormMovEst::SpeedButton1Click);
    ui::Liga(SpeedButton2, &QToolButton::clicked, this, &TFormMovEst::SpeedButton2Click);
    ui::Liga(BitBtn1, &QPushButton::clicked, this, &TFormMovEst::BitBtn1Click);
    ui::Liga(BitBtn2, &QPushButton::clicked, this, &TFormMovEst::BitBtn2Click);
    ui::Liga(BitBtn3, &QPushButton::clicked, this, &TFormMovEst::BitBtn3Click);
    ui::Liga(BitBtn4, &QPushButton::clicked, this, &TFormMovEst::BitBtn4Click);
    ui::Liga(this, &QDialog::finished, this, &TFormMovEst::FormClose);

    // Runs last because it sets texts and states on widgets that must already exist.
    ui::Guarda([this] { FormCreate(); });
}

// finished may never have been emitted when the window is destroyed, so the table is discarded
// here too; after a normal close FormClose therefore runs twice.
TFormMovEst::~TFormMovEst() {
    FormClose();
}

void TFormMovEst::FormCreate() {
    BitBtn1->setText("&Confirme");
    BitBtn3->setText("&Nao Confirmar");
    BitBtn2->setText("&Retornar");
    BitBtn4->setText("NF Entrada\nVarios Itens");
    Tabela().TabEstFic.fecha();
    for (QLineEdit* e : {Edit1, MaskEdit1, Edit2, MaskEdit2, Edit3, Edit4, Edit5, Edit6})
        e->clear();
    // A margin of 0 makes Edit4Exit propose no price until the user types one.
    Edit8->setText("0");
    MaskEdit3->setEnabled(false);
    SpeedButton2->hide();
}

// Runs FormShow at each showing of the window, not just the first. The update there touches only
// null rows, so repeating it changes nothing more.
void TFormMovEst::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    ui::Guarda([this] { FormShow(); });
}

void TFormMovEst::FormShow() {
    // The company's pizza option must read as a number for the windows that test it.
    Logon().executa(QStringLiteral("update EMPRESA set VENDA = 0 where VENDA is null"));
}

void TFormMovEst::FormClose() {
    Tabela().TabEstFic.descarta();
}

// Clears what belonged to the previous product as soon as the code box is entered. The supplier
// code and the stock are filled again by Edit1Exit.
void TFormMovEst::Edit1Enter() {
    SpeedButton2->hide();
    Edit6->clear();
    LabelFornecedor->clear();
    MaskEdit3->setEnabled(false);
    LabelEstoque->setText("0.0");
    for (QLineEdit* e : {MaskEdit2, Edit4, Edit5}) e->setEnabled(true);
}

// Loads the product for the typed code. Every exit clears the movement boxes first, even if the
// code did not change, so values typed for one product cannot stay for another.
void TFormMovEst::Edit1Exit() {
    QString codigo = Edit1->text().trimmed();
    // A numeric code is put in the form CodigoSeisDigitos gives before it is shown, searched and
    // remembered, so all three agree; other codes are used as typed, without outer blanks.
    if (const auto n = plat::text::leInteiro(codigo)) codigo = CodigoSeisDigitos(*n).trimmed();
    Edit1->setText(codigo);

    LabelTipo->setText(kDicaTipo);
    for (QLineEdit* e : {Edit2, Edit3, Edit4, Edit5, MaskEdit1, MaskEdit2}) e->clear();
    // Emptied before the search, so a blank or unknown code leaves no product for BitBtn1Click to
    // accept.
    codigoProduto_.clear();
    fornecedorProduto_.clear();

    if (codigo.isEmpty()) {
        LabelNome->clear();
        // With no code the cursor goes to the return button, which lets the user leave the window
        // instead of being held in the box.
        ui::FocaDepois(BitBtn2);
        return;
    }
    const auto r = Logon().executa(
        QStringLiteral("select NOME, CUSTO, VALOR, FORNECEDOR from PRODUTOS where CODIGO = ?"),
        {codigo});
    if (r.vazio()) {
        LabelNome->setText(kSemProduto);
        ui::FocaDepois(Edit1);
    } else {
        codigoProduto_ = codigo;
        LabelNome->setText(r.primeiro("NOME").toString());
        Edit4->setText(plat::text::formataFloat("0.00", r.primeiro("CUSTO").toDouble()));
        Edit5->setText(plat::text::formataFloat("0.00", r.primeiro("VALOR").toDouble()));
        const QVariant forne = r.primeiro("FORNECEDOR");
        // A null supplier becomes an empty text rather than "0", which ProcuraFornecedor accepts
        // as no supplier.
        fornecedorProduto_ = forne.isNull() ? QString() : QString::number(forne.toInt());
        Edit6->setText(fornecedorProduto_);
    }
    LabelEstoque->setText(plat::text::formataFloat("#,##0.000", EstoqueAtual(Logon(), codigo)));
}

// Accepts only "0" or "1"; anything else, an empty box included, brings the cursor back and leaves
// the fields as they were.
void TFormMovEst::MaskEdit2Exit() {
    const QString tipo = MaskEdit2->text();
    if (tipo != "0" && tipo != "1") {
        ui::FocaDepois(MaskEdit2);
        return;
    }
    const bool entrada = tipo == "1";
    LabelTipo->setText(entrada ? "Entrada" : "Saida");
    // An expiry date goes only with an entry, so the box opens for type 1 and closes for type 0.
    MaskEdit3->setEnabled(entrada);
    // The supplier box comes back with the entry fields, or an exit would hide it for good.
    for (QWidget* w : std::initializer_list<QWidget*>{Edit4, Edit5, Edit6, LabelCusto, LabelVenda,
                                                      LabelForne, LabelFornecedor})
        w->setVisible(entrada);
    SpeedButton2->setVisible(entrada);
}

// Proposes a sale price from the cost and the margin: a cost of 10 with a margin of 25 gives 10 *
// 1.25 = 12.5. It replaces the price loaded from the product; a margin of zero or less leaves that
// price alone.
void TFormMovEst::Edit4Exit() {
    using plat::text::TipoNumero;
    const double margem = plat::text::converteNumero(TipoNumero::Percentual, Edit8->text());
    if (margem <= 0) return;
    const double custo = plat::text::converteNumero(TipoNumero::Dinheiro, Edit4->text());
    // A price beyond what an amount can hold is not proposed.
    const double venda = custo * (1 + margem / 100);
    if (plat::text::confereNumero(TipoNumero::Dinheiro, venda))
        Edit5->setText(plat::text::textoFloat(venda));
}

void TFormMovEst::Edit6Enter() {
    SpeedButton2->show();
}

void TFormMovEst::Edit6Exit() {
    SpeedButton2->hide();
    ProcuraFornecedor();
}

// Shows the name of the supplier in Edit6. It is shared by the exit of the box and by the search
// button.
void TFormMovEst::ProcuraFornecedor() {
    const QString codigo = Edit6->text().trimmed();
    // A product without a supplier leaves the box empty; it must still let the cursor go.
    if (codigo.isEmpty()) {
        LabelFornecedor->clear();
        return;
    }
    const auto n = plat::text::leInteiro(codigo);
    // Text that is no whole number is bound as null; in SQL an equality with null matches no row,
    // so it ends in the not-found branch below.
    const auto r = Logon().executa(QStringLiteral("select NOME from FORNECEDOR where CODIGO = ?"),
                                   {n ? QVariant(*n) : QVariant()});
    if (!n || r.vazio()) {
        LabelFornecedor->setText(kSemFornecedor);
        // The product's own supplier returns to the box while the message stays beside it. If the
        // product has none, the box becomes empty and the next exit passes.
        Edit6->setText(fornecedorProduto_);
        ui::FocaDepois(Edit6);
        return;
    }
    LabelFornecedor->setText(r.primeiro("NOME").toString());
}

// The search leaves its choice in CodigoEscolhido. Setting the text loads nothing by itself; the
// cursor is put in the code box so that leaving it runs Edit1Exit.
void TFormMovEst::SpeedButton1Click() {
    TFormLcPro busca(this);
    ui::ExecutaModal(busca);
    Edit1->setText(CodigoEscolhido);
    LabelNome->clear();
    ui::Foca(Edit1);
}

void TFormMovEst::SpeedButton2Click() {
    TFormBuscaFor busca(this);
    ui::ExecutaModal(busca);
    Edit6->setText(CodigoEscolhido);
    // Called directly because setting the text does not pass through the exit of Edit6, which
    // otherwise does the lookup.
    ProcuraFornecedor();
}

void TFormMovEst::EnterHistorico() {
    // A disabled type box cannot take the cursor, so it is skipped. The cast gives both branches
    // the type that Foca receives.
    ui::Foca(MaskEdit2->isEnabled() ? static_cast<QWidget*>(MaskEdit2) : Edit3);
}

void TFormMovEst::EnterQuantidade() {
    // An output goes straight to the confirm button, since MaskEdit2Exit has hidden cost, price
    // and supplier.
    ui::Foca(MaskEdit2->text() == "0" ? static_cast<QWidget*>(BitBtn1) : Edit4);
}

void TFormMovEst::EnterFornecedor() {
    // Only an entry stops at the expiry box, which is disabled for an output.
    ui::Foca(MaskEdit2->text() == "1" ? static_cast<QWidget*>(MaskEdit3) : BitBtn1);
}

// Checks the product, converts the boxes, writes the movement and then clears for the next one.
// The conversions come before the write, so a box that fails to convert leaves the stock
// untouched.
void TFormMovEst::BitBtn1Click() {
    if (!plat::text::leInteiro(Edit6->text())) Edit6->setText("0");
    SpeedButton2->hide();
    // A row for a code that names no product would move the stock of nothing.
    if (codigoProduto_.isEmpty() || codigoProduto_ != Edit1->text().trimmed()) {
        LabelNome->setText(kSemProduto);
        ui::Foca(Edit1);
        return;
    }

    using plat::text::Sinal;
    using plat::text::TipoNumero;
    const bool saida = MaskEdit2->text() == "0";
    // A movement has a date and moves a quantity: a row without them drops out of every period
    // and total, so one that is not a date or no number is told, and no row is written. A
    // negative quantity corrects the stock. The cost and price are amounts paid or charged.
    const QDate dia = plat::text::converteData(MaskEdit1->text());
    const double quantidade = plat::text::converteNumero(TipoNumero::Quantidade, Edit3->text());
    // A blank box gives no value at all, which is kept apart from a typed 0.
    const auto valor = [](const QLineEdit* e) -> std::optional<double> {
        if (e->text().trimmed().isEmpty()) return std::nullopt;
        return plat::text::converteNumero(TipoNumero::Dinheiro, e->text(), Sinal::NaoNegativo);
    };
    MovimentoManual m;
    m.entrada = !saida;
    m.lancamento.codigo = codigoProduto_;
    // For an output Edit4 is hidden but still holds the product's cost loaded by Edit1Exit, and
    // that cost goes into the row.
    m.lancamento.valor = valor(Edit4);
    m.lancamento.data = dia;
    m.lancamento.historico = Edit2->text();
    (saida ? m.lancamento.saida : m.lancamento.entrada) = quantidade;
    // Price and expiry are filled for an entry only, even though Edit5 also holds the loaded price
    // during an output.
    if (!saida) {
        m.venda = valor(Edit5);
        m.validade = plat::text::leData(MaskEdit3->text());
    }
    // When the write is refused the boxes keep their contents, so the user can correct them and
    // confirm again.
    if (!ui::GravaOuAvisa([&] { GravaMovimentoManual(Logon(), m); })) return;

    // codigoProduto_ is not cleared, but with Edit1 empty the two no longer match, so a second
    // confirmation cannot write the same movement again.
    for (QLineEdit* e : {Edit1, Edit3, Edit4, Edit5, MaskEdit1}) e->clear();
    ui::Foca(Edit1);
}

// Abandons the typed movement without touching the database. The margin in Edit8 stays for the
// next product, and the supplier is cleared when Edit1 is entered.
void TFormMovEst::BitBtn3Click() {
    for (QLineEdit* e : {Edit1, Edit2, Edit3, Edit4, Edit5, MaskEdit1, MaskEdit2}) e->clear();
    LabelNome->clear();
    ui::Foca(Edit1);
}

// Opens the entry of an invoice with several items; nothing typed in this window is passed to it.
void TFormMovEst::BitBtn4Click() {
    TFormNFEntrada nota(this);
    ui::ExecutaModal(nota);
}

void TFormMovEst::BitBtn2Click() {
    // Closing a visible QDialog rejects it, which emits finished and so runs FormClose.
    close();
}
