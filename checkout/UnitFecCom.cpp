/*
 * Closes a slip at the register: shows what is owed, takes payments by form and records the sale.
 * FormCreate loads the slip, its items, the payment forms and the default fees; the exit handlers
 * of the amount fields then clean what was typed and call SpeedButton3Click, which recomputes the
 * total. The labels and fields themselves hold the bill's state, beside TabRecebe for the amounts
 * received and itens_ for the items seen. BitBtn3Click checks it all, fills a PedidoFechamento and
 * hands it to FechaVenda; a closing whose outcome stays unknown is followed through
 * VendasPendentes.
 */
#include "checkout/UnitFecCom.h"

#include "checkout/UnitConsumacao.h"
#include "checkout/UnitSangria.h"
#include "checkout/VendaBalcao.h"
#include "checkout/VendasPendentes.h"
#include "foundation/Comanda.h"
#include "foundation/Config.h"
#include "foundation/Globais.h"
#include "foundation/Janelas.h"
#include "foundation/OpcoesVenda.h"
#include "foundation/Rotinas.h"
#include "foundation/UnitLogon.h"
#include "foundation/UnitTabela.h"
#include "platform/print/Impressora.h"
#include "platform/text/Datas.h"
#include "platform/text/Numeros.h"
#include "platform/ui/Campos.h"
#include "platform/ui/Guarda.h"
#include "platform/ui/Mensagem.h"
#include "platform/ui/Modal.h"
#include "platform/ui/TecladoToque.h"
#include "platform/ui/Tela.h"

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QSpacerItem>
#include <QTableView>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

using plat::data::Tipo;
using plat::text::formataFloat;
using plat::text::leFloat;
using plat::text::leInteiro;
using plat::text::leNumero;
using plat::text::Sinal;
using plat::text::TipoNumero;

namespace {

const QString k2 = QStringLiteral("##0.00");
const QString kSim = QStringLiteral("S");
const QString kFormaPagamento = QStringLiteral("Forma de Pagamento ");
const QString kDinheiro = QStringLiteral("Dinheiro ");
const QString kConsumidorBaixa =
    QStringLiteral(" Forma de pagamento nao permitido para consumidor  ");
const QString kServicoInvalido = QStringLiteral("|      Valor do serviço invalido      |");
const QString kCouverInvalido = QStringLiteral("|      Valor do couver invalido      |");

// Lenient reading: text that is no number counts as 0, where Valor raises an error instead.
double Numero(const QString& t) {
    return leFloat(t).value_or(0);
}

// An amount of the bill, or the system's conversion error.
double Valor(const QString& t, Sinal sinal = Sinal::Qualquer) {
    return plat::text::converteNumero(TipoNumero::Dinheiro, t, sinal);
}

// True when the text reads as a number of the given kind and is not negative; the exit handlers
// put a default in the field otherwise.
bool Cobrado(const QLineEdit* campo, TipoNumero tipo = TipoNumero::Dinheiro) {
    return leNumero(tipo, campo->text(), Sinal::NaoNegativo).has_value();
}

QString Dois(double v) {
    return formataFloat(k2, v);
}

QLabel* Rotulo(const char* nome, const QString& texto = QString()) {
    auto* l = new QLabel(texto);
    l->setObjectName(nome);
    return l;
}

// What the bill's heading says when the slip has a minimum consumption.
QString AvisoConsumacao(double minimo, double comanda) {
    return "Consumacao Minima R$ " + formataFloat("0.00", minimo) + " Comanda R$ " +
           formataFloat("0.00", comanda) + "  Vlr a Cobrar";
}

QLineEdit* Campo(const char* nome, const QString& texto = QString()) {
    auto* e = new QLineEdit(texto);
    e->setObjectName(nome);
    return e;
}

}  // namespace

