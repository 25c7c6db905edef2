/*
 * Edits the product register one record at a time beside a list of all products. TProduto is the
 * list, QProd the single record behind the fields and Ingrediente the ingredients of that record.
 * Moving in the list ends in Mostra, which loads record, stock and ingredients through LocProd and
 * then the picture through foto. The fields are not bound to QProd: MostraRegistro copies the
 * record out, and BitBtn7Click builds an update from what was typed. Database writes, except
 * adding an ingredient, go through GravaOuAvisa, which can take a second function to refresh the
 * screen.
 */
#include "backoffice/UnitProd.h"

#include "backoffice/CadastroCodigo.h"
#include "backoffice/Estoque.h"
#include "backoffice/Miniatura.h"
#include "foundation/Globais.h"
#include "foundation/Rotinas.h"
#include "foundation/UnitLcPro.h"
#include "foundation/UnitLogon.h"
#include "foundation/UnitTabela.h"
#include "platform/data/ModeloGrade.h"
#include "platform/data/Vinculos.h"
#include "platform/text/Datas.h"
#include "platform/text/Numeros.h"
#include "platform/ui/Campos.h"
#include "platform/ui/GravacaoRecusada.h"
#include "platform/ui/Guarda.h"
#include "platform/ui/Mensagem.h"
#include "platform/ui/Modal.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QStyle>
#include <QTableView>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace ui = plat::ui;
using plat::text::Sinal;
using plat::text::TipoNumero;

namespace {

// In the order of EditPizza, so index 0 is VFAMILIA and index 4 is PESO. Index 1 is VALOR, the
// ordinary sale price. BitBtn7Click names the same columns by hand, so a change here has to be
// made there too.
const char* const kColunasPizza[5] = {"VFAMILIA", "VALOR", "VGRANDE", "VPEQUENA", "PESO"};

// A null shows as blank and not as 0, so a price that was not filled in can be told from a price
// of zero. On saving, a blank field is left out.
QString TextoReal(const QVariant& v) {
    return v.isNull() ? QString() : plat::text::textoFloat(v.toDouble());
}

// These buttons take no focus, so a click on one does not set off the exit handler of the field
// being typed in.
QToolButton* Figura(QStyle::StandardPixmap figura, const QString& dica = QString()) {
    auto* b = new QToolButton;
    b->setIcon(QApplication::style()->standardIcon(figura));
    b->setToolTip(dica);
    ui::SemFoco(b);
    return b;
}

// The combo entry whose code is the text; none when there is no such entry.
void EscolheCodigo(QComboBox* combo, const QString& codigo) {
    const auto n = plat::text::leInteiro(codigo);
    combo->setCurrentIndex(n ? combo->findData(*n) : -1);
}

// Walks the table from first to last, so it must be open, and its current row moves. The code goes
// in as an int because EscolheCodigo searches with an int. The final -1 undoes the selection Qt
// makes when the first item enters an empty combo.
void PreencheCombo(QComboBox* combo, plat::data::Tabela& tabela) {
    combo->clear();
    for (tabela.primeiro(); !tabela.fim(); tabela.proximo())
        combo->addItem(tabela.texto("NOME"), tabela.valor("CODIGO").toInt());
    combo->setCurrentIndex(-1);
}

}  // namespace

