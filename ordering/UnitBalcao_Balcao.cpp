/*
 * Takes a counter sale from typed code to printed receipt. buscaBalcao looks up the code in
 * Edit16, and BitBtn200Click turns the fields into a TabMesa row and, where a kitchen prints it, a
 * TabCozinha2 row with the same Item. BitBtn6Click records the amounts received in TabRecebe.
 * BitBtn5Click checks all three tables, writes the sale through FechaVendaBalcao, and has
 * zeraBalcao empty the page before the outputs are printed. While vendaPendente_ is set, the sale
 * on the page has an unknown outcome, and adding, deleting and paying are refused until
 * vendaResolvida clears it. ligaBalcao has to run first, since it defines the tables and connects
 * the fields.
 */
#include "ordering/UnitBalcao.h"

#include "checkout/VendaBalcao.h"
#include "checkout/VendasPendentes.h"
#include "foundation/Comanda.h"
#include "foundation/Config.h"
#include "foundation/Globais.h"
#include "foundation/Impressao.h"
#include "foundation/OpcoesVenda.h"
#include "foundation/Rotinas.h"
#include "foundation/UnitAcessos.h"
#include "foundation/UnitLogon.h"
#include "foundation/UnitTabela.h"
#include "ordering/UnitBalcao_Interno.h"
#include "platform/text/ArquivoLinhas.h"
#include "platform/text/Datas.h"
#include "platform/text/Numeros.h"
#include "platform/ui/Campos.h"
#include "platform/ui/EnterTab.h"
#include "platform/ui/Guarda.h"
#include "platform/ui/Mensagem.h"
#include "platform/ui/Modal.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTimer>
#include <QToolButton>

#include <cmath>
#include <exception>
#include <functional>
#include <tuple>
#include <vector>

using plat::data::Tipo;
using plat::text::TipoNumero;

namespace {

const QString kAvulso = QStringLiteral("AVULSO.INI");
// Holds the next call number, unlike AVULSO.INI, which holds the last number used.
const QString kSenha = QStringLiteral("Senha.INI");
// Stands in Label82 while no form of payment is chosen.
const QString kFormaPagamento = QStringLiteral("Forma de Pagamento ");

QString Preco(double v) {
    return plat::text::formataFloat(QStringLiteral("0.00"), v);
}

QString TotalBalcaoTexto(double v) {
    return FormataNumero(QStringLiteral("##0.00"), 12, v);
}

// The next counter sale number: AVULSO.INI's last one plus 1, written back. The entry number
// holds six digits: past them, or from a text that is no number, it starts again at 1.
int ProximoAvulso() {
    const auto ultimo = plat::text::leInteiro(LeLinhaConfig(kAvulso, 0));
    // A stored 41 gives 42 and 999998 gives 999999; a stored 999999 fails the test and gives 1.
    // The number is written back before it is returned, so each call uses one up.
    const int n = ultimo && *ultimo >= 0 && *ultimo < 999999 ? *ultimo + 1 : 1;
    GravaContadorConfig(kAvulso, QString::number(n));
    return n;
}

// 42 becomes AV000042, eight characters, which fits the ten of the Mesa field.
QString NumeroAvulso(int n) {
    return QStringLiteral("AV") + FormataNumero(QStringLiteral("000000"), 6, n).trimmed();
}

QString PaginaPendente(const QString& venda) {
    return QStringLiteral(
               "|   A venda %1 ainda não foi conferida com o servidor... o balcão não "
               "aceita itens, exclusões nem pagamentos até ela ser conferida   |")
        .arg(venda);
}

// What the sale must still do once written: its kitchen tickets, then its receipt, which
// carries the number.
VendaPendente PendenciaDaVenda(int numVenda, double total, std::optional<int> senha,
                               const QVector<SaidaPendente>& cozinha, CupomBalcao cupom) {
    VendaPendente v;
    v.numVenda = numVenda;
    v.total = total;
    v.senha = senha;
    v.saidas = cozinha;
    // cupom is taken by value, so the sale number goes into this copy only. The caller cannot fill
    // it in earlier, because the number is known only once the sale is being written.
    cupom.numVenda = TextoVenda(numVenda);
    BufferImpressao recibo;
    PreparaBuffer(recibo, Chamador::CupomBalcao);
    for (const QString& l : LinhasCupomBalcao(cupom)) recibo.adiciona(l);
    AcrescentaAvanco(recibo, Chamador::CupomBalcao);
    // Given up, the receipt is reprinted from the closed-sales viewer.
    v.saidas << SaidaPendente{QStringLiteral("Cupom da venda ") + cupom.numVenda,
                              Chamador::CupomBalcao, std::nullopt, recibo.tamanhoFonte,
                              recibo.linhas()};
    return v;
}

// Told as any file that cannot be saved is: the file and why, not a sale that failed.
void DizFalhas(const std::vector<std::exception_ptr>& falhas) {
    // Each failure is thrown again inside its own Guarda, so that telling one does not keep the
    // next from being told.
    for (const std::exception_ptr& f : falhas)
        plat::ui::Guarda([&f] { std::rethrow_exception(f); });
}

}  // namespace

namespace balcao {

QString AjustaNomeMisto(QWidget* pai, const QString& proposto) {
    QInputDialog caixa(pai);
    caixa.setObjectName(QStringLiteral("InputBoxNomeMisto"));
    caixa.setWindowTitle(QStringLiteral("Ajusta o nome misto"));
    caixa.setLabelText(QStringLiteral("Ajuste o nome"));
    caixa.setTextValue(proposto);
    // Cancelling keeps the proposed name, while an accepted text is returned as it stands, even
    // when empty.
    return plat::ui::ExecutaModal(caixa) == QDialog::Accepted ? caixa.textValue() : proposto;
}

}  // namespace balcao

