/*
 * Closes a slip and prints its bill for checking. BitBtn1Click drives the work: it tidies the
 * fields, loads the slip into the shared tables of Tabela(), writes the header as closed, has a
 * delivery assigned and then calls imprime. That method gathers tables, fields and settings into a
 * Conferencia, from which LinhasConferencia computes the amounts and text without touching the
 * window or the database. The shared tables carry state between the steps, so imprime depends on
 * BitBtn1Click having narrowed them to the slip first.
 */
#include "checkout/UnitFecSimples.h"

#include "checkout/UnitConsumacao.h"
#include "checkout/UnitSangria.h"
#include "foundation/Config.h"
#include "foundation/Entrega.h"
#include "foundation/Globais.h"
#include "foundation/Rotinas.h"
#include "foundation/UnitCalender.h"
#include "foundation/UnitLogon.h"
#include "foundation/UnitTabela.h"
#include "platform/text/Datas.h"
#include "platform/text/Numeros.h"
#include "platform/ui/Campos.h"
#include "platform/ui/Guarda.h"
#include "platform/ui/Mensagem.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <exception>

namespace {

const QString kIngred = QStringLiteral("ingred.INI");
const QString kLetraSim = QStringLiteral("S");
const QString kNao = QStringLiteral("N");

// Text that cannot be read as a number counts as 0, which the callers here take as no discount, no
// service or no couver.
double NumeroOuZero(const QString& texto) {
    return plat::text::leFloat(texto).value_or(0);
}

QString HoraTexto(const QTime& t) {
    return t.isValid() ? t.toString(QStringLiteral("hh:mm:ss")) : QString();
}

}  // namespace