// Widgets come first, then the layout and the connections, and FormCreate last, since it fills
// fields and combos that must exist. The list is sorted by code, which is what the arrow buttons
// and the number proposed by BitBtn6Click go by.
TFormProd::TFormProd(QWidget* parent)
    : QDialog(parent),
      TProduto(Logon, QStringLiteral("select id,codigo,nome from produtos order by codigo")),
      QProd(Logon),
      Ingrediente(Logon) {
    setObjectName("TFormProd");
    setWindowTitle(".:  Cadastro de Produto  :.");

    Edit1 = new QLineEdit;
    plat::data::LimitaAColuna(Edit1, Logon(), "PRODUTOS", "CODIGO");
    ui::Maiusculas(Edit1);
    DBLookupComboBox1 = new QComboBox;
    DBEdit2 = new QLineEdit;
    plat::data::LimitaAColuna(DBEdit2, Logon(), "PRODUTOS", "NOME");
    DBEdit4 = new QLineEdit;
    plat::data::LimitaAColuna(DBEdit4, Logon(), "PRODUTOS", "UNIDADE");
    DBLookupComboBox2 = new QComboBox;
    DBEdit11 = new QLineEdit;
    DBEdit14 = new QLineEdit;
    plat::data::LimitaAColuna(DBEdit14, Logon(), "PRODUTOS", "LOCACAO");
    DBEdit15 = new QLineEdit;
    ui::MascaraData(DBEdit15);
    DBEdit9 = new QLineEdit;
    DBEdit8 = new QLineEdit;
    DBEdit17 = new QLineEdit;
    DBEdit3 = new QLineEdit;
    plat::data::LimitaAColuna(DBEdit3, Logon(), "PRODUTOS", "CLAS");
    // These two hidden fields hold the category and supplier codes, while the combos just show the
    // names. BitBtn7Click saves from the fields, so a code that has no entry in its combo is still
    // kept when the record is saved.
    EditClasse = new QLineEdit;
    EditFornecedor = new QLineEdit;
    EditClasse->hide();
    EditFornecedor->hide();
    CheckBox2 = new QCheckBox("Produto deve ser exibido separadamente na comanda (não juntar)");
    LabelPromocao = new QLabel("Promoção");

    GroupPizza = new QGroupBox("| Tabela de preços pizza |");
    auto* pizza = new QGridLayout(GroupPizza);
    auto* tamanhos = new QGridLayout;
    // Row i holds the name and the price of size i + 1. The names come from MOEDA, shared by all
    // products, and the prices from the product itself.
    for (int i = 0; i < 5; ++i) {
        EditTamanho[std::size_t(i)] = new QLineEdit;
        plat::data::LimitaAColuna(EditTamanho[std::size_t(i)], Logon(), "MOEDA", "LOCAL");
        // Room for a size name such as "FAMILIA" or "PEQUENA".
        EditTamanho[std::size_t(i)]->setMinimumWidth(
            EditTamanho[std::size_t(i)]->fontMetrics().horizontalAdvance(QStringLiteral("M")) * 9);
        EditPizza[std::size_t(i)] = new QLineEdit;
        EditPizza[std::size_t(i)]->setMaximumWidth(
            EditPizza[std::size_t(i)]->fontMetrics().horizontalAdvance(QStringLiteral("0")) * 12);
        tamanhos->addWidget(EditTamanho[std::size_t(i)], i, 0);
        pizza->addWidget(new QLabel(QStringLiteral("%1-").arg(i + 1)), i, 0);
        pizza->addWidget(EditPizza[std::size_t(i)], i, 1);
    }
    CheckBox1 = new QCheckBox("Opção Pizzaria");
    // Once a second Timer2Timer brings the caption and the pizza group into line with the check
    // box, as CheckBox1Click does not do so itself.
    Timer2 = new QTimer(this);
    Timer2->setInterval(1000);

    SpeedButton2 = Figura(QStyle::SP_MediaSkipBackward);
    SpeedButton8 = Figura(QStyle::SP_MediaSeekBackward);
    SpeedButton10 = Figura(QStyle::SP_MediaSeekForward);
    SpeedButton11 = Figura(QStyle::SP_MediaSkipForward);
    BitBtn6 = new QPushButton;
    BitBtn5 = new QPushButton;
    BitBtn4 = new QPushButton;
    BitBtn2 = new QPushButton;
    BitBtn7 = new QPushButton;

    PanelEstoque = new QGroupBox("Informe o Estoque Inicial");
    EditEstoqueInicial = new QLineEdit;
    BitBtn3 = new QPushButton;
    auto* estoque = new QHBoxLayout(PanelEstoque);
    estoque->addWidget(EditEstoqueInicial);
    estoque->addWidget(BitBtn3);
    // Stays hidden until BitBtn7Click saves a product that has no ledger entry yet.
    PanelEstoque->hide();
    LabelEstoque = new QLabel;

    PanelIcone = new QGroupBox("Icone do Produto");
    Image1 = new QLabel;
    Image1->setMinimumSize(AlturaMiniatura * 3, AlturaMiniatura);
    Image1->setAlignment(Qt::AlignCenter);
    BitBtn1 = new QPushButton;
    auto* icone = new QVBoxLayout(PanelIcone);
    icone->addWidget(Image1);
    icone->addWidget(BitBtn1);

    DBGrid1 = new QTableView;
    grade_ = new plat::data::ModeloGrade(TProduto, this);
    grade_->defineColunas({{"CODIGO", "Codigo", 100, {}}, {"NOME", "Nome", 200, {}}});
    plat::data::LigaGrade(DBGrid1, grade_);
    DBGrid2 = new QTableView;
    gradeIngredientes_ = new plat::data::ModeloGrade(Ingrediente, this);
    gradeIngredientes_->defineColunas({{"PRODUTO", "Ingredientes", 180, {}}});
    plat::data::LigaGrade(DBGrid2, gradeIngredientes_);
    for (QTableView* g : {DBGrid1, DBGrid2}) {
        g->verticalHeader()->hide();
        g->horizontalHeader()->setStretchLastSection(true);
    }
    // The list shows both of its columns.
    DBGrid1->setMinimumWidth(DBGrid1->horizontalHeader()->length() +
                             DBGrid1->verticalScrollBar()->sizeHint().width() +
                             2 * DBGrid1->frameWidth());
    EditIngrediente = new QLineEdit;
    plat::data::LimitaAColuna(EditIngrediente, Logon(), "ACOMPANHA", "PRODUTO");
    ui::Maiusculas(EditIngrediente);
    SpeedButton6 = Figura(QStyle::SP_DialogApplyButton);
    SpeedButton12 = Figura(QStyle::SP_TrashIcon, "Excluir Complemento");

    // These two buttons are not meant to be seen: Mostra clicks them to run their handlers. No
    // layout takes them in, so they get the dialog as parent to be owned by it.
    LocProd = new QPushButton(this);
    foto = new QPushButton(this);
    LocProd->hide();
    foto->hide();

    // Layout: list on the left, the record in the middle, picture, stock and pizza on the right.
    auto* campos = new QGridLayout;
    int linha = 0;
    const auto campo = [&](const QString& rotulo, QWidget* w) {
        campos->addWidget(new QLabel(rotulo), linha, 0);
        campos->addWidget(w, linha++, 1);
    };
    campo("Codigo", Edit1);
    campo("Categoria", DBLookupComboBox1);
    campo("Descrição", DBEdit2);
    campo("Unidade", DBEdit4);
    campo("Fornecedor", DBLookupComboBox2);
    campo("Estoque Minimo", DBEdit11);
    campo("Locação", DBEdit14);
    campo("Validade", DBEdit15);
    campo("Custo", DBEdit9);
    campo("Venda", DBEdit8);
    // Placed by hand because campo creates its own caption, while LabelPromocao has to be kept for
    // its double click.
    campos->addWidget(LabelPromocao, linha, 0);
    campos->addWidget(DBEdit17, linha++, 1);
    // The two long captions wrap, leaving the width to the list and the sizes.
    for (const char* t : {"Imprimir esse item na impressora da cozinha ? (0=Não imprime)",
                          "(1,2,3,4 p/coz, churras....) Informe 5 para imprimir 1 e 2 "
                          "simultaneamente"}) {
        auto* l = new QLabel(QString::fromUtf8(t));
        l->setWordWrap(true);
        campos->addWidget(l, linha++, 0, 1, 2);
    }
    campos->addWidget(DBEdit3, linha++, 1);
    campos->addWidget(CheckBox2, linha++, 0, 1, 2);
    campos->addWidget(EditClasse, linha, 0);
    campos->addWidget(EditFornecedor, linha++, 1);

    auto* navega = new QHBoxLayout;
    for (QToolButton* b : {SpeedButton2, SpeedButton8, SpeedButton10, SpeedButton11})
        navega->addWidget(b);
    navega->addStretch();
    auto* lista = new QVBoxLayout;
    lista->addLayout(navega);
    lista->addWidget(DBGrid1);

    auto* ingredientes = new QHBoxLayout;
    ingredientes->addWidget(EditIngrediente);
    ingredientes->addWidget(SpeedButton6);
    ingredientes->addWidget(SpeedButton12);
    auto* meio = new QVBoxLayout;
    meio->addLayout(campos);
    meio->addLayout(ingredientes);
    meio->addWidget(DBGrid2);

    auto* grupoEstoque = new QGroupBox("Estoque do Produto");
    (new QVBoxLayout(grupoEstoque))->addWidget(LabelEstoque);
    auto* nomesTamanho = new QGroupBox;
    nomesTamanho->setLayout(tamanhos);
    auto* direita = new QVBoxLayout;
    direita->addWidget(PanelIcone);
    direita->addWidget(grupoEstoque);
    direita->addWidget(PanelEstoque);
    direita->addWidget(CheckBox1);
    // The size names above their prices: side by side they would not fit a 1024 screen.
    direita->addWidget(nomesTamanho);
    direita->addWidget(GroupPizza);
    direita->addStretch();

    auto* corpo = new QHBoxLayout;
    corpo->addLayout(lista, 2);
    corpo->addLayout(meio, 3);
    corpo->addLayout(direita, 2);
    auto* botoes = new QHBoxLayout;
    for (QPushButton* b : {BitBtn6, BitBtn5, BitBtn4, BitBtn7, BitBtn2}) {
        b->setAutoDefault(false);
        botoes->addWidget(b);
    }
    for (QPushButton* b : {BitBtn1, BitBtn3}) b->setAutoDefault(false);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(corpo);
    layout->addLayout(botoes);

    // Enter order.
    const std::array<QWidget*, 13> ordem = {
        Edit1,    DBLookupComboBox1, DBEdit2, DBEdit4,  DBLookupComboBox2, DBEdit11, DBEdit14,
        DBEdit15, DBEdit9,           DBEdit8, DBEdit17, DBEdit3,           BitBtn7};
    // DBEdit2 is left out because its Enter also rewrites the text. DBEdit2KeyPress moves on to
    // DBEdit4 itself, so a change of order around that field has to be made in both places.
    for (std::size_t i = 0; i + 1 < ordem.size(); ++i)
        if (ordem[i] != DBEdit2) ui::EnterVai(ordem[i], ordem[i + 1]);
    ui::EnterFaz(DBEdit2, [this] { DBEdit2KeyPress(); });
    // Enter goes from the first price to the fourth and then to the confirm button. The fifth
    // leads straight to the button.
    for (int i = 0; i < 3; ++i)
        ui::EnterVai(EditPizza[std::size_t(i)], EditPizza[std::size_t(i) + 1]);
    ui::EnterVai(EditPizza[3], BitBtn7);
    ui::EnterVai(EditPizza[4], BitBtn7);
    ui::EnterVai(EditEstoqueInicial, BitBtn3);
    ui::EnterClica(EditIngrediente, SpeedButton6);
    for (QLineEdit* e : {DBEdit9, DBEdit8, DBEdit17, EditEstoqueInicial}) ui::VirgulaDecimal(e);
    for (QLineEdit* e : EditPizza) ui::VirgulaDecimal(e);
    // Size "2" is priced by the sale price: both fields show one value.
    connect(EditPizza[1], &QLineEdit::textEdited, DBEdit8, &QLineEdit::setText);
    // textEdited is sent for typing and not for setText, so the two connections do not set each
    // other off in a loop.
    connect(DBEdit8, &QLineEdit::textEdited, EditPizza[1], &QLineEdit::setText);
    // activated is sent for a choice by the user and not for setCurrentIndex. When EscolheCodigo
    // finds no entry and sets -1, the stored code therefore stays in the hidden field.
    connect(DBLookupComboBox1, &QComboBox::activated, this,
            [this] { EditClasse->setText(DBLookupComboBox1->currentData().toString()); });
    connect(DBLookupComboBox2, &QComboBox::activated, this,
            [this] { EditFornecedor->setText(DBLookupComboBox2->currentData().toString()); });

    ui::AoSair(Edit1, [this] { Edit1Exit(); });
    ui::AoEventos(Edit1, {Edit1}, {QEvent::FocusIn}, [this] { Edit1Enter(); });
    // Every way of landing on a row of the list shows it: clicks, keys, focus.
    ui::AoEventos(DBGrid1, {DBGrid1, DBGrid1->viewport()},
                  {QEvent::MouseButtonRelease, QEvent::MouseButtonDblClick, QEvent::KeyRelease,
                   QEvent::FocusIn, QEvent::FocusOut},
                  // The grid gives up the focus while the window is torn down, after its
                  // buttons went: nothing is shown then.
                  [this, loc = QPointer<QPushButton>(LocProd), f = QPointer<QPushButton>(foto)] {
                      if (loc && f) Mostra();
                  });
    ui::AoEventos(LabelPromocao, {LabelPromocao}, {QEvent::MouseButtonDblClick},
                  [this] { BitBtn1Click(); });
    ui::Liga(LocProd, &QPushButton::clicked, this, &TFormProd::LocProdClick);
    ui::Liga(foto, &QPushButton::clicked, this, &TFormProd::fotoClick);
    ui::Liga(BitBtn1, &QPushButton::clicked, this, &TFormProd::BitBtn1Click);
    ui::Liga(BitBtn2, &QPushButton::clicked, this, &TFormProd::BitBtn2Click);
    ui::Liga(BitBtn3, &QPushButton::clicked, this, &TFormProd::BitBtn3Click);
    ui::Liga(BitBtn4, &QPushButton::clicked, this, &TFormProd::BitBtn4Click);
    ui::Liga(BitBtn5, &QPushButton::clicked, this, &TFormProd::BitBtn5Click);
    ui::Liga(BitBtn6, &QPushButton::clicked, this, &TFormProd::BitBtn6Click);
    ui::Liga(BitBtn7, &QPushButton::clicked, this, &TFormProd::BitBtn7Click);
    ui::Liga(SpeedButton2, &QToolButton::clicked, this, &TFormProd::SpeedButton2Click);
    ui::Liga(SpeedButton8, &QToolButton::clicked, this, &TFormProd::SpeedButton8Click);
    ui::Liga(SpeedButton10, &QToolButton::clicked, this, &TFormProd::SpeedButton10Click);
    ui::Liga(SpeedButton11, &QToolButton::clicked, this, &TFormProd::SpeedButton11Click);
    ui::Liga(SpeedButton6, &QToolButton::clicked, this, &TFormProd::SpeedButton6Click);
    ui::Liga(SpeedButton12, &QToolButton::clicked, this, &TFormProd::SpeedButton12Click);
    ui::Liga(CheckBox1, &QCheckBox::clicked, this, &TFormProd::CheckBox1Click);
    ui::Liga(Timer2, &QTimer::timeout, this, &TFormProd::Timer2Timer);
    ui::Liga(this, &QDialog::finished, this, &TFormProd::FormClose);

    ui::Guarda([this] { FormCreate(); });
    Timer2->start();
}

