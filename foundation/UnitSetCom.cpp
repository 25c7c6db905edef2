/*
 * Edits the workstation's printing and bill settings, which are kept as numbered lines in several
 * configuration files. The constructor builds the fields and ties most of them to their line of
 * the setup file through linhas_; FormCreate then puts in the defaults and lays the stored lines
 * over them, and BitBtn1Click writes everything back. The printer lists and the port fields are
 * paired by position, through Destinos and Portas, and a timer enables a port only while its list
 * asks for one. Line numbers and pair order are the file format, so both must stay the same for
 * reading and writing.
 */
#include "foundation/UnitSetCom.h"

#include "foundation/CamposSimNao.h"
#include "foundation/Config.h"
#include "foundation/Impressao.h"
#include "platform/print/Impressora.h"
#include "platform/text/Numeros.h"
#include "platform/ui/Campos.h"
#include "platform/ui/Guarda.h"
#include "platform/ui/Tela.h"

#include <QComboBox>
#include <QFile>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

namespace {

const QString kJunta = QStringLiteral("junta.INI");
// This text is at once an entry of the lists, the value stored in the setup file and what
// Timer1Timer compares with. Were it reworded, a destination already stored would no longer enable
// its port field.
const QString kInformaPorta = QStringLiteral("Informa porta");
// Starting text of a destination list. It is not one of the entries, so it shows only until
// something is chosen or the setup file is read.
const QString kSemEscolha = QStringLiteral("VI - Video (Visualiza)");
constexpr int kLinhasSetup = 23;

// Tells a file never written, where the defaults must stand, from one whose lines are to be read.
bool Existe(const QString& arquivo) {
    return QFile::exists(CaminhoConfig(arquivo));
}

// Upper case as typed; the defaults keep their own case.
QLineEdit* Texto(const QString& inicial = QString()) {
    auto* e = new QLineEdit(inicial);
    plat::ui::MaiusculasAoDigitar(e);
    return e;
}

// Builds a destination list: the installed printers, then the fixed choices. It is editable so
// that it can show a stored text that is no longer an entry, such as a printer since removed;
// NoInsert keeps typed text from joining the entries. The selection is cleared before the text is
// set, because clearing it also empties the edit line.
QComboBox* Destino(bool comMonitor) {
    auto* c = new QComboBox;
    c->setEditable(true);
    c->setInsertPolicy(QComboBox::NoInsert);
    QStringList entradas = plat::print::impressoras();
    entradas << kInformaPorta;
    if (comMonitor) entradas << QStringLiteral("Monitor Cozinha");
    entradas << QStringLiteral("Nao Imprimir") << QStringLiteral("Visualizar");
    c->addItems(entradas);
    c->setCurrentIndex(-1);
    c->setEditText(kSemEscolha);
    return c;
}

// Offers 0 to 14 one by one, then 16 to 26 in steps of 2, with 7 selected. It is not editable, so
// a size outside these, such as 15, cannot be shown.
QComboBox* Tamanhos() {
    auto* c = new QComboBox;
    for (int i = 0; i <= 14; ++i) c->addItem(QString::number(i));
    for (int i = 16; i <= 26; i += 2) c->addItem(QString::number(i));
    c->setCurrentText(QStringLiteral("7"));
    return c;
}

// Selects the entry equal to the value; another value keeps the selection.
void Seleciona(QComboBox* c, const QString& valor) {
    const int i = c->findText(valor);
    if (i >= 0) c->setCurrentIndex(i);
}

QGroupBox* Quadro(const QString& titulo, QLayout* conteudo) {
    auto* q = new QGroupBox(titulo);
    q->setLayout(conteudo);
    return q;
}

// The service percent and the couvert are charged: below zero they are no number either.
void NumeroOuZero(QLineEdit* e, plat::text::TipoNumero tipo) {
    if (!plat::text::leNumero(tipo, e->text(), plat::text::Sinal::NaoNegativo))
        e->setText(QStringLiteral("0"));
}

// A list under the pointer takes the wheel only when it has the focus: the wheel scrolls the page
// past the others instead of changing them unseen.
class RodaSoComFoco : public QObject {
  public:
    using QObject::QObject;

  protected:
    // The cast holds because the filter is installed on combo boxes only. Returning false lets the
    // list handle the event itself; true keeps the wheel from it.
    bool eventFilter(QObject* alvo, QEvent* e) override {
        if (e->type() != QEvent::Wheel || static_cast<QWidget*>(alvo)->hasFocus()) return false;
        // Ignored, it goes on to the scrolling page.
        e->ignore();
        return true;
    }
};

}  // namespace

