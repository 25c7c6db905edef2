/*
 * Fills the touch panels with product and complement buttons and turns a press into an entry in
 * the order fields. A category press or a name search empties the panels, queries the database and
 * creates the buttons, each carrying its code or price as a property. Product buttons then put
 * their code into the entry field, and complement buttons add to the item being composed. The
 * tables and counter pages share the filling code, and a flag chooses the names and handlers. Both
 * pages also share the tables CProd and CAcomp, which hold just the latest filling.
 */
#include "ordering/UnitBalcao.h"

#include "backoffice/Miniatura.h"
#include "foundation/Rotinas.h"
#include "foundation/UnitLogon.h"
#include "foundation/UnitTabela.h"
#include "ordering/UnitBalcao_Interno.h"
#include "ordering/UnitEscrever.h"
#include "platform/text/Numeros.h"
#include "platform/ui/Campos.h"
#include "platform/ui/Guarda.h"
#include "platform/ui/Modal.h"

#include <QComboBox>
#include <QFile>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QTableView>
#include <QToolButton>

#include <cmath>

using plat::data::Tipo;

namespace {

constexpr int kMaxBotoes = 200;
// Both the caption of the free-text button and the text the press handlers compare with, so the
// two stay in step.
const QString kEscrever = QStringLiteral("ESCREVER");

QString Preco(double v) {
    return plat::text::formataFloat(QStringLiteral("0.00"), v);
}

// The category as a bound value: a button without one stands for the products without one.
QString FiltroGrupo(const QString& campo, const QString& grupo) {
    return grupo.isEmpty() ? campo + QStringLiteral(" is null") : campo + QStringLiteral(" = ?");
}

// Must agree with FiltroGrupo. Category 12 gives "CLASSE = ?" with the one value 12; an empty
// category gives "CLASSE is null" with no value. Changing one alone leaves a placeholder without a
// value, or the reverse.
plat::db::Parametros ParametroGrupo(const QString& grupo) {
    if (grupo.isEmpty()) return {};
    return {grupo.toLongLong()};
}

}  // namespace

// Prepares what the panels need: field definitions, the model button for kits, the complement grid
// and the search keys. It attaches handlers to fields and grids, so those must have been built
// before.
void TFormBalcao::montaToque() {
    // Fields are defined before the table is created. "botao" holds the object name of the button,
    // a letter and a number up to 200, which fits easily in 10.
    CProd.defineCampos({{"codigo", Tipo::Texto, 20}, {"botao", Tipo::Texto, 10}});
    CProd.cria();
    CAcomp.defineCampos({{"codigo", Tipo::Texto, 40},
                         {"botao", Tipo::Texto, 10},
                         {"Valor", Tipo::Real},
                         {"Nome", Tipo::Texto, 12},
                         {"Cod", Tipo::Inteiro}});
    CAcomp.cria();
    Kits = balcao::Modelo(this, "Kits", 74, 7, balcao::Desenho(QColor(150, 90, 40)));

    // The value column shows an empty cell for a null and two decimals otherwise, so a missing
    // price does not read as 0.00.
    modeloAcomp_.defineColunas({{"Marca", QStringLiteral("X"), 20, {}},
                                {"Produto", {}, 200, {}},
                                {"Valor", {}, 60, [](const QVariant& v) {
                                     return v.isNull() ? QString() : Preco(v.toDouble());
                                 }}});
    plat::data::LigaGrade(DBGrid4, &modeloAcomp_);
    // In a table view mouse events arrive at the viewport, not at the view itself, so the double
    // click is watched there.
    plat::ui::AoEventos(this, {DBGrid4->viewport()}, {QEvent::MouseButtonDblClick},
                        [this] { MarcaComplemento(); });
    plat::ui::AoTeclar(DBGrid4, [this](QKeyEvent& k) {
        // Space toggles the mark and is consumed; other keys return false and reach the grid as
        // usual.
        if (k.key() != Qt::Key_Space) return false;
        MarcaComplemento();
        return true;
    });

    // Enter in the search field and the search button lead to the same method.
    plat::ui::EnterFaz(Edit15, [this] { SpeedButton26Click(); });
    plat::ui::Liga(SpeedButton26, &QToolButton::clicked, this, &TFormBalcao::SpeedButton26Click);
    plat::ui::AoSair(Edit5, [this] { EscondeTeclado(); });
    plat::ui::AoSair(Edit6, [this] { EscondeTeclado(); });
}