void TFormBalcao::ligaBalcao() {
    TabMesa.defineCampos({{"Codigo", Tipo::Texto, 30},
                          {"Quant", Tipo::Real},
                          {"Valor", Tipo::Real},
                          {"Mesa", Tipo::Texto, 10},
                          {"NomeP", Tipo::Texto, 60},
                          {"Cozinha", Tipo::Texto, 5},
                          {"Texto", Tipo::Texto, 30},
                          {"TP", Tipo::Texto, 5},
                          {"Vend", Tipo::Inteiro},
                          {"Complemento", Tipo::Texto, 200},
                          {"Item", Tipo::Inteiro}});
    // Tot is worked out from the row and never set by hand: 2 at 3.50 gives 7.00. somaBalcao adds
    // up this column for the page's total.
    TabMesa.adicionaCalculado({"Tot", Tipo::Real}, [](const plat::data::Registro& r) {
        return r.real(QStringLiteral("Quant")) * r.real(QStringLiteral("Valor"));
    });
    TabMesa.cria();
    // Item ties a kitchen row to its own item: F5 deletes that one.
    TabCozinha2.defineCampos({{"Produto", Tipo::Texto, 100},
                              {"obs1", Tipo::Texto, 200},
                              {"Cozinha", Tipo::Texto, 5},
                              {"Codigo", Tipo::Texto, 30},
                              {"Quant", Tipo::Real},
                              {"Item", Tipo::Inteiro}});
    TabCozinha2.cria();
    // An amount that is null shows as blank, so it can be told apart from a real 0.00.
    const auto valor = [](const QVariant& v) {
        return v.isNull() ? QString() : Preco(v.toDouble());
    };
    modeloBalcao_.defineColunas(
        {{"NomeP", QStringLiteral("Nome"), 160, {}},
         {"Quant", {}, 50, [](const QVariant& v) { return plat::text::textoFloat(v.toDouble()); }},
         {"Valor", {}, 55, valor},
         {"Tot", QStringLiteral("Total"), 75, valor},
         {"Complemento", {}, 150, {}}});
    plat::data::LigaGrade(DBGrid1, &modeloBalcao_);
    modeloRecebe_.defineColunas({{"Cod", {}, 35, {}},
                                 {"Tipo", QStringLiteral("Forma Pagamento"), 130, {}},
                                 {"Valor", QStringLiteral("Vlr Recebido"), 80, valor}});
    plat::data::LigaGrade(DBGrid5, &modeloRecebe_);

    plat::ui::Maiusculas(Edit16);
    plat::ui::VirgulaDecimal(Edit17);
    plat::ui::VirgulaDecimal(Edit18);
    plat::ui::AoEntrar(Edit16, [this] { Edit16Enter(); });
    plat::ui::AoSair(Edit16, [this] { Edit16Exit(); });
    plat::ui::EnterVai(Edit16, Edit28);
    plat::ui::EnterVai(ComboBox3, Edit28);
    plat::ui::AoSair(ComboBox3, [this] { ComboBox3Exit(); });
    plat::ui::EnterVai(Edit28, Edit17);
    plat::ui::AoSair(Edit17, [this] { Edit17Exit(); });
    plat::ui::EnterVai(Edit17, Edit26);
    plat::ui::EnterFaz(Edit26, [this] {
        if (Edit18->isEnabled())
            plat::ui::Foca(Edit18);
        else
            plat::ui::Foca(AdvGlowButton14);
    });
    plat::ui::EnterVai(Edit18, AdvGlowButton14);
    plat::ui::AoTeclar(DBGrid1, [](QKeyEvent& k) { return !k.text().isEmpty(); });
    plat::ui::Liga(AdvGlowButton14, &QToolButton::clicked, this, &TFormBalcao::BitBtn200Click);
    plat::ui::Liga(BitBtn25, &QPushButton::clicked, this, &TFormBalcao::BitBtn25Click);
    plat::ui::Liga(BitBtn12, &QPushButton::clicked, this, &TFormBalcao::BitBtn12Click);
    plat::ui::Liga(SpeedButton27, &QToolButton::clicked, this, &TFormBalcao::SpeedButton27Click);
    plat::ui::EnterFaz(Edit43, [this] { SpeedButton27Click(); });
    plat::ui::Liga(CheckBox4, &QCheckBox::clicked, this, &TFormBalcao::CheckBox4Click);
    plat::ui::AoSair(Edit27, [this] { Edit27Exit(); });
    plat::ui::Liga(AdvGlowButton13, &QToolButton::clicked, this,
                   &TFormBalcao::AdvGlowButton13Click);

    plat::ui::Liga(BitBtn2, &QPushButton::clicked, this, &TFormBalcao::BitBtn2Click);
    plat::ui::AoSair(Edit35, [this] { Edit35Exit(); });
    plat::ui::EnterVai(Edit35, Edit45);
    // Edit45 is served by Edit30Exit: leaving the payment code suggests the amount again.
    plat::ui::AoSair(Edit45, [this] { Edit30Exit(); });
    plat::ui::EnterVai(Edit45, Edit46);
    plat::ui::EnterVai(Edit46, BitBtn6);
    plat::ui::AoEventos(this, {DBGrid5->viewport()}, {QEvent::MouseButtonDblClick},
                        [this] { DBGrid5DblClick(); });
    plat::ui::Liga(BitBtn6, &QPushButton::clicked, this, &TFormBalcao::BitBtn6Click);
    plat::ui::AoSair(Edit33, [this] { Edit33Exit(); });
    plat::ui::Liga(BitBtn4, &QPushButton::clicked, this, &TFormBalcao::BitBtn4Click);
    // "Retornar" only hides the panel and keeps what was typed: the field left runs its Exit.
    plat::ui::SaiDaJanela(BitBtn4, false);
    plat::ui::Liga(BitBtn5, &QPushButton::clicked, this, &TFormBalcao::BitBtn5Click);
    // The page's sale in doubt is settled by itself once the server answers.
    connect(&VendasPendentes::instancia(), &VendasPendentes::resolvida, this,
            [this](int numVenda, bool gravada) { vendaResolvida(numVenda, gravada); });
}

