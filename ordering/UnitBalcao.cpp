/*
 * Builds, fills, shows and closes the order screen and turns its function keys into button clicks.
 * The constructor runs montaJanela, which creates and wires the widgets, then FormCreate, which
 * loads the data and starts the polling timers. The first showEvent applies the user's options in
 * FormShow, and Timer1 finishes the opening 100 ms later with the map and the focus. Closing goes
 * through FormClose, reached from the finished signal and from the destructor. The comanda
 * datasets come from Tabela(), so they are opened and closed here but not owned.
 */
#include "ordering/UnitBalcao.h"

#include "foundation/Config.h"
#include "foundation/Globais.h"
#include "foundation/Janelas.h"
#include "foundation/OpcoesVenda.h"
#include "foundation/Rotinas.h"
#include "foundation/UnitAbrFec.h"
#include "foundation/UnitLogon.h"
#include "foundation/UnitTabela.h"
#include "ordering/Comandas.h"
#include "ordering/UnitBalcao_Interno.h"
#include "platform/device/Balanca.h"
#include "platform/text/Datas.h"
#include "platform/text/Numeros.h"
#include "platform/ui/Campos.h"
#include "platform/ui/EnterTab.h"
#include "platform/ui/Guarda.h"
#include "platform/ui/TecladoToque.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QFocusEvent>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

using plat::data::DefCampo;
using plat::data::Tipo;

namespace balcao {

// Our own simple drawings for the template buttons: a coloured table top.
QIcon Desenho(const QColor& cor) {
    // The pixmap has the same 40 x 32 size that Modelo sets as icon size, so the drawing is not
    // scaled. The rectangle stays 3 pixels in from the edges, which leaves room for the 2-pixel
    // outline.
    QPixmap p(40, 32);
    p.fill(Qt::transparent);
    QPainter pintor(&p);
    pintor.setRenderHint(QPainter::Antialiasing);
    pintor.setBrush(cor);
    pintor.setPen(QPen(cor.darker(160), 2));
    pintor.drawRoundedRect(QRectF(3, 3, 34, 26), 5, 5);
    return QIcon(p);
}

// Makes a hidden square button that carries size, font and icon for the map buttons built at run
// time. The parent owns it, and it stays out of any layout, so it takes no room on the screen.
QToolButton* Modelo(QWidget* pai, const QString& nome, int lado, int pontos, const QIcon& icone) {
    auto* b = new QToolButton(pai);
    b->setObjectName(nome);
    b->setFixedSize(lado, lado);
    b->setFont(QFont(QStringLiteral("Arial"), pontos));
    b->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    b->setIcon(icone);
    b->setIconSize(QSize(40, 32));
    b->hide();
    return b;
}

// The content widget starts at 0 x 0 and the area does not resize it, so whoever places buttons in
// the panel must also set the content's size; otherwise nothing shows and nothing scrolls. The
// scroll area owns the content, while the caller has to give the area itself a parent.
QScrollArea* Painel(const QString& nome) {
    auto* s = new QScrollArea;
    s->setObjectName(nome);
    s->setWidgetResizable(false);
    auto* conteudo = new QWidget;
    conteudo->resize(0, 0);
    s->setWidget(conteudo);
    return s;
}

// Appends one empty page per title to `paginas`, in tab order, so the caller can fill them by
// index. The vector is not cleared first: a caller that passes a filled one finds the new pages
// after the old.
QTabWidget* Paginas(const QString& nome, const QStringList& titulos, QVector<QWidget*>& paginas) {
    auto* t = new QTabWidget;
    t->setObjectName(nome);
    for (const QString& titulo : titulos) {
        paginas << new QWidget;
        t->addTab(paginas.back(), titulo);
    }
    return t;
}

QLineEdit* Campo(const QString& nome) {
    auto* e = new QLineEdit;
    e->setObjectName(nome);
    return e;
}

// Gives back the caption exactly as DefineLegenda received it, line breaks included. A button that
// never went through DefineLegenda has no such property, and its visible text is used instead.
QString Legenda(const QAbstractButton* b) {
    const QVariant v = b->property("legenda");
    return v.isValid() ? v.toString() : b->text();
}

// Keeps the raw caption in a property and shows a copy with plain line breaks, so code that
// compares or parses captions must read them through Legenda. The pair is replaced before the lone
// return: "12\n\rANA" shows as two lines, where the opposite order would put an empty line between
// them.
void DefineLegenda(QAbstractButton* b, const QString& legenda) {
    b->setProperty("legenda", legenda);
    QString mostra = legenda;
    mostra.replace(QStringLiteral("\n\r"), QStringLiteral("\n")).replace(QChar('\r'), QChar('\n'));
    b->setText(mostra);
}

}  // namespace balcao