// The amounts build on each other, so the order of the blocks is part of the result. Items of 100
// with 10% discount give 90; a minimum of 95 adds 5; service of 10% on 95 adds 9.50; couver of 3
// for 2 people adds 6, making 110.50. An advance of 20 leaves 90.50 to receive, or 45.25 per
// person.
QStringList LinhasConferencia(const Conferencia& c) {
    QStringList l = CabecalhoConta({QStringLiteral("    SIMPLES CONFERENCIA DA CONTA"),
                                    QStringLiteral("        RELATORIO GERENCIAL")},
                                   c.opcoes);
    l << QStringLiteral("Com/Mesa: ") + c.mesa;
    const QString hoje = plat::text::formataData(c.momento.date());
    if (!c.delivery) {
        l << QStringLiteral("Garcon....:") + c.garcom << QStringLiteral("Abertura  :") + c.hora
          << QStringLiteral("Fechamento:") + hoje + QStringLiteral("   ") +
                 HoraTexto(c.momento.time());
    } else {
        l << QStringLiteral("Entrega.:") + c.entregador
          << QStringLiteral("Controle N.:") + c.controle
          << QStringLiteral("Data/Hora da Entrega.:") + hoje + u' ' + c.hora
          << QStringLiteral("Cliente.:") + c.cliente << u':' + c.endereco << u':' + c.complemento
          << u':' + c.cidade + QStringLiteral(" - ") + c.estado << u':' + c.fone
          << QStringLiteral("Referenc:") + c.referencia << QStringLiteral("Observacao:");
        for (const QString& o : c.observacoes)
            if (!o.trimmed().isEmpty()) l << o;
    }
    l << DuploConta << ColunasConta(c.opcoes) << DuploConta;

    double total = 0;
    // The total is summed from the grouped items, the same values that the printed lines show.
    for (const ItemConta& g : AgrupaItens(c.itens)) {
        l << LinhaItemConta(NomeItemConta(g, g.nome, c.opcoes), g);
        total += g.quant * g.valor;
    }
    l << DuploConta << LinhaValor(QStringLiteral("Total"), ValorConta(total));

    // The discount stays text up to here because its label repeats it as typed; zero or less
    // prints no discount line.
    const double percentual = NumeroOuZero(c.desconto);
    if (percentual > 0) {
        const double desconto = percentual / 100 * total;
        l << LinhaValor(QStringLiteral("Desconto ") + c.desconto + u'%', ValorConta(desconto));
        total -= desconto;
    }
    // Compared after the discount, so a discount cannot bring the bill below the minimum. The line
    // shows just the difference, and the total is printed again.
    if (c.consumacaoMinima > 0 && total < c.consumacaoMinima) {
        l << LinhaValor(QStringLiteral("Consumacao"), ValorConta(c.consumacaoMinima - total));
        total = c.consumacaoMinima;
        l << LinhaValor(QStringLiteral("Total"), ValorConta(total));
    }

    // Set once a charge line is printed, so that the total is repeated only when something
    // followed the previous one.
    bool acrescimo = false;
    // MarcaDelivery is what BitBtn1Click stores for a delivery that has no fee yet, so it must not
    // be charged. The second test also drops a value slightly above the mark that would print as
    // one cent. A real fee takes the place of service and couver; a delivery holding only the mark
    // goes to the other branch, where the letters decide.
    if (c.taxaEntrega > MarcaDelivery && ValorConta(c.taxaEntrega) != QStringLiteral("0,01")) {
        l << LinhaValor(QStringLiteral("Tx de Entrega"), ValorConta(c.taxaEntrega));
        total += c.taxaEntrega;
        acrescimo = true;
    } else {
        // Only the exact letter N turns the charge off; the couver test below works the same way.
        if (c.servico != kNao) {
            // Worked out before couver is added, so service is not charged on couver.
            const double servico = c.percentualServico / 100 * total;
            l << LinhaValor(c.rotuloServico, ValorConta(servico));
            total += servico;
            acrescimo = true;
        }
        if (c.couver != kNao) {
            const double couver = c.couverPessoa * c.pessoas;
            l << LinhaValor(c.rotuloCouver, ValorConta(couver));
            total += couver;
            acrescimo = true;
        }
    }
    if (acrescimo)
        l << LinhaValor(QStringLiteral(" "), QStringLiteral("-------------"))
          << LinhaValor(QStringLiteral("Total"), ValorConta(total));
    l << QString();

    if (!c.delivery) {
        // The advance is taken off after all charges, and only on bills that are not deliveries.
        const double receber = total - c.antecipado;
        l << QString()
          << LinhaValor(QStringLiteral("Antecipacao/Outros (-)"), ValorConta(c.antecipado))
          << LinhaValor(QStringLiteral("A Receber"), ValorConta(receber));
        // The test for zero people keeps the division from printing an infinite amount.
        if (!c.opcoes.naoDividirConta && c.pessoas != 0)
            l << LinhaValor(QStringLiteral("Desp p/Pessoas [") + QString::number(c.pessoas) + u']',
                            ValorConta(receber / c.pessoas));
        l << TracoConta;
        for (const QString& r : {c.rodape1, c.rodape2})
            if (!r.trimmed().isEmpty()) l << r;
        l << TracoConta;
    } else {
        l << QStringLiteral(" ----------------------------") << u' ' + c.cliente;
    }
    for (int i = 0; i < 8; ++i) l << QString();
    return l;
}