// Going back to the code field puts the page into item entry: the payment panel closes and the
// size list of the item before is hidden. A total that changes afterwards is therefore paid
// through a panel opened again, with fresh figures.
void TFormBalcao::Edit16Enter() {
    Panel6->hide();
    if (!TabProd.ativo()) TabProd.abre();
    ComboBox3->hide();
    Label52->hide();
    Label32->setText(NomeProdutoPesquisa);
}

// Tries the forms of a code in a fixed order: scale label, the picker's 0, a mixed item with /, a
// kit with *, then a plain product. It returns true only when the item's fields were filled. An
// empty field returns at once and leaves codigoBuscado_ as it was.
bool TFormBalcao::buscaBalcao() {
    TTabela& t = Tabela();
    if (ComboBox3->count() > 0) ComboBox3->setCurrentIndex(0);
    Edit16->setText(Edit16->text().trimmed());
    if (Edit16->text().isEmpty()) return false;
    if (!TabProd.ativo()) TabProd.abre();
    if (!t.TabkitMaster.ativo()) t.TabkitMaster.abre();
    bool achou = false;
    // A lookup that throws ends here with achou still false, so the callers treat it like an
    // unknown code and add nothing.
    plat::ui::IgnoraFalha("the code stays as typed when the lookup fails", [&] {
        std::optional<QString> precoEtiqueta;
        // A scale label: the product in characters 2 to 5, the price in cents in 8 to 12.
        const QString etiqueta = Edit16->text();
        // For 2012300015990 the product is 0123 and the price 01599, that is 15.99. With a product
        // price of 31.98 the quantity becomes 0.500. Edit16 now holds the product code, so the
        // label goes on through the plain product path below.
        if (etiqueta.size() == 13 && etiqueta.startsWith(u'2')) {
            Edit16->setText(CodigoSeisDigitos(etiqueta.mid(1, 4)));
            if (TabProd.localiza(QStringLiteral("CODIGO"), Edit16->text())) {
                const double preco = precoProduto();
                const double valor = etiqueta.mid(7, 5).toInt() / 100.0;
                if (preco != 0) {
                    Edit17->setText(
                        plat::text::formataFloat(QStringLiteral("#0.000"), valor / preco));
                } else {
                    // No quantity comes out of a free product: one unit at the label's price.
                    Edit17->setText(QStringLiteral("1"));
                    precoEtiqueta = Preco(valor);
                }
            }
        }
        // "0" alone is the picker; "000000" typed in full is a code.
        if (Edit16->text() == QStringLiteral("0")) {
            // achou stays false on this path, so the automatic sale does not add an item for the 0
            // itself.
            abrePesquisa(Edit16, Label32);
            return;
        }
        const QString codigo = CodigoSeisDigitos(Edit16->text());
        const bool produto = TabProd.localiza(QStringLiteral("CODIGO"), codigo);
        if (codigo.startsWith(u'/')) {
            // A mixed item is accepted whether or not TabProd has a row for it, so nothing below
            // that reads the product row may run for it.
            SpeedButton13Click();
            Label32->setText(balcao::AjustaNomeMisto(this, NomeMisto));
            achou = true;
            return;
        }
        // A product whose own code begins with * wins over a kit. Otherwise *12 searches
        // TabkitMaster for 12, and a lone * falls through to the unknown product message.
        if (codigo.startsWith(u'*') && codigo.size() >= 2 && !produto) {
            if (!t.TabkitMaster.localiza(QStringLiteral("CODIGO"), codigo.mid(1, 20).trimmed())) {
                plat::ui::ShowMessage(QStringLiteral("      Prato não Localizado        "));
                plat::ui::FocaDepois(Edit16);
                return;
            }
            Edit16->setText(u'*' + t.TabkitMaster.texto(QStringLiteral("CODIGO")).trimmed());
            Label32->setText(t.TabkitMaster.texto(QStringLiteral("NOME")).left(30));
            Edit18->setText(Preco(t.TabkitMaster.real(QStringLiteral("VALOT"))));
            // The kit's kitchen comes from a text column; a text that is no number counts as 0.
            const auto cozinha =
                plat::text::leFloat(t.TabkitMaster.texto(QStringLiteral("IMPFISCAL")).trimmed());
            Edit26->setText(plat::text::formataFloat(QStringLiteral("0"), cozinha.value_or(0)));
            achou = true;
            return;
        }
        if (!produto) {
            plat::ui::ShowMessage(QStringLiteral(
                "               Produto não Localizado          \r   se estiver usando uma "
                "composição, não esquecer\r de colocar antes do codigo o numero 0 [Zero] antes do "
                "codigo \r               que identifica a composição do Kit"));
            plat::ui::FocaDepois(Edit16);
            return;
        }
        // The stored code replaces what was typed, and codigoBuscado_ below takes the same text,
        // so BitBtn200Click sees the field as already looked up.
        Edit16->setText(TabProd.texto(QStringLiteral("CODIGO")).trimmed());
        Label32->setText(TabProd.texto(QStringLiteral("NOME")).left(30));
        // The label's price is set only for a product priced 0; otherwise the product's own price
        // is used, and the quantity carries the label's value.
        Edit18->setText(precoEtiqueta.value_or(Preco(precoProduto())));
        Edit26->setText(TabProd.texto(QStringLiteral("CLAS")));
        achou = true;
        // Only the large size opens the list on this page.
        if (TabProd.real(QStringLiteral("VGRANDE")) > 0) {
            Label52->show();
            ComboBox3->show();
            plat::ui::FocaDepois(ComboBox3);
        }
    });
    // Remembers which code the name, price and kitchen on the page belong to. A failed lookup
    // empties it, so a later add has to search again.
    codigoBuscado_ = achou ? Edit16->text() : QString();
    return achou;
}

void TFormBalcao::Edit16Exit() {
    // With the automatic sale a code left is an item added: while the page's sale waits, it is
    // refused before it is looked up.
    if (CheckBox6->isChecked() && !Edit16->text().trimmed().isEmpty() && recusaPendente()) return;
    // BitBtn200Click does not repeat the search, because codigoBuscado_ matches the field after a
    // lookup that succeeded.
    const bool achou = buscaBalcao();
    // An unknown code is not added: it stays for the cashier to correct.
    if (achou && CheckBox6->isChecked()) BitBtn200Click();
}