// FormClose has usually run already when the dialog finished, so what it does must bear a second
// run.
TFormProd::~TFormProd() {
    FormClose();
}

void TFormProd::FormCreate() {
    BitBtn6->setText("&Novo");
    BitBtn5->setText("&Excluir");
    BitBtn4->setText("&Localizar");
    BitBtn2->setText("&Retornar");
    BitBtn7->setText("&Confirmar Cadastro Alteração");
    BitBtn3->setText("Confirme");
    BitBtn1->setText("&Alterar Imagem");
    DBEdit11->setToolTip(
        "Estoque minimo: no minimo ou abaixo dele o produto sai na listagem de "
        "estoque minimo");
    Edit1->setToolTip("Codigo do produto: numeros ficam com 6 digitos (000001)");
    DBEdit14->setToolTip("Local do produto no estoque, ex.: A-001 (prateleira A, posição 001)");

    const auto tamanhos = Logon().executa("select MOEDA, LOCAL from MOEDA");
    for (std::size_t l = 0; l < tamanhos.tamanho(); ++l) {
        // MOEDA is a text here. Sizes 1 to 5 go to positions 0 to 4, so 3 fills EditTamanho[2],
        // and any other value is skipped because it would fall outside the array.
        const auto n = plat::text::leInteiro(tamanhos.valor(l, "MOEDA").toString());
        if (n && *n >= 1 && *n <= 5)
            EditTamanho[std::size_t(*n - 1)]->setText(tamanhos.valor(l, "LOCAL").toString());
    }

    const QVariant venda = Logon().executa("select VENDA from EMPRESA").primeiro("VENDA");
    // The stored value is the reverse of the box: 0 means the pizza option is on. A null counts as
    // off.
    CheckBox1->setChecked(!venda.isNull() && venda.toInt() == 0);
    // Called once by hand so that the caption and the pizza group are right before the timer's
    // first tick.
    Timer2Timer();

    TProduto.abre();
    Edit1->setText(TProduto.vazio() ? QString() : TProduto.texto("CODIGO"));
    TTabela& t = Tabela();
    t.TabForne.abre();
    t.TabTipos.abre();
    // The combos are filled before Mostra, since showing a record selects their entries by code.
    PreencheCombo(DBLookupComboBox1, t.TabTipos);
    PreencheCombo(DBLookupComboBox2, t.TabForne);
    Mostra();
}