TFormFecSimples::TFormFecSimples(QWidget* parent)
    : QDialog(parent),
      // The calendar answers in the delivery assignment this window opens too.
      teclas_(*this,
              [](QKeyEvent& k) {
                  // Auto-repeat is ignored so that holding F3 does not ask for the calendar again
                  // and again.
                  if (k.key() == Qt::Key_F3 && !k.isAutoRepeat())
                      plat::ui::Guarda(MostraCalendario);
              },
              {Qt::Key_F3}) {
    setObjectName("TFormFecSimples");
    setWindowTitle("Fechamento para simples conferencia");

    Label24 = new QLabel;
    Label24->setObjectName("Label24");
    Edit2 = new QLineEdit;
    Edit2->setObjectName("Edit2");
    plat::ui::Maiusculas(Edit2);
    // Room for a leading "(F)", which the comanda rule cuts off.
    Edit2->setMaxLength(13);
    Edit1 = new QLineEdit("1");
    MaskEdit1 = new QLineEdit(kNao);
    plat::ui::LetraMaiuscula(MaskEdit1);
    Edit12 = new QLineEdit(kNao);
    plat::ui::LetraMaiuscula(Edit12);
    Edit13 = new QLineEdit(kNao);
    plat::ui::LetraMaiuscula(Edit13);
    Edit15 = new QLineEdit(kNao);
    plat::ui::LetraMaiuscula(Edit15);
    Edit22 = new QLineEdit("0");
    plat::ui::VirgulaDecimal(Edit22);
    BitBtn1 = new QPushButton("&Fechar/Imprimir");
    BitBtn2 = new QPushButton("&Retornar");

    auto* campos = new QGridLayout;
    // Puts label, field and optional hint in one grid row; a null hint leaves the third column
    // empty.
    const auto linha = [campos](int i, const char* rotulo, QWidget* campo, const char* dica) {
        campos->addWidget(new QLabel(rotulo), i, 0);
        campos->addWidget(campo, i, 1);
        if (dica) campos->addWidget(new QLabel(dica), i, 2);
    };
    linha(0, "Mesa/Comanda", Edit2, nullptr);
    linha(1, "Cliente a mesa", Edit1, nullptr);
    linha(2, "Delivery", MaskEdit1, nullptr);
    linha(3, "Confirma Couver", Edit12, "S/N");
    linha(4, "Confirma Tx Serviço", Edit13, "S/N");
    linha(5, "Listar Ingrediente", Edit15, nullptr);
    linha(6, "Desconto  (%)", Edit22, nullptr);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Label24);
    layout->addLayout(campos);
    layout->addLayout(LinhaDeBotoes({BitBtn1, BitBtn2}));
    layout->setSizeConstraint(QLayout::SetFixedSize);

    // The Enter path runs Edit2, Edit1, Edit12, Edit13 and then the closing button. MaskEdit1
    // joins it at Edit12, but no field leads to it.
    plat::ui::EnterVai(Edit2, Edit1);
    plat::ui::EnterVai(Edit1, Edit12);
    plat::ui::EnterVai(MaskEdit1, Edit12);
    plat::ui::EnterVai(Edit12, Edit13);
    plat::ui::EnterVai(Edit13, BitBtn1);
    plat::ui::AoSair(Edit2, [this] { Edit2Exit(); });
    plat::ui::AoSair(Edit1, [this] { Edit1Exit(); });
    plat::ui::AoSair(Edit22, [this] { Edit22Exit(); });
    plat::ui::Liga(BitBtn1, &QPushButton::clicked, this, &TFormFecSimples::BitBtn1Click);
    plat::ui::Liga(BitBtn2, &QPushButton::clicked, this, &TFormFecSimples::BitBtn2Click);
    // QDialog emits finished for accept and reject alike, so the tables opened by FormCreate are
    // closed whichever way the dialog ends.
    plat::ui::Liga(this, &QDialog::finished, this, &TFormFecSimples::FormClose);

    // Comes last because FormCreate writes into the fields and may disable one of them.
    plat::ui::Guarda([this] { FormCreate(); });
}