// The grid models are built on the in-memory tables, so those tables must stay declared before the
// models in the class: members are constructed in declaration order, whatever the order of this
// list, and destroyed in reverse.
TFormBalcao::TFormBalcao(QWidget* parent)
    : QDialog(parent),
      QTabMesa({{"ID", Tipo::Inteiro},
                {"MESA", Tipo::Texto},
                {"CODIGO", Tipo::Texto},
                {"NOMEP", Tipo::Texto},
                {"QTDE", Tipo::Real},
                {"VALOR", Tipo::Real},
                {"COMPL", Tipo::Texto},
                {"VEND", Tipo::Inteiro}}),
      QCliente([]() -> plat::db::Conexao& { return Logon(); }),
      TabProd([]() -> plat::db::Conexao& { return Logon(); }, QStringLiteral("PRODUTOS"),
              {QStringLiteral("ID")}, plat::data::ModoLeitura::PorChave),
      TabRecebe({{"Cod", Tipo::Inteiro},
                 {"Tipo", Tipo::Texto, 19},
                 {"Valor", Tipo::Real},
                 {"BX", Tipo::Texto, 1}}),
      cabDeVolta_(Tabela().TabCabMesa),
      itensDeVolta_(Tabela().TabMesa),
      modeloItens_(QTabMesa),
      modeloAcomp_(Acompanha),
      modeloBalcao_(TabMesa),
      modeloRecebe_(TabRecebe) {
    TabProd.defineOrdem(QStringLiteral("CODIGO"));
    setObjectName(QStringLiteral("FormBalcao"));
    setWindowTitle(QStringLiteral("+++-+-"));
    setWindowState(Qt::WindowMaximized);
    // For a user who works only here, closing the screen ends the program: only its own
    // commands close it.
    plat::ui::EscNaoFecha(this);
    // The widgets must exist before FormCreate, which writes into fields, combos and labels right
    // away.
    montaJanela();
    plat::ui::Guarda([this] { FormCreate(); });
}

// Covers a screen destroyed without ever finishing as a dialog; after a normal close, fechada_
// makes this call do nothing. It runs before the members are destroyed, so the timers and the
// scale are still there to be stopped.
TFormBalcao::~TFormBalcao() {
    FormClose();
}

