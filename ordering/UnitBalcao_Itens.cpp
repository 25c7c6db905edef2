/*
 * Takes one item for a comanda from code to launch: the code field is resolved to a product, a
 * composition or a mixed item, then size, quantity, kitchen and complements are filled in and
 * SpeedButton22Click posts the result. Control follows the focus: Edit3Enter prepares the screen
 * and shows a code already in the field, Edit3Exit does the full lookup, and the Enter key carries
 * the user on through Edit4, Edit6 and Edit44. The methods share state through the widgets' own
 * text, the current row of TabProd or TabkitMaster, and the Acompanha table of complements. A
 * display method therefore has to run after the lookup that positions its table.
 */
#include "ordering/UnitBalcao.h"

#include "foundation/Globais.h"
#include "foundation/Janelas.h"
#include "foundation/OpcoesVenda.h"
#include "foundation/Rotinas.h"
#include "foundation/UnitLcPro.h"
#include "foundation/UnitLogon.h"
#include "foundation/UnitTabela.h"
#include "ordering/UnitBalcao_Interno.h"
#include "platform/text/Numeros.h"
#include "platform/ui/Campos.h"
#include "platform/ui/Guarda.h"
#include "platform/ui/Mensagem.h"
#include "platform/ui/Modal.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QTableView>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

using plat::data::Tipo;

namespace {

// Qt gives the main Return key and the keypad's Enter different codes; both must count, or the
// keypad would not move the entry along.
bool Enter(const QKeyEvent& k) {
    return k.key() == Qt::Key_Return || k.key() == Qt::Key_Enter;
}

// The text made here is also data: Edit3Exit reads the price back out of Edit5 to work out a
// quantity, so the format must stay readable by leDinheiro.
QString Preco(double valor) {
    return plat::text::formataFloat(QStringLiteral("0.00"), valor);
}

}  // namespace