// TabRecebe has one row per payment form, not one per payment, and its Valor is the amount
// received in that form. modeloRecebe_ is built over it, so the class has to declare the table
// first: members are initialised in order of declaration.
TFormFecCom::TFormFecCom(QWidget* parent)
    : QDialog(parent),
      TabRecebe({{"Cod", Tipo::Inteiro},
                 {"Tipo", Tipo::Texto, 19},
                 {"Valor", Tipo::Real},
                 {"BX", Tipo::Texto, 1}}),
      modeloRecebe_(TabRecebe) {
    setObjectName("TFormFecCom");
    setWindowTitle("Fechar Comanda");

    Label24 = Rotulo("Label24");
    // What the caller hands over, never shown: children of the window all the same, so they go
    // with it.
    Edit2 = Campo("Edit2");
    Edit27 = Campo("Edit27");
    for (QLineEdit* e : {Edit2, Edit27}) {
        e->setParent(this);
        e->hide();
    }
    // When the caller fills this field, mesas() takes it as the slip's own code in place of
    // codigoComanda_.
    Edit27->setReadOnly(true);
    Label5 = Rotulo("Label5", "0,00");
    Edit3 = Campo("Edit3", "0");
    Label14 = Rotulo("Label14", "0,00");
    Edit28 = Campo("Edit28", "0");
    Edit4 = Campo("Edit4", "1");
    Edit5 = Campo("Edit5", "0");
    plat::ui::VirgulaDecimal(Edit5);
    Label19 = Rotulo("Label19", "0,00");
    Label30 = Rotulo("Label30", "Tx de Entrega");
    Label37 = Rotulo("Label37", "0,00");
    Label30->hide();
    Label37->hide();
    Edit9 = Campo("Edit9", "0");
    plat::ui::VirgulaDecimal(Edit9);
    Edit1 = Campo("Edit1", "0");
    Edit1->setReadOnly(true);
    Edit1->setFocusPolicy(Qt::NoFocus);
    Label4 = Rotulo("Label4", "Valor ja pago");
    Label15 = Rotulo("Label15", "0,00");
    Label36 = Rotulo("Label36", "0,00");
    Label36->setFont(QFont("Arial", 20, QFont::Bold));
    Label22 = Rotulo("Label22", "0,00");
    Label7 = Rotulo("Label7", "Troco");
    Label8 = Rotulo("Label8", "0,00");
    Label7->setFont(QFont("Arial", 16, QFont::Bold));
    Label8->setFont(QFont("Arial", 20, QFont::Bold));
    Label39 = Rotulo("Label39", "Total da conta");
    Edit12 = Campo("Edit12", "1");
    Label34 = Rotulo("Label34");
    SpeedButton1 = new QToolButton;
    SpeedButton1->setObjectName("SpeedButton1");
    SpeedButton1->setText("...");
    plat::ui::SemFoco(SpeedButton1);
    MaskEdit2 = Campo("MaskEdit2");
    plat::ui::MascaraData(MaskEdit2);
    Edit6 = Campo("Edit6", "30");
    Edit30 = Campo("Edit30");
    Label41 = Rotulo("Label41", kFormaPagamento);
    Edit31 = Campo("Edit31");
    plat::ui::VirgulaDecimal(Edit31);
    BitBtn6 = new QPushButton("Confirma");
    BitBtn6->setObjectName("BitBtn6");
    DBGrid1 = new QTableView;
    DBGrid1->setObjectName("DBGrid1");
    DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGrid1->setMaximumHeight(180);
    // BX stays in the table without a column in the grid. A null Valor shows as a blank cell, so a
    // form that received nothing is not shown as 0.00.
    modeloRecebe_.defineColunas({{"Cod", "Cod", 40, {}},
                                 {"Tipo", "Forma Pagamento", 150, {}},
                                 {"Valor", "Vlr Recebido", 90, [](const QVariant& v) {
                                      return v.isNull() ? QString()
                                                        : formataFloat("0.00", v.toDouble());
                                  }}});
    plat::data::LigaGrade(DBGrid1, &modeloRecebe_);
    AdvTouchKeyboard1 = new plat::ui::TecladoToque(plat::ui::TecladoToque::Disposicao::Numerico);
    AdvTouchKeyboard1->setObjectName("AdvTouchKeyboard1");
    SpeedButton3 = new QToolButton;
    SpeedButton3->setObjectName("SpeedButton3");
    SpeedButton3->setText("Recalcular");
    plat::ui::SemFoco(SpeedButton3);
    BitBtn1 = new QPushButton;
    BitBtn1->setObjectName("BitBtn1");
    BitBtn2 = new QPushButton;
    BitBtn2->setObjectName("BitBtn2");
    BitBtn3 = new QPushButton("[F11] Pagamento Comanda");
    BitBtn3->setObjectName("BitBtn3");
    // Stays hidden: F12 clicks it from teclas.
    SpeedButton2 = new QToolButton(this);
    SpeedButton2->setObjectName("SpeedButton2");
    SpeedButton2->hide();
    Label9 = Rotulo("Label9");
    MaskEdit1 = Campo("MaskEdit1");
    MaskEdit1->setParent(this);
    MaskEdit1->hide();

    auto* contas = new QGridLayout;
    int n = 0;
    const auto linha = [&](const QString& rotulo, QWidget* a, QWidget* b = nullptr) {
        contas->addWidget(new QLabel(rotulo), n, 0);
        contas->addWidget(a, n, 1);
        if (b) contas->addWidget(b, n, 2);
        ++n;
    };
    linha("Comanda", Label5);
    linha("Tx Serv %", Edit3, Label14);
    linha("Vlr Serviço", Edit28);
    linha("Pessoas a mesa", Edit4);
    linha("X   Couver", Edit5, Label19);
    // Label30 and Label4 are hidden or retitled later, so their rows are added by hand; the linha
    // helper would create a label nobody can reach afterwards. Each such row must advance n
    // itself.
    contas->addWidget(Label30, n, 0);
    contas->addWidget(Label37, n++, 1);
    linha("Descontos", Edit9);
    contas->addWidget(Label4, n, 0);
    contas->addWidget(Edit1, n++, 1);
    linha("Total", Label15);
    linha("P/pessoa", Label22);

    auto* cliente = new QHBoxLayout;
    cliente->addWidget(new QLabel("| Cliente |"));
    cliente->addWidget(Edit12);
    cliente->addWidget(SpeedButton1);
    cliente->addWidget(Label34, 1);
    auto* prazo = new QGridLayout;
    prazo->addWidget(new QLabel("Vencimento"), 0, 0);
    prazo->addWidget(MaskEdit2, 0, 1);
    prazo->addWidget(new QLabel("Prazo para Pagamento a prazo "), 1, 0);
    prazo->addWidget(Edit6, 1, 1);
    auto* pagamento = new QGridLayout;
    pagamento->addWidget(new QLabel("Cod Pagamento"), 0, 0);
    pagamento->addWidget(Label41, 0, 1);
    pagamento->addWidget(new QLabel("Valor Recebido"), 0, 2);
    pagamento->addWidget(Edit30, 1, 0);
    pagamento->addWidget(Edit31, 1, 2);
    pagamento->addWidget(BitBtn6, 1, 3);

    auto* esquerda = new QVBoxLayout;
    esquerda->addWidget(Label24);
    esquerda->addWidget(Label39);
    esquerda->addLayout(contas);
    esquerda->addWidget(SpeedButton3);
    auto* saldo = new QGridLayout;
    saldo->addWidget(new QLabel("Total"), 0, 0);
    saldo->addWidget(Label36, 0, 1);
    saldo->addWidget(Label7, 1, 0);
    saldo->addWidget(Label8, 1, 1);
    esquerda->addLayout(saldo);
    esquerda->addStretch();
    // The notice's room is kept whether it shows or not: nothing moves when it does.
    esquerda->addItem(
        new QSpacerItem(plat::ui::LarguraPara(Label39, {AvisoConsumacao(99999.99, 99999.99)}), 0));

    auto* direita = new QVBoxLayout;
    direita->addLayout(cliente);
    direita->addLayout(prazo);
    direita->addLayout(pagamento);
    direita->addWidget(DBGrid1);
    auto* baixo = new QHBoxLayout;
    baixo->addWidget(AdvTouchKeyboard1);
    baixo->addWidget(Label9);
    direita->addLayout(baixo);

    auto* corpo = new QHBoxLayout;
    corpo->addLayout(esquerda);
    corpo->addLayout(direita, 1);
    auto* v = new QVBoxLayout(this);
    v->addLayout(corpo);
    v->addLayout(LinhaDeBotoes({BitBtn1, BitBtn2, BitBtn3}));
    setMaximumSize(1020, 740);

    // Edit31 gets no exit handler: an amount typed there enters the table only through BitBtn6.
    saiDe(Edit3, [this] { Edit3Exit(); });
    saiDe(Edit28, [this] { Edit28Exit(); });
    saiDe(Edit4, [this] { Edit4Exit(); });
    saiDe(Edit5, [this] { Edit5Exit(); });
    saiDe(Edit9, [this] { Edit9Exit(); });
    saiDe(Edit12, [this] { Edit12Exit(); });
    saiDe(MaskEdit2, [this] { MaskEdit2Exit(); });
    saiDe(Edit6, [this] { Edit6Exit(); });
    saiDe(Edit30, [this] { Edit30Exit(); });
    plat::ui::AoEntrar(Edit30, [this] { Edit30Enter(); });
    plat::ui::EnterVai(Edit3, Edit28);
    plat::ui::EnterVai(Edit28, Edit4);
    plat::ui::EnterVai(Edit4, Edit9);
    plat::ui::EnterVai(Edit5, Edit9);
    // The discount is the last step before payment, so Enter proposes form 01 for the whole total.
    // Focusing Edit30 then triggers Edit30Enter, which puts the balance shown in Label8 into
    // Edit31.
    plat::ui::EnterFaz(Edit9, [this] {
        Edit30->setText("01");
        Edit31->setText(Label15->text().trimmed());
        Label41->setText(kDinheiro);
        plat::ui::Foca(Edit30);
    });
    plat::ui::EnterVai(Edit12, MaskEdit2);
    plat::ui::EnterVai(MaskEdit2, Edit9);
    plat::ui::EnterVai(Edit30, Edit31);
    plat::ui::EnterClica(Edit31, BitBtn6);
    plat::ui::Liga(SpeedButton3, &QToolButton::clicked, this, &TFormFecCom::SpeedButton3Click);
    plat::ui::Liga(SpeedButton1, &QToolButton::clicked, this, &TFormFecCom::SpeedButton1Click);
    plat::ui::Liga(SpeedButton2, &QToolButton::clicked, this, &TFormFecCom::SpeedButton2Click);
    plat::ui::Liga(BitBtn6, &QPushButton::clicked, this, &TFormFecCom::BitBtn6Click);
    plat::ui::Liga(BitBtn1, &QPushButton::clicked, this, &TFormFecCom::BitBtn1Click);
    plat::ui::SaiDaJanela(BitBtn1);
    plat::ui::Liga(BitBtn2, &QPushButton::clicked, this, &TFormFecCom::BitBtn2Click);
    plat::ui::Liga(BitBtn3, &QPushButton::clicked, this, &TFormFecCom::BitBtn3Click);
    plat::ui::Liga(DBGrid1, &QTableView::doubleClicked, this, &TFormFecCom::DBGrid1DblClick);
    // The window's closing left in doubt that the server then tells written: the slip is closed,
    // and so is the window.
    connect(&VendasPendentes::instancia(), &VendasPendentes::resolvida, this,
            [this](int numVenda, bool gravada) {
                // pendente_ is set when this window's own FechaVenda ends in doubt, so answers
                // about other sales pass by. An answer of not written just clears it, and the
                // window stays open for another try.
                if (pendente_ != numVenda) return;
                pendente_.reset();
                if (!gravada) return;
                MesaVenda = mesas().last();
                accept();
            });
}

