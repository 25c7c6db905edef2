/*
 * Launches a typed order line onto a comanda and gets its kitchen ticket out, either at launch or
 * later for the whole comanda. SpeedButton22Click drives the launch: it settles a launch left in
 * doubt, completes the line from the product table, has cozinhaNoLancamento build the ticket,
 * stores the item through LancaItem and prints after that. reiniciaLancamento and prontoParaLancar
 * then bring the screen to the next line. BitBtn1wwClick prints from the stored rows instead,
 * kitchen by kitchen. The steps share the form's edits and labels and the TabCabMesa header row,
 * so their order matters: several of them rewrite a field that a later one reads.
 */
#include "ordering/UnitBalcao.h"

#include "checkout/VendasPendentes.h"
#include "foundation/Config.h"
#include "foundation/Globais.h"
#include "foundation/Impressao.h"
#include "foundation/OpcoesVenda.h"
#include "foundation/Rotinas.h"
#include "foundation/UnitLogon.h"
#include "foundation/UnitTabela.h"
#include "ordering/Lancamento.h"
#include "ordering/UnitBalcao_Interno.h"
#include "platform/text/Datas.h"
#include "platform/text/Numeros.h"
#include "platform/ui/Campos.h"
#include "platform/ui/Guarda.h"
#include "platform/ui/Mensagem.h"

#include <QComboBox>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QTime>
#include <QTimer>
#include <QToolButton>

#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>

using plat::text::TipoNumero;

namespace {

// Rebuilding the time from its three parts drops the milliseconds, so 14:05:09.730 is stored as
// 14:05:09.
QTime Agora() {
    const QTime t = QTime::currentTime();
    return QTime(t.hour(), t.minute(), t.second());
}

}  // namespace

// Builds the ticket header from the TabCabMesa row when one is loaded, so that row must already be
// the wanted comanda. With no row, the comanda is what was typed in Edit1, and the delivery flag
// and customer stay unset.
CabecalhoCozinha TFormBalcao::cabecalhoCozinha(int pedido) {
    TTabela& t = Tabela();
    CabecalhoCozinha c;
    c.empresa = NomeEmpresa;
    c.pedido = pedido;
    const bool achou = t.TabCabMesa.ativo() && !t.TabCabMesa.vazio();
    c.mesa = achou ? t.TabCabMesa.texto(QStringLiteral("MESA")) : Edit1->text().trimmed();
    c.delivery = achou && t.TabCabMesa.texto(QStringLiteral("EDELY")) == QStringLiteral("S");
    if (c.delivery) c.cliente = t.TabCabMesa.texto(QStringLiteral("NomeCliente"));
    c.garcom = Edit2->text().trimmed();
    // A code with no staff row prints without a name.
    if (const auto n = plat::text::leInteiro(c.garcom))
        c.nomeGarcom =
            Logon()
                .executa(QStringLiteral("select NOME from VENDEDOR where CODIGO = ?"), {*n})
                .primeiro("NOME")
                .toString();
    c.quando = QDateTime::currentDateTime();
    return c;
}