void TFormBalcao::ComboBox3Exit() {
    // Code that hides the list, such as BitBtn200Click, has finished with the size, so a hidden
    // list must not set off the pricing again.
    if (ComboBox3->isHidden()) return;
    SpeedButton13Click();
}

void TFormBalcao::Edit17Exit() {
    // Pairs with the start that montaBalanca ties to entering the field: without it the readings
    // would go on after the quantity is left.
    Timer3->stop();
}

// Judges by the row TabProd stands on, so it has to be called before anything moves that row. A
// product counts when any of its three size prices is above 0; a kit never does, and a plain code
// must match the row.
bool TFormBalcao::ehPizzaBalcao() const {
    const QString codigo = Edit16->text().trimmed();
    if (codigo.startsWith(u'*') || !TabProd.ativo() || TabProd.vazio()) return false;
    // A mixed item is sized by its last flavour found.
    if (!codigo.startsWith(u'/') && TabProd.texto(QStringLiteral("CODIGO")).trimmed() != codigo)
        return false;
    for (const char* c : {"VGRANDE", "VFAMILIA", "VPEQUENA"})
        if (TabProd.real(QString::fromLatin1(c)) > 0) return true;
    return false;
}

// Label44 is more than display: AdvGlowButton13Click and sugereValor read the total back from its
// text. Any change to the rows of TabMesa therefore needs this call after it.
void TFormBalcao::somaBalcao() {
    Label44->setText(TotalBalcaoTexto(TabMesa.soma(QStringLiteral("Tot"))));
}

// Adds the item on the page to the sale. All checks that can refuse it come before the first row
// is written, so a refusal leaves both tables as they were.
void TFormBalcao::BitBtn200Click() {
    if (recusaPendente()) return;
    if (NumCaixa == 0) {
        plat::ui::ShowMessage(MsgCaixaFechado);
        return;
    }
    // F4 in the code field: the typed code is looked up first, never the tables page's.
    if (!Edit16->text().trimmed().isEmpty() && Edit16->text() != codigoBuscado_ && !buscaBalcao())
        return;
    // The extra in Label78 goes on the unit price, so it is multiplied by the quantity too: 10.00
    // with an extra of 2.50 becomes 12.50, and two of them 25.00.
    const auto preco = plat::text::leDinheiro(Edit18->text());
    const auto extra = plat::text::leDinheiro(Label78->text());
    if (preco && extra) Edit18->setText(Preco(*preco + *extra));

    const auto fim = [this] {
        Edit28->clear();
        Label78->setText(QStringLiteral("0,00"));
        plat::ui::FocaDepois(Edit16);
    };
    if (Edit16->text().trimmed().isEmpty()) {
        ComboBox3->hide();
        Label52->hide();
        plat::ui::ShowMessage(QStringLiteral("|             Produto não selecionado           |"));
        return fim();
    }
    // Both numbers before anything is added: no half row counting 0.
    double quant = 0, valor = 0;
    // converteNumero throws on a text that is no number, and its own message is shown to the
    // cashier. Edit16 is left alone, so the item can be corrected and added again.
    try {
        quant = plat::text::converteNumero(TipoNumero::Quantidade, Edit17->text());
        valor = plat::text::converteNumero(TipoNumero::Dinheiro, Edit18->text());
    } catch (const plat::text::ErroConversao& e) {
        plat::ui::ShowMessage(QString::fromStdString(e.what()));
        return;
    }
    // No quantity is no item; a free one (price 0) is.
    if (quant <= 0 || valor < 0) {
        plat::ui::ShowMessage(quant <= 0 ? MsgQuantidadeInvalida : MsgPrecoInvalido);
        plat::ui::FocaDepois(quant <= 0 ? Edit17 : Edit18);
        return;
    }
    // An empty table means the first item of a sale. A number already held, such as the one
    // zeraBalcao prepares, is kept rather than replaced.
    if (TabMesa.vazio()) {
        const int n = ProximoAvulso();
        if (NumeroAvulsoEntrada.isEmpty()) NumeroAvulsoEntrada = NumeroAvulso(n);
    }
    // Both are read before the size list is hidden and the rows are written, since the name on the
    // sale and the one on the kitchen ticket depend on them.
    const bool pizza = ehPizzaBalcao();
    const QString tamanho = ComboBox3->currentText();
    ComboBox3->hide();
    Label52->hide();

    // The counter goes up with each item and zeraBalcao does not reset it. Two rows with the same
    // product therefore stay distinct, and BitBtn25Click can find the kitchen row of the one being
    // deleted.
    const int item = ++itensBalcao_;
    TabMesa.acrescenta();
    TabMesa.define(QStringLiteral("Mesa"), NumeroAvulsoEntrada);
    TabMesa.define(QStringLiteral("Codigo"), Edit16->text());
    TabMesa.define(QStringLiteral("Cozinha"), Edit26->text().trimmed());
    TabMesa.define(QStringLiteral("NomeP"),
                   pizza ? tamanho.mid(1, 13).trimmed() + u'-' + Label32->text() : Label32->text());
    TabMesa.define(QStringLiteral("Quant"), quant);
    TabMesa.define(QStringLiteral("Complemento"), Edit28->text());
    TabMesa.define(QStringLiteral("Valor"), valor);
    TabMesa.define(QStringLiteral("Vend"), 0);
    TabMesa.define(QStringLiteral("Item"), item);
    TabMesa.grava();

    const QString cozinha = Edit26->text().trimmed();
    const QString tamanhoCozinha = tamanho.mid(1, 14).trimmed();
    // An item with no kitchen, or with the one that does not print, gets no row here and so
    // appears on no kitchen ticket.
    if (!cozinha.isEmpty() && cozinha != CozinhaNaoImprime) {
        TabCozinha2.acrescenta();
        TabCozinha2.define(
            QStringLiteral("Produto"),
            ProdutoCozinhaBalcao(
                quant, pizza ? tamanhoCozinha + u'-' + Label32->text() : Label32->text()));
        TabCozinha2.define(QStringLiteral("obs1"), Edit28->text());
        TabCozinha2.define(QStringLiteral("Cozinha"), cozinha);
        TabCozinha2.define(QStringLiteral("Codigo"), Edit16->text());
        TabCozinha2.define(QStringLiteral("Quant"), quant);
        TabCozinha2.define(QStringLiteral("Item"), item);
        TabCozinha2.grava();
    }

    if (CheckBox4->isChecked()) {
        const QString linha =
            pizza ? AjustaTexto(QStringLiteral("1"), 5) + tamanhoCozinha + u' ' + Label32->text()
                  : Label32->text();
        // The item is in: a ticket that fails is told, and the rest are not printed.
        plat::ui::Guarda([&] {
            // One ticket for each unit, with the quantity rounded: 3 prints three, 1.5 prints two,
            // and 0.350 prints none.
            for (int n = int(std::lround(quant)); n > 0; --n) {
                BufferImpressao ticket;
                PreparaBuffer(ticket, Chamador::ControleVenda);
                for (const QString& l : LinhasControleVenda(
                         NomeEmpresa, QDateTime::currentDateTime(), linha, Edit28->text()))
                    ticket.adiciona(l);
                AcrescentaAvanco(ticket, Chamador::ControleVenda);
                Imprime(ticket, Chamador::ControleVenda);
            }
        });
    }

    somaBalcao();
    Edit16->clear();
    Edit18->clear();
    // The next item starts from a quantity of 1. Forgetting the looked-up code matters as well:
    // the same product typed again must be searched again, because its name, price and kitchen
    // have to be filled anew.
    Edit17->setText(QStringLiteral("1"));
    codigoBuscado_.clear();
    fim();
}