TFormFecCom::~TFormFecCom() = default;

void TFormFecCom::saiDe(QLineEdit* campo, std::function<void()> handler) {
    // What the cashier types waits for the field's Exit; what the program puts there does not.
    connect(campo, &QLineEdit::textEdited, this, [this, campo] { digitados_.insert(campo); });
    // The same handler is connected to the field's exit and kept in saidas_, so that teclas can
    // run it while the focus stays in the field.
    auto saida = [this, campo, handler = std::move(handler)] {
        // Taken out before the handler runs: even if the handler raises, the next F11 does not run
        // it again unless something more is typed.
        digitados_.remove(campo);
        handler();
    };
    saidas_.insert(campo, saida);
    plat::ui::AoSair(campo, std::move(saida));
}

void TFormFecCom::teclas(QKeyEvent& k) {
    // A key held down repeats its event; counting only the first keeps one press from confirming
    // several times.
    if (k.isAutoRepeat() || !isVisible()) return;
    if (k.key() == Qt::Key_F11) {
        // A value typed into the field the cashier is in counts as if the field was left; one
        // the program put there was not typed. An Exit that told something holds the key as it
        // holds a click, also when it put a value of its own: the cashier confirms again with
        // that value in sight.
        auto* campo = qobject_cast<QLineEdit*>(focusWidget());
        // campo is null when the focus is not in a line edit; nothing is stored under null, so F11
        // then goes straight to the button.
        const auto saida = saidas_.constFind(campo);
        if (saida != saidas_.cend() && digitados_.contains(campo)) {
            const plat::ui::MensagensDoTrecho mensagens;
            // Typing -5 as the service fee and pressing F11 shows the message, puts 0 in the field
            // and stops here. A second F11 finds nothing typed and goes on to the closing.
            if (!plat::ui::Guarda(*saida) || mensagens.mostrou()) return;
        }
        // click() does nothing on a disabled button, so F11 has no effect while BitBtn3Click has
        // it disabled.
        BitBtn3->click();
    } else if (k.key() == Qt::Key_F12) {
        SpeedButton2->click();
    }
}

void TFormFecCom::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    // Qt sends a show event each time the window is shown again; the slip is loaded on the first
    // one only, or payments already entered would be lost.
    if (criada_) return;
    criada_ = true;
    // Opened on a slip whose closing is left in doubt: settled before anything is read of the
    // slip, and the window closes with what it told.
    codigoComanda_ = CodigoEscolhido;
    // mesas() falls back on codigoComanda_, which is why that is set just before this lookup.
    if (const auto deixado = VendasPendentes::instancia().daComanda(mesas().first())) {
        bool gravada = false;
        plat::ui::Guarda([&] {
            // An answer that is still unknown counts as not written here, and the window closes as
            // rejected.
            gravada = VendasPendentes::instancia().confereAgora(deixado->numVenda).value_or(false);
        });
        if (gravada) MesaVenda = deixado->mesas.last();
        setEnabled(false);
        // The dialog is still being shown at this point, so its closing is posted to the event
        // loop. It is disabled until then because none of its fields has been loaded.
        QTimer::singleShot(0, this, gravada ? &QDialog::accept : &QDialog::reject);
        return;
    }
    // The slips come from the opener's list, set after the window was made.
    if (!plat::ui::Guarda([this] {
            FormCreate();
            FormShow();
        })) {
        // Nothing acts on what was half read while the window closes.
        setEnabled(false);
        QTimer::singleShot(0, this, &QDialog::reject);
    }
}