// Builds the ticket and the monitor's row from the fields on screen but sends neither: printer
// outputs are returned and the monitor row goes out through the parameter, for the caller to tie
// to the item. Each call takes a new order number, so it must run once per launch.
QVector<SaidaPendente> TFormBalcao::cozinhaNoLancamento(int lancamento,
                                                        QVector<ItemMonitor>& monitor) {
    BufferImpressao ticket;
    PreparaBuffer(ticket, Chamador::PedidoCozinha);
    const int pedido = TomaNumeroPedido();
    const double quant = plat::text::converteNumero(TipoNumero::Quantidade, Edit4->text());
    // The quantity is written back in the kitchen's format, and both the monitor row and the
    // stored item parse it again from Edit4. Ticket, monitor and item therefore start from the
    // same text.
    Edit4->setText(QuantidadeCozinha(quant));

    QVector<EntradaComplemento> lista = complementos();
    QStringList nomes;
    for (const EntradaComplemento& e : lista) nomes << e.produto.left(28).trimmed();
    // For a pizza, the combo's text goes before the product name: its first character is skipped
    // and up to 15 of the following ones are kept.
    const QString nome = ehPizza()
                             ? ComboBox1->currentText().mid(1, 15).trimmed() + u' ' + Label9->text()
                             : Label9->text();
    const CabecalhoCozinha c = cabecalhoCozinha(pedido);
    for (const QString& l : TicketLancamento(c, Edit4->text(), nome, lista)) ticket.adiciona(l);
    AcrescentaAvanco(ticket, Chamador::PedidoCozinha);

    ItemMonitor item;
    item.mesa = c.mesa;
    item.garcom = c.garcom;
    item.caixa = NumCaixa;
    item.produto = Label9->text().left(28);
    item.quant = plat::text::converteNumero(TipoNumero::Quantidade, Edit4->text());
    item.complemento = TextoComplementos(nomes).left(28);
    // The same number is stored in the item as pedidoCozinha, which ties the monitor row to its
    // item.
    item.idMesa = lancamento;
    const int cozinha = Edit6->text().trimmed().toInt();
    // The monitor's row goes in the item's own transaction: the kitchen sees every item that
    // stands and none that does not, whatever the connection meets after the commit.
    QVector<SaidaPendente> saidas;
    for (const SlotImpressora slot : SlotsCozinha(cozinha)) {
        if (DestinoMonitor(slot)) {
            // Assigned rather than appended, so a kitchen with more than one monitor slot still
            // gives a single row.
            monitor = {item};
        } else {
            // Named by its kitchen and slip, so the cashier can tell which order to repeat.
            saidas << SaidaPendente{QStringLiteral("Pedido da cozinha %1, comanda %2")
                                        .arg(slot - ImpressoraCozinha1 + 1)
                                        .arg(c.mesa),
                                    Chamador::PedidoCozinha, slot, ticket.tamanhoFonte,
                                    ticket.linhas()};
        }
    }
    return saidas;
}