void TFormBalcao::montaJanela() {
    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(0, 0, 0, 0);
    // Has to come before the next line, which hands MainMenu1 to the layout.
    montaMenu();
    v->setMenuBar(MainMenu1);

    // Filled by Paginas in the order of the titles. Other methods test PageControl1's index
    // directly, with 0 for the comandas and 1 for the counter, so a new page put in front would
    // shift the keys and the opening focus.
    QVector<QWidget*> p;
    PageControl1 =
        balcao::Paginas(QStringLiteral("PageControl1"),
                        {QStringLiteral("|  Co&mandas  |"), QStringLiteral("|  &Balcão  |"),
                         QStringLiteral("|  Cliente  |"), QStringLiteral("Monitor Cozinha")},
                        p);
    montaComandas(p[0]);
    montaBalcao(p[1]);
    montaCliente(p[2]);
    montaMonitor(p[3]);
    // On a short screen the pages scroll, so the on-screen keyboard stays inside the window.
    auto* rolagem = new QScrollArea;
    rolagem->setObjectName(QStringLiteral("RolagemPaginas"));
    rolagem->setWidgetResizable(true);
    rolagem->setFrameShape(QFrame::NoFrame);
    rolagem->setWidget(PageControl1);
    v->addWidget(rolagem, 1);

    // This text is also the keyboard's on/off state: AlternaTeclado compares it letter by letter.
    // It must stay equal to the text there and in EscondeTeclado, or the first F3 would hide the
    // keyboard instead of showing it.
    Teclado = new QLabel(QStringLiteral("[ F3 ] Habilitar teclado virtual"));
    Teclado->setObjectName(QStringLiteral("Teclado"));
    v->addWidget(Teclado);
    TecladoVirtual = new plat::ui::TecladoToque(plat::ui::TecladoToque::Disposicao::Completo);
    TecladoVirtual->setObjectName(QStringLiteral("TecladoVirtual"));
    TecladoVirtual->hide();
    v->addWidget(TecladoVirtual);
    // Never visible: F3 reaches the keyboard by clicking it through TeclaBalcao, and a
    // programmatic click works on a hidden button.
    BtTeclado = new QToolButton(this);
    BtTeclado->setObjectName(QStringLiteral("BtTeclado"));
    BtTeclado->hide();
    EnterTab = new plat::ui::EnterComoTab(this);

    // Hidden values, templates and the two refresh buttons other handlers click.
    Edit7 = balcao::Campo(QStringLiteral("Edit7"));
    Edit7->setParent(this);
    Edit7->hide();
    Label13 = new QLabel(this);
    Label13->setObjectName(QStringLiteral("Label13"));
    Label13->hide();
    btlivre = balcao::Modelo(this, "btlivre", 65, 8, balcao::Desenho(QColor(80, 170, 80)));
    BtOcupado = balcao::Modelo(this, "BtOcupado", 65, 8, balcao::Desenho(QColor(200, 60, 50)));
    BtFechado = balcao::Modelo(this, "BtFechado", 65, 8, balcao::Desenho(QColor(230, 190, 40)));
    Delivery = balcao::Modelo(this, "Delivery", 75, 8, balcao::Desenho(QColor(60, 110, 200)));
    DeliveryEntrega =
        balcao::Modelo(this, "DeliveryEntrega", 75, 8, balcao::Desenho(QColor(30, 50, 120)));
    botoes = balcao::Modelo(this, "botoes", 74, 7, QIcon());
    BitBtn24 = new QPushButton(this);
    BitBtn24->setObjectName(QStringLiteral("BitBtn24"));
    BitBtn24->hide();
    AtuaMesa = new QPushButton(this);
    AtuaMesa->setObjectName(QStringLiteral("AtuaMesa"));
    AtuaMesa->hide();

    // Floats over the pages as a direct child of the window, outside its layout. That is why it is
    // sized by hand below and centred by NumeracaoPedidoClick each time it opens.
    PanelPedido = new QFrame(this);
    PanelPedido->setObjectName(QStringLiteral("PanelPedido"));
    PanelPedido->setFrameShape(QFrame::Box);
    // Its own background: the table map must not show through its texts.
    PanelPedido->setAutoFillBackground(true);
    auto* pp = new QVBoxLayout(PanelPedido);
    pp->addWidget(new QLabel(QStringLiteral("Numeração do pedido na cozinha")));
    pp->addWidget(new QLabel(
        QStringLiteral("Voce pode inicializar essa numeração diaria ou quando desejar")));
    pp->addWidget(new QLabel(QStringLiteral("Proximo Numero de Pedido")));
    EditPedido = balcao::Campo(QStringLiteral("EditPedido"));
    EditPedido->setText(QStringLiteral("0"));
    pp->addWidget(EditPedido);
    BtFechaPedido = new QPushButton(QStringLiteral("Fechar"));
    BtFechaPedido->setObjectName(QStringLiteral("BtFechaPedido"));
    pp->addWidget(BtFechaPedido);
    PanelPedido->adjustSize();
    PanelPedido->hide();

    // Only created here. Timer1 starts at the end of FormShow, the other three at the end of
    // FormCreate, once the data their handlers may need is loaded.
    Timer1 = new QTimer(this);
    Timer1->setInterval(100);
    // The scale and the kitchen monitor drive these.
    Timer3 = new QTimer(this);
    Timer3->setInterval(500);
    Timer4 = new QTimer(this);
    Timer4->setInterval(1000);
    Timer5 = new QTimer(this);
    Timer5->setInterval(1000);

    // Total is worked out from the row and not stored: 3 units at 4.50 give 13.50. A change to
    // QTDE or VALOR therefore needs no second write.
    QTabMesa.adicionaCalculado({"Total", Tipo::Real}, [](const plat::data::Registro& r) {
        return r.real(QStringLiteral("QTDE")) * r.real(QStringLiteral("VALOR"));
    });
    modeloItens_.defineColunas(
        {{"CODIGO", {}, 75, {}},
         {"VEND", QStringLiteral("GARC"), 35, {}},
         {"NOMEP", {}, 141, {}},
         {"QTDE", {}, 35, {}},
         {"Total", QStringLiteral("TOTAL"), 55, [](const QVariant& total) {
              return FormataNumero(QStringLiteral("0.00"), 0, total.toDouble()).trimmed();
          }}});
    // DBGrid3, like PageControl2 and the edit fields wired below, has to exist by now, so the page
    // builders must run before this point.
    plat::data::LigaGrade(DBGrid3, &modeloItens_);

    plat::ui::Liga(Timer1, &QTimer::timeout, this, &TFormBalcao::Timer1Timer);
    plat::ui::Liga(BitBtn24, &QPushButton::clicked, this, &TFormBalcao::BitBtn24Click);
    plat::ui::Liga(AtuaMesa, &QPushButton::clicked, this, &TFormBalcao::AtuaMesaClick);
    plat::ui::Liga(PageControl2, &QTabWidget::currentChanged, this,
                   &TFormBalcao::PageControl2Change);
    plat::ui::Liga(BtFechaPedido, &QPushButton::clicked, this, &TFormBalcao::FechaPedidoClick);
    plat::ui::EnterVai(EditPedido, BtFechaPedido);
    plat::ui::Liga(BtAlteraCliente, &QPushButton::clicked, this, &TFormBalcao::AlteraClienteClick);
    plat::ui::Liga(BtLocalizaGarcom, &QPushButton::clicked, this,
                   &TFormBalcao::LocalizaGarcomClick);
    plat::ui::Liga(BtAtualizaCliente, &QPushButton::clicked, this, &TFormBalcao::AtualizaCliente);

    // What normalises past CABMESA.MESA's width is refused as it is typed.
    plat::ui::Maiusculas(Edit1, CabeNaComanda);
    plat::ui::Maiusculas(Edit2);
    plat::ui::AoEntrar(Edit1, [this] { Edit1Enter(); });
    plat::ui::AoTeclar(Edit1, [this](QKeyEvent& k) { return Edit1KeyPress(k); });
    plat::ui::AoSair(Edit1, [this] { Edit1Exit(); });
    plat::ui::AoEntrar(Edit2, [this] { Edit2Enter(); });
    plat::ui::AoTeclar(Edit2, [this](QKeyEvent& k) { return Edit2KeyPress(k); });
    plat::ui::AoSair(Edit2, [this] { Edit2Exit(); });
    plat::ui::AoEntrar(Edit5, [this] { Edit5Enter(); });
    plat::ui::Liga(BtTeclado, &QToolButton::clicked, this, &TFormBalcao::AlternaTeclado);
    plat::ui::Liga(Timer3, &QTimer::timeout, this, &TFormBalcao::Timer3Timer);
    plat::ui::Liga(Timer4, &QTimer::timeout, this, &TFormBalcao::Timer4Timer);
    plat::ui::Liga(Timer5, &QTimer::timeout, this, &TFormBalcao::Timer5Timer);
    montaItens();
    montaPrecos();
    montaToque();
    montaBalanca();
    ligaBalcao();
    // Finishing the dialog releases the datasets at once, without waiting for the object to be
    // destroyed.
    plat::ui::Liga(this, &QDialog::finished, this, &TFormBalcao::FormClose);
}