// Adds to the window's height what the viewport lacks: a window of 500 with a viewport of 430 and
// frames needing 700 becomes 770. It needs rolagem_, which the constructor sets.
void TFormSetCom::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    // As tall as the frames, unless the screen is shorter: then they scroll.
    resize(width(),
           height() + rolagem_->widget()->sizeHint().height() - rolagem_->viewport()->height());
    plat::ui::CabeNaTela(*this);
}

TFormSetCom::TFormSetCom(QWidget* parent) : QDialog(parent) {
    setObjectName("TFormSetCom");
    setWindowTitle("Setup da na comanda");

    Edit1 = Texto();
    Edit2 = new QLineEdit;
    Edit3 = Texto();
    Edit4 = new QLineEdit;
    Edit5 = Texto();
    // The lists of the conference and payment printers do not offer the kitchen monitor; the four
    // kitchen lists do.
    ComboBox1 = Destino(false);
    ComboBox2 = Destino(true);
    ComboBox3 = Destino(true);
    ComboBox4 = Destino(true);
    ComboBox5 = Destino(true);
    // LPT1 stays in these fields until a ports file exists, as FormCreate gives them no other
    // default.
    for (QLineEdit** p : {&Edit6, &Edit7, &Edit8, &Edit9, &Edit10, &Edit11})
        *p = new QLineEdit(QStringLiteral("LPT1"));
    Edit12 = Texto();
    Edit13 = Texto();
    Edit14 = Texto();
    Edit15 = Texto();
    ComboBox6 = new QComboBox;
    ComboBox6->addItems({"0", "1", "2", "3"});
    Edit16 = new QLineEdit;
    ComboBox7 = Destino(false);
    ComboBox8 = Tamanhos();
    ComboBox9 = Tamanhos();
    Edit17 = Texto();
    Edit18 = Texto();
    Edit19 = Texto();
    Edit20 = Texto();
    Edit21 = Texto();
    Edit22 = Texto();
    Label1 = new QLabel("Juntar Itens c/mesmo codigo na comanda ");
    Edit23 = Texto();
    BitBtn1 = new QPushButton("Confirmar");
    BitBtn1->setAutoDefault(false);
    Timer1 = new QTimer(this);
    Timer1->setInterval(1000);

    linhas_ = QVector<QLineEdit*>(kLinhasSetup, nullptr);
    linhas_[0] = Edit1;
    linhas_[1] = Edit2;
    linhas_[2] = Edit4;
    linhas_[3] = Edit5;
    linhas_[4] = Edit12;
    linhas_[5] = Edit13;
    linhas_[6] = Edit14;
    linhas_[7] = Edit15;
    linhas_[9] = Edit16;
    linhas_[10] = Edit17;
    linhas_[11] = Edit18;
    linhas_[16] = Edit19;
    linhas_[17] = Edit20;
    linhas_[20] = Edit21;
    linhas_[21] = Edit22;
    linhas_[22] = Edit3;

    // Fields that are stored but not shown.
    for (QWidget* w : std::initializer_list<QWidget*>{Edit15, Edit20, Label1, Edit23})
        w->setVisible(false);

    auto* taxas = new QGridLayout;
    taxas->addWidget(new QLabel("Taxa de serviço"), 0, 0);
    taxas->addWidget(Edit1, 0, 1);
    taxas->addWidget(Edit2, 0, 2);
    taxas->addWidget(new QLabel("%"), 0, 3);
    taxas->addWidget(new QLabel("Couver Artistico por pessoa"), 1, 0);
    taxas->addWidget(Edit3, 1, 1);
    taxas->addWidget(Edit4, 1, 2);

    auto* conferencia = new QGridLayout;
    conferencia->addWidget(new QLabel("Imprimir Cupom / Fechar Comanda Conferencia"), 0, 0);
    conferencia->addWidget(Edit5, 0, 1);
    conferencia->addWidget(new QLabel("Tipo de Imp. N/Fiscal - informar a porta"), 1, 0);
    conferencia->addWidget(ComboBox1, 1, 1);

    auto* cozinha = new QGridLayout;
    const std::array<QComboBox*, 4> listas{ComboBox2, ComboBox3, ComboBox4, ComboBox5};
    // Two by two: the third list, i = 2, lands in row 1, column 0. The switches go in row 2,
    // across both columns.
    for (int i = 0; i < 4; ++i) {
        auto* l = new QVBoxLayout;
        l->addWidget(listas[i]);
        cozinha->addWidget(
            Quadro(QString("| Imp. Coz/Chu/Bar  N.%1- informar a porta |").arg(i + 1), l), i / 2,
            i % 2);
    }
    auto* chaves = new QGridLayout;
    chaves->addWidget(new QLabel("Imprimir pedido Cozinha ?"), 0, 0);
    chaves->addWidget(Edit12, 0, 1);
    chaves->addWidget(new QLabel("Enviar automatico p/impressora cozinha os pedidos"), 1, 0);
    chaves->addWidget(Edit13, 1, 1);
    chaves->addWidget(new QLabel("[S] p/enviar um a um [N] p/juntar e imprimir de uma vez"), 2, 0,
                      1, 2);
    cozinha->addLayout(chaves, 2, 0, 1, 2);

    auto* portas = new QGridLayout;
    const QStringList nomesPortas = {
        "Imp Conferência", "Imp Pagamento", "Imp Cozinha   N.1", "N.2", "N.3", "N.4"};
    // The captions above must follow the order of Portas, since they are matched by index.
    const auto campos = Portas();
    for (int i = 0; i < 6; ++i) {
        portas->addWidget(new QLabel(nomesPortas[i]), i, 0);
        portas->addWidget(campos[i], i, 1);
    }

    auto* cupom = new QGridLayout;
    cupom->addWidget(new QLabel("Imprimir Cupom / Pagamento Comanda"), 0, 0);
    cupom->addWidget(Edit14, 0, 1);
    cupom->addWidget(Edit15, 0, 2);
    cupom->addWidget(new QLabel("Comando Impressora matrical "), 1, 0);
    cupom->addWidget(ComboBox6, 1, 1);
    cupom->addWidget(new QLabel("(0) Nenhum   (1)Compactar  (2)Expandir (3)Normal"), 2, 0, 1, 2);
    cupom->addWidget(new QLabel("Avanço do Papel  (numero de Linhas / Padrão 7 linhas) "), 3, 0);
    cupom->addWidget(Edit16, 3, 1);

    auto* pagamento = new QGridLayout;
    pagamento->addWidget(new QLabel("- Tipo de Impressora - informar a porta"), 0, 0);
    pagamento->addWidget(ComboBox7, 1, 0);

    auto* fontes = new QGridLayout;
    fontes->addWidget(new QLabel("Tamanho da fonte Cupom"), 0, 0);
    fontes->addWidget(ComboBox8, 0, 1);
    fontes->addWidget(new QLabel("Tamanho da fonte Cozinha"), 1, 0);
    fontes->addWidget(ComboBox9, 1, 1);

    auto* mensagens = new QVBoxLayout;
    mensagens->addWidget(Edit17);
    mensagens->addWidget(Edit18);

    auto* gaveta = new QGridLayout;
    gaveta->addWidget(new QLabel("Habilitar comando Gaveta"), 0, 0);
    gaveta->addWidget(Edit19, 0, 1);
    gaveta->addWidget(Edit20, 1, 0);

    auto* delivery = new QGridLayout;
    delivery->addWidget(new QLabel("O sistema reconhece como Delivery, qualquer comanda \n"
                                   "com mais de 7 digitos numerico, entendendo assim\n"
                                   "que se trata de um telefone"),
                        0, 0, 1, 2);
    delivery->addWidget(new QLabel("Bloqueia "), 1, 0);
    delivery->addWidget(Edit21, 1, 1);

    auto* pular = new QGridLayout;
    pular->addWidget(new QLabel("Força pular linha"), 0, 0);
    pular->addWidget(Edit22, 0, 1);
    pular->addWidget(Label1, 1, 0);
    pular->addWidget(Edit23, 1, 1);

    // Two columns of frames, scrolled when the screen is shorter than they are; the confirm
    // button stays in sight below them.
    auto* corpo = new QWidget;
    auto* g = new QGridLayout(corpo);
    g->setContentsMargins(0, 0, 0, 0);
    int linha = 0;
    for (QGroupBox* q : {Quadro("| Taxas e Serviços |", taxas),
                         Quadro("| Conferencia - Modo de Impressão |", conferencia),
                         Quadro("| Impressora cozinha/churraco/bar... |", cozinha),
                         Quadro("| Configuração do Cupom / Pagamento Comanda |", cupom),
                         Quadro("| Mensagem Comanda  |", mensagens)})
        g->addWidget(q, linha++, 0);
    // Here linha is 5, the first row below the five frames of either column. It takes the spare
    // height, so the frames are not stretched apart.
    g->setRowStretch(linha, 1);
    linha = 0;
    for (QGroupBox* q :
         {Quadro("| Portas para impressora quando selecionado |", portas),
          Quadro("| Impressora Fechamento da Comanda  |", pagamento),
          Quadro("| Tamanho da fonte (Usb/Termica/J Tinta |", fontes),
          Quadro("| Comando Gaveta  |", gaveta), Quadro("| Bloquear Funções Delivery |", delivery)})
        g->addWidget(q, linha++, 1);
    auto* rolagem = new QScrollArea;
    rolagem->setFrameShape(QFrame::NoFrame);
    rolagem->setWidgetResizable(true);
    rolagem->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    rolagem->setWidget(corpo);
    auto* rodape = new QHBoxLayout;
    rodape->addWidget(Quadro(QString(), pular), 1);
    rodape->addWidget(BitBtn1);
    auto* v = new QVBoxLayout(this);
    v->addWidget(rolagem, 1);
    v->addLayout(rodape);
    // With the horizontal bar switched off, anything too wide would be cut with no way to reach
    // it, so the minimum width covers the frames and the vertical bar. The size hint is right only
    // now that the frames are in place.
    rolagem->setMinimumWidth(corpo->sizeHint().width() +
                             rolagem->verticalScrollBar()->sizeHint().width());
    rolagem_ = rolagem;
    auto* roda = new RodaSoComFoco(this);
    // Must come after the layouts are attached: until then the lists have no parent and
    // findChildren would not reach them.
    for (QComboBox* c : findChildren<QComboBox*>()) {
        // By default the wheel itself can give a combo box the focus, and the filter would then
        // let the event through. StrongFocus leaves only Tab and a click.
        c->setFocusPolicy(Qt::StrongFocus);
        c->installEventFilter(roda);
    }

    for (QLineEdit* e : {Edit5, Edit12, Edit13, Edit14, Edit15, Edit23})
        SaidaSimNao(e, QStringLiteral("S"));
    plat::ui::AoSair(Edit2, [this] { Edit2Exit(); });
    plat::ui::AoSair(Edit4, [this] { Edit4Exit(); });
    plat::ui::AoSair(Edit21, [this] { Edit21Exit(); });
    plat::ui::EnterVai(Edit1, Edit2);
    plat::ui::EnterVai(Edit2, Edit4);
    plat::ui::EnterVai(Edit4, Edit5);
    plat::ui::EnterVai(Edit5, ComboBox2);
    plat::ui::EnterVai(Edit12, Edit13);
    plat::ui::EnterVai(Edit13, Edit14);
    // The two fields kept out of sight take no focus: the bill switch goes on to the feed.
    plat::ui::EnterVai(Edit14, Edit16);
    plat::ui::EnterVai(ComboBox6, Edit16);
    // True for a key that types a character from the blank upwards; the arrows have no text, and
    // Enter and Tab give control characters, so those come out false.
    plat::ui::AoTeclar(ComboBox6,
                       [](QKeyEvent& e) { return !e.text().isEmpty() && e.text().at(0) >= u' '; });
    plat::ui::Liga(Timer1, &QTimer::timeout, this, &TFormSetCom::Timer1Timer);
    plat::ui::Liga(BitBtn1, &QPushButton::clicked, this, &TFormSetCom::BitBtn1Click);

    // Runs once the fields, linhas_ and the lists exist, since it writes into all of them.
    plat::ui::Guarda([this] { FormCreate(); });
    Timer1->start();
}