// Expects Edit1, Edit3, Edit4, Edit5, Edit6, Edit44 and ComboBox1 to exist already, since it
// hides, fills or connects them. The labels and buttons made without a parent receive one when the
// grid that holds them is set on linha.
void TFormBalcao::montaItens() {
    Label9 = new QLabel(NomeProdutoOcioso);
    Label9->setObjectName(QStringLiteral("Label9"));
    Label27 = new QLabel(QStringLiteral("Pizza"));
    Label27->setObjectName(QStringLiteral("Label27"));
    Label27->hide();
    ComboBox1->hide();
    Label77 = new QLabel(QStringLiteral("0,00"));
    Label77->setObjectName(QStringLiteral("Label77"));
    CheckBox5 = new QCheckBox(QStringLiteral(" Venda Automatica"));
    CheckBox5->setObjectName(QStringLiteral("CheckBox5"));
    SpeedButton6 = new QToolButton;
    SpeedButton6->setObjectName(QStringLiteral("SpeedButton6"));
    SpeedButton6->setText(kDesativada);
    SpeedButton14 = new QToolButton;
    SpeedButton14->setObjectName(QStringLiteral("SpeedButton14"));
    SpeedButton14->setText(QStringLiteral("PESQUISA PRODUTO"));
    SpeedButton30 = new QToolButton;
    SpeedButton30->setObjectName(QStringLiteral("SpeedButton30"));
    SpeedButton30->setText(QStringLiteral("Incluir Complementos"));
    BitBtn1 = new QPushButton(QStringLiteral("Lançar"));
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    for (QToolButton* b : {SpeedButton6, SpeedButton14, SpeedButton30}) plat::ui::SemFoco(b);

    // The launch and the comanda print keep their buttons out of sight; keys reach them.
    SpeedButton22 = new QToolButton(this);
    SpeedButton22->setObjectName(QStringLiteral("SpeedButton22"));
    SpeedButton22->hide();
    Panel3 = new QFrame(this);
    Panel3->setObjectName(QStringLiteral("Panel3"));
    auto* p3 = new QHBoxLayout(Panel3);
    p3->addWidget(new QLabel(QStringLiteral("Mesa/Comanda")));
    Edit14 = new QLineEdit;
    Edit14->setObjectName(QStringLiteral("Edit14"));
    p3->addWidget(Edit14);
    BitBtn1ww = new QPushButton(QStringLiteral("[ F6 ] Imprimir pedido cozinha"));
    BitBtn1ww->setObjectName(QStringLiteral("BitBtn1ww"));
    p3->addWidget(BitBtn1ww);
    Panel3->hide();

    auto* linha = new QWidget;
    auto* g = new QGridLayout(linha);
    g->setContentsMargins(0, 0, 0, 0);
    g->addWidget(Label9, 0, 0, 1, 3);
    g->addWidget(Label27, 1, 0);
    g->addWidget(SpeedButton14, 1, 1);
    g->addWidget(CheckBox5, 1, 2);
    g->addWidget(new QLabel(QStringLiteral("Complemento R$")), 2, 0);
    g->addWidget(Label77, 2, 1);
    g->addWidget(SpeedButton30, 2, 2);
    g->addWidget(SpeedButton6, 3, 0);
    g->addWidget(BitBtn1, 3, 2);
    // The insertion gives linha its parent, and places it second in the column that holds Edit1.
    if (auto* coluna = qobject_cast<QVBoxLayout*>(Edit1->parentWidget()->layout()))
        coluna->insertWidget(1, linha);

    Acompanha.defineCampos({{"Marca", Tipo::Texto, 1},
                            {"Produto", Tipo::Texto, 30},
                            {"Valor", Tipo::Real},
                            {"Cod", Tipo::Inteiro}});
    Acompanha.cria();
    Edit6->setText(CozinhaNaoImprime);

    plat::ui::Maiusculas(Edit3);
    plat::ui::VirgulaDecimal(Edit4);
    plat::ui::VirgulaDecimal(Edit5);
    // Edit3 has its own key handler because its next field depends on what was typed; Edit4, Edit6
    // and ComboBox1 have a fixed successor and use EnterVai.
    plat::ui::AoEntrar(Edit3, [this] { Edit3Enter(); });
    plat::ui::AoSair(Edit3, [this] { Edit3Exit(); });
    plat::ui::AoTeclar(Edit3, [this](QKeyEvent& k) { return Edit3KeyPress(k); });
    plat::ui::AoEntrar(Edit4, [this] { Edit4Enter(); });
    plat::ui::AoSair(Edit4, [this] { Edit4Exit(); });
    plat::ui::EnterVai(Edit4, Edit6);
    plat::ui::AoEntrar(Edit6, [this] { Edit6Enter(); });
    plat::ui::EnterVai(Edit6, Edit44);
    plat::ui::EnterVai(ComboBox1, Edit4);
    plat::ui::AoEntrar(Edit44, [this] { Edit44Enter(); });
    plat::ui::AoTeclar(Edit44, [this](QKeyEvent& k) { return Edit44KeyPress(k); });
    plat::ui::Liga(SpeedButton14, &QToolButton::clicked, this, &TFormBalcao::SpeedButton14Click);
    plat::ui::Liga(SpeedButton30, &QToolButton::clicked, this, &TFormBalcao::SpeedButton30Click);
    plat::ui::Liga(SpeedButton22, &QToolButton::clicked, this, &TFormBalcao::SpeedButton22Click);
    // The visible button and the hidden SpeedButton22 share one handler, so a launch takes the
    // same path from either.
    plat::ui::Liga(BitBtn1, &QPushButton::clicked, this, &TFormBalcao::SpeedButton22Click);
    plat::ui::Liga(BitBtn1ww, &QPushButton::clicked, this, &TFormBalcao::BitBtn1wwClick);
    plat::ui::EnterClica(Edit14, BitBtn1ww);
}

// The button's caption is the state itself: any text other than kDesativada switches promotional
// prices on, so rewording the caption elsewhere changes what is charged.
bool TFormBalcao::PromocaoAtiva() const {
    return SpeedButton6->text() != kDesativada;
}

bool TFormBalcao::ehPizza() const {
    // A mixed item is sized by its last flavour found.
    if (Edit3->text().trimmed().startsWith(u'/')) return misturaPizza_;
    // TabProd may still stand on an earlier product. Its row counts only when its code equals the
    // one in the field; otherwise the sizes of another product would decide.
    if (!TabProd.ativo() || TabProd.vazio() ||
        TabProd.texto(QStringLiteral("CODIGO")).trimmed() != Edit3->text().trimmed())
        return false;
    // One size priced above zero is enough to make the product a pizza.
    for (const char* c : {"VGRANDE", "VFAMILIA", "VPEQUENA"})
        if (TabProd.real(QString::fromLatin1(c)) > 0) return true;
    return false;
}

