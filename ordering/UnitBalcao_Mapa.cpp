/*
 * Draws the map of comandas and the product group panels as grids of buttons, and answers a click
 * on the map. botaoMapa makes and places a button for both, and its callers keep the pointer in
 * the list that belongs to the panel. desenhaMapa rebuilds the page in view from a query, while
 * mostraNoMapa slips one new comanda into a page already drawn; the two must agree on order, pitch
 * and columns. A click goes to mensagem, which gets the comanda's number back from the button's
 * caption, so the caption's layout is part of the contract.
 */
#include "ordering/UnitBalcao.h"

#include "foundation/Config.h"
#include "foundation/Rotinas.h"
#include "foundation/UnitLogon.h"
#include "foundation/UnitTabela.h"
#include "ordering/UnitBalcao_Interno.h"
#include "platform/ui/Campos.h"
#include "platform/ui/Guarda.h"
#include "platform/ui/Mensagem.h"

#include <QCoreApplication>
#include <QFile>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QTabWidget>
#include <QToolButton>

#include <cmath>

// Buttons per row read the panels' widths: a page just made current must be laid out first.
void TFormBalcao::assentaPaginas() {
    // Delivers only the pending layout requests, for all widgets, and leaves other queued events
    // waiting, so no click is handled in the middle of a redraw.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
}

// The buttons are destroyed at once, so no pointer to one may be used afterwards. The content goes
// back to zero size because botaoMapa only ever enlarges it, and a shorter map would otherwise
// keep the old scroll area.
void TFormBalcao::limpaPainel(QScrollArea* painel, QVector<QToolButton*>& lista) {
    qDeleteAll(lista);
    lista.clear();
    painel->widget()->resize(0, 0);
}

// Places count from 1. passo is the distance between places and lado the button's side, so 66 and
// 65 leave a gap of one pixel. The panel's content owns the button as its parent; adding it to a
// list and connecting it are left to the caller.
QToolButton* TFormBalcao::botaoMapa(QScrollArea* painel, const QToolButton* modelo,
                                    const QString& legenda, int n, int porLinha, int passo,
                                    int lado) {
    auto* b = new QToolButton(painel->widget());
    b->setFixedSize(lado, lado);
    b->setFont(modelo->font());
    b->setToolButtonStyle(modelo->toolButtonStyle());
    b->setIcon(modelo->icon());
    b->setIconSize(modelo->iconSize());
    plat::ui::SemFoco(b);
    balcao::DefineLegenda(b, legenda);
    const QPoint p = PosicaoGrade(n, porLinha, passo);
    b->move(p);
    QWidget* conteudo = painel->widget();
    // Grows the content just enough for this button: at x 132 with a pitch of 66, the width
    // becomes at least 198.
    conteudo->resize(std::max(conteudo->width(), p.x() + passo),
                     std::max(conteudo->height(), p.y() + passo));
    // A child added to a parent that is already visible stays hidden until it is shown.
    b->show();
    return b;
}

namespace {

// What the map shows of a comanda: MESA, STATUS, EDELY and the customer's name.
const QString SqlMapa = QStringLiteral(
    "select c.MESA, c.STATUS, c.EDELY, (select first 1 k.NOME from CLIENTES k where k.CODIGO = "
    "c.CLIENTE) as NOME from CABMESA c");

// Relies on the column order of SqlMapa, where EDELY is the third column.
bool ehDelivery(const QVector<QVariant>& linha) {
    return linha.at(2).toString() == QStringLiteral("S");
}

QString numeroDoBotao(const QToolButton* b) {
    return balcao::Legenda(b).section(QChar('\n'), 0, 0).trimmed();
}

}  // namespace

// Makes the button of one comanda row for the given page: 2 is delivery, with number and customer,
// while 0 and 1 show the number alone. The model button gives the look for open or closed.
QToolButton* TFormBalcao::botaoComanda(int pagina, const QVector<QVariant>& l, int n,
                                       int porLinha) {
    const bool fechada = l.at(1).toInt() == 1;
    QToolButton* b = nullptr;
    if (pagina == 2) {
        // mensagem looks for this line break pair to cut the number off again. The name is limited
        // to nine characters, so "Bar da Praia" shows as "Bar da Pr".
        const QString legenda = l.at(0).toString().trimmed() + QStringLiteral("\n\r") +
                                l.at(3).toString().left(9).trimmed();
        b = botaoMapa(ScrollBox12, fechada ? DeliveryEntrega : Delivery, legenda, n, porLinha, 76,
                      75);
    } else {
        b = botaoMapa(pagina == 0 ? ScrollBox3 : ScrollBox2, fechada ? BtFechado : BtOcupado,
                      l.at(0).toString().trimmed(), n, porLinha, 66, 65);
    }
    // The guard is there because an exception must not escape from a slot into Qt's event loop.
    connect(b, &QToolButton::clicked, this,
            [this, b] { plat::ui::Guarda([this, b] { mensagem(b); }); });
    return b;
}