// Lists the slips to close together, with this window's own first and without duplicates. Joined
// slips 12, 7, 12 with own slip 7 give 7, 12. The list has at least one entry, so callers may use
// first() and last() directly. Walking JuntaMesa leaves its cursor at the end.
QStringList TFormFecCom::mesas() {
    QStringList l;
    if (JuntaMesa && JuntaMesa->ativo())
        for (JuntaMesa->primeiro(); !JuntaMesa->fim(); JuntaMesa->proximo()) {
            const QString m = JuntaMesa->texto(QStringLiteral("Mesa")).trimmed();
            if (!m.isEmpty() && !l.contains(m)) l << m;
        }
    const QString propria =
        Edit27->text().trimmed().isEmpty() ? codigoComanda_.trimmed() : Edit27->text().trimmed();
    if (l.isEmpty() || l.first() != propria) {
        l.removeAll(propria);
        l.prepend(propria);
    }
    return l;
}

// The order of the steps matters, since later ones read texts that earlier ones set: Edit3 before
// Label14, Edit4 and Edit5 before Label19, and all the fees before the total in Label15.
void TFormFecCom::FormCreate() {
    BitBtn1->setText("&Retornar sem\nfechar Comanda");
    BitBtn2->setText("F12\nGaveta");
    Edit30->clear();
    Edit31->clear();
    consumacao_ = ConsumacaoMinima();

    TabRecebe.cria();
    TabRecebe.defineOrdem(QStringLiteral("Cod"));
    const auto formas = Logon().executa("select CD, NOME, BX from FORMAPAGA order by ID");
    for (const auto& l : formas.linhas()) {
        TabRecebe.acrescenta();
        TabRecebe.define("Cod", l.at(0));
        // Cut to the widths the constructor declares for these columns, 19 characters here and 1
        // for BX.
        TabRecebe.define("Tipo", l.at(1).toString().left(19));
        TabRecebe.define("BX", l.at(2).toString().left(1));
        TabRecebe.grava();
    }
    TabRecebe.primeiro();
    // Set up here and not in the constructor, so a window that showEvent closes at once for a
    // pending sale does not react to F11 or F12.
    teclas_ = std::make_unique<plat::ui::TrocaTeclas>(*this, [this](QKeyEvent& k) { teclas(k); });
    MaskEdit2->setText(plat::text::formataData(QDate::currentDate()));

    VendaComCliente = kSim;
    ConsumidorForcado = QStringLiteral("N");
    codigoComanda_ = CodigoEscolhido;
    MesaVenda = codigoComanda_;
    SenhaVenda.clear();
    // The code may carry more than the slip. In "00123SAV0045" characters 5 to 7 are SAV, the
    // first five become SenhaVenda, and MesaVenda starts at character 6, giving "AV0045". NAV is
    // split the same way but sets VendaComCliente to N.
    const QString forma = codigoComanda_.mid(5, 3);
    if (forma == QStringLiteral("SAV") || forma == QStringLiteral("NAV")) {
        VendaComCliente = forma == QStringLiteral("SAV") ? kSim : QStringLiteral("N");
        ConsumidorForcado = kSim;
        MesaVenda = codigoComanda_.mid(6, 14).trimmed();
        SenhaVenda = codigoComanda_.left(5).trimmed();
    }
    Label9->setText(MesaVenda);

    // The queries use the slip's code as mesas() gives it, not the shortened MesaVenda.
    const QString mesa = mesas().first();
    const auto cab = Logon().executa(
        "select VALOR, CLIMESA, TAXA, COUVER, CLIENTE, DELIVERY, COMPLEMENTO from CABMESA "
        "where MESA = ?",
        {mesa});
    Edit1->setText(formataFloat("0.00", cab.primeiro("VALOR").toDouble()).trimmed());

    itens_ = ItensDasMesas(Logon(), mesas());
    // somaItens_ stays the plain sum of the items, while totalItens_ may be raised to the minimum
    // consumption below; the closing sends both.
    somaItens_ = 0;
    for (const ItemVenda& i : itens_) somaItens_ += i.quant * i.valor;
    totalItens_ = somaItens_;

    const qlonglong pessoas = cab.primeiro("CLIMESA").toLongLong();
    // A null or zero count becomes 1, so the couvert is charged once and the share per person has
    // a divisor.
    Edit4->setText(QString::number(pessoas > 0 ? pessoas : 1));
    // The notice is written before the total is raised, as it quotes what was really consumed.
    // With a minimum of 30 and items of 22.50 it names both amounts, and totalItens_ then becomes
    // 30.
    if (consumacao_ > 0) {
        Label39->setText(AvisoConsumacao(consumacao_, totalItens_));
        if (totalItens_ < consumacao_) totalItens_ = consumacao_;
    }
    Label5->setText(Dois(totalItens_));

    // TAXA set to N waives the service percentage for this slip. Otherwise it comes from the
    // configuration, and a setting that is no number counts as zero. The couvert below follows the
    // same rule.
    if (cab.primeiro("TAXA").toString() == QStringLiteral("N")) {
        Edit3->setText("0");
    } else {
        const QString s = LeLinhaConfig("setup.INI", 1);
        Edit3->setText(leFloat(s) ? s : QStringLiteral("0,00"));
    }
    if (cab.primeiro("COUVER").toString() == QStringLiteral("N")) {
        Edit5->setText("0");
    } else {
        const QString s = LeLinhaConfig("setup.INI", 2);
        Edit5->setText(leFloat(s) ? s : QStringLiteral("0,00"));
    }

    const auto cli =
        Logon().executa("select NOME from CLIENTES where CODIGO = ?", {cab.primeiro("CLIENTE")});
    Label34->setText(cli.primeiro("NOME").toString().left(20));
    if (ConsumidorForcado == kSim) Label34->setText("Consumidor");
    const auto primeiro =
        Logon().executa("select first 1 CODIGO, NOME from CLIENTES order by CODIGO");
    Edit12->setText(primeiro.vazio() ? QStringLiteral("1")
                                     : primeiro.primeiro("CODIGO").toString());
    if (Edit4->text() == "0") Edit4->setText("1");

    delivery_ = cab.primeiro("DELIVERY").toDouble();
    // A DELIVERY of 1 keeps the fee row hidden and its label at 0,00, so nothing is added. Other
    // values are shown and charged, 5 as 5,00, except that 0.01 is turned into 0,00.
    if (delivery_ != 1) {
        Label30->show();
        Label37->show();
        const QString taxa = formataFloat("######0.00", delivery_).trimmed();
        Label37->setText(taxa == QStringLiteral("0,01") ? QStringLiteral("0,00") : taxa);
    }
    Label14->setText(Dois(Numero(Edit3->text()) / 100 * totalItens_));
    const auto couver = leFloat(Edit4->text()).value_or(1) * Numero(Edit5->text());
    Label19->setText(Dois(couver));
    // Service, couvert and delivery are read back from their labels, so the total adds the rounded
    // amounts on screen. Couvert 4, items 30, service 3, no delivery and 10 already paid give
    // 27,00.
    Label15->setText(Dois(Numero(Label19->text()) + totalItens_ + Numero(Label14->text()) +
                          Numero(Label37->text()) - Numero(Edit1->text())));

    Edit9->setText("0");
    Label4->setText(cab.primeiro("COMPLEMENTO").toString());
    // Label14 shows the computed fee, but SpeedButton3Click takes the fee from Edit28, so the two
    // must start equal.
    Edit28->setText(Label14->text().trimmed());
    Edit30->setText("01");
    Edit31->setText(Label15->text().trimmed());
    Label41->setText(kDinheiro);
    // With fixed fees the percentage, the number of people and the couvert are locked after being
    // filled; their values still enter the bill.
    if (SemSenha().taxasFixasPagamento) {
        Edit3->setEnabled(false);
        Edit4->setEnabled(false);
        Edit5->setEnabled(false);
    }
}