void TFormBalcao::BitBtn25Click() {
    if (recusaPendente()) return;
    if (TestaBit(OpcoesSemSenha, SemSenhaExcluirProduto) != QStringLiteral("S")) {
        // Both are cleared before asking, so rights left by an earlier authorisation cannot count
        // when this request is cancelled.
        MasterAutorizador = QStringLiteral("N");
        DireitosAutorizador = 0;
        PedeAutorizacao();
        if (TestaBit(DireitosAutorizador, DireitoCancelaItem) != QStringLiteral("S")) {
            plat::ui::ShowMessage(QStringLiteral("|    Acesso não autorizado...     |"));
            return somaBalcao();
        }
    }
    if (TabMesa.vazio()) return somaBalcao();
    if (plat::ui::Mensagem(QStringLiteral("Deseja Excluir Este Registro ?"),
                           QStringLiteral("Excluir"), plat::ui::Icone::Pergunta,
                           plat::ui::Sim | plat::ui::Nao, plat::ui::Nao) != plat::ui::Sim)
        return somaBalcao();
    // The kitchen row goes first, because its key is read from the current row of TabMesa, which
    // the next step deletes. An item that never had a kitchen row is simply not found.
    if (TabCozinha2.localiza(QStringLiteral("Item"), TabMesa.inteiro(QStringLiteral("Item"))))
        TabCozinha2.exclui();
    TabMesa.exclui();
    somaBalcao();
}

void TFormBalcao::BitBtn12Click() {
    Edit16->clear();
    abrePesquisa(Edit16, Label32);
}

void TFormBalcao::SpeedButton27Click() {
    pesquisaProdutos(Edit43, ScrollBox10, BotoesProd2, ScrollBox9, BotoesAcomp2, true);
}

void TFormBalcao::CheckBox4Click() {
    GravaConfig(PastaTessmor() + QStringLiteral("/geratiks.ini"),
                {CheckBox4->isChecked() ? QStringLiteral("S") : QStringLiteral("N")});
}

void TFormBalcao::Edit27Exit() {
    // A text that is no number becomes 0 before it is saved, so Senha.INI keeps a number that
    // BitBtn5Click can count on from.
    if (!plat::text::leInteiro(Edit27->text())) Edit27->setText(QStringLiteral("0"));
    GravaContadorConfig(kSenha, Edit27->text());
}

void TFormBalcao::AdvGlowButton13Click() {
    if (recusaPendente()) return;
    if (NumCaixa == 0) {
        plat::ui::ShowMessage(MsgCaixaFechado);
        return;
    }
    Edit35->setText(QStringLiteral("0"));
    BitBtn5->show();
    EnterTab->liga(true);
    // A copy of the total as the panel opens; BitBtn6Click works out what is missing or due back
    // from this label. The same total, without padding, is offered as the first amount.
    Label64->setText(Label44->text());
    Edit46->setText(Label44->text().trimmed());
    Edit45->setText(QStringLiteral("01"));
    Label82->setText(QStringLiteral("Dinheiro"));
    if (TestaBit(DireitosUsuario, DireitoFuncaoCaixa) != QStringLiteral("S")) {
        plat::ui::ShowMessage(QStringLiteral("  Função não autorizada...  "));
        return;
    }
    Panel6->show();
    plat::ui::Foca(Edit35);
    instalaTeclas();
}

void TFormBalcao::BitBtn2Click() {
    if (recusaPendente()) return;
    const auto total = plat::text::leDinheiro(Label64->text());
    const auto percentual = plat::text::lePercentual(Edit29->text());
    // With a total of 80.00 and 10 percent the discount is 8.00, and sugereValor then offers
    // 72.00. If either text is no number, the discount stays as typed.
    if (total && percentual) Edit35->setText(Preco(*total * *percentual / 100));
    sugereValor();
}

// Offers the total less the discount: 50.00 with 5.00 off gives 45.00. converteNumero throws on a
// text that is no number, which is why BitBtn5Click checks Edit35 before it calls this.
void TFormBalcao::sugereValor() {
    Edit46->setText(Preco(plat::text::converteNumero(TipoNumero::Dinheiro, Label44->text()) -
                          plat::text::converteNumero(TipoNumero::Dinheiro, Edit35->text())));
}

void TFormBalcao::Edit35Exit() {
    sugereValor();
}