// Releases the tables of the form and also three of the shared Tabela(), of which TabTipos and
// TabForne were opened by FormCreate.
void TFormProd::FormClose() {
    TTabela& t = Tabela();
    t.TabTipos.descarta();
    t.TabForne.descarta();
    t.TabEstFic.descarta();
    QProd.descarta();
    Ingrediente.descarta();
    TProduto.descarta();
    Timer2->stop();
}

// The code of the record loaded in QProd, which can differ from the text in Edit1 while another is
// being typed. Edit1Enter and Edit1Exit compare the two to decide whether to reload. Empty when no
// record was found.
QString TFormProd::CodigoRegistro() const {
    return QProd.ativo() && !QProd.vazio() ? QProd.texto("CODIGO") : QString();
}

// Loads the record and refills the fields, dropping what was typed in them. A code without a
// product leaves QProd empty and the fields blank. The row of the list, the stock and the
// ingredients are not touched, which is left to Mostra.
void TFormProd::CarregaRegistro(const QString& codigo) {
    QProd.fecha();
    QProd.defineSql(QStringLiteral("select * from Produtos where codigo = ?"), {codigo});
    QProd.abre();
    MostraRegistro();
}

// With no record, every field is blanked, so nothing of the previous product remains. VALOR goes
// to both DBEdit8 and EditPizza[1], which starts the pair off equal.
void TFormProd::MostraRegistro() {
    const bool tem = !QProd.vazio();
    const auto texto = [&](const char* c) { return tem ? QProd.texto(c) : QString(); };
    const auto real = [&](const char* c) { return tem ? TextoReal(QProd.valor(c)) : QString(); };
    DBEdit2->setText(texto("NOME"));
    DBEdit4->setText(texto("UNIDADE"));
    DBEdit11->setText(real("MINIMO"));
    DBEdit14->setText(texto("LOCACAO"));
    const QVariant validade = tem ? QProd.valor("VALIDADE") : QVariant();
    DBEdit15->setText(validade.isNull() ? QString() : plat::text::formataData(validade.toDate()));
    DBEdit9->setText(real("CUSTO"));
    DBEdit8->setText(real("VALOR"));
    DBEdit17->setText(real("CUBAGEM"));
    DBEdit3->setText(texto("CLAS"));
    for (std::size_t i = 0; i < 5; ++i) EditPizza[i]->setText(real(kColunasPizza[i]));
    EditClasse->setText(texto("CLASSE"));
    EditFornecedor->setText(texto("FORNECEDOR"));
    // The combos follow the hidden fields, so those have to be set first. A code without an entry
    // leaves its combo unselected.
    EscolheCodigo(DBLookupComboBox1, EditClasse->text());
    EscolheCodigo(DBLookupComboBox2, EditFornecedor->text());
    // Any value other than S, a missing record included, leaves the box unchecked.
    CheckBox2->setChecked(texto("JUNTAR") == QStringLiteral("S"));
}