// Loads what the screen needs before it is first shown. Later steps rest on earlier ones: the
// fields are cleared before the first comanda and its waiter are put in them, and the timers start
// last.
void TFormBalcao::FormCreate() {
    TTabela& t = Tabela();

    // One row per payment form, ordered by Cod, with Valor left unset. The texts are cut to the
    // widths declared in the constructor, 19 characters for Tipo and 1 for BX.
    TabRecebe.cria();
    TabRecebe.defineOrdem(QStringLiteral("Cod"));
    const auto formas = Logon().executa("select CD, NOME, BX from FORMAPAGA order by ID");
    for (const auto& l : formas.linhas()) {
        TabRecebe.acrescenta();
        TabRecebe.define("Cod", l.at(0));
        TabRecebe.define("Tipo", l.at(1).toString().left(19));
        TabRecebe.define("BX", l.at(2).toString().left(1));
        TabRecebe.grava();
    }

    const auto empresa = Logon().executa("select first 1 SCC4, SCC5 from EMPRESA");
    OpcoesVenda = empresa.primeiro("SCC5").toInt();
    OpcoesSemSenha = empresa.primeiro("SCC4").toInt();
    LarguraProdutos = width() - 724;

    // Headers with an empty comanda number go first, so the read near the end of this method does
    // not pick one as the first comanda.
    Logon().executa("delete from CabMesa where Mesa = ''");

    if (t.TabTipos.ativo()) t.TabTipos.fecha();
    MontaGrupos(ScrollBox7);
    MontaGrupos(ScrollBox11);

    const QString gera = PastaTessmor() + QStringLiteral("/geratiks.ini");
    // Only a first line of exactly "S" ticks the box. With no file the box keeps the state it was
    // built with.
    if (QFile::exists(gera)) CheckBox4->setChecked(LeLinhaConfig(gera, 0) == QStringLiteral("S"));
    ComboBox1->clear();
    ComboBox3->clear();
    // Both size combos, for the comandas and for the counter, get the same items in the same
    // order, each made of MOEDA, a blank and LOCAL. Code that takes a size from the text has to
    // allow for that blank.
    const auto tamanhos = Logon().executa("select MOEDA, LOCAL from MOEDA");
    for (const auto& l : tamanhos.linhas()) {
        const QString item = l.at(0).toString() + QStringLiteral(" ") + l.at(1).toString();
        ComboBox1->addItem(item);
        ComboBox3->addItem(item);
    }
    // With no rows the index is -1, meaning no selection; otherwise the first size is chosen.
    ComboBox1->setCurrentIndex(ComboBox1->count() > 0 ? 0 : -1);
    ComboBox3->setCurrentIndex(ComboBox3->count() > 0 ? 0 : -1);
    plat::ui::IgnoraFalha("a scale file that cannot be read keeps the panel's choices",
                          [this] { LeConfBalanca(); });

    // The file holds the last number used and the field shows the next: "41" gives 42. An
    // unreadable or missing number counts as 0, so numbering begins at 1.
    const int senha =
        plat::text::leInteiro(LeLinhaConfig(QStringLiteral("Senha.INI"), 0)).value_or(0);
    Edit27->setText(QString::number(senha + 1));

    if (!t.TabAcompMesa.ativo()) t.TabAcompMesa.abre();
    if (!t.TabAcompanha.ativo()) t.TabAcompanha.abre();

    leCaixa();

    instalaTeclas();
    Edit3->clear();
    Edit5->clear();
    Edit4->setText(QStringLiteral("1"));
    Edit1->clear();
    Edit2->clear();

    // These datasets are shared through Tabela() and may already be open, so only the closed ones
    // are opened. FormClose closes them whoever opened them.
    for (plat::data::Conjunto* c : std::initializer_list<plat::data::Conjunto*>{
             &t.TabVendedor, &t.TabEmpresa, &t.Tabservico, &t.TabCliente, &t.TabkitMaster,
             &t.TabKitProd})
        if (!c->ativo()) c->abre();
    // The first customer of the table becomes the comanda's customer until another is chosen.
    t.TabCliente.primeiro();
    Edit7->setText(t.TabCliente.texto("CODIGO"));

    PurgaAbertura(Logon());

    // No order is asked for, so this is whichever row the server returns first. An empty table
    // leaves Edit1 empty. The number is provisional: Timer1Timer clears it shortly after the
    // window shows.
    const auto primeira = Logon().executa("select first 1 MESA, VENDEDOR from CABMESA");
    Edit1->setText(primeira.primeiro("MESA").toString());
    SoComanda(t, Edit1->text(), DaComanda::Itens);
    // When waiters must give a password, Edit2 is the password field, so the stored waiter code is
    // not put there.
    if (!Opcoes().senhaGarcom) Edit2->setText(primeira.primeiro("VENDEDOR").toString());

    Timer3->start();
    Timer4->start();
    Timer5->start();
}