// Runs after FormCreate because it copies the total from Label15. The sale's customer starts as
// the one with the lowest code, until Edit12Exit finds another.
void TFormFecCom::FormShow() {
    const auto primeiro =
        Logon().executa("select first 1 CODIGO, NOME from CLIENTES order by CODIGO");
    ClienteVenda = primeiro.primeiro("CODIGO").toString();
    NomeClienteVenda = primeiro.primeiro("NOME").toString();
    Label36->setText(Label15->text());
    divide();
}

// A count that is zero or no number leaves the previous share on screen instead of dividing by it.
// A total of 90 for 4 people shows 22,50.
void TFormFecCom::divide() {
    const auto pessoas = leFloat(Edit4->text());
    if (pessoas && *pessoas != 0) Label22->setText(Dois(Numero(Label15->text()) / *pessoas));
}

// Walks the table with its own cursor and leaves it on the first row, so a caller that had located
// a row must locate it again afterwards.
double TFormFecCom::pago() {
    double soma = 0;
    for (TabRecebe.primeiro(); !TabRecebe.fim(); TabRecebe.proximo())
        soma += TabRecebe.real(QStringLiteral("Valor"));
    TabRecebe.primeiro();
    return soma;
}

// saldo is the amount owed less the amount received, and it is shown without a sign: owed 50 and
// received 60 give -10, shown as Troco 10,00. BitBtn3Click later reads the word in Label7 back to
// decide whether money is lacking, so the texts here are more than decoration.
void TFormFecCom::mostraSaldo(double saldo) {
    const bool falta = SaldoEmFalta(saldo);
    Label7->setText(falta ? "Falta" : "Troco");
    Label8->setText(Dois(falta ? saldo : -saldo));
    const QString cor = falta ? "color: red" : "color: green";
    Label7->setStyleSheet(cor);
    Label8->setStyleSheet(cor);
}

// Recomputes the total from the screen. Items 30, service 3, couvert 4, discount 2 and 10 already
// paid give 25; with 20 received, 5 is still owed. Items, service and discount go through Valor,
// so unreadable text there raises before the total or the balance changes.
void TFormFecCom::SpeedButton3Click() {
    for (QLineEdit* e : {Edit1})
        if (!leFloat(e->text())) e->setText("0");
    for (QLabel* l : {Label37, Label14, Label19})
        if (!leFloat(l->text())) l->setText("0");
    const double devido = Valor(Label5->text()) + Numero(Label37->text()) +
                          Numero(Label19->text()) + Valor(Edit28->text()) - Valor(Edit9->text()) -
                          Numero(Edit1->text());
    Label15->setText(Dois(devido));
    Label36->setText(Label15->text());
    mostraSaldo(devido - pago());
    // The payment entry is emptied on each recalculation, so a handler that wants the default
    // proposal calls valorDaForma afterwards.
    Edit30->clear();
    Edit31->clear();
    Label41->setText(kFormaPagamento);
}

// Proposes form 1 for the whole total in Label15, whatever was already received. It has to follow
// SpeedButton3Click, which both updates that total and clears these fields.
void TFormFecCom::valorDaForma() {
    Edit30->setText("1");
    Edit31->setText(Label15->text().trimmed());
}

// The base is totalItens_, so a minimum consumption counts in full: 10 percent on a total raised
// to 30 gives 3,00. The result replaces a fee typed by hand in Edit28.
void TFormFecCom::Edit3Exit() {
    // A percentage below zero would take off the bill, as a fee below zero would.
    if (leNumero(TipoNumero::Percentual, Edit3->text()).value_or(0) < 0)
        plat::ui::ShowMessage(kServicoInvalido);
    if (!Cobrado(Edit3, TipoNumero::Percentual)) Edit3->setText("0");
    Label14->setText(Dois(Numero(Edit3->text()) / 100 * totalItens_));
    Edit28->setText(Label14->text().trimmed());
    SpeedButton3Click();
    valorDaForma();
}

void TFormFecCom::Edit28Exit() {
    // Three cases: a valid fee is normalised to two decimals, a negative one is refused and
    // becomes 0, and text that is no number matches neither branch. That last case raises in
    // SpeedButton3Click, so the steps after it do not run.
    if (const auto v = leNumero(TipoNumero::Dinheiro, Edit28->text(), Sinal::NaoNegativo)) {
        Label14->setText(formataFloat("0.00", *v));
        Edit28->setText(Label14->text().trimmed());
    } else if (const auto negativo = leNumero(TipoNumero::Dinheiro, Edit28->text())) {
        // A fee below zero would take off the bill: refused, and not left for the confirm.
        plat::ui::ShowMessage(kServicoInvalido);
        Label14->setText(formataFloat("0.00", 0));
        Edit28->setText(Label14->text().trimmed());
    }
    SpeedButton3Click();
    divide();
    valorDaForma();
}