// Takes the code from QProd and not from Edit1, so CarregaRegistro has to run before it.
void TFormProd::CarregaIngredientes() {
    Ingrediente.fecha();
    Ingrediente.defineSql(QStringLiteral("select * from ACOMPANHA where codigo = ?"),
                          {CodigoRegistro()});
    Ingrediente.abre();
}

void TFormProd::LocProdClick() {
    // The current row of the list decides what is shown, and it replaces whatever Edit1 held.
    // Callers that want another product must move TProduto first.
    Edit1->setText(TProduto.ativo() && !TProduto.vazio() ? TProduto.texto("CODIGO") : QString());
    CarregaRegistro(Edit1->text());
    // Up to three decimals without trailing zeros: 2.500 shows as 2.5 and 3.000 as 3.
    LabelEstoque->setText(plat::text::formataFloat("0.###", EstoqueAtual(Logon(), Edit1->text())));
    CarregaIngredientes();
}

void TFormProd::fotoClick() {
    // The placeholder is set first, so a product without a picture, or with a file that cannot be
    // read, does not keep the picture of the product shown before.
    Image1->setPixmap(FiguraSemImagem());
    const QString arquivo = ArquivoImagem(Edit1->text().trimmed());
    if (arquivo.isEmpty() || !QFileInfo::exists(arquivo)) return;
    const QPixmap p(arquivo);
    if (!p.isNull()) Image1->setPixmap(p);
}

// The order matters: LocProd puts the code of the list's row into Edit1, and foto looks for the
// picture by that code. Fields changed and not saved are lost.
void TFormProd::Mostra() {
    LocProd->click();
    foto->click();
}

void TFormProd::Edit1Enter() {
    // Only another code reloads the record, so a click into the field keeps what was typed.
    const QString codigo = Edit1->text().trimmed();
    if (codigo != CodigoRegistro()) CarregaRegistro(codigo);
}