// Fills the fields in layers: first the slip already loaded, then the settings, and last the
// delivery rules, which override both.
void TFormFecSimples::FormCreate() {
    TTabela& t = Tabela();
    // For the delivery assignment this window hands a delivery slip to.
    t.TabEntregador.abre();
    t.TabDeliFic.abre();
    t.TabEntrega.abre();

    // Without a loaded slip the constructor's values stand: one person and no delivery.
    if (t.TabCabMesa.ativo() && !t.TabCabMesa.vazio()) {
        const qlonglong pessoas = t.TabCabMesa.inteiro(QStringLiteral("CLIMESA"));
        // A stored count of 0 becomes 1, so the bill starts with somebody to divide by.
        Edit1->setText(QString::number(pessoas != 0 ? pessoas : 1));
        if (t.TabCabMesa.texto(QStringLiteral("EDELY")) == kLetraSim) MaskEdit1->setText(kLetraSim);
    }
    // The proposed letter follows the configured amount: S when this line holds a number other
    // than zero. imprime later reads the same line as the price per person, and the one below as
    // the service percentage.
    Edit12->setText(NumeroOuZero(LeLinhaConfig(kSetup, 2)) != 0 ? kLetraSim : kNao);
    Edit13->setText(NumeroOuZero(LeLinhaConfig(kSetup, 1)) != 0 ? kLetraSim : kNao);
    const QString ingrediente = LeLinhaConfig(kIngred, 0);
    Edit15->setText(ingrediente.isEmpty() ? kNao : ingrediente.left(1));

    // Has to run after the slip is read and before the delivery test below; otherwise a slip
    // marked as delivery would lose couver and service although delivery is switched off.
    if (LeLinhaConfig(kSetup, 20) == kLetraSim) {
        MaskEdit1->setText(kNao);
        MaskEdit1->setEnabled(false);
    }
    // Deliveries start without couver and service, but both fields stay open to change.
    if (MaskEdit1->text() == kLetraSim) {
        Edit12->setText(kNao);
        Edit13->setText(kNao);
    }
}

// Closes the tables that FormCreate opened; those holding the slip are not touched here.
void TFormFecSimples::FormClose() {
    TTabela& t = Tabela();
    t.TabEntregador.fecha();
    t.TabDeliFic.fecha();
    t.TabEntrega.fecha();
}

// The field accepts 13 characters to leave room for the prefix, so the cut to 10 must follow the
// normalization, not precede it.
void TFormFecSimples::Edit2Exit() {
    Edit2->setText(NormalizaComanda(Edit2->text()).left(10));
}

void TFormFecSimples::Edit1Exit() {
    if (!plat::text::leNumero(plat::text::TipoNumero::Inteiro, Edit1->text()))
        Edit1->setText(QStringLiteral("1"));
}

void TFormFecSimples::Edit22Exit() {
    if (!plat::text::lePercentual(Edit22->text())) Edit22->setText(QStringLiteral("0"));
}