// Reads the current register and sets the labels and closing buttons to match. Number 0 means that
// no register is open.
void TFormBalcao::leCaixa() {
    NumCaixa = CaixaAtual(Logon());
    DataCaixa = Logon()
                    .executa("select first 1 DATA from CONTDATA where CAIXA = ?", {NumCaixa})
                    .primeiro("DATA")
                    .toDate();
    Label14->setText(QStringLiteral("Caixa N. ") + FormataNumero("0000000", 7, NumCaixa).trimmed() +
                     QStringLiteral("  ") + plat::text::formataData(DataCaixa));
    const bool aberto = NumCaixa != 0;
    Label12->setText(aberto ? QStringLiteral("-- >  Caixa Aberto  <--")
                            : QStringLiteral("-- >  Caixa Fechado  <--"));
    // Two of the closing buttons also need their window to be registered, while the counter's
    // closing needs just the open register. TeclaBalcao relies on this disabled state to explain a
    // refused key.
    dddd->setEnabled(aberto && Janelas::Existe(QStringLiteral("TFormFecSimples")));
    AdvGlowButton10->setEnabled(aberto && Janelas::Existe(QStringLiteral("TFormRecDin")));
    AdvGlowButton13->setEnabled(aberto);
}

void TFormBalcao::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    // Show events come again, for instance when a minimised window is restored. Without this flag
    // each one would reset the page and restart Timer1, which clears the comanda typed in Edit1.
    if (mostrada_) return;
    mostrada_ = true;
    plat::ui::Guarda([this] { FormShow(); });
}