// Brings the code to its stored form and then takes one of several ways: refuse a reserved word,
// leave on a blank, keep the record already shown, load another, or offer to register an unknown
// code.
void TFormProd::Edit1Exit() {
    QString codigo = RemoveAcentos(Edit1->text()).trimmed().toUpper();
    Edit1->setText(codigo);
    // Tests the first five letters after the change to capitals, so prato and PRATO12 are refused
    // too. This way still reaches the end of the method, where Mostra puts the code of the list's
    // row back into the field.
    if (codigo.left(5) == QStringLiteral("PRATO")) {
        ui::ShowMessage("          Palavra \"PRATO\" é reservado ao sistema         ");
        ui::FocaDepois(Edit1);
    } else {
        if (codigo.isEmpty()) {
            // Going to a button or to the list is not leaving the register.
            QWidget* destino = QApplication::focusWidget();
            // Moving from a blank code to another field, or out of the form, closes the dialog.
            // The check looks at where the focus is now.
            if (!qobject_cast<QAbstractButton*>(destino) && destino != DBGrid1) reject();
            return;
        }
        // A number below zero is refused before the look-up, as in every register.
        if (plat::text::leInteiro(codigo))
            codigo = FormataNumero("000000", 0, LeCodigoDaCaixa(Edit1)).trimmed();
        // A typed 12 now reads 000012, the form used for the look-up and for a new record. A code
        // with letters stays as it is, in capitals and without accents.
        Edit1->setText(codigo);
        // Passing through the code of the product shown keeps what was typed in its fields.
        if (codigo == CodigoRegistro()) {
            // Just the list's row and the picture are brought into line. Mostra would reload the
            // record over the typed fields.
            TProduto.localiza("CODIGO", codigo);
            foto->click();
            return;
        }
        CarregaRegistro(codigo);
        if (QProd.vazio()) {
            if (ui::Mensagem("Produto nao Localizado, Cadastra?", "Aviso", ui::Icone::Pergunta,
                             ui::Sim | ui::Nao) == ui::Sim) {
                Tabela().TabProd.fecha();
                if (!ui::GravaOuAvisa(
                        [&] {
                            // The new record gets an id and a code and nothing more. The remaining
                            // columns are written by BitBtn7Click, which updates and does not
                            // insert, so the row has to exist before that.
                            const int id = NovoId(QStringLiteral("Produtos"));
                            Logon().executa(
                                QStringLiteral("insert into produtos (id,codigo) values (?, ?)"),
                                {id, codigo});
                        },
                        [&] {
                            // The list is opened again so that it includes the new product, which
                            // the look-up at the end of the method then needs to find.
                            TProduto.fecha();
                            TProduto.abre();
                            CarregaRegistro(codigo);
                        })) {
                    ui::FocaDepois(Edit1);
                    return;
                }
                ui::FocaDepois(DBLookupComboBox1);
            } else {
                ui::FocaDepois(Edit1);
            }
        }
    }
    // The list has to stand on the code before Mostra, because LocProdClick reads the product from
    // the list and not from Edit1.
    TProduto.localiza("CODIGO", Edit1->text());
    Mostra();
}

// Puts the name in capitals without accents, then goes on as the Enter order does. Leaving the
// field by mouse or Tab does not pass through here.
void TFormProd::DBEdit2KeyPress() {
    DBEdit2->setText(RemoveAcentos(DBEdit2->text()).toUpper());
    ui::Foca(DBEdit4);
}

// Proposes the number after the last code of the list: 000041 gives 42, which Edit1Exit turns into
// 000042 and offers to register. The field stays blank when the list is empty or its last code is
// not a number. Adding 1.0 makes the sum a double, so the largest int does not overflow.
void TFormProd::BitBtn6Click() {
    Edit1->clear();
    TProduto.ultimo();
    if (!TProduto.vazio())
        if (const auto n = plat::text::leInteiro(TProduto.texto("CODIGO")))
            Edit1->setText(FormataNumero("#0", 0, *n + 1.0));
    // Taking the focus runs Edit1Enter, which loads the proposed code. No such product exists yet,
    // so the fields go blank.
    ui::Foca(Edit1);
    foto->click();
}