void TFormFecCom::Edit4Exit() {
    if (!Cobrado(Edit4, TipoNumero::Quantidade)) Edit4->setText("1");
    // The couvert is charged per person, so a new count changes the total first and the share
    // after it: 5 each for 4 people adds 20,00.
    Label19->setText(Dois(Numero(Edit5->text()) * Numero(Edit4->text())));
    SpeedButton3Click();
    divide();
    valorDaForma();
}

void TFormFecCom::Edit5Exit() {
    // A couvert below zero would take off the bill, as a fee below zero would.
    if (leNumero(TipoNumero::Dinheiro, Edit5->text()).value_or(0) < 0)
        plat::ui::ShowMessage(kCouverInvalido);
    // Also catches text that is no number, which the test above lets by without a message because
    // it counts as 0 there.
    if (!Cobrado(Edit5)) Edit5->setText("0");
    Label19->setText(Dois(Numero(Edit5->text()) * Numero(Edit4->text())));
    SpeedButton3Click();
    valorDaForma();
}

// Unreadable text becomes 0 without a message; a refused discount becomes 0 with one. The check
// gets the items, the fees added to them and the amount already paid separately, and comes before
// the recalculation, so a refused discount does not reach the total.
void TFormFecCom::Edit9Exit() {
    const auto desconto = leNumero(TipoNumero::Dinheiro, Edit9->text());
    if (!desconto) {
        Edit9->setText("0");
    } else if (!DescontoValido(
                   *desconto, Numero(Label5->text()),
                   Numero(Label37->text()) + Numero(Label19->text()) + Numero(Edit28->text()),
                   Numero(Edit1->text()))) {
        plat::ui::ShowMessage(MsgDescontoInvalido);
        Edit9->setText("0");
    }
    SpeedButton3Click();
    divide();
    valorDaForma();
}

void TFormFecCom::Edit12Exit() {
    const auto r = ClienteDigitado(Logon(), Edit12->text());
    if (!r.vazio()) {
        Label34->setText(r.primeiro("NOME").toString().left(15));
        ClienteVenda = r.primeiro("CODIGO").toString();
        NomeClienteVenda = r.primeiro("NOME").toString();
        // Just a warning: a blocked customer stays selected and the cashier goes on.
        if (r.primeiro("BLOQUEIO").toString() == kSim)
            plat::ui::ShowMessage("  Cliente Bloqueado para Venda Fiado   ");
        // The handler runs while the focus is already moving, so the wanted focus is requested for
        // afterwards.
        plat::ui::FocaDepois(MaskEdit2);
        return;
    }
    plat::ui::ShowMessage(MsgClienteNaoLocalizado);
    // The typed code stays for correction; the name shown falls back to the consumer's.
    Label34->setText(NomeConsumidor(Logon()).left(15));
    plat::ui::FocaDepois(Edit12);
}

void TFormFecCom::MaskEdit2Exit() {
    // A wrong date stays in the field after the message; BitBtn3Click converts the text again
    // before it writes anything.
    if (plat::text::leData(MaskEdit2->text())) return;
    plat::ui::ShowMessage("|        Data Incorreta....       |");
    plat::ui::FocaDepois(Edit9);
}

void TFormFecCom::Edit6Exit() {
    if (!leInteiro(Edit6->text().trimmed())) Edit6->setText("0");
}

// Offers the balance in Label8 as the next amount, so after 30 received on a bill of 50 the field
// proposes 20,00.
void TFormFecCom::Edit30Enter() {
    Edit31->setText(formataFloat("0.00", Numero(Label8->text())));
}

// An unknown code is reported in Label41 but stays in the field; BitBtn6Click records nothing for
// it.
void TFormFecCom::Edit30Exit() {
    if (!leInteiro(Edit30->text().trimmed())) Edit30->setText("0");
    const int cod = leInteiro(Edit30->text().trimmed()).value_or(0);
    Label41->setText(TabRecebe.localiza(QStringLiteral("Cod"), cod)
                         ? TabRecebe.texto(QStringLiteral("Tipo"))
                         : QStringLiteral("Nao Localizado...  "));
}

void TFormFecCom::DBGrid1DblClick() {
    if (TabRecebe.vazio()) return;
    Edit30->setText(TabRecebe.texto(QStringLiteral("Cod")));
    Edit31->setText(formataFloat("0.##", TabRecebe.real(QStringLiteral("Valor"))));
    // The focus goes straight to the amount, because entering Edit30 would replace the row's value
    // with the balance.
    plat::ui::Foca(Edit31);
}

void TFormFecCom::BitBtn6Click() {
    // As when the field is left: a code that is no number is the consumer.
    if (!leInteiro(Edit12->text().trimmed())) Edit12->setText("1");
    const auto cod = leInteiro(Edit30->text().trimmed());
    // localiza leaves the cursor on the row found. The BX test and the edit below both act on that
    // current row, so nothing in between may move it.
    const bool achou = cod && TabRecebe.localiza(QStringLiteral("Cod"), *cod);
    if (Edit12->text().trimmed() == "1" && achou &&
        FicaEmConta(TabRecebe.texto(QStringLiteral("BX")))) {
        plat::ui::ShowMessage(kConsumidorBaixa);
        plat::ui::Foca(Edit30);
        return;
    }
    const auto valor = leNumero(TipoNumero::Dinheiro, Edit31->text(), Sinal::NaoNegativo);
    // Zero, negative or unreadable amounts and unknown forms leave the table as it is. A valid
    // amount replaces the earlier one of that form and is not added to it: 20 and then 30 in cash
    // leave 30.
    if (cod && *cod > 0 && valor && *valor > 0 && achou) {
        TabRecebe.edita();
        TabRecebe.define(QStringLiteral("Valor"), *valor);
        TabRecebe.grava();
    }
    plat::ui::IgnoraFalha("a total that does not convert waits for the next recalculation",
                          [this] { SpeedButton3Click(); });
    // Cleared here as well, since SpeedButton3Click may have failed before reaching its own
    // clearing.
    Edit30->clear();
    Edit31->clear();
    Label41->setText(kFormaPagamento);
    TabRecebe.primeiro();
    // Done after the recalculation, so that Edit30Enter proposes the new balance.
    plat::ui::Foca(Edit30);
}