// The order is that of SlotImpressora: list s prints to the port in field s of Portas, and its
// text is on the line Slot gives for s. Changing the order in one place only would pair a printer
// with another's port.
std::array<QComboBox*, 6> TFormSetCom::Destinos() const {
    return {ComboBox1, ComboBox7, ComboBox2, ComboBox3, ComboBox4, ComboBox5};
}

// Also the line order of the ports file: conference, payment, then the four kitchen printers.
std::array<QLineEdit*, 6> TFormSetCom::Portas() const {
    return {Edit6, Edit7, Edit8, Edit9, Edit10, Edit11};
}

// Defaults come first and the files after, so a missing file leaves its defaults standing. An
// existing setup file replaces the text of each field in linhas_, even by an empty line.
void TFormSetCom::FormCreate() {
    if (Existe(kFonte)) {
        // A stored size that is not in the list leaves the 7 chosen by Tamanhos.
        Seleciona(ComboBox8, LeLinhaConfig(kFonte, 0));
        Seleciona(ComboBox9, LeLinhaConfig(kFonte, 1));
    }
    Edit23->setText(Existe(kJunta) ? LeLinhaConfig(kJunta, 0) : QStringLiteral("S"));

    Edit1->setText("Tx Opcional");
    Edit3->setText("Couver/Outros");
    Edit2->setText("10");
    Edit4->setText("5,00");
    for (QLineEdit* e : {Edit5, Edit12, Edit13, Edit14, Edit15}) e->setText("S");
    ComboBox6->setCurrentIndex(0);
    Edit16->setText("7");
    Edit17->setText("    OBRIGADO");
    Edit18->setText("  VOLTE SEMPRE.. ");
    Edit22->setText("N");
    Edit19->setText("N");
    Edit20->setText("#27 + #118 + #140");

    if (Existe(kPortas)) {
        const auto campos = Portas();
        for (int i = 0; i < 6; ++i) campos[i]->setText(LeLinhaConfig(kPortas, i));
    }
    if (Existe(kSetup)) {
        for (int i = 0; i < kLinhasSetup; ++i)
            if (linhas_[i]) linhas_[i]->setText(LeLinhaConfig(kSetup, i));
        // Only 0 to 3 are entries of ComboBox6: a stored 2 selects index 2, while 5 or a text that
        // is no number selects 0.
        const auto matricial = plat::text::leInteiro(LeLinhaConfig(kSetup, 8));
        ComboBox6->setCurrentIndex(matricial && *matricial >= 0 && *matricial <= 3 ? *matricial
                                                                                   : 0);
        const auto listas = Destinos();
        for (int s = 0; s < 6; ++s)
            listas[s]->setEditText(LeLinhaConfig(kSetup, Slot(SlotImpressora(s)).linhaDestino));
    }
    if (Edit3->text().trimmed().isEmpty()) Edit3->setText("Couver/Outros");
    // Edit21 has no default above, so without a setup file it is still empty when it gets here.
    CorrigeSimNao(Edit21, QStringLiteral("N"));
    // Sets the port fields at once instead of a second later, at the first tick.
    Timer1Timer();
}