// Prices the row TabProd stands on. With VALOR 10 and CUBAGEM 8 it gives 8 while the promotion is
// active and 10 otherwise; a CUBAGEM of 0 means no promotional price, so 10 stands even during the
// promotion.
double TFormBalcao::precoProduto() const {
    const double promocional = TabProd.real(QStringLiteral("CUBAGEM"));
    return PromocaoAtiva() && promocional != 0 ? promocional
                                               : TabProd.real(QStringLiteral("VALOR"));
}

// Needs TabProd already positioned by a successful localiza. It overwrites Edit5 with the
// register's price, so a price that came from elsewhere must be put back after this call.
void TFormBalcao::mostraProduto() {
    Edit3->setText(TabProd.texto(QStringLiteral("CODIGO")).trimmed());
    Label9->setText(TabProd.texto(QStringLiteral("NOME")).left(30));
    Edit5->setText(Preco(precoProduto()));
    Edit6->setText(TabProd.texto(QStringLiteral("CLAS")));
}

void TFormBalcao::limpaComplementos() {
    // An empty list is kept: made again, its grid would be laid out again for nothing.
    if (!Acompanha.ativo() || !Acompanha.vazio()) {
        Acompanha.fecha();
        Acompanha.cria();
    }
    BotaoacompClick();
}

// Leaves the total in Label77 as it was; callers run BotaoacompClick once their lines are in,
// which spares a new sum per ingredient.
void TFormBalcao::acrescentaComplemento(const QString& marca, const QString& produto, double valor,
                                        int cod) {
    Acompanha.acrescenta();
    Acompanha.define(QStringLiteral("Marca"), marca);
    Acompanha.define(QStringLiteral("Produto"), produto);
    Acompanha.define(QStringLiteral("Valor"), valor);
    Acompanha.define(QStringLiteral("Cod"), cod);
    Acompanha.grava();
}

QVector<EntradaComplemento> TFormBalcao::complementos() const {
    QVector<EntradaComplemento> l;
    for (int i = 0; i < Acompanha.linhasVisiveis(); ++i) {
        const auto r = Acompanha.registroNaLinha(i);
        l.push_back({r.texto(QStringLiteral("Marca")), r.texto(QStringLiteral("Produto")),
                     r.real(QStringLiteral("Valor")), int(r.inteiro(QStringLiteral("Cod")))});
    }
    return l;
}

// Sums the list afresh instead of adding to the shown figure, so calling it twice does no harm.
// Lines of 2.50 and 1.00 give 3.50, and an empty list gives zero.
void TFormBalcao::BotaoacompClick() {
    double soma = 0;
    for (const EntradaComplemento& e : complementos()) soma += e.valor;
    Label77->setText(Preco(soma));
}