void TFormFecCom::SpeedButton1Click() {
    // The search window returns its choice in this global, so it is emptied first: closing the
    // search without choosing leaves no number and nothing changes. It also held the slip's code,
    // which is why the window works from its own copy in codigoComanda_.
    CodigoEscolhido.clear();
    Janelas::Abre(QStringLiteral("TFormBusca"));
    const auto codigo = leInteiro(CodigoEscolhido.trimmed());
    if (!codigo) return;
    const auto r = Logon().executa("select CODIGO, NOME from CLIENTES where CODIGO = ?", {*codigo});
    if (r.vazio()) return;
    // The choice goes into the slip's header right away, not with the closing, and only for the
    // first slip when several are joined.
    Logon().executa("update CABMESA set CLIENTE = ? where MESA = ?", {*codigo, mesas().first()});
    Edit12->setText(r.primeiro("CODIGO").toString());
    Label34->setText(r.primeiro("NOME").toString().left(15));
}

void TFormFecCom::BitBtn1Click() {
    // The advance belongs to the partial payment: writing it back here would undo one paid
    // meanwhile at another workstation.
    reject();
}

void TFormFecCom::BitBtn2Click() {
    if (Janelas::Existe(QStringLiteral("TForm1"))) Janelas::Abre(QStringLiteral("TForm1"));
}

void TFormFecCom::SpeedButton2Click() {
    if (!Janelas::Existe(QStringLiteral("TForm1"))) return;
    // Opens the same window as BitBtn2Click but prepares it through the callback: its Edit1
    // receives S and its Timer2 starts, each if the window has one.
    Janelas::Abre(QStringLiteral("TForm1"), [](QWidget& w) {
        if (auto* e = w.findChild<QLineEdit*>(QStringLiteral("Edit1"))) e->setText(kSim);
        if (auto* t = w.findChild<QTimer*>(QStringLiteral("Timer2"))) t->start();
    });
}

// Describes the sale for VendasPendentes, called from the guarda callback while FechaVenda runs.
// The bill is kept as finished lines with their font size, so printing it does not depend on the
// slip or on this window's fields.
VendaPendente TFormFecCom::pendenciaDoFechamento(int numVenda, const QStringList& slips,
                                                 const QStringList& conta, double total) {
    VendaPendente v;
    v.numVenda = numVenda;
    v.total = total;
    v.mesas = slips;
    // Without bill lines the entry still carries the sale number, the total and the slips, but has
    // no output to print.
    if (conta.isEmpty()) return v;
    PreparaBuffer(impdervo, Chamador::Conta);
    for (const QString& l : conta) impdervo.adiciona(l);
    AcrescentaAvanco(impdervo, Chamador::Conta);
    v.saidas << SaidaPendente{QStringLiteral("Conta da comanda ") + slips.first(), Chamador::Conta,
                              std::nullopt, impdervo.tamanhoFonte, impdervo.linhas()};
    return v;
}