// Looks at the lists every second, so it catches a text typed into one as well as an entry chosen.
// Blanks around the text do not count, but upper and lower case do. A port that is disabled keeps
// its text and is still saved.
void TFormSetCom::Timer1Timer() {
    const auto listas = Destinos();
    const auto campos = Portas();
    for (int s = 0; s < 6; ++s)
        campos[s]->setEnabled(listas[s]->currentText().trimmed() == kInformaPorta);
}

void TFormSetCom::Edit2Exit() {
    NumeroOuZero(Edit2, plat::text::TipoNumero::Percentual);
}
void TFormSetCom::Edit4Exit() {
    NumeroOuZero(Edit4, plat::text::TipoNumero::Dinheiro);
}
void TFormSetCom::Edit21Exit() {
    CorrigeSimNao(Edit21, QStringLiteral("N"));
}

// Writes the three small files first and the setup file last, and closes the window only after
// them. The fields are corrected before their texts are collected, so the setup file gets the
// corrected values.
void TFormSetCom::BitBtn1Click() {
    GravaConfig(kJunta, {Edit23->text()});
    GravaConfig(kFonte, {ComboBox8->currentText(), ComboBox9->currentText()});
    QStringList portas;
    for (QLineEdit* e : Portas()) portas << e->text();
    GravaConfig(kPortas, portas);

    // A feed that is no whole number, such as an empty field, goes back to 7 lines.
    if (!plat::text::leInteiro(Edit16->text())) Edit16->setText("7");
    // The exit checks are repeated here, so the two numbers are checked whichever way the
    // confirmation was reached.
    Edit2Exit();
    Edit4Exit();

    QStringList setup;
    for (int i = 0; i < kLinhasSetup; ++i) setup << (linhas_[i] ? linhas_[i]->text() : QString());
    // The index equals the digit shown, since the entries are 0 to 3 in order.
    setup[8] = QString::number(ComboBox6->currentIndex());
    const auto listas = Destinos();
    // Takes the text, not the index: a printer name that is not among the entries is written back
    // as it was read.
    for (int s = 0; s < 6; ++s)
        setup[Slot(SlotImpressora(s)).linhaDestino] = listas[s]->currentText();
    GravaConfig(kSetup, setup);
    accept();
}