void TFormProd::BitBtn7Click() {
    // Every other column is optional; without a name there is nothing to save.
    if (DBEdit2->text().trimmed().isEmpty()) {
        ui::ShowMessage(QStringLiteral("  Informe o Nome do Produto  "));
        ui::Foca(DBEdit2);
        return;
    }
    // Keeps a second click from starting another save. The destructor of reabilita turns the
    // button on again however the method ends, including when one of the number checks below
    // throws.
    BitBtn7->setEnabled(false);
    struct Reabilita {
        QPushButton* b;
        ~Reabilita() { b->setEnabled(true); }
    } reabilita{BitBtn7};

    const QString codigo = Edit1->text();
    // The statement and its parameters grow together. The placeholders go by position, so each
    // piece of text must be added in step with its value.
    plat::db::Parametros p;
    QString sql = QStringLiteral("update produtos set ");
    // A blank field leaves its column out, so the stored value stays and is not overwritten with
    // an empty one.
    const auto texto = [&](const char* atribuicao, const QString& valor) {
        if (valor.trimmed().isEmpty()) return;
        sql += QLatin1String(atribuicao);
        p.add(valor);
    };
    // A number that is none of its kind is left out as a text is (the pizza prices are amounts
    // charged: a negative one too). What is kept keeps its three decimals.
    const auto numero = [&](const char* atribuicao, const QLineEdit* campo,
                            TipoNumero tipo = TipoNumero::Dinheiro,
                            Sinal sinal = Sinal::NaoNegativo) {
        // The text has to be a number and then also fit the kind and sign asked for. Failing
        // either, the column is left out and the stored value stays.
        const auto v = plat::text::leFloat(campo->text());
        if (v && plat::text::confereNumero(tipo, *v, sinal)) {
            sql += QLatin1String(atribuicao);
            p.add(NumeroSQL(*v).toDouble());
        }
    };
    // The one assignment without a leading comma. It has to come first and has to be present,
    // which the check for a blank name at the top ensures.
    texto("nome = ?", DBEdit2->text().left(40));
    texto(",classe = ?", EditClasse->text());
    texto(",Unidade = ?", DBEdit4->text().left(2));
    texto(",Fornecedor = ?", EditFornecedor->text());
    texto(",Locacao = ?", DBEdit14->text());
    // A stock level below zero is none: refused before anything is written.
    plat::text::confereDigitado(TipoNumero::Quantidade, DBEdit11->text(), Sinal::NaoNegativo);
    numero(",Minimo = ?", DBEdit11, TipoNumero::Quantidade, Sinal::NaoNegativo);
    sql += QStringLiteral(",JUNTAR = ?");
    p.add(QString::fromLatin1(CheckBox2->isChecked() ? "S" : "N"));
    // EditPizza[1] is not among these: it mirrors DBEdit8, whose value is saved as valor further
    // down.
    numero(",PESO = ?", EditPizza[4]);
    numero(",VPEQUENA = ?", EditPizza[3]);
    numero(",VGRANDE = ?", EditPizza[2]);
    numero(",VFAMILIA = ?", EditPizza[0]);
    // The cost, the sale price and the promotion price are what the stock and the sales are
    // valued by: one typed that is no amount charged is refused before anything is written.
    for (const QLineEdit* e : {DBEdit9, DBEdit8, DBEdit17})
        if (!e->text().trimmed().isEmpty())
            plat::text::converteNumero(TipoNumero::Dinheiro, e->text(), Sinal::NaoNegativo);
    numero(",Custo = ?", DBEdit9);
    numero(",valor = ?", DBEdit8);
    numero(",CUBAGEM = ?", DBEdit17);
    texto(",Clas = ?", DBEdit3->text());
    // A blank or unreadable date leaves the stored expiry as it is.
    if (const auto validade = plat::text::leData(DBEdit15->text())) {
        sql += QStringLiteral(",Validade = ?");
        p.add(*validade);
    }
    sql += QStringLiteral("  where codigo = ?");
    // The code belongs to the last placeholder, so nothing may be added to p after it.
    p.add(codigo);
    // The product and the size names are one save: told as not written, none of it is.
    bool existe = false;
    ui::GravaOuAvisa(
        [&] {
            auto tr = Logon().inicia();
            // No affected row means that no product has this code. The second function uses that
            // to decide whether to ask for a first stock.
            existe = tr->executa(sql, p).afetadas() > 0;
            for (int i = 0; i < 5; ++i)
                tr->executa(QStringLiteral("update MOEDA set LOCAL = ? where MOEDA = ?"),
                            {EditTamanho[std::size_t(i)]->text(), QString::number(i + 1)});
            tr->commit();
        },
        [&] {
            // No stock is asked for a product that is not there.
            if (existe && !TemLancamento(Logon(), codigo)) {
                // Kept apart from Edit1, which may show another product by the time the quantity
                // is confirmed. BitBtn3Click writes to this code.
                codigoEstoque_ = codigo;
                EditEstoqueInicial->setText(QStringLiteral("0"));
                PanelEstoque->show();
                ui::Foca(EditEstoqueInicial);
            } else {
                ui::Foca(Edit1);
            }
            // The list is read again for a changed name, and Mostra then shows the record as it
            // was stored, including columns that were left out of the update.
            TProduto.recarrega();
            Mostra();
        });
}

void TFormProd::BitBtn3Click() {
    // Read here without a sign limit: text that is no quantity gets the message below, while a
    // negative quantity passes and is refused by the stricter check after it.
    const auto quantidade = plat::text::leQuantidade(EditEstoqueInicial->text());
    if (!quantidade) {
        ui::ShowMessage("  Informar valor numerico   ");
        return;
    }
    // A first stock below zero is none; a correction is the manual movement's.
    plat::text::converteNumero(TipoNumero::Quantidade, EditEstoqueInicial->text(),
                               Sinal::NaoNegativo);
    // The entry goes to the product that was saved, while the label shows the stock of the one now
    // in Edit1.
    ui::GravaOuAvisa([&] { LancaEstoqueInicial(Logon(), codigoEstoque_, *quantidade); },
                     [&] {
                         PanelEstoque->hide();
                         LabelEstoque->setText(plat::text::formataFloat(
                             "0.###", EstoqueAtual(Logon(), Edit1->text())));
                     });
}