// The header is written as closed before anything is printed. Up to that write a stop leaves the
// header open for another try, with the people count possibly stored; after it the handler ends
// with the window closed, unless an error outside the printing block interrupts it.
void TFormFecSimples::BitBtn1Click() {
    // Called directly so that the slip code and the discount are in order even if the click
    // arrives without the fields having been left.
    Edit2Exit();
    Edit22Exit();
    const int pessoas = plat::text::leInteiro(Edit1->text().trimmed()).value_or(1);
    Edit1->setText(QString::number(pessoas));
    const QString mesa = Edit2->text();

    try {
        Logon().executa(QStringLiteral("update CABMESA set CLIMESA = ? where MESA = ?"),
                        {pessoas, mesa});
    } catch (const plat::db::Erro&) {
        // The people count is a convenience: the bill goes on without it.
    }

    TTabela& t = Tabela();
    // Reloads the header of this slip alone. When there is none it tells the user and rejects the
    // dialog itself, so a caller that gets false has nothing left to do but return.
    const auto consultaComanda = [this, &t, &mesa] {
        SoComanda(t, mesa, DaComanda::Cabecalho);
        if (!t.TabCabMesa.vazio()) return true;
        plat::ui::ShowMessage(QStringLiteral("  Mesa nao localizada.  "));
        reject();
        return false;
    };
    if (!consultaComanda()) return;
    // These items serve the kitchen check, the delivery total and the printed bill.
    SoComanda(t, mesa, DaComanda::Itens);

    // Saved ahead of the open-slip test, so the choice is kept even when the click stops there.
    // Anything but S is stored as N, and FormCreate proposes it next time.
    GravaConfig(kIngred, {Edit15->text().trimmed() == kLetraSim ? kLetraSim : kNao});

    // With conferenciaFechada on, a slip that is no longer open may be billed again; otherwise the
    // window stays up so that the user can reopen the slip.
    if (!Opcoes().conferenciaFechada &&
        t.TabCabMesa.texto(QStringLiteral("Estado")) != QStringLiteral("A")) {
        plat::ui::ShowMessage(QStringLiteral(" Mesa fechada..  reabrir primeiro...  "));
        return;
    }

    // Another workstation may have closed the slip meanwhile.
    if (!consultaComanda()) return;
    const bool delivery = MaskEdit1->text() == kLetraSim;
    // The column holds 20 characters; the oldest notes give way.
    const QString obs =
        (QString::number(pessoas) + u' ' + mesa + t.TabCabMesa.texto(QStringLiteral("OBS")))
            .left(20);
    // The new note goes in front: 4 people on slip 12 with OBS "JANELA" store "4 12JANELA". All
    // header changes are then written together by grava.
    t.TabCabMesa.edita();
    // A fee stored by an earlier assignment stays until the next one replaces it.
    if (delivery && !(t.TabCabMesa.real(QStringLiteral("DELIVERY")) > MarcaDelivery))
        t.TabCabMesa.define(QStringLiteral("DELIVERY"), MarcaDelivery);
    t.TabCabMesa.define(QStringLiteral("TAXA"), Edit13->text());
    t.TabCabMesa.define(QStringLiteral("COUVER"), Edit12->text());
    t.TabCabMesa.define(QStringLiteral("OBS"), obs);
    t.TabCabMesa.define(QStringLiteral("STATUS"), ComandaFechada);
    t.TabCabMesa.grava();
    // Disabled once the header is written, and not enabled again in this window, so a slip cannot
    // be closed twice from it.
    BitBtn1->setEnabled(false);

    // One item marked 8 or 9 is enough to end here: the header is already written as closed, but
    // no bill is printed and no delivery is assigned.
    for (t.TabMesa.primeiro(); !t.TabMesa.fim(); t.TabMesa.proximo()) {
        const QString cozinha = t.TabMesa.texto(QStringLiteral("COZINHA")).trimmed();
        if (cozinha == QStringLiteral("8") || cozinha == QStringLiteral("9")) {
            plat::ui::ShowMessage(
                QStringLiteral("|        Existe pedidos/palms remotos pendentes         |"));
            accept();
            return;
        }
    }

    // Stays empty for other slips; imprime reads it only for a delivery.
    Entrega::Devolucao entrega;
    if (delivery) {
        // The assignment gets the plain sum of the items, before discount or minimum, rounded to
        // cents once at the end rather than item by item.
        double total = 0;
        for (t.TabMesa.primeiro(); !t.TabMesa.fim(); t.TabMesa.proximo())
            total +=
                t.TabMesa.real(QStringLiteral("QUANT")) * t.TabMesa.real(QStringLiteral("VALOR"));
        entrega = Entrega::Atribui({mesa, Label24->text(), plat::text::arredondaCentavos(total)});
        // The assignment stored the fee, the delivery man and the time: print those.
        SoComanda(t, mesa, DaComanda::Cabecalho);
    }

    // Shared by the normal end and the failed print, so that the slip carries the closed status
    // either way.
    const auto marca = [&mesa] {
        Logon().executa(QStringLiteral("update CABMESA set STATUS = ? where MESA = ?"),
                        {ComandaFechada, mesa});
    };
    try {
        imprime(mesa, pessoas, entrega);
    } catch (...) {
        // The slip is billed already: a failed print must not leave the window to bill it again.
        marca();
        accept();
        // The window is closed by now, but the error still goes on to whoever called the handler.
        throw;
    }
    marca();
    accept();
}