// Makes one button at a fixed place in the panel, taking font, style and icon from the model. The
// icon comes along too, so callers that want none must clear it afterwards.
QToolButton* TFormBalcao::botaoToque(QScrollArea* painel, const QToolButton* modelo,
                                     const QString& legenda, QPoint onde, QSize tamanho) {
    auto* b = new QToolButton(painel->widget());
    b->setFixedSize(tamanho);
    b->setFont(modelo->font());
    b->setToolButtonStyle(modelo->toolButtonStyle());
    b->setIcon(modelo->icon());
    b->setIconSize(modelo->iconSize());
    plat::ui::SemFoco(b);
    balcao::DefineLegenda(b, legenda);
    b->move(onde);
    QWidget* conteudo = painel->widget();
    // Buttons are placed by hand, so no layout sizes the content; it has to grow for the scroll
    // area to reach them. It only grows here: a button at x 75, 74 wide, asks for 150, and a wider
    // panel stays as it is.
    conteudo->resize(std::max(conteudo->width(), onde.x() + tamanho.width() + 1),
                     std::max(conteudo->height(), onde.y() + tamanho.height() + 1));
    // A child added to a parent already on screen stays invisible until it is shown.
    b->show();
    return b;
}

// Products, then compositions, on one grid; only the first 200 rows get a button.
void TFormBalcao::enchePainelProdutos(QScrollArea* painel, QVector<QToolButton*>& lista,
                                      const QString& grupo, bool balcao) {
    // The table starts afresh with each filling, so its rows describe just the buttons about to be
    // made.
    CProd.fecha();
    CProd.cria();
    // Has to come before the viewport width is read below, because that width decides how many
    // buttons fit in a row.
    assentaPaginas();
    limpaPainel(painel, lista);
    const int porLinha = BotoesPorLinha(painel->viewport()->width(), 75, 1);
    const auto produtos = Logon().executa(
        QStringLiteral("select CODIGO, NOME from PRODUTOS where ") +
            FiltroGrupo(QStringLiteral("CLASSE"), grupo) + QStringLiteral(" order by NOME"),
        ParametroGrupo(grupo));
    const auto kits = Logon().executa(QStringLiteral("select CODIGO, NOME from KITMASTER where ") +
                                          FiltroGrupo(QStringLiteral("CLASSE"), grupo) +
                                          QStringLiteral(" order by NOME"),
                                      ParametroGrupo(grupo));
    int n = 0;
    auto acrescenta = [&](const QString& codigo, const QString& nome, bool kit) {
        // The counter runs on from products to kits, so they share the 200 places: 150 products
        // leave room for 50 kits, and 200 products leave none.
        if (++n > kMaxBotoes) return;
        QToolButton* b = botaoToque(painel, botoes, QuebraLegenda(nome),
                                    PosicaoGrade(n, porLinha, 75), QSize(74, 74));
        // M marks the counter page whatever the kind; on the tables page A is a kit and Q a
        // product. Since the numbering does not restart, three products and one kit give Q1, Q2,
        // Q3 and A4.
        b->setObjectName((balcao ? QStringLiteral("M")
                          : kit  ? QStringLiteral("A")
                                 : QStringLiteral("Q")) +
                         QString::number(n));
        if (kit) {
            b->setIcon(Kits->icon());
        } else {
            // Drops the icon inherited from the model, so a product without a usable picture shows
            // its caption alone. A missing file or a JPEG that does not load ends the same way.
            b->setIcon(QIcon());
            const QString arquivo = ArquivoImagem(CodigoSeisDigitos(codigo.trimmed()));
            if (!arquivo.isEmpty() && QFile::exists(arquivo)) {
                const QPixmap figura = CarregaJpeg(arquivo);
                if (!figura.isNull()) b->setIcon(QIcon(figura));
            }
        }
        CProd.acrescenta();
        // The asterisk tells a kit from a product with the same number: kit 12 is stored as *12,
        // and that is what the press later puts into the code field.
        CProd.define(QStringLiteral("codigo"), kit ? u'*' + codigo.trimmed() : codigo.trimmed());
        CProd.define(QStringLiteral("botao"), b->objectName());
        CProd.grava();
        // Both pages fill CProd: the button keeps its own code for when the other page refilled it.
        b->setProperty("codigo", CProd.texto(QStringLiteral("codigo")));
        // The page is decided when the button is made and captured with it, so the press needs no
        // check of which tab is showing.
        connect(b, &QToolButton::clicked, this, [this, b, balcao] {
            plat::ui::Guarda([this, b, balcao] { balcao ? mensProd2(b) : mensProd(b); });
        });
        lista << b;
    };
    for (const auto& l : produtos.linhas())
        acrescenta(l.at(0).toString(), l.at(1).toString(), false);
    for (const auto& l : kits.linhas()) acrescenta(l.at(0).toString(), l.at(1).toString(), true);
}