void TFormProd::BitBtn5Click() {
    // Nao is the default button, so a hasty Enter deletes nothing.
    if (ui::Mensagem("Deseja Excluir Este Registro ?", "Excluir", ui::Icone::Pergunta,
                     ui::Sim | ui::Nao, ui::Nao) == ui::Sim) {
        const QString codigo = Edit1->text().trimmed();
        // The ledger's rows with a blank code are the sales of compositions.
        if (!codigo.isEmpty()) {
            ui::GravaOuAvisa(
                [&] {
                    // The product and its ledger rows go in one transaction, so that neither is
                    // left without the other.
                    auto tr = Logon().inicia();
                    tr->executa(QStringLiteral("delete from produtos where codigo = ?"), {codigo});
                    tr->executa(QStringLiteral("delete from estfic where codigo = ?"), {codigo});
                    tr->commit();
                },
                [&] {
                    TProduto.recarrega();
                    Mostra();
                });
            return;
        }
    }
    Mostra();
}

void TFormProd::BitBtn4Click() {
    TFormLcPro busca;
    ui::ExecutaModal(busca);
    // The picked code arrives through the global CodigoEscolhido. The list is moved to it first,
    // since Mostra shows the list's row.
    TProduto.localiza("CODIGO", CodigoEscolhido);
    Mostra();
}

// Products left with an empty code are removed on the way out. If that fails, the form stays open.
void TFormProd::BitBtn2Click() {
    if (!ui::GravaOuAvisa(
            [] { Logon().executa(QStringLiteral("delete from produtos where codigo = ''")); }))
        return;
    close();
}

// The four arrow buttons move the row of the list and leave the loading to Mostra, so fields
// changed and not saved are dropped.
void TFormProd::SpeedButton2Click() {
    TProduto.primeiro();
    Mostra();
}

void TFormProd::SpeedButton8Click() {
    TProduto.anterior();
    Mostra();
}

void TFormProd::SpeedButton10Click() {
    TProduto.proximo();
    Mostra();
}

void TFormProd::SpeedButton11Click() {
    TProduto.ultimo();
    Mostra();
}

void TFormProd::SpeedButton6Click() {
    const QString texto = EditIngrediente->text().trimmed().toUpper();
    // The ingredient goes to the product loaded in QProd, not to a code just typed in Edit1. With
    // no product loaded, nothing is added.
    const QString codigo = CodigoRegistro();
    if (texto.isEmpty() || codigo.isEmpty()) return;
    try {
        // The id is drawn from the generator within the insert itself, so two stations adding at
        // once get different ones.
        Logon().executa(QStringLiteral("insert into ACOMPANHA (id,codigo,produto) values "
                                       "(GEN_ID(ACOMPANHA,1), ?, ?)"),
                        {codigo, texto});
    } catch (const plat::db::Erro&) {
        // A refused ingredient is simply not added.
    }
    CarregaIngredientes();
    EditIngrediente->clear();
}

void TFormProd::SpeedButton12Click() {
    // With no row to delete, the list is just read again.
    if (!Ingrediente.ativo() || Ingrediente.vazio()) {
        CarregaIngredientes();
        return;
    }
    ui::GravaOuAvisa(
        [&] {
            // Deletes by id and not by name, so an ingredient listed twice loses just the selected
            // row.
            Logon().executa(QStringLiteral("delete from ACOMPANHA where id = ?"),
                            {Ingrediente.valor("ID")});
        },
        [&] { CarregaIngredientes(); });
}

// Also reached by a double click on LabelPromocao. Without a file name for the code there is
// nowhere to keep a picture, so the dialog is not opened.
void TFormProd::BitBtn1Click() {
    const QString codigo = Edit1->text().trimmed();
    if (ArquivoImagem(codigo).isEmpty()) return;
    QFileDialog dialogo(this, QStringLiteral("Abrir Imagem"), QString(),
                        QStringLiteral("Imagens (*.gif *.png *.jpg *.jpeg *.bmp *.tif *.tiff "
                                       "*.ico *.emf *.wmf)"));
    dialogo.setObjectName("OpenPictureDialog1");
    dialogo.setOption(QFileDialog::DontUseNativeDialog);
    dialogo.setFileMode(QFileDialog::ExistingFile);
    if (ui::ExecutaModal(dialogo) != QDialog::Accepted || dialogo.selectedFiles().isEmpty()) return;
    // The old picture goes only once the new one is made.
    if (GravaMiniatura(dialogo.selectedFiles().constFirst(), codigo)) fotoClick();
}

// Stores 0 for on and 1 for off, as FormCreate reads it back. The setting belongs to the company
// and not to the product: the invoice form uses it to decide whether the sale price follows the
// cost.
void TFormProd::CheckBox1Click() {
    ui::GravaOuAvisa([this] {
        Logon().executa(QStringLiteral("update EMPRESA set VENDA = ?"),
                        {CheckBox1->isChecked() ? 0 : 1});
    });
}

void TFormProd::Timer2Timer() {
    // The caption names what a click would do, so a checked box offers to switch the option off.
    // The prices of the group are hidden with it, but their fields keep their values and are still
    // saved.
    const bool ligado = CheckBox1->isChecked();
    CheckBox1->setText(ligado ? QStringLiteral("Desabilita opção pizzaria")
                              : QStringLiteral("Habilita opção pizzaria"));
    GroupPizza->setVisible(ligado);
}