void TFormBalcao::Edit3Enter() {
    TTabela& t = Tabela();
    ComboBox1->hide();
    Label27->hide();
    Edit44->clear();
    const QString mesa = Edit1->text().trimmed();
    // Back from a launch made here the grid already holds the comanda, which the launch found
    // open.
    const bool lancado = !mesa.isEmpty() && lancadoNaGrade_ == mesa && gradeDaComanda(mesa);
    // The mark serves for one return only: the next time the field gains focus, the comanda is
    // read again.
    lancadoNaGrade_.clear();
    // While the screen waits for the server, what the focus would read here is left to the
    // catch-up: it would only meet the loss again, on the window's thread.
    const bool aEspera = aguardaServidor();
    if (!lancado && !aEspera)
        plat::ui::IgnoraFalha(
            "the item list is a view: a number too long for the column shows none",
            [&] { SoComanda(t, mesa, DaComanda::Itens); });
    Label9->setText(NomeProdutoOcioso);
    if (Edit2->text().isEmpty() && Opcoes().senhaGarcom) {
        // CodigoEscolhido is a shared return slot, and fechaComanda leaves a comanda number in it.
        // Cleared first, it can't pass an old value off as the waiter; still blank afterwards, it
        // sends the user back to Edit1.
        CodigoEscolhido.clear();
        if (Janelas::Existe(QStringLiteral("TFormSenGarcom")))
            Janelas::Abre(QStringLiteral("TFormSenGarcom"));
        if (CodigoEscolhido.trimmed().isEmpty())
            plat::ui::FocaDepois(Edit1);
        else
            Edit2->setText(CodigoEscolhido);
    }
    limpaComplementos();
    if (!TabProd.ativo()) TabProd.abre();
    if (NumCaixa == 0) plat::ui::FocaDepois(Edit1);

    if (mesa != QStringLiteral("0")) {
        // Asks the server instead of trusting the loaded header. A comanda with no CABMESA row yet
        // gives no lines and is treated as open, as is the empty result used when the read is
        // skipped.
        const auto status =
            lancado || aEspera
                ? plat::db::Resultado()
                : Logon().executa(QStringLiteral("select STATUS from CABMESA where MESA = ?"),
                                  {mesa});
        if (!status.linhas().empty() && status.primeiro("STATUS").toInt() == ComandaFechada) {
            plat::ui::ShowMessage(
                QStringLiteral("|           Comanda Fechada           |\r|   Reabrir para novos "
                               "lançamentos    |"));
            // Nothing may be typed on a pre-billed comanda until another one is chosen.
            QTimer::singleShot(0, this, [this] {
                // Edit3 is still receiving the focus at this point, and travaItens disables that
                // very field, so both steps wait for the event loop.
                plat::ui::Foca(DBGrid3);
                travaItens(true);
            });
        } else if (!mesa.isEmpty()) {
            Label9->setText(NomeProdutoPesquisa);
            Edit6->setText(CozinhaNaoImprime);
            if (!lancado && !aEspera) AtuaMesaClick();
        } else {
            plat::ui::FocaDepois(DBGrid3);
        }
    }

    // A code left by the picker or a touch button is shown at once.
    const QString codigo = Edit3->text().trimmed();
    if (!codigo.isEmpty()) {
        plat::ui::IgnoraFalha("a code the registers cannot look up shows no product", [&] {
            // The product register is tried with the asterisk before the compositions are tried
            // without it: "*12" is sought as "*12" in TabProd, then as "12" in TabkitMaster. A
            // miss is silent here; Edit3Exit is the one that reports it.
            if (codigo.startsWith(u'*') && codigo.size() >= 2 &&
                !TabProd.localiza(QStringLiteral("CODIGO"), codigo)) {
                if (t.TabkitMaster.localiza(QStringLiteral("CODIGO"), codigo.mid(1).trimmed()))
                    mostraComposicao();
            } else if (TabProd.localiza(QStringLiteral("CODIGO"), CodigoSeisDigitos(codigo))) {
                mostraProduto();
            }
        });
    }
    BotaoacompClick();
}

void TFormBalcao::mostraComposicao() {
    const TTabela& t = Tabela();
    // The asterisk goes back in front because the register stores the code without it, and
    // Edit3Exit would otherwise look the code up as a plain product.
    Edit3->setText(u'*' + t.TabkitMaster.texto(QStringLiteral("CODIGO")).trimmed());
    Label9->setText(t.TabkitMaster.texto(QStringLiteral("NOME")).left(30));
    Edit5->setText(Preco(t.TabkitMaster.real(QStringLiteral("VALOT"))));
    // IMPFISCAL is text: one that can't be read as a number shows 0 in the kitchen field.
    const auto cozinha =
        plat::text::leFloat(t.TabkitMaster.texto(QStringLiteral("IMPFISCAL")).trimmed());
    Edit6->setText(plat::text::formataFloat(QStringLiteral("0"), cozinha.value_or(0)));
}