// "ESCREVER" first, then the category's complements; 199 at most.
void TFormBalcao::enchePainelComplementos(QScrollArea* painel, QVector<QToolButton*>& lista,
                                          const QString& grupo, bool comValor, bool balcao) {
    // Emptied together with the panel; the rows added below follow the order of the buttons.
    CAcomp.fecha();
    CAcomp.cria();
    limpaPainel(painel, lista);
    const int porLinha = BotoesPorLinha(LarguraProdutos, 66, 1);
    // Turns a count from 1 into a position. With four in a row, button 6 is in column 1 of row 1,
    // at (75, 31). Buttons of 74 by 30 leave a gap of one pixel.
    auto onde = [porLinha](int n) {
        return QPoint(((n - 1) % porLinha) * 75, ((n - 1) / porLinha) * 31);
    };
    auto liga = [this, balcao](QToolButton* b) {
        connect(b, &QToolButton::clicked, this, [this, b, balcao] {
            plat::ui::Guarda([this, b, balcao] { balcao ? mensAcomp2(b) : mensAcomp(b); });
        });
    };
    // X names belong to the counter page and E names to the tables page. The free-text button
    // takes number 1, so the complements start at 2.
    auto nome = [balcao](int n) {
        return (balcao ? QStringLiteral("X") : QStringLiteral("E")) + QString::number(n);
    };
    QToolButton* escrever = botaoToque(painel, botoes, kEscrever, onde(1), QSize(74, 30));
    escrever->setIcon(QIcon());
    escrever->setObjectName(nome(1));
    liga(escrever);
    lista << escrever;
    CAcomp.acrescenta();
    CAcomp.define(QStringLiteral("codigo"), kEscrever);
    CAcomp.define(QStringLiteral("botao"), escrever->objectName());
    // The free-text entry has no price of its own: the value is typed in its window when the
    // button is pressed.
    CAcomp.define(QStringLiteral("Valor"), 0.0);
    CAcomp.define(QStringLiteral("Cod"), 0);
    CAcomp.grava();

    const auto linhas = Logon().executa(
        QStringLiteral("select NOME, VALOR, CODIGO from COMPLEMENTO where ") +
            FiltroGrupo(QStringLiteral("GRUPO"), grupo) + QStringLiteral(" order by ID"),
        ParametroGrupo(grupo));
    // Starts at 1 because the free-text button already holds the first place.
    int n = 1;
    for (const auto& l : linhas.linhas()) {
        if (++n > kMaxBotoes) break;
        const QString nomeComp = l.at(0).toString();
        const double valor = l.at(1).toDouble();
        // The price is added on a second line only when asked for and above zero, so free
        // complements show just their name.
        const QString legenda =
            comValor && valor > 0 ? nomeComp + QStringLiteral("\rR$") + Preco(valor) : nomeComp;
        QToolButton* b = botaoToque(painel, botoes, legenda, onde(n), QSize(74, 30));
        b->setIcon(QIcon());
        b->setObjectName(nome(n));
        liga(b);
        lista << b;
        CAcomp.acrescenta();
        CAcomp.define(QStringLiteral("codigo"), nomeComp);
        CAcomp.define(QStringLiteral("botao"), b->objectName());
        CAcomp.define(QStringLiteral("Valor"), valor);
        // The complement code is kept only when the tables page fills by category. The counter
        // page and the searches pass comValor as true and store 0.
        const int cod = !balcao && !comValor ? l.at(2).toInt() : 0;
        if (!balcao && !comValor) CAcomp.define(QStringLiteral("Nome"), nomeComp);
        CAcomp.define(QStringLiteral("Cod"), cod);
        CAcomp.grava();
        // The press handlers read the price and code from the button, so a later refill of CAcomp
        // by the other page does not affect them.
        b->setProperty("valor", valor);
        b->setProperty("cod", cod);
    }
}