void TFormBalcao::Edit30Exit() {
    sugereValor();
}

void TFormBalcao::DBGrid5DblClick() {
    if (TabRecebe.vazio()) return;
    Edit45->setText(TabRecebe.texto(QStringLiteral("Cod")));
    Edit46->setText(
        plat::text::formataFloat(QStringLiteral("0.##"), TabRecebe.real(QStringLiteral("Valor"))));
    // Focus goes straight to the amount: passing through Edit45 would run its exit and replace the
    // amount just loaded with the suggested one.
    plat::ui::Foca(Edit46);
}

// Sets the amount received for one form of payment. It replaces what that form held rather than
// adding to it, so entering the same code again corrects the amount. The totals below are worked
// out again even when the code matches no form.
void TFormBalcao::BitBtn6Click() {
    if (recusaPendente()) return;
    if (!plat::text::leDinheiro(Edit35->text())) Edit35->setText(QStringLiteral("0"));
    const auto cod = plat::text::leInteiro(Edit45->text());
    // An amount received: a negative one is no amount, as a text is not.
    const auto valor = plat::text::leDinheiro(Edit46->text(), plat::text::Sinal::NaoNegativo);
    const auto aPagar = plat::text::leDinheiro(Label64->text());
    if (cod && valor && aPagar) {
        if (*cod > 0 && *valor > 0 && TabRecebe.localiza(QStringLiteral("Cod"), *cod)) {
            // A form that stays on account needs a customer who has one. BitBtn5Click tests this
            // again, since the customer field can still change after the amount is entered.
            if (FicaEmConta(TabRecebe.texto(QStringLiteral("BX"))) &&
                !ClienteComConta(clienteBalcao().first)) {
                plat::ui::ShowMessage(MsgFormaNaoPermitida);
                // The code stays for correction; the form named before it is no longer the one.
                Label82->setText(kFormaPagamento);
                plat::ui::Foca(Edit45);
                return;
            }
            TabRecebe.edita();
            TabRecebe.define(QStringLiteral("Valor"), *valor);
            TabRecebe.grava();
        }
        const double recebido = TabRecebe.soma(QStringLiteral("Valor"));
        Label57->setText(Preco(recebido));
        // With 50.00 to pay and 5.00 off, 20.00 received leaves 25.00 missing, while 60.00 gives
        // -15.00, shown without its sign as 15.00 of change.
        const double resto =
            *aPagar - recebido - plat::text::converteNumero(TipoNumero::Dinheiro, Edit35->text());
        Label59->setText(SaldoEmFalta(resto) ? QStringLiteral("Falta") : QStringLiteral("Troco"));
        Label56->setText(TotalBalcaoTexto(std::abs(resto)));
        Edit45->clear();
        Edit46->clear();
        Label82->setText(kFormaPagamento);
        TabRecebe.primeiro();
    }
    plat::ui::Foca(Edit45);
}

void TFormBalcao::Edit33Exit() {
    const QString codigo = Edit33->text().trimmed();
    // "0" is the walk-in sale the field starts with.
    if (codigo == QStringLiteral("0")) {
        Label61->setText(NomeVendaAvulsa);
        ClienteVenda = codigo;
        NomeClienteVenda = NomeVendaAvulsa;
        return;
    }
    const auto r = ClienteDigitado(Logon(), codigo);
    if (!r.vazio()) {
        Label61->setText(r.primeiro("NOME").toString().left(15));
        ClienteVenda = r.primeiro("CODIGO").toString();
        NomeClienteVenda = r.primeiro("NOME").toString();
        // A blocked customer is kept on the sale and the cashier is only warned; whether a form on
        // account is accepted rests on ClienteComConta when the payment is made.
        if (r.primeiro("BLOQUEIO").toString() == QStringLiteral("S"))
            plat::ui::ShowMessage(QStringLiteral("  Cliente Bloqueado para Venda Fiado   "));
        return;
    }
    plat::ui::ShowMessage(MsgClienteNaoLocalizado);
    Label61->setText(NomeConsumidor(Logon()).left(15));
    plat::ui::FocaDepois(Edit33);
}

// Reads the customer from the field each time, not from ClienteVenda, so the result fits what is
// typed now. 0 is the walk-in sale, and a code that is not found becomes the consumer customer
// without a message.
std::pair<int, QString> TFormBalcao::clienteBalcao() {
    const auto n = plat::text::leInteiro(Edit33->text().trimmed());
    if (n && *n == 0) return {0, NomeVendaAvulsa};
    const auto r = ClienteDigitado(Logon(), Edit33->text());
    if (r.vazio()) return {ClienteConsumidor, NomeConsumidor(Logon()).left(15)};
    return {r.primeiro("CODIGO").toInt(), r.primeiro("NOME").toString().left(15)};
}

void TFormBalcao::BitBtn4Click() {
    // Focus moves while the panel is still visible, so the field being left runs its exit before
    // it disappears.
    plat::ui::Foca(Edit16);
    Panel6->hide();
}