void TFormBalcao::FormShow() {
    const QString tela = LeLinhaConfig(QStringLiteral("tela.INI"), 0);
    // Only a first line that is present and different from "S" narrows the touch page's map; an
    // empty or missing setting leaves the width alone.
    if (!tela.isEmpty() && tela != QStringLiteral("S")) Panel25->setFixedWidth(298);
    // Without this option both price fields are locked. The rights test further down may unlock
    // Edit18, the counter's price, but not Edit5, so it has to come after these lines.
    const bool preco = Opcoes().alterarPreco;
    Edit5->setEnabled(preco);
    Edit18->setEnabled(preco);
    PageControl1->setCurrentIndex(Opcoes().iniciarBalcao ? 1 : 0);
    if (Opcoes().senhaGarcom) {
        // The field masks what is typed and starts disabled, so something else must enable it
        // before a waiter can enter.
        plat::ui::Senha(Edit2);
        Edit2->setEnabled(false);
    }
    // The user's own rights: the last supervisor prompt may have been anyone's.
    if (TestaBit(DireitosUsuario, DireitoCancelaComanda) == QStringLiteral("S"))
        Edit18->setEnabled(true);
    // If the touch page is not already current, this emits currentChanged and so redraws the map
    // through PageControl2Change.
    PageControl2->setCurrentIndex(1);
    // The touch page was hidden when the window first took its size.
    FormResize();
    Timer1->start();
}

void TFormBalcao::Timer1Timer() {
    // The timer repeats by default, so it is stopped first to make this a single run. Were it left
    // running, Edit1 would be emptied every 100 ms.
    Timer1->stop();
    BitBtn24Click();
    Edit1->clear();
    // The focus goes to the comanda number when its page is up and the field accepts input,
    // otherwise to the counter's code field.
    if (PageControl1->currentIndex() == 0 && Edit1->isEnabled())
        plat::ui::Foca(Edit1);
    else
        plat::ui::Foca(Edit16);
}

void TFormBalcao::resizeEvent(QResizeEvent* e) {
    QDialog::resizeEvent(e);
    plat::ui::Guarda([this] { FormResize(); });
}