void TFormBalcao::mensGrupo(QAbstractButton* botao) {
    // The code the button carries: two categories may wrap to the same caption.
    const QVariant codigo = botao->property("codigo");
    // A button without a code gives an empty category, which the filter turns into the products
    // that have none.
    const QString grupo = codigo.isValid() ? codigo.toString() : QString();
    enchePainelProdutos(ScrollBox6, BotoesProd, grupo, false);
    enchePainelComplementos(ScrollBox5, BotoesAcomp, grupo, false, false);
}

void TFormBalcao::mensGrupo2(QAbstractButton* botao) {
    TTabela& t = Tabela();
    // The tables are opened on first use; TabProd has to be open for the filtra call at the end.
    if (!t.TabTipos.ativo()) t.TabTipos.abre();
    if (!TabProd.ativo()) TabProd.abre();
    const QVariant codigo = botao->property("codigo");
    const QString grupo = codigo.isValid() ? codigo.toString() : QString();
    enchePainelProdutos(ScrollBox10, BotoesProd2, grupo, true);
    enchePainelComplementos(ScrollBox9, BotoesAcomp2, grupo, true, true);
    TabProd.filtra(false);
}

void TFormBalcao::SpeedButton26Click() {
    pesquisaProdutos(Edit15, ScrollBox6, BotoesProd, ScrollBox5, BotoesAcomp, false);
}

void TFormBalcao::pesquisaProdutos(QLineEdit* texto, QScrollArea* produtos,
                                   QVector<QToolButton*>& lista, QScrollArea* complementos,
                                   QVector<QToolButton*>& listaComplementos, bool balcao) {
    // Search by part of the name, for either page. It fills the same table and panel as a category
    // press, but looks at products alone, not at kits.
    CProd.fecha();
    CProd.cria();
    assentaPaginas();
    limpaPainel(produtos, lista);
    // Typing " piz " searches for "%piz%". An empty field becomes "%%", which matches any name
    // that is not null, so the first 200 products by name appear. The field is read before it is
    // cleared on the next line.
    const QString padrao = u'%' + texto->text().trimmed() + u'%';
    texto->clear();
    const auto linhas = Logon().executa(
        QStringLiteral("select CODIGO, NOME, CLASSE from PRODUTOS where NOME like ? order by NOME"),
        {padrao});
    const int porLinha = BotoesPorLinha(produtos->viewport()->width(), 75, 1);
    QString grupo;
    int n = 0;
    for (const auto& l : linhas.linhas()) {
        // The first product found decides which complements are offered. If it has no category, or
        // nothing is found, the complements without a group are listed.
        if (n == 0 && !l.at(2).isNull()) grupo = l.at(2).toString();
        if (++n > kMaxBotoes) break;
        const QString nome = l.at(1).toString();
        // The name is cut into two pieces of 15 characters before wrapping, so what lies beyond
        // the thirtieth is not shown.
        QToolButton* b =
            botaoToque(produtos, botoes, QuebraLegenda(nome.left(15) + u'\r' + nome.mid(15, 15)),
                       PosicaoGrade(n, porLinha, 75), QSize(74, 74));
        b->setIcon(QIcon());
        const QString arquivo = ArquivoImagem(CodigoSeisDigitos(l.at(0).toString().trimmed()));
        if (!arquivo.isEmpty() && QFile::exists(arquivo)) {
            const QPixmap figura = CarregaJpeg(arquivo);
            if (!figura.isNull()) b->setIcon(QIcon(figura));
        }
        // Here A does not mean a kit, as it does when filling by category. The press goes by the
        // "codigo" property, so the letter does not change what is ordered.
        b->setObjectName((balcao ? QStringLiteral("M") : QStringLiteral("A")) + QString::number(n));
        CProd.acrescenta();
        CProd.define(QStringLiteral("codigo"), l.at(0).toString().trimmed());
        CProd.define(QStringLiteral("botao"), b->objectName());
        CProd.grava();
        b->setProperty("codigo", CProd.texto(QStringLiteral("codigo")));
        connect(b, &QToolButton::clicked, this, [this, b, balcao] {
            plat::ui::Guarda([this, b, balcao] { balcao ? mensProd2(b) : mensProd(b); });
        });
        lista << b;
    }
    // Complements come last, once the loop has settled the category, and show their prices on both
    // pages.
    enchePainelComplementos(complementos, listaComplementos, grupo, true, balcao);
}