// Closes the sale in a fixed order: check, prepare every output, move the call number on, write,
// clear the page, print. The checks return with the items and payments untouched, so the cashier
// can correct a field and try again.
void TFormBalcao::BitBtn5Click() {
    EnterTab->liga(false);
    // The page's sale in doubt is settled first, as it is without the key: never written twice.
    if (vendaPendente_) {
        VendasPendentes::instancia().confereAgora(*vendaPendente_);
        return;
    }
    if (TabMesa.vazio()) return;
    if (!caixaAberto()) return;

    QVector<ItemBalcao> itens;
    for (int i = 0; i < TabMesa.linhasVisiveis(); ++i) {
        const auto r = TabMesa.registroNaLinha(i);
        itens << ItemBalcao{
            r.texto(QStringLiteral("Codigo")),     r.real(QStringLiteral("Quant")),
            r.real(QStringLiteral("Valor")),       r.texto(QStringLiteral("Mesa")),
            r.texto(QStringLiteral("NomeP")),      r.texto(QStringLiteral("Cozinha")),
            r.texto(QStringLiteral("Complemento"))};
    }
    // The total comes from the rows themselves, not from the text of Label44.
    const double total = TotalBalcao(itens);
    if (!plat::text::leDinheiro(Edit35->text())) Edit35->setText(QStringLiteral("0"));
    const double desconto = plat::text::converteNumero(TipoNumero::Dinheiro, Edit35->text());
    if (!DescontoValido(desconto, total)) {
        plat::ui::ShowMessage(MsgDescontoInvalido);
        plat::ui::FocaDepois(Edit35);
        return;
    }
    QVector<PagamentoVenda> pagamentos;
    QVector<QPair<QString, double>> impressos;
    for (int i = 0; i < TabRecebe.linhasVisiveis(); ++i) {
        const auto r = TabRecebe.registroNaLinha(i);
        const double v = r.real(QStringLiteral("Valor"));
        // Forms left at 0 go neither to the sale nor to the receipt. pagamentos is for the sale,
        // impressos for the printed lines.
        if (v <= 0) continue;
        pagamentos << PagamentoVenda{int(r.inteiro(QStringLiteral("Cod"))),
                                     r.texto(QStringLiteral("Tipo")), v,
                                     r.texto(QStringLiteral("BX"))};
        impressos << qMakePair(r.texto(QStringLiteral("Tipo")), v);
    }
    double recebido = 0;
    for (const PagamentoVenda& p : pagamentos) recebido += p.valor;
    // Both sides are rounded to cents before they are compared, so amounts such as 0.1 and 0.2
    // meet a due 0.30 in spite of binary fractions. With 50.00 and 5.00 off, 45.00 is enough and
    // 44.99 is refused.
    const double devido = plat::text::arredondaCentavos(total - desconto);
    if (plat::text::arredondaCentavos(recebido) < devido) {
        plat::ui::ShowMessage(QStringLiteral("   Valor Informado a menor   "));
        plat::ui::FocaDepois(Edit46);
        return;
    }
    sugereValor();

    DadosVendaBalcao d;
    std::tie(d.cliente, d.nomeCliente) = clienteBalcao();
    for (const PagamentoVenda& p : pagamentos)
        if (FicaEmConta(p.bx) && !ClienteComConta(d.cliente)) {
            plat::ui::ShowMessage(MsgFormaNaoPermitida);
            plat::ui::FocaDepois(Edit45);
            return;
        }
    ClienteVenda = QString::number(d.cliente);
    NomeClienteVenda = d.nomeCliente;
    const auto senha = plat::text::leInteiro(Edit27->text());
    // A call number that cannot be read prints as 0, and the counter is then left where it is.
    SenhaVenda = senha ? Edit27->text().trimmed() : QStringLiteral("0");

    // The sale takes the cash register's date when there is one, so it can differ from the date on
    // the clock.
    d.data = DataCaixa.isValid() ? DataCaixa : QDate::currentDate();
    d.terminal = plat::text::leInteiro(NumTerminal).value_or(1);
    d.desconto = desconto;
    d.pagamentos = pagamentos;
    // Cannot be negative, because a smaller amount was refused above: 60.00 received for 45.00
    // gives 15.00.
    d.troco = plat::text::arredondaCentavos(recebido) - devido;
    d.itens = itens;

    // The kitchen tickets by kitchen number, each on its slots; a monitor slot takes rows.
    PedidoBalcao pedido;
    pedido.dados = d;
    QVector<SaidaPendente> cozinha;
    CabecalhoCozinhaBalcao cab;
    cab.empresa = NomeEmpresa;
    cab.senha = SenhaVenda;
    // All rows of a sale carry the same entry number, so the first stands for them; the empty
    // table was turned away at the top.
    cab.mesa = itens.first().mesa;
    cab.garcom = Edit2->text().trimmed();
    if (const auto g = plat::text::leInteiro(cab.garcom))
        cab.nomeGarcom =
            Logon()
                .executa(QStringLiteral("select NOME from VENDEDOR where CODIGO = ?"), {*g})
                .primeiro("NOME")
                .toString();
    // One moment for the kitchen tickets and the receipt of the sale.
    cab.quando = QDateTime::currentDateTime();
    // Kitchens are numbered 1 to 5. One with no items is skipped, so no blank ticket is made.
    for (int k = 1; k <= 5; ++k) {
        QVector<ItemCozinhaBalcao> daCozinha;
        for (int i = 0; i < TabCozinha2.linhasVisiveis(); ++i) {
            const auto r = TabCozinha2.registroNaLinha(i);
            if (r.texto(QStringLiteral("Cozinha")) != QString::number(k)) continue;
            daCozinha << ItemCozinhaBalcao{
                r.texto(QStringLiteral("Produto")), r.texto(QStringLiteral("obs1")),
                r.texto(QStringLiteral("Cozinha")), r.texto(QStringLiteral("Codigo")),
                r.real(QStringLiteral("Quant"))};
        }
        if (daCozinha.isEmpty()) continue;
        BufferImpressao ticket;
        PreparaBuffer(ticket, Chamador::CozinhaBalcao);
        for (const QString& l : LinhasCozinhaBalcao(cab, daCozinha)) ticket.adiciona(l);
        AcrescentaAvanco(ticket, Chamador::CozinhaBalcao);
        bool naFila = false;
        // A kitchen can have several slots. Each printer among them gets its own copy of the
        // ticket, while the monitor rows are added once however many slots are monitors, or the
        // items would show twice.
        for (SlotImpressora slot : SlotsCozinha(k)) {
            if (!DestinoMonitor(slot)) {
                // Named by the kitchen whose printer failed, so the cashier can tell that kitchen.
                cozinha << SaidaPendente{
                    QStringLiteral("Pedido da cozinha %1").arg(slot - ImpressoraCozinha1 + 1),
                    Chamador::CozinhaBalcao, slot, ticket.tamanhoFonte, ticket.linhas()};
            } else if (!naFila) {
                naFila = true;
                for (const ItemCozinhaBalcao& i : daCozinha) pedido.monitor << MonitorBalcao(i);
            }
        }
    }

    CupomBalcao cupom;
    cupom.opcoes = OpcoesDeVenda::De(OpcoesVenda);
    cupom.momento = cab.quando;
    cupom.senha = SenhaVenda;
    cupom.itens = itens;
    cupom.desconto = desconto;
    cupom.pagamentos = impressos;
    cupom.troco = d.troco;
    const QStringList setup = plat::text::leLinhas(CaminhoConfig(QStringLiteral("setup.INI")));
    // Footers are the eleventh and twelfth lines of the file, and a shorter file gives empty ones.
    cupom.rodape1 = setup.value(10);
    cupom.rodape2 = setup.value(11);

    // The call number is on the tickets: the field and Senha.INI go past it before the sale is
    // written, so that a crash never gives it again; a sale that fails skips it. A file that
    // cannot be saved is told after the outputs.
    std::vector<std::exception_ptr> falhas;
    if (senha) {
        // With 57 in the field this sale prints 57, taken into SenhaVenda earlier, and the field
        // and the file move on to 58.
        Edit27->setText(QString::number(*senha + 1));
        try {
            GravaContadorConfig(kSenha, Edit27->text());
        } catch (...) {
            falhas.push_back(std::current_exception());
        }
    }

    RegistroVenda registro;
    QString nome;
    // Runs inside FechaVendaBalcao once the sale has its number, and records the outputs before
    // the commit. If the server's answer is lost, the tickets and receipt are thus already kept
    // under that number. It also fills nome, which the doubtful case below shows to the cashier.
    const auto guarda = [&](int numVenda, const QStringList&, const MarcaVenda& marca) {
        const VendaPendente v = PendenciaDaVenda(numVenda, devido, senha, cozinha, cupom);
        nome = NomeVendaPendente(v);
        registro.antesDoCommit(v, marca);
    };
    try {
        FechaVendaBalcao(Logon(), pedido, guarda);
    } catch (const VendaRecusada& e) {
        // A refused sale is not written, so its recorded outputs are dropped. The page keeps its
        // items for another try.
        registro.descarta();
        // One refusal, one box: a settings file that could not be saved on the way is in it.
        QStringList texto{e.texto()};
        for (const std::exception_ptr& f : falhas) {
            try {
                std::rethrow_exception(f);
            } catch (const std::exception& x) {
                texto << QString::fromUtf8(x.what());
            }
        }
        plat::ui::ShowMessage(texto.join(QStringLiteral("\n\n")));
        return;
    } catch (const VendaEmDuvida& e) {
        // Left for the server to tell; settled at once when it answers now.
        vendaPendente_ = e.numVenda();
        nomeVendaPendente_ = nome;
        registro.deixa();
        mostraPendente();
        // Comes after vendaPendente_ is set, because the answer may arrive during this call and
        // vendaResolvida ignores a number that is not the page's. The record is left in place by
        // then, as its outputs are still needed if the sale turns out to be written.
        VendasPendentes::instancia().confereAgora(e.numVenda());
        return DizFalhas(falhas);
    } catch (...) {
        registro.descarta();
        throw;
    }
    // The sale is written: nothing that fails from here on keeps its outputs from the kitchen
    // and the cashier; it is told after them.
    try {
        zeraBalcao();
    } catch (...) {
        falhas.push_back(std::current_exception());
    }
    // Printing adds its own failures to the same list, so the cashier hears of them together with
    // those from the settings file and from clearing the page.
    registro.imprime(falhas);
    DizFalhas(falhas);
}