void TFormFecCom::BitBtn3Click() {
    // A closing of this slip left in doubt is settled first: the slip is never closed twice.
    if (const auto deixado = VendasPendentes::instancia().daComanda(mesas().first())) {
        // Whatever the answer, this click ends here. If the sale turns out not to be written, the
        // cashier has to confirm again.
        if (VendasPendentes::instancia().confereAgora(deixado->numVenda).value_or(false)) {
            MesaVenda = deixado->mesas.last();
            accept();
        }
        return;
    }
    if (!leInteiro(Edit6->text().trimmed())) Edit6->setText("0");
    const int cliente = leInteiro(Edit12->text().trimmed()).value_or(1);

    QVector<PagamentoVenda> pagamentos;
    // All forms are taken, including those that received nothing; that is why the check below
    // looks at the amount before it looks at the form.
    for (TabRecebe.primeiro(); !TabRecebe.fim(); TabRecebe.proximo()) {
        pagamentos << PagamentoVenda{int(TabRecebe.inteiro("Cod")), TabRecebe.texto("Tipo"),
                                     TabRecebe.real("Valor"), TabRecebe.texto("BX")};
    }
    TabRecebe.primeiro();
    // BitBtn6Click already tests this, but the customer code can be changed to the consumer's
    // after a payment on account was entered.
    if (cliente == 1)
        for (const PagamentoVenda& p : pagamentos)
            if (p.valor != 0 && FicaEmConta(p.bx)) {
                plat::ui::ShowMessage(MsgFormaNaoPermitida);
                return;
            }
    // Relies on the labels as mostraSaldo last left them. They start as Troco and 0,00, so a
    // confirm with no recalculation before it passes here and is stopped by the comparison in
    // cents further down.
    if (Label7->text() != QStringLiteral("Troco") && Numero(Label8->text()) > 0) {
        plat::ui::ShowMessage("  Faltando pagamento...   ");
        Edit31->setText(formataFloat("0.00", Numero(Label8->text())));
        return;
    }
    // The code stays on screen for correction, but no sale goes to a customer nobody is: its
    // titles on account could never be collected. The consumer's code needs no row.
    if (cliente != ClienteConsumidor && ClienteDigitado(Logon(), Edit12->text()).vazio()) {
        plat::ui::ShowMessage(MsgClienteNaoLocalizado);
        plat::ui::Foca(Edit12);
        return;
    }
    // Every conversion before anything is taken or written.
    const double devido = Valor(Label15->text());
    const double itens = Valor(Label5->text());
    const double servico = Valor(Edit28->text(), Sinal::NaoNegativo);
    const double desconto = Valor(Edit9->text(), Sinal::NaoNegativo);
    const double antecipado = Numero(Edit1->text());
    const double couver = Numero(Label19->text());
    const double entrega = Numero(Label37->text());
    const QDate vencimento = plat::text::converteData(MaskEdit2->text());
    const int prazo = leInteiro(Edit6->text().trimmed()).value_or(0);

    // Disabled only now because the conversions above can raise and would leave the button dead.
    // The return and the catch blocks below enable it again, and so does the successful end.
    BitBtn3->setEnabled(false);
    const double recebido = pago();
    Label36->setText(formataFloat("0.00", recebido));
    // The amount received shows while the confirm runs; one refused shows the bill again.
    auto totalDaConta = qScopeGuard([this] { Label36->setText(Label15->text()); });
    const double saldo = devido - recebido;
    mostraSaldo(saldo);
    if (NumTerminal.trimmed().isEmpty()) NumTerminal = "1";

    QString cpf;
    // Cancelling the question leaves the number empty and the closing goes on.
    if (Opcoes().cpfNota) {
        QInputDialog caixa(this);
        caixa.setObjectName("InputBoxCpf");
        caixa.setWindowTitle(" CPF do Cliente ");
        caixa.setLabelText("CPF na nota");
        if (plat::ui::ExecutaModal(caixa) == QDialog::Accepted) cpf = caixa.textValue();
    }
    divide();
    // Taken once, so the request, the pending entry and MesaVenda all refer to the same slips.
    const QStringList slips = mesas();

    // Compared in rounded amounts because sums of doubles can fall a hair short: 0.70 plus 0.10
    // comes out just below 0.80 and would otherwise be refused as underpaid.
    if (plat::text::arredondaCentavos(recebido) < plat::text::arredondaCentavos(devido)) {
        plat::ui::ShowMessage("|       Valor informado inferior ao montante da conta      |");
        plat::ui::Foca(Edit30);
        BitBtn3->setEnabled(true);
        return;
    }
    // The register's own date wins over the calendar, so a sale made after midnight can still
    // carry the date of the register.
    const QDate dia = DataCaixa.isValid() ? DataCaixa : QDate::currentDate();
    MaskEdit1->setText(plat::text::formataData(dia));

    PedidoFechamento p;
    p.mesas = slips;
    // These are the items as FormCreate loaded them, and the advance below likewise; nothing is
    // read again here, so the request states what the cashier had on screen.
    p.itensVistos = itens_;
    p.antecipadoVisto = antecipado;
    p.imprime = LeLinhaConfig("setup.INI", 6) == kSim;
    DadosVenda& d = p.dados;
    d.data = dia;
    d.terminal = leInteiro(NumTerminal.trimmed()).value_or(1);
    d.cliente = cliente;
    d.rotuloCliente = Label34->text();
    d.rotuloComanda = Label24->text();
    d.vendaComCliente = VendaComCliente != QStringLiteral("N");
    d.antecipado = antecipado;
    d.notaAntecipado = Label4->text();
    d.devido = devido;
    d.pagamentos = pagamentos;
    d.vencimento = vencimento;
    d.prazo = prazo;
    // Change is sent as a positive amount: owed 50 and received 60 make saldo -10 and troco 10. An
    // exact payment sends 0.
    d.troco = saldo < 0 ? -saldo : 0;
    // The two sums differ when the minimum consumption applied: 22.50 of items against a charged
    // total of 30.
    d.somaItens = somaItens_;
    d.totalItens = itens;
    // Label14 decides whether there is a service fee and Edit28 supplies the amount; Edit28Exit
    // keeps the two equal after a valid entry.
    d.servico = Numero(Label14->text()) != 0 ? servico : 0;
    d.couver = couver;
    d.taxaEntrega = entrega;
    d.desconto = desconto;
    // The couvert's product code is filled in only when its table is open and has a row; otherwise
    // it keeps its default.
    if (Tabela().TabCouver.ativo() && !Tabela().TabCouver.vazio())
        d.codigoCouver = Tabela().TabCouver.texto(QStringLiteral("CODIGO"));

    // What the printed bill shows. It is filled from the same local values as the sale data, so
    // paper and record agree on fees, discount and payments; a change to one has to be made in the
    // other.
    ContaFechamento& c = p.conta;
    c.opcoes = Opcoes();
    c.momento = QDateTime::currentDateTime();
    c.consumidorForcado = ConsumidorForcado == kSim;
    c.senha = SenhaVenda;
    c.cliente = Label34->text();
    c.cpf = cpf;
    c.consumacaoMinima = consumacao_;
    c.servico = d.servico;
    c.rotuloServico = LeLinhaConfig("setup.INI", 0);
    c.couver = couver;
    c.rotuloCouver = LeLinhaConfig("setup.INI", 22);
    c.desconto = desconto;
    c.antecipado = antecipado;
    c.pago = recebido;
    for (const PagamentoVenda& pg : pagamentos) c.pagamentos << qMakePair(pg.tipo, pg.valor);
    // The balance is printed as on screen, an amount without a sign, so it means something only
    // together with this word, Falta or Troco.
    c.rotuloSaldo = Label7->text();
    c.saldo = Numero(Label8->text());
    c.pessoas = leInteiro(Edit4->text().trimmed()).value_or(1);
    c.rodape1 = LeLinhaConfig("setup.INI", 10);
    c.rodape2 = LeLinhaConfig("setup.INI", 11);

    ClienteVenda = QString::number(cliente);
    NomeClienteVenda = Label24->text();
    // What the closing must still print is kept before its commit.
    RegistroVenda registro;
    // FechaVenda calls this with the sale number, the bill's lines and a mark. It captures
    // registro, slips and devido by reference, so it must not be kept beyond that call.
    const auto guarda = [&](int numVenda, const QStringList& conta, const MarcaVenda& marca) {
        registro.antesDoCommit(pendenciaDoFechamento(numVenda, slips, conta, devido), marca);
    };
    try {
        FechaVenda(Logon(), p, guarda);
    } catch (const VendaRecusada& e) {
        // Nothing was sold, so the entry prepared for the commit is dropped and the window stays
        // open with the payments as entered.
        registro.descarta();
        BitBtn3->setEnabled(true);
        plat::ui::ShowMessage(e.texto());
        return;
    } catch (const VendaEmDuvida& e) {
        // Here the entry is kept, because the sale may have been written. Setting pendente_ lets
        // the handler connected in the constructor close this window if the answer comes later
        // than the question asked just below.
        registro.deixa();
        pendente_ = e.numVenda();
        BitBtn3->setEnabled(true);
        if (VendasPendentes::instancia().confereAgora(e.numVenda()).value_or(false)) {
            MesaVenda = slips.last();
            accept();
        }
        return;
    } catch (...) {
        registro.descarta();
        BitBtn3->setEnabled(true);
        throw;
    }
    // The sale is recorded: a failed print is told and the closing stands.
    MesaVenda = slips.last();
    // The name is built from a record holding just the sale number and the slips.
    if (const auto numVenda = registro.numVenda()) {
        VendaPendente v;
        v.numVenda = *numVenda;
        v.mesas = slips;
        vendaGravada_ = NomeVendaPendente(v);
    }
    std::vector<std::exception_ptr> falhas;
    // Print failures are collected and not raised, so one of them cannot keep the window from
    // closing as accepted.
    registro.imprime(falhas);
    // The sale stands, so Label36 keeps the amount received instead of going back to the bill's
    // total.
    totalDaConta.dismiss();
    accept();
    BitBtn3->setEnabled(true);
    // Each failure is raised again inside its own Guarda, so one message does not hide the next.
    for (const std::exception_ptr& f : falhas)
        plat::ui::Guarda([&f] { std::rethrow_exception(f); });
}