// Each return inside the lambda leaves only the lambda, with lanca still false, so compositions,
// mixed items, searches and failed lookups are not launched automatically. The order of the tests
// matters: a label is first reduced to its product code, and the special codes are handled before
// the general message for a product not found.
void TFormBalcao::Edit3Exit() {
    TTabela& t = Tabela();
    Edit3->setText(RemoveAcentos(Edit3->text()));
    bool lanca = false;
    std::optional<QString> precoEtiqueta;
    plat::ui::IgnoraFalha("the code field is left as typed when the lookup fails", [&] {
        const QString etiqueta = Edit3->text().trimmed();
        // A label has 13 characters: a leading 2, six for the product, five for the value in cents
        // and a last one that is not read. 2001234015990 gives code 001234 and 15.99; at a shown
        // price of 31.98 the quantity becomes 0.500.
        if (etiqueta.size() == 13 && etiqueta.startsWith(u'2')) {
            Edit3->setText(CodigoSeisDigitos(etiqueta.mid(1, 6)));
            if (!TabProd.ativo()) TabProd.abre();
            if (TabProd.localiza(QStringLiteral("CODIGO"), Edit3->text())) {
                mostraProduto();
                // The price is taken from the field mostraProduto has just filled, so an active
                // promotion also enters the quantity.
                const auto preco = plat::text::leDinheiro(Edit5->text());
                if (!preco) Edit5->setText(QStringLiteral("0"));
                const double valor = etiqueta.mid(7, 5).toInt() / 100.0;
                if (preco && *preco != 0) {
                    Edit4->setText(
                        plat::text::formataFloat(QStringLiteral("#0.000"), valor / *preco));
                } else {
                    // No quantity comes out of a free product: one unit at the label's price.
                    Edit4->setText(QStringLiteral("1"));
                    precoEtiqueta = Preco(valor);
                    Edit5->setText(*precoEtiqueta);
                }
            }
        }

        EscondeTeclado();
        if (ComboBox1->count() > 0) ComboBox1->setCurrentIndex(0);
        if (!TabProd.ativo()) TabProd.abre();
        Timer3->stop();
        Edit3->setText(Edit3->text().trimmed());

        if (Edit3->text() == QStringLiteral("C")) {
            Edit3->clear();
            AdvGlowButton8Click();
            return;
        }
        if (Edit3->text().isEmpty()) return;
        const QString codigo = CodigoSeisDigitos(Edit3->text());
        // The field takes the same form that is looked up, because ehPizza compares it with
        // TabProd's CODIGO.
        Edit3->setText(codigo);
        // The steps for a found product further down read the row this lookup leaves current;
        // moving TabProd in between would show and price another product.
        const bool achou = TabProd.localiza(QStringLiteral("CODIGO"), codigo);
        if (codigo.startsWith(u'/')) {
            SpeedButton11Click();
            Label9->setText(balcao::AjustaNomeMisto(this, NomeMisto));
            return;
        }
        if (codigo.startsWith(u'*') && codigo.size() >= 2 && !achou) {
            if (t.TabkitMaster.localiza(QStringLiteral("CODIGO"),
                                        codigo.mid(1).trimmed().left(20))) {
                mostraComposicao();
            } else {
                plat::ui::ShowMessage(QStringLiteral("      Prato não Localizado        "));
                Edit3->clear();
                plat::ui::FocaDepois(Edit3);
            }
            return;
        }
        // This code is reserved for opening the search, whether or not the register holds a
        // product under it.
        if (codigo == QStringLiteral("000000")) {
            abrePesquisa(Edit3, Label9);
            return;
        }
        if (!achou) {
            plat::ui::ShowMessage(QStringLiteral(
                "               Produto não Localizado          \r   se estiver usando uma "
                "composição, não esquecer\r de colocar antes do codigo o numero * [asterisco] "
                "antes do codigo \r               que identifica a composição do Kit"));
            Edit3->clear();
            plat::ui::FocaDepois(Edit3);
            return;
        }
        const auto ingredientes = Logon().executa(
            QStringLiteral("select PRODUTO from ACOMPANHA where CODIGO = ? order by ID"), {codigo});
        // Ingredients enter with value 0, so they are listed among the complements without raising
        // the total. Edit3Enter emptied the list beforehand, which keeps the previous product's
        // ingredients out.
        for (const auto& l : ingredientes.linhas())
            acrescentaComplemento(MarcaIngrediente, l.at(0).toString(), 0, 0);
        BotaoacompClick();
        if (ehPizza()) {
            Label27->show();
            ComboBox1->show();
            if (ComboBox1->count() > 0) ComboBox1->setCurrentIndex(0);
            // The focus is already on its way to another field when this handler runs, so the move
            // to the size list is requested for afterwards.
            plat::ui::FocaDepois(ComboBox1);
        }
        mostraProduto();
        // The product's own price would post a free product's label at 0.
        if (precoEtiqueta) Edit5->setText(*precoEtiqueta);
        // Set last, so that an exception anywhere above leaves the launch off.
        lanca = CheckBox5->isChecked();
    });
    // Outside the silent part: a launch that fails must say so.
    if (lanca) SpeedButton22Click();
}