void TFormBalcao::FormResize() {
    // The product area takes what the fixed 724 pixels leave: a window 1366 wide gives 642. It is
    // set before MontaGrupos so that a redraw finds the new width.
    LarguraProdutos = width() - 724;
    // Early resizes can arrive before any category is loaded; they just update the width.
    if (Tabela().TabTipos.ativo() || !BotoesGrupo.isEmpty()) MontaGrupos(ScrollBox7);
}

void TFormBalcao::FormClose() {
    // The finished signal and the destructor both lead here, and the second call must not touch
    // the datasets again, since another window may have reopened them.
    if (fechada_) return;
    fechada_ = true;
    Timer3->stop();
    Timer4->stop();
    Timer5->stop();
    ACBrBAL1->desativa();
    TTabela& t = Tabela();
    // The filter is lifted before closing, so that the next user of the dataset does not inherit
    // it. Each close below has its own guard, so one failure does not leave the remaining datasets
    // open.
    plat::ui::IgnoraFalha("closing datasets on the way out", [&] { t.TabKitProd.filtra(false); });
    for (plat::data::Conjunto* c : std::initializer_list<plat::data::Conjunto*>{
             &t.TabKitProd, &t.TabAcompanha, &t.TabAcompMesa, &t.TabVendedor, &t.TabMesa,
             &t.TabCabMesa, &t.TabCouver, &t.Tabservico, &t.TabCliente, &t.TabProd, &t.TabkitMaster,
             &t.Atualiza}) {
        plat::ui::IgnoraFalha("closing datasets on the way out", [&] { c->fecha(); });
    }
}

void TFormBalcao::PageControl2Change() {
    BitBtn24Click();
}

namespace {

// A digit key held with Shift, whatever the layout turned it into: Qt's key for the digit or
// its US and Brazilian symbol, or the X11 key code of the main keyboard's row.
int DigitoComShift(const QKeyEvent& k) {
    // Digit key codes are consecutive, so subtracting Key_0 gives the number: Key_3 gives 3.
    if (k.key() >= Qt::Key_1 && k.key() <= Qt::Key_9) return k.key() - Qt::Key_0;
    // Each row holds the digit, then its symbol on one layout and on another; 0 marks no second
    // symbol and is skipped in the comparison. The rows stop at 7 because BotaoDaTecla has no
    // operation beyond Shift+7.
    static const int simbolos[][3] = {
        {1, Qt::Key_Exclam, 0},     {2, Qt::Key_At, Qt::Key_QuoteDbl},
        {3, Qt::Key_NumberSign, 0}, {4, Qt::Key_Dollar, 0},
        {5, Qt::Key_Percent, 0},    {6, Qt::Key_AsciiCircum, Qt::Key_Dead_Diaeresis},
        {7, Qt::Key_Ampersand, 0},
    };
    for (const auto& s : simbolos)
        if (k.key() == s[1] || (s[2] && k.key() == s[2])) return s[0];
    // Last resort when the symbol is not in the table: key codes 10 to 18 are the digits 1 to 9,
    // so 12 gives 3. Anything else answers 0, which the caller takes as no digit.
    const quint32 codigo = k.nativeScanCode();
    if (codigo >= 10 && codigo <= 18) return int(codigo) - 9;
    return 0;
}

}  // namespace