plat::db::Resultado balcao::ComandasDoMapa(plat::db::Conexao& c) {
    return c.executa(SqlMapa + QStringLiteral(" order by c.MESA"));
}

// Blank comandas are deleted before the query so that they take no button. A failure of that
// deletion does not stop the map from being drawn.
void TFormBalcao::BitBtn24Click() {
    plat::ui::IgnoraFalha("blank comandas are removed again at the next redraw", [&] {
        Logon().executa(QStringLiteral("delete from CabMesa where Mesa = ''"));
    });
    desenhaMapa(balcao::ComandasDoMapa(Logon()));
}

// Empties all three lists but fills only the page in view, so the lists of the other pages stay
// empty until they are drawn in their turn.
void TFormBalcao::desenhaMapa(const plat::db::Resultado& comandas) {
    assentaPaginas();
    limpaPainel(ScrollBox3, BotoesMesa);
    limpaPainel(ScrollBox2, BotoesTouch);
    limpaPainel(ScrollBox12, BotoesDelivery);
    const auto& linhas = comandas.linhas();
    const int pagina = PageControl2->currentIndex();
    if (pagina == 0 || pagina == 1) {
        QScrollArea* painel = pagina == 0 ? ScrollBox3 : ScrollBox2;
        QVector<QToolButton*>& lista = pagina == 0 ? BotoesMesa : BotoesTouch;
        const int porLinha = BotoesPorLinha(painel->viewport()->width(), 66, pagina == 0 ? 1 : 0);
        int n = 0;
        // n advances only for comandas that are shown, so the deliveries skipped here leave no
        // holes in the grid.
        for (const auto& l : linhas) {
            if (ehDelivery(l)) continue;
            lista << botaoComanda(pagina, l, ++n, porLinha);
        }
        // Pads the page with free places up to PosicoesMapa. With that many comandas or more, none
        // is added and the map simply gets longer.
        while (n < PosicoesMapa) {
            lista << botaoMapa(painel, btlivre, QStringLiteral("."), ++n, porLinha, 66, 65);
            connect(lista.back(), &QToolButton::clicked, this,
                    [this, b = lista.back()] { plat::ui::Guarda([this, b] { mensagem(b); }); });
        }
    } else if (pagina == 2) {
        const int porLinha = BotoesPorLinha(ScrollBox12->viewport()->width(), 76, 1);
        int n = 0;
        for (const auto& l : linhas)
            if (ehDelivery(l)) BotoesDelivery << botaoComanda(pagina, l, ++n, porLinha);
    }
}

// Adds one comanda to the page in view without redrawing it. It does not check for an existing
// button, so the caller must first make sure with NoMapa that there is none.
void TFormBalcao::mostraNoMapa(const QString& mesa) {
    const int pagina = PageControl2->currentIndex();
    if (pagina < 0 || pagina > 2) return;
    QVector<QToolButton*>& lista =
        pagina == 0 ? BotoesMesa : (pagina == 1 ? BotoesTouch : BotoesDelivery);
    // A table map is never empty once drawn: an empty one is not shown.
    if (pagina != 2 && lista.isEmpty()) return;
    const auto r = Logon().executa(SqlMapa + QStringLiteral(" where c.MESA = ?"), {mesa});
    // A delivery does not belong on a table page, nor a table on the delivery page; it will appear
    // when its own page is drawn.
    if (r.vazio() || ehDelivery(r.linha(0)) != (pagina == 2)) return;
    QScrollArea* painel = pagina == 0 ? ScrollBox3 : (pagina == 1 ? ScrollBox2 : ScrollBox12);
    const int passo = pagina == 2 ? 76 : 66;
    // Pitch and last argument must be the same as in desenhaMapa, or the moved buttons would fall
    // into other columns than the ones left in place.
    const int porLinha = BotoesPorLinha(painel->viewport()->width(), passo, pagina == 1 ? 0 : 1);
    // Before the first free place or the first greater number, as the map's order has it.
    const QString numero = r.linha(0).at(0).toString().trimmed();
    // Numbers are compared as text, so "10" comes before "2". With buttons 1, 3 and a free one,
    // comanda 2 stops at the 3: lugar is 1, the new button takes place 2 and the 3 moves on to
    // place 3.
    int lugar = 0;
    while (lugar < lista.size()) {
        const QString outro = numeroDoBotao(lista[lugar]);
        if (outro == QStringLiteral(".") || outro > numero) break;
        ++lugar;
    }
    lista.insert(lugar, botaoComanda(pagina, r.linha(0), lugar + 1, porLinha));
    // The map keeps its number of places: one free place fewer.
    if (pagina != 2 && lista.size() > PosicoesMapa && numeroDoBotao(lista.back()) == ".") {
        delete lista.back();
        lista.removeLast();
    }
    // Starts after the new button, which botaoComanda has already placed.
    for (int i = lugar + 1; i < lista.size(); ++i)
        lista[i]->move(PosicaoGrade(i + 1, porLinha, passo));
    QWidget* conteudo = painel->widget();
    const QPoint ultimo = PosicaoGrade(int(lista.size()), porLinha, passo);
    conteudo->resize(std::max(conteudo->width(), ultimo.x() + passo),
                     std::max(conteudo->height(), ultimo.y() + passo));
}