// Reads the header row and the items as BitBtn1Click left them, so it must not run before that
// narrowing. The letters and the discount come from the fields, while the people count arrives
// already checked.
void TFormFecSimples::imprime(const QString& mesa, int pessoas, const Entrega::Devolucao& entrega) {
    TTabela& t = Tabela();
    Conferencia c;
    c.mesa = mesa;
    c.pessoas = pessoas;
    c.delivery = MaskEdit1->text() == kLetraSim;
    c.servico = Edit13->text();
    c.couver = Edit12->text();
    c.desconto = Edit22->text();
    c.consumacaoMinima = ConsumacaoMinima();
    c.opcoes = Opcoes();
    // Taken once, so the date and the closing time on the bill belong to the same moment.
    c.momento = QDateTime::currentDateTime();
    c.hora = HoraTexto(t.TabCabMesa.hora(QStringLiteral("HORA")));
    // For a delivery the header was read again after the assignment, so this is the fee just
    // stored.
    c.taxaEntrega = t.TabCabMesa.real(QStringLiteral("DELIVERY"));
    c.antecipado = t.TabCabMesa.real(QStringLiteral("VALOR"));
    for (t.TabMesa.primeiro(); !t.TabMesa.fim(); t.TabMesa.proximo())
        c.itens << ItemConta{
            t.TabMesa.texto(QStringLiteral("CODIGO")), t.TabMesa.texto(QStringLiteral("NOMEP")),
            t.TabMesa.real(QStringLiteral("QUANT")), t.TabMesa.real(QStringLiteral("VALOR")),
            int(t.TabMesa.inteiro(QStringLiteral("ID")))};

    if (!c.delivery) {
        const auto r = Logon().executa(QStringLiteral("select NOME from VENDEDOR where CODIGO = ?"),
                                       {t.TabCabMesa.valor(QStringLiteral("VENDEDOR"))});
        // When no seller matches, the name stays empty and the bill is printed all the same.
        if (r.tamanho() > 0) c.garcom = r.primeiro("NOME").toString();
    } else {
        // The delivery man comes from a global, while the control number and notes come from what
        // the assignment returned.
        c.entregador = EntregadorEscolhido;
        c.controle = entrega.controle;
        c.observacoes = entrega.observacoes;
        const auto r = Logon().executa(
            QStringLiteral("select NOME, ENDERECO, CENDERECO, CIDADE, ESTADO, FAX, REF "
                           "from CLIENTES where CODIGO = ?"),
            {t.TabCabMesa.valor(QStringLiteral("CLIENTE"))});
        // Without a matching customer the address lines are still printed, with their labels and
        // nothing after them.
        if (r.tamanho() > 0) {
            c.cliente = r.primeiro("NOME").toString();
            c.endereco = r.primeiro("ENDERECO").toString();
            c.complemento = r.primeiro("CENDERECO").toString();
            c.cidade = r.primeiro("CIDADE").toString();
            c.estado = r.primeiro("ESTADO").toString();
            c.fone = r.primeiro("FAX").toString();
            c.referencia = r.primeiro("REF").toString();
        }
    }

    c.rotuloServico = LeLinhaConfig(kSetup, 0);
    c.percentualServico = NumeroOuZero(LeLinhaConfig(kSetup, 1));
    c.couverPessoa = NumeroOuZero(LeLinhaConfig(kSetup, 2));
    c.rotuloCouver = LeLinhaConfig(kSetup, 22);
    c.rodape1 = LeLinhaConfig(kSetup, 10);
    c.rodape2 = LeLinhaConfig(kSetup, 11);

    // The buffer is prepared before the first line is added, and preparation and printing are
    // given the same Chamador.
    PreparaBuffer(impdervo, Chamador::Conferencia);
    for (const QString& linha : LinhasConferencia(c)) impdervo.adiciona(linha);
    Imprime(impdervo, Chamador::Conferencia);
}

void TFormFecSimples::BitBtn2Click() {
    reject();
}