QAbstractButton* TFormBalcao::BotaoDaTecla(const QKeyEvent& k) const {
    // The mask drops the keypad flag, which would otherwise make the exact comparison with Shift
    // fail for a keypad key.
    const auto mods = k.modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier |
                                       Qt::MetaModifier);
    // Alt combinations are left to the mnemonics of the menu and the tabs, such as the one in
    // "Co&mandas".
    if (mods & Qt::AltModifier) return nullptr;
    struct Tecla {
        int tecla;
        QAbstractButton* botao;
    };
    // The same key means different things by page: F5 clicks dddd here and BitBtn25 on the other
    // pages.
    if (PageControl1->currentIndex() == 0) {
        if (mods == Qt::ShiftModifier) {
            // Shift+1 to Shift+7: the bottom row's operations ("TROCA DE MESA" has no key).
            static const int operacoes[] = {0, 1, 2, 3, 5, 6, 7};
            // The table skips index 4, so Shift+5 takes operacoes[4], which is button 5. value()
            // answers null when the bottom row has fewer buttons, and the caller then ignores the
            // key.
            const int d = DigitoComShift(k);
            return d >= 1 && d <= 7 ? BotoesOperacao.value(operacoes[d - 1]) : nullptr;
        }
        const Tecla mesas[] = {{Qt::Key_F2, SpeedButton22},  {Qt::Key_F3, BtTeclado},
                               {Qt::Key_F4, AdvGlowButton8}, {Qt::Key_F5, dddd},
                               {Qt::Key_F6, BitBtn1ww},      {Qt::Key_F9, AdvGlowButton10}};
        for (const Tecla& t : mesas)
            if (k.key() == t.tecla) return t.botao;
        return nullptr;
    }
    // The counter's keys also hold on the client and monitor pages, since only page 0 is told
    // apart.
    const Tecla outras[] = {{Qt::Key_F3, BtTeclado},      {Qt::Key_F4, AdvGlowButton14},
                            {Qt::Key_F5, BitBtn25},       {Qt::Key_F6, BitBtn12},
                            {Qt::Key_F7, BitBtn5},        {Qt::Key_F8, BitBtn2},
                            {Qt::Key_F9, AdvGlowButton13}};
    for (const Tecla& t : outras)
        if (k.key() == t.tecla) return t.botao;
    return nullptr;
}

// Each key clicks its button, so it does what the button does, and nothing while the button
// is off. The key is consumed.
void TFormBalcao::TeclaBalcao(QKeyEvent& k) {
    QAbstractButton* b = BotaoDaTecla(k);
    if (!b) return;
    k.accept();
    // A held key clicks once; without this, keeping F4 down would repeat its command. The event is
    // accepted first, so the repeats do not reach the focused field either. The on-screen
    // keyboard's toggle is the exception.
    if (k.isAutoRepeat() && b != BtTeclado) return;
    // The closing pictures are off while no register is open; their keys still say why.
    if (!b->isEnabled() && (b == dddd || b == AdvGlowButton10 || b == AdvGlowButton13)) {
        caixaAberto();
        return;
    }
    b->click();
}

void TFormBalcao::AlternaTeclado() {
    const QString habilita = QStringLiteral("[ F3 ] Habilitar teclado virtual");
    // Any text other than this one counts as keyboard shown, so the next press hides it.
    if (Teclado->text() == habilita) {
        TecladoVirtual->show();
        Teclado->setText(QStringLiteral("[ F3 ] Libera teclado virtual"));
    } else {
        EscondeTeclado();
    }
}

// Hides the keyboard and puts the label back together, so that the next F3 shows it again whoever
// hid it.
void TFormBalcao::EscondeTeclado() {
    TecladoVirtual->hide();
    Teclado->setText(QStringLiteral("[ F3 ] Habilitar teclado virtual"));
}

void TFormBalcao::NumeracaoPedidoClick() {
    // With no file the field keeps what it had, "0" when the screen has just opened. A file whose
    // first line is not a whole number offers "1".
    if (QFile::exists(CaminhoConfig(QStringLiteral("pedido.INI")))) {
        const QString linha = LeLinhaConfig(QStringLiteral("pedido.INI"), 0);
        EditPedido->setText(plat::text::leInteiro(linha) ? linha : QStringLiteral("1"));
    }
    // Centred at each opening because the window may have changed size: a 300-wide panel in a
    // 1000-wide window starts at 350. raise() puts it above the pages, which are its siblings.
    PanelPedido->move((width() - PanelPedido->width()) / 2, (height() - PanelPedido->height()) / 2);
    PanelPedido->show();
    PanelPedido->raise();
    plat::ui::Foca(EditPedido);
}

// Closing the panel is also what saves it. A whole number is written as typed, and anything else,
// an empty field included, is stored as "1".
void TFormBalcao::FechaPedidoClick() {
    const QString texto = EditPedido->text();
    GravaConfig(QStringLiteral("pedido.INI"),
                {plat::text::leInteiro(texto) ? texto : QStringLiteral("1")});
    PanelPedido->hide();
}