// Brings the clicked comanda to the screen. The number goes into Edit1 before AtuaMesaClick, and
// the header is then narrowed to that comanda; if it exists, AtuaMesaClick runs again with that
// header loaded.
void TFormBalcao::mensagem(QAbstractButton* botao) {
    TTabela& t = Tabela();
    travaItens(false);
    const QString legenda = balcao::Legenda(botao);
    // A carriage return marks a delivery caption. For "45", line feed, carriage return and a name,
    // it is found at index 3 and the line feed at 2, so the first two characters, "45", are kept.
    // Other captions are just trimmed.
    const int cr = legenda.indexOf(QChar('\r'));
    QString numero =
        cr >= 0 ? legenda.left(legenda.lastIndexOf(QChar('\n'), cr)) : legenda.trimmed();
    const QString limpo = numero.trimmed();
    // A free place has no comanda, so the number is emptied and the screen opens without one.
    if (limpo == QStringLiteral("Livre") || limpo == QStringLiteral("LIVRE") ||
        limpo == QStringLiteral("."))
        numero.clear();
    Edit1->setText(numero);
    AtuaMesaClick();
    try {
        SoComanda(t, numero, DaComanda::Cabecalho);
        t.TabMesa.filtra(false);
    } catch (const std::exception&) {
        // Puts the header table back on its standard query, so that the failed filter does not
        // stay in place for whoever uses the table next.
        t.TabCabMesa.fecha();
        t.TabCabMesa.defineSql(TTabela::SqlTabCabMesa);
        t.TabCabMesa.abre();
        plat::ui::ShowMessage(QStringLiteral("  nome da mesa não é valido. ") + numero);
        return;
    }
    Label37->setText(QStringLiteral("0,00"));
    Label5->setText(FormataNumero(QStringLiteral("##0.00"), 12, 0));
    if (!t.TabCabMesa.vazio()) AtuaMesaClick();
    Edit2->clear();
    plat::ui::Foca(Edit1);
}

// Fills one of two group panels from TabTipos. For ScrollBox7 the columns follow the panel's width
// and CGrupo is rebuilt along with the buttons; the other panel has six fixed columns and leaves
// CGrupo alone. The table's cursor is moved and ends past the last group.
void TFormBalcao::MontaGrupos(QScrollArea* painel) {
    TTabela& t = Tabela();
    const bool tocavel = painel == ScrollBox7;
    QVector<QToolButton*>& lista = tocavel ? BotoesGrupo : BotoesGrupo2;
    assentaPaginas();
    limpaPainel(painel, lista);
    if (tocavel) t.CGrupo.cria();
    t.TabTipos.filtra(false);
    if (!t.TabTipos.ativo()) t.TabTipos.abre();
    const int porLinha = tocavel ? BotoesPorLinha(painel->viewport()->width(), 75, 1) : 6;
    int n = 0;
    for (t.TabTipos.primeiro(); !t.TabTipos.fim(); t.TabTipos.proximo()) {
        const QString legenda = QuebraLegenda(t.TabTipos.texto(QStringLiteral("NOME")));
        const qlonglong codigo = t.TabTipos.inteiro(QStringLiteral("CODIGO"));
        QToolButton* b = botaoMapa(painel, botoes, legenda, ++n, porLinha, 75, 74);
        // Removes the icon copied from the model button, so a group without a picture shows only
        // its caption.
        b->setIcon(QIcon());
        // The code is padded to six digits, so group 12 looks for G000012.jpg in the images
        // folder.
        const QString arquivo =
            PastaImagens() + QStringLiteral("/G") +
            FormataNumero(QStringLiteral("000000"), 6, double(codigo)).trimmed() +
            QStringLiteral(".jpg");
        if (QFile::exists(arquivo)) {
            const QPixmap figura = CarregaJpeg(arquivo);
            // A file that exists but cannot be read as an image leaves the button with its caption
            // only.
            if (!figura.isNull()) {
                b->setIcon(QIcon(figura));
                b->setIconSize(QSize(48, 40));
            }
        }
        // The group's code travels on the button itself, because the click handlers receive
        // nothing but the button.
        b->setProperty("codigo", codigo);
        connect(b, &QToolButton::clicked, this, [this, b, tocavel] {
            plat::ui::Guarda([this, b, tocavel] { tocavel ? mensGrupo(b) : mensGrupo2(b); });
        });
        lista << b;
        if (tocavel) {
            t.CGrupo.acrescenta();
            t.CGrupo.define(QStringLiteral("Codigo"), QString::number(codigo));
            t.CGrupo.define(QStringLiteral("Botao"), legenda);
            t.CGrupo.grava();
        }
    }
}