// Launches the line on screen. Nothing is written for it before the doubt is settled, the product
// found, the waiter known and the comanda open. Once the item is stored, the fields are cleared
// first, then the screen catches up, then the ticket prints.
void TFormBalcao::SpeedButton22Click() {
    TTabela& t = Tabela();
    if (NumCaixa == 0) {
        plat::ui::ShowMessage(QStringLiteral(" Caixa Fechado   "));
        return;
    }
    // A launch left in doubt is looked up by its key before anything more is written: its item is
    // never written twice.
    if (lancamentoEmDuvida_) {
        // Three answers are possible: no value means the server could not tell, so the doubt is
        // kept and nothing is launched; true means the item was stored; false means it was not.
        const auto lancado = LancadoNaQueda(Logon(), lancamentoEmDuvida_->id);
        if (!lancado) {
            plat::ui::ShowMessage(plat::db::MsgGravacaoIncerta);
            return;
        }
        // The member is emptied as the copy is taken, so a doubt that has its answer is handled
        // once and does not hold up later launches.
        const LancamentoEmAberto emDuvida = *std::exchange(lancamentoEmDuvida_, std::nullopt);
        // Its kitchen ticket prints once it stands, before the words; not written, it goes.
        VendasPendentes::instancia().lancamentoApurado(emDuvida.id, *lancado);
        // When the item was not stored, the code goes on and launches the line now on screen as a
        // new item. The same happens when it was stored but the screen already holds another
        // comanda or product.
        if (*lancado) {
            plat::ui::ShowMessage(MsgItemLancadoNaQueda);
            // The line it was launched from is done; one typed since goes on.
            if (Edit1->text().trimmed() == emDuvida.mesa && Edit3->text() == emDuvida.codigo) {
                Edit3->clear();
                Edit5->clear();
                Edit4->setText(QStringLiteral("1"));
                reiniciaLancamento(true);
                return;
            }
        }
    }
    // One of these idle texts in the label means no product was looked up for the typed code, so
    // the name and price are fetched here. Any other text is taken as a product already chosen,
    // and its price in Edit5 is kept.
    if (Label9->text().startsWith(QStringLiteral("Digite 0")) ||
        Label9->text() == NomeProdutoOcioso) {
        const QString codigo = CodigoSeisDigitos(Edit3->text());
        Edit3->setText(codigo);
        if (!TabProd.ativo()) TabProd.abre();
        if (!TabProd.localiza(QStringLiteral("CODIGO"), codigo)) {
            plat::ui::FocaDepois(Edit3);
            plat::ui::ShowMessage(QStringLiteral("  Produto não Localizado  "));
            return;
        }
        Label9->setText(TabProd.texto(QStringLiteral("NOME")));
        Edit5->setText(plat::text::formataFloat(QStringLiteral("0.00"), precoProduto()));
    }

    // Goes from the last row to the first because deleting a row shifts the ones after it. vaiPara
    // counts from 1, so with three rows it visits 3, 2 and 1, and each deletion moves only rows
    // already seen.
    for (int i = Acompanha.linhasVisiveis() - 1; i >= 0; --i) {
        Acompanha.vaiPara(i + 1);
        if (Acompanha.texto(QStringLiteral("Marca")) == MarcaIngrediente) Acompanha.exclui();
    }
    BotaoacompClick();
    const auto preco = plat::text::leDinheiro(Edit5->text());
    const auto extra = plat::text::leDinheiro(Label77->text());
    // The extras go into the unit price: 20.00 with 3.50 of extras becomes 23.50 in Edit5, which
    // is the value stored with the item. If either text is not a number, the price stays as typed.
    if (preco && extra) Edit5->setText(plat::text::textoFloat(*preco + *extra));

    Label27->hide();
    ComboBox1->hide();
    // A kitchen that is not a number is replaced by the code for no printing, so the item is still
    // launched but makes no ticket.
    if (!plat::text::leInteiro(Edit6->text())) Edit6->setText(CozinhaNaoImprime);
    Edit5Enter();
    // With waiter passwords only a confirmed waiter launches: no default waiter.
    if (Opcoes().senhaGarcom && !plat::text::leInteiro(Edit2->text())) {
        plat::ui::ShowMessage(QStringLiteral("informar um garcon"));
        plat::ui::FocaDepois(Edit1);
        return;
    }
    // Without waiter passwords, a blank or non-numeric waiter becomes 1. The number is written
    // back to Edit2 because the ticket header reads the waiter from there, while the item takes
    // this variable.
    const int vendedor = plat::text::leInteiro(Edit2->text()).value_or(1);
    Edit2->setText(QString::number(vendedor));

    const QString mesa = Edit1->text().trimmed();
    // The header the screen holds for this comanda stands for it: the launch's own locked read
    // refuses one closed or gone since.
    if (mesa.isEmpty() || !t.TabCabMesa.ativo() || t.TabCabMesa.vazio() ||
        t.TabCabMesa.texto(QStringLiteral("MESA")).trimmed() != mesa)
        leComanda(Edit1->text());
    // The empty test comes first so that STATUS is read only from an existing row. Comanda 0 takes
    // no items either.
    const bool barrada = t.TabCabMesa.vazio() ||
                         t.TabCabMesa.inteiro(QStringLiteral("STATUS")) == ComandaFechada ||
                         Edit1->text() == QStringLiteral("0");
    if (!barrada) {
        if (mesa.isEmpty()) {
            plat::ui::ShowMessage(
                QStringLiteral("|             Mesa/Comanda não selecionada           |"));
        } else if (Edit3->text().trimmed().isEmpty()) {
            plat::ui::ShowMessage(
                QStringLiteral("|             Produto não selecionado           |"));
        } else {
            const QString cozinha = Edit6->text().trimmed();
            // The range is compared as text, where "12" sorts right after "1", so the length test
            // is what keeps longer codes out. The last condition lets the settings turn off
            // tickets at launch.
            const bool naCozinha = cozinha.size() == 1 && cozinha >= QStringLiteral("1") &&
                                   cozinha <= CozinhaDupla && PedidoCozinhaNoLancamento();
            ItemLancado item;
            // Taken before the ticket is built, because the monitor row must carry it. Zero marks
            // an item with no kitchen order.
            item.pedidoCozinha = naCozinha ? NovoId(QStringLiteral("MESA")) : 0;
            // The ticket is made from the line as typed, kept before the item's commit and
            // printed once the item is stored, as a sale's outputs are.
            VendaPendente pendente;
            if (naCozinha) pendente.saidas = cozinhaNoLancamento(item.pedidoCozinha, item.monitor);

            // TabProd may be standing on another product, for example when the name came from
            // elsewhere than the lookup above. Its JUNTAR flag counts only if its code is the one
            // being launched.
            const bool doProduto =
                TabProd.ativo() && !TabProd.vazio() &&
                TabProd.texto(QStringLiteral("CODIGO")).trimmed() == Edit3->text().trimmed();
            item.separado =
                doProduto && TabProd.texto(QStringLiteral("JUNTAR")) == QStringLiteral("S");
            item.mesa = mesa;
            item.codigo = Edit3->text();
            item.nome = NomeLancado(Label9->text(), ComboBox1->currentText(), ehPizza());
            // Read after the ticket was built, since that step rewrites Edit4. Reading it earlier
            // could store a quantity that differs from the printed one.
            item.quant = plat::text::converteNumero(TipoNumero::Quantidade, Edit4->text());
            item.valor = plat::text::converteNumero(TipoNumero::Dinheiro, Edit5->text());
            item.cozinha = cozinha;
            item.vendedor = vendedor;
            item.carimbaGarcom = naCozinha;
            item.hora = Agora();
            item.complementos = complementos();
            pendente.mesas = {mesa};
            pendente.item = item.nome;
            RegistroVenda registro;
            // Left empty when there is nothing to print, as with an item shown only on the
            // monitor, whose row is stored with the item itself. It captures locals by reference,
            // so it must not be kept beyond the LancaItem call.
            std::function<void(int)> guarda;
            if (!pendente.saidas.isEmpty())
                guarda = [&](int id) {
                    // The launch's id is handed over only inside LancaItem, so it is filled in
                    // here, just before the record is written.
                    pendente.lancamento = id;
                    registro.antesDoCommit(pendente, MarcaVenda{NomeDoBanco(Logon())});
                };
            // Every catch below returns or rethrows, so after the try block this holds the stored
            // row and can be dereferenced.
            std::optional<LinhaGrade> lancada;
            try {
                lancada = LancaItem(Logon(), item, guarda);
            } catch (const LancamentoEmDuvida& e) {
                // Told as in doubt; the screen shows the slip as it stands once it can. Its
                // ticket waits with it.
                registro.deixa();
                // Comanda and code are kept beside the id so that the next press can tell whether
                // the screen still shows this same line.
                lancamentoEmDuvida_ = LancamentoEmAberto{mesa, item.codigo, e.id()};
                atualizaQuandoPuder();
                throw;
            } catch (const VendaRecusada& e) {
                // A refusal leaves the typed line on screen, so the operator can correct it and
                // launch again.
                registro.descarta();
                plat::ui::ShowMessage(e.texto());
                return;
            } catch (const ComandaBarrada&) {
                // Here the comanda itself no longer takes items, so the screen and the map are
                // read again to show its present state.
                registro.descarta();
                reiniciaLancamento(true);
                return;
            } catch (...) {
                registro.descarta();
                throw;
            }

            // Cleared as soon as the item is stored and before any further read, so that an error
            // below does not leave the same line ready to be launched twice.
            Edit3->clear();
            Edit5->clear();
            Edit4->setText(QStringLiteral("1"));
            // The comanda is not read again: the grid takes the stored row. The map only gains
            // its button when it has none. The item stands whatever these reads meet: a loss
            // leaves the screen to catch up once the server answers, with nothing to tell.
            try {
                // The waiter is passed only when the launch stamped it on the header; 0 tells the
                // screen to keep the waiter the header already shows.
                reiniciaLancamento(false, &*lancada, item.carimbaGarcom ? vendedor : 0);
                if (!NoMapa(mesa)) mostraNoMapa(mesa);
            } catch (const plat::db::Erro& e) {
                // Only a lost connection is absorbed. Any other database error goes up to the
                // caller, though the item is already stored by then.
                if (!e.servidorInacessivel()) throw;
                prontoParaLancar();
                atualizaQuandoPuder();
            }
            // A failed print is shown and the item keeps its kitchen mark: F4 and F6 print it.
            std::vector<std::exception_ptr> falhas;
            registro.imprime(falhas);
            // Each failure is rethrown inside its own guard, so one failed printer does not hide
            // the message about the next.
            for (const std::exception_ptr& f : falhas)
                plat::ui::Guarda([&f] { std::rethrow_exception(f); });
            return;
        }
    }
    // Reached when the comanda is barred, or when the comanda or product was blank. The typed line
    // is dropped and the map redrawn.
    reiniciaLancamento(true);
}