// Puts the product of the pressed button into the tables page as if its code had been typed. A
// button without a code does nothing.
void TFormBalcao::mensProd(QAbstractButton* botao) {
    const QString codigo = botao->property("codigo").toString();
    if (codigo.isEmpty()) return;
    Edit3->setText(codigo);
    plat::ui::Foca(Edit3);
    // The code field's exit (the look-up) and entry, as if the focus passed through it.
    Edit3Exit();
    Edit3Enter();
    // Asked after Edit3Exit, because the look-up must have run for the new code; a pizza then
    // needs the size box.
    if (ehPizza()) {
        Label27->show();
        ComboBox1->show();
    }
    // The focus is requested again for later, so that it ends in the code field whatever the steps
    // above did with it.
    plat::ui::FocaDepois(Edit3);
}

// The counter page's version: the new product starts with no complement text and a complement
// total of zero, since mensAcomp2 adds to both.
void TFormBalcao::mensProd2(QAbstractButton* botao) {
    const QString codigo = botao->property("codigo").toString();
    if (codigo.isEmpty()) return;
    Edit16->setText(codigo);
    plat::ui::Foca(Edit16);
    Edit28->clear();
    Label78->setText(QStringLiteral("0,00"));
    // Moving on from Edit16 makes that field lose the focus, so actions tied to leaving it see the
    // new code.
    plat::ui::Foca(Edit28);
}

void TFormBalcao::mensAcomp(QAbstractButton* botao) {
    // The list of complements is created with the first one chosen and added to after that.
    if (!Acompanha.ativo()) Acompanha.cria();
    if (balcao::Legenda(botao) == kEscrever) {
        TFormEscrever escrever(this);
        // Cancelling the window leaves the item, its kitchen and the list as they were.
        if (plat::ui::ExecutaModal(escrever) != QDialog::Accepted) return;
        acrescentaComplemento(QString(), escrever.Edit1->text().left(20), escrever.valor(), 0);
    } else {
        // ACOMPMESA.PRODUTO holds 20: what is listed is what the kitchen gets.
        acrescentaComplemento(QString(), balcao::Legenda(botao).left(20),
                              botao->property("valor").toDouble(), botao->property("cod").toInt());
    }
    // An item set not to print in the kitchen is moved to kitchen 1 once it has a complement,
    // because the complement has to reach someone there.
    if (Edit6->text().trimmed() == CozinhaNaoImprime) Edit6->setText(QStringLiteral("1"));
    BotaoacompClick();
}

// On the counter page complements are kept as one text joined by slashes, with a running total
// beside it, not as rows. Choosing Bacon at 2.50 and then Ovo at 1.00 leaves "Bacon/Ovo" and a
// total of 3.50.
void TFormBalcao::mensAcomp2(QAbstractButton* botao) {
    // Trimmed first, so a field holding just blanks counts as empty and the text does not begin
    // with a slash.
    Edit28->setText(Edit28->text().trimmed());
    QString texto;
    double valor = 0;
    if (balcao::Legenda(botao) == kEscrever) {
        TFormEscrever escrever(this);
        if (plat::ui::ExecutaModal(escrever) != QDialog::Accepted) return;
        texto = escrever.Edit1->text();
        valor = escrever.valor();
    } else {
        texto = balcao::Legenda(botao);
        valor = botao->property("valor").toDouble();
    }
    Edit28->setText(Edit28->text().isEmpty() ? texto : Edit28->text() + u'/' + texto);
    // The label itself holds the sum so far. If its text cannot be read as a number, the total is
    // left alone although the complement text has been added.
    if (const auto total = plat::text::leFloat(Label78->text()))
        Label78->setText(Preco(*total + valor));
}

// Toggles the mark on the row the grid stands on, reached by a double click or the space bar.
// Without a list or rows there is nothing to toggle.
void TFormBalcao::MarcaComplemento() {
    if (!Acompanha.ativo() || Acompanha.vazio()) return;
    const bool marcado = Acompanha.texto(QStringLiteral("Marca")) == MarcaIngrediente;
    // The row is put into edit before the field is set and saved after it. The old mark is read
    // beforehand, so the change depends on the stored value.
    Acompanha.edita();
    Acompanha.define(QStringLiteral("Marca"), marcado ? QString() : MarcaIngrediente);
    Acompanha.grava();
}