// Stands at the start of the actions that would change the sale or its payments, and tells the
// cashier why nothing happens. BitBtn5Click does not use it: there the key asks the server about
// the sale again.
bool TFormBalcao::recusaPendente() {
    if (!vendaPendente_) return false;
    plat::ui::ShowMessage(PaginaPendente(nomeVendaPendente_));
    return true;
}

void TFormBalcao::mostraPendente() {
    LabelVendaPendente->setText(
        vendaPendente_ ? QStringLiteral("Venda %1 aguardando o servidor: conferida assim que ele "
                                        "responder")
                             .arg(nomeVendaPendente_)
                       : QString());
    LabelVendaPendente->setVisible(vendaPendente_.has_value());
}

// The signal comes for any pending sale, so one that is not the page's, or a page with none, is
// ignored here. The mark is removed before the page is cleared, so a failure in clearing does not
// leave the page blocked.
void TFormBalcao::vendaResolvida(int numVenda, bool gravada) {
    if (vendaPendente_ != numVenda) return;
    vendaPendente_.reset();
    mostraPendente();
    // Not written, the page stays as it was for the next F7.
    if (gravada) plat::ui::Guarda([this] { zeraBalcao(); });
}

// Makes the page ready for the next sale. Creating the two item tables again drops their rows,
// while TabRecebe keeps its forms of payment and only has its amounts set to 0; a null amount is
// given a 0 as well.
void TFormBalcao::zeraBalcao() {
    TabMesa.cria();
    TabCozinha2.cria();
    for (int i = 1; i <= TabRecebe.contaLinhas(); ++i) {
        TabRecebe.vaiPara(i);
        // A form left unused keeps its 0: each write redraws the list.
        if (!TabRecebe.nulo(QStringLiteral("Valor")) &&
            TabRecebe.real(QStringLiteral("Valor")) == 0)
            continue;
        TabRecebe.edita();
        TabRecebe.define(QStringLiteral("Valor"), 0.0);
        TabRecebe.grava();
    }
    TabRecebe.primeiro();
    Label44->setText(TotalBalcaoTexto(0));
    AdvGlowButton14->show();
    Edit3->clear();
    Edit4->setText(QStringLiteral("1"));
    Edit5->clear();
    Panel6->hide();
    plat::ui::FocaDepois(Edit16);
    // Last, so that a number that cannot be saved leaves the page ready all the same; the next
    // sale's first item then takes a number of its own, not this sale's.
    NumeroAvulsoEntrada.clear();
    NumeroAvulsoEntrada = NumeroAvulso(ProximoAvulso());
}