// Compares only the first line of each caption, because a delivery button has the customer's name
// under the number: a caption of "45" over a name matches comanda 45.
bool TFormBalcao::NoMapa(const QString& mesa) const {
    for (const QVector<QToolButton*>* lista : {&BotoesMesa, &BotoesTouch, &BotoesDelivery})
        for (const QToolButton* b : *lista)
            if (balcao::Legenda(b).section(QChar('\n'), 0, 0).trimmed() == mesa) return true;
    return false;
}

// Refreshes the screen for the comanda in Edit1 by one of two ways. Given the stored row, and with
// grid and header already on that comanda, it adds just that row; otherwise it reads the comanda
// again in full. A vendedorLancado of 0 means the header's waiter is unchanged.
void TFormBalcao::reiniciaLancamento(bool redesenhaMapa, const LinhaGrade* lancada,
                                     int vendedorLancado) {
    TTabela& t = Tabela();
    t.TabMesa.filtra(false);
    const QString mesa = Edit1->text().trimmed();
    // The launch changed only the header's time and, stamped, its waiter: the header read
    // before it stands.
    const bool naGrade = lancada && gradeDaComanda(mesa) && t.TabCabMesa.ativo() &&
                         !t.TabCabMesa.vazio() &&
                         t.TabCabMesa.texto(QStringLiteral("MESA")).trimmed() == mesa;
    if (!naGrade) leComanda(mesa);
    Label37->setText(QStringLiteral("0"));
    Label5->setText(FormataNumero(QStringLiteral("##0.00"), 12, 0));
    if (!t.TabCabMesa.vazio()) {
        Edit1->setText(t.TabCabMesa.texto(QStringLiteral("MESA")));
        // The header row in memory was read before the launch, so a newly stamped waiter has to
        // come from the parameter and not from the row.
        const QString vendedor = naGrade && vendedorLancado != 0
                                     ? QString::number(vendedorLancado)
                                     : t.TabCabMesa.texto(QStringLiteral("VENDEDOR"));
        if (!Opcoes().senhaGarcom) Edit2->setText(vendedor);
        if (naGrade) {
            poeNaGrade(*lancada);
            const QString nome = vendedorLancado != 0
                                     ? t.TabVendedor
                                           .procura(QStringLiteral("CODIGO"), vendedorLancado,
                                                    QStringLiteral("NOME"))
                                           .toString()
                                     : t.TabCabMesa.texto(QStringLiteral("Nome"));
            mostraGarcom(vendedor, nome, t.TabCabMesa.hora(QStringLiteral("HORA")));
            mostraTotais();
            // The first item of the comanda is the one the item deletion names.
            if (!t.TabMesa.ativo() || t.TabMesa.vazio()) SoComanda(t, mesa, DaComanda::Itens);
            // Marks that the grid already shows this comanda up to date. prontoParaLancar removes
            // the mark once the focus it gives back has been handled.
            lancadoNaGrade_ = mesa;
        } else {
            AtuaMesaClick();
        }
    }
    if (redesenhaMapa) BitBtn24Click();
    prontoParaLancar();
}