// Returning true marks the key as handled. Edit3Enter hides the size list and Edit3Exit shows it
// on leaving, so a pizza typed just now still heads for Edit4 here and is redirected by Edit3Exit.
bool TFormBalcao::Edit3KeyPress(QKeyEvent& k) {
    if (!Enter(k)) return false;
    if (Edit3->text().isEmpty())
        plat::ui::Foca(Edit1);
    else if (ComboBox1->isVisible())
        plat::ui::Foca(ComboBox1);
    else
        plat::ui::Foca(Edit4);
    return true;
}

void TFormBalcao::Edit4Enter() {
    TTabela& t = Tabela();
    // Judges by the header already loaded, without a trip to the server, unlike the STATUS query
    // in Edit3Enter.
    const bool fechada = t.TabCabMesa.ativo() && !t.TabCabMesa.vazio() &&
                         t.TabCabMesa.texto(QStringLiteral("Estado")) == QStringLiteral("F");
    if (fechada || NumCaixa == 0) plat::ui::FocaDepois(Edit1);
    Timer3->start();
}

void TFormBalcao::Edit4Exit() {
    EscondeTeclado();
    const auto q = plat::text::leQuantidade(Edit4->text());
    // A blank, unreadable or zero quantity becomes one unit, so the launch doesn't start from an
    // empty amount.
    if (!q || *q == 0) Edit4->setText(QStringLiteral("1"));
}

void TFormBalcao::Edit6Enter() {
    Edit5Enter();
}

void TFormBalcao::Edit44Enter() {
    Edit5Enter();
}

// Enter has two meanings here: with text it adds a complement at no charge and empties the field,
// and on a blank field it launches the item. Typing a note and pressing Enter twice therefore adds
// the note and then launches.
bool TFormBalcao::Edit44KeyPress(QKeyEvent& k) {
    if (!Enter(k)) return false;
    if (Edit44->text().trimmed().isEmpty()) {
        SpeedButton22Click();
    } else {
        acrescentaComplemento(QString(), Edit44->text(), 0, 0);
        Edit44->clear();
        BotaoacompClick();
    }
    return true;
}

void TFormBalcao::SpeedButton30Click() {
    if (!Edit44->text().trimmed().isEmpty()) {
        acrescentaComplemento(QString(), Edit44->text(), 0, 0);
        BotaoacompClick();
    }
    Edit44->clear();
}

// Edit1 and DBGrid3 are left out of the list so that another comanda can still be chosen while the
// entry is locked.
void TFormBalcao::travaItens(bool travada) {
    for (QWidget* w : std::initializer_list<QWidget*>{Edit3, ComboBox1, Edit4, Edit6, Edit44,
                                                      BitBtn1, SpeedButton30, ScrollBox6,
                                                      ScrollBox5, SpeedButton26, Edit15})
        w->setEnabled(!travada);
    // The price field follows a second condition: unlocking the entry must not open it where the
    // options forbid changing prices.
    Edit5->setEnabled(!travada && Opcoes().alterarPreco);
}

void TFormBalcao::SpeedButton14Click() {
    // abrePesquisa copies this value into the field however the search ended; cleared here, a
    // search closed without a choice doesn't bring back the previous product.
    ProdutoEscolhido.clear();
    Edit3->clear();
    abrePesquisa(Edit3, Label9);
}

void TFormBalcao::abrePesquisa(QLineEdit* codigo, QLabel* nome) {
    if (FormAberto<TFormLcPro>()) return;
    {
        // The inner block destroys the search window before the fields are touched and the focus
        // is requested.
        TFormLcPro pesquisa(this);
        plat::ui::ExecutaModal(pesquisa);
    }
    codigo->setText(ProdutoEscolhido);
    nome->clear();
    // Focus on the code field is what completes the pick: for Edit3 it runs Edit3Enter, which
    // finds the code left there and shows the product.
    plat::ui::FocaDepois(codigo);
}