void TFormBalcao::prontoParaLancar() {
    limpaComplementos();
    Label9->setText(NomeProdutoPesquisa);
    plat::ui::FocaDepois(Edit3);
    if (lancadoNaGrade_.isEmpty()) return;
    // Only for the focus given back just above: a timer started after its own goes off after it.
    auto* fim = new QTimer(this);
    fim->setSingleShot(true);
    // The form is the connection's context, so the callback does not run after the form is
    // destroyed. The timer deletes itself because each launch creates a new one.
    QObject::connect(fim, &QTimer::timeout, this, [this, fim] {
        fim->deleteLater();
        lancadoNaGrade_.clear();
    });
    fim->start(0);
}

// BitBtn1wwClick reads the comanda from Edit14, so it has to be copied there before the call.
void TFormBalcao::AdvGlowButton8Click() {
    Edit14->setText(Edit1->text());
    if (!Edit14->text().trimmed().isEmpty())
        BitBtn1wwClick();
    else
        plat::ui::ShowMessage(QStringLiteral(" Informar comanda  "));
}

// Prints again what is still marked for a kitchen, with one ticket for each kitchen that has
// items. The marks are cleared at the end, so a second press finds nothing to print until new
// items come in.
void TFormBalcao::BitBtn1wwClick() {
    const QString mesa = NormalizaComanda(Edit14->text());
    Edit14->setText(mesa);

    // The complements of every item of the comanda in one query, each item's in launch order.
    QHash<QString, QVector<QVector<QVariant>>> complementosDoItem;
    // ACOMPMESA holds the item's ID as text, hence the cast in the join. TRIM removes any padding,
    // so the value matches the ID text used as the key when the items are read.
    const auto todos = Logon().executa(
        QStringLiteral("select TRIM(a.CODIGO) as ITEM, a.COD, a.PRODUTO from MESA m join "
                       "ACOMPMESA a on a.CODIGO = CAST(m.ID as VARCHAR(14)) where m.MESA = ? "
                       "order by a.ID"),
        {mesa});
    for (const auto& a : todos.linhas()) complementosDoItem[a.at(0).toString()] << a;

    for (int k = 1; k <= 4; ++k) {
        // Kitchen '5' stands for 1 and 2 together: such an item is picked up when k is 1 and again
        // when k is 2, so it appears on both tickets. Kitchens 3 and 4 take only their own.
        const auto linhas =
            Logon().executa(k <= 2 ? QStringLiteral("select ID, CODIGO, NOMEP, QUANT from MESA "
                                                    "where MESA = ? and COZINHA in (?, '5') "
                                                    "order by ID")
                                   : QStringLiteral("select ID, CODIGO, NOMEP, QUANT from MESA "
                                                    "where MESA = ? and COZINHA = ? order by ID"),
                            {mesa, QString::number(k)});
        // Skipped before an order number is taken, so a kitchen without items uses up none.
        if (linhas.linhas().empty()) continue;

        // cabecalhoCozinha reads the loaded header, which may belong to another comanda than the
        // one in Edit14.
        leComanda(mesa);
        BufferImpressao ticket;
        PreparaBuffer(ticket, Chamador::ReimpressaoCozinha);
        const CabecalhoCozinha c = cabecalhoCozinha(TomaNumeroPedido());
        QVector<ItemCozinha> itens;
        QVector<ItemMonitor> fila;
        for (const auto& l : linhas.linhas()) {
            ItemCozinha i;
            i.codigo = l.at(1).toString();
            i.nome = l.at(2).toString();
            i.quant = l.at(3).toDouble();
            QStringList nomes;
            for (const auto& a : complementosDoItem.value(l.at(0).toString())) {
                i.complementos.push_back({QString(), a.at(2).toString(), 0, a.at(1).toInt()});
                nomes << a.at(2).toString();
            }
            itens << i;
            ItemMonitor m;
            m.mesa = c.mesa;
            m.garcom = c.garcom;
            m.caixa = NumCaixa;
            m.produto = i.nome.left(28);
            m.quant = i.quant;
            m.complemento = TextoComplementos(nomes).left(28);
            fila << m;
        }
        for (const QString& l : TicketComanda(c, itens)) ticket.adiciona(l);
        AcrescentaAvanco(ticket, Chamador::ReimpressaoCozinha);
        // The first slot is enough, because double-kitchen items were already spread over the
        // passes for 1 and 2 by the query.
        DespachaSlotCozinha(ticket, SlotsCozinha(k).front(), Chamador::ReimpressaoCozinha, fila,
                            Logon());
    }
    // Runs after the four kitchens. If a dispatch throws, this is not reached, the marks stay and
    // the whole comanda can be printed again.
    Logon().executa(QStringLiteral("update MESA set COZINHA = '0' where MESA = ?"), {mesa});
}
