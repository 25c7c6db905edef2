/*
 * Routes finished print buffers to the viewer, a port, a printer queue or the kitchen monitor,
 * re-reading the settings on each job. A caller clears its buffer with PreparaBuffer, adds its
 * lines, appends the feed with AcrescentaAvanco and hands it to Imprime, which turns the caller's
 * table row into options for ImprimeTexto. Kitchen tickets pass through DespachaCozinha or
 * DespachaSlotCozinha instead, which choose per slot between monitor rows and paper. ImprimeLegado
 * is a separate route driven by printer codes, and it ignores the caller table.
 */
#include "foundation/Impressao.h"

#include "foundation/Config.h"
#include "foundation/Rotinas.h"
#include "foundation/UnitVisao.h"
#include "platform/print/Impressora.h"
#include "platform/text/Cp1252.h"
#include "platform/text/Datas.h"
#include "platform/text/Numeros.h"
#include "platform/ui/Mensagem.h"
#include "platform/ui/Modal.h"

#include <QDateTime>
#include <QTextEdit>

namespace {

// Text that does not parse as a whole number, an empty line included, gives padrao: a blank feed
// setting becomes 7.
int inteiroOu(const QString& texto, int padrao) {
    const auto v = plat::text::leInteiro(texto);
    return v ? *v : padrao;
}

// rotaImpressora is false on the port route, so PulsoRelatorio yields no bytes there even with the
// drawer enabled, while PulsoConta goes out on both routes.
QByteArray caudaDe(Cauda cauda, bool rotaImpressora) {
    switch (cauda) {
        case Cauda::PulsoConta:
            return PulsoConta();
        case Cauda::PulsoRelatorio:
            return rotaImpressora && GavetaHabilitada() ? PulsoRelatorio() : QByteArray();
        case Cauda::Nenhuma:
            break;
    }
    return QByteArray();
}

}  // namespace

const DadosSlot& Slot(SlotImpressora slot) {
    // Indexed by the enum value, so the rows must stay in SlotImpressora order: ImpressoraCozinha1
    // is 2 and reads {13, 2, true}. The table is static because callers receive a reference into
    // it.
    static const DadosSlot tabela[] = {
        {12, 0, false}, {15, 1, false}, {13, 2, true}, {14, 3, true}, {18, 4, true}, {19, 5, true},
    };
    return tabela[slot];
}

QString DestinoImpressao(SlotImpressora slot) {
    return LeLinhaConfig(kSetup, Slot(slot).linhaDestino);
}

bool DestinoMonitor(SlotImpressora slot) {
    // aceitaMonitor is tested first, so the two slots outside the kitchen never match, whatever
    // their destination line holds.
    return Slot(slot).aceitaMonitor &&
           DestinoImpressao(slot).trimmed() == QStringLiteral("Monitor Cozinha");
}

QString PortaConfigurada(int linhaPortas) {
    const QString p = LeLinhaConfig(kPortas, linhaPortas);
    // Only the blank test trims; a port that is set comes back exactly as stored.
    return p.trimmed().isEmpty() ? QStringLiteral("LPT1") : p;
}

QByteArray ComandoMatricial() {
    // The comparison is exact, without trimming, and any value other than the three gives an empty
    // array.
    const QString c = LeLinhaConfig(kSetup, 8);
    if (c == QStringLiteral("1")) return QByteArray(1, '\x0F');
    if (c == QStringLiteral("2")) return QByteArray(1, '\x0E');
    if (c == QStringLiteral("3")) return QByteArray(1, '\x12');
    return QByteArray();
}

int AvancoPapel() {
    // Zero or a negative number is accepted as it stands and gives no feed lines, since the loops
    // in AcrescentaAvanco run only while the count is above zero.
    return inteiroOu(LeLinhaConfig(kSetup, 9), 7);
}
int TamanhoFonteCupom() {
    return inteiroOu(LeLinhaConfig(kFonte, 0), 7);
}
int TamanhoFonteCozinha() {
    return inteiroOu(LeLinhaConfig(kFonte, 1), 14);
}

bool GavetaHabilitada() {
    return LeLinhaConfig(kSetup, 16).trimmed().compare(QStringLiteral("S"), Qt::CaseInsensitive) ==
           0;
}

QByteArray PulsoConta() {
    return QByteArray("\x1B\x76\x64", 3);
}
QByteArray PulsoRelatorio() {
    // The length is passed explicitly because the fourth byte is zero; without it the array would
    // end after three bytes.
    return QByteArray("\x1D\xF9\x20\x00\x1B\x74\x08\x1B\x76\x8C", 10);
}

// The text is set before the modal call, which returns only when the viewer closes, so callers
// that report completion afterwards do so once the user has finished looking.
void Visualiza(const BufferImpressao& buffer) {
    TFormVisao visao;
    visao.DefineTexto(buffer.texto());
    plat::ui::ExecutaModal(visao);
}

namespace {
void Feito(const RetornoImpressao& e) {
    // The callback is optional, and calling an empty std::function would throw.
    if (e.feito) e.feito(true);
}
// The ports' queues, the drawer's pulse included, ask in the program's words.
[[maybe_unused]] const bool kOferta = (plat::print::defineOferta(OfereceDeNovo), true);
}  // namespace

void ImprimeTexto(const BufferImpressao& buffer, SlotImpressora slot,
                  const OpcoesImpressao& opcoes) {
    // The raw text is kept beside the trimmed one: viewer, monitor and no-print match trimmed,
    // while the port test and the queue choice use the line as stored.
    const QString destino = DestinoImpressao(slot);
    const QString aparado = destino.trimmed();

    // Tested before the other destinations, so a forced preview is shown even where the slot says
    // "Nao Imprimir".
    if (opcoes.forcaVisualizar || aparado == QStringLiteral("Visualizar")) {
        Visualiza(buffer);
        return Feito(opcoes.retorno);
    }
    // The counter's kitchen ticket takes a blank destination (or "0", or whatever sorts
    // before it) as "no printer here".
    if ((opcoes.vazioNaoImprime && aparado.compare(QStringLiteral("0")) <= 0) ||
        aparado == QStringLiteral("Nao Imprimir") ||
        (Slot(slot).aceitaMonitor && aparado == QStringLiteral("Monitor Cozinha")))
        return Feito(opcoes.retorno);

    plat::print::Documento doc;
    doc.linhas = buffer.linhas();
    doc.tamanhoFonte = buffer.tamanhoFonte;

    if (destino == QStringLiteral("Informa porta")) {
        const int linha = opcoes.linhaPorta >= 0 ? opcoes.linhaPorta : Slot(slot).linhaPorta;
        const QString porta = PortaConfigurada(linha);
        doc.depois = caudaDe(opcoes.cauda, false);
        // The callback travels with the job and the function returns without calling Feito, as the
        // queue reports the outcome; calling it here too would report the same job twice.
        plat::print::entregaNaPorta(
            CaminhoPorta(porta),
            {plat::print::bytesBrutos(doc),
             opcoes.retorno.nome.isEmpty() ? QStringLiteral("impressão na porta ") + porta.trimmed()
                                           : opcoes.retorno.nome,
             opcoes.retorno.feito});
        return;
    }

    const QString fila = plat::print::escolheFila(destino);
    // The pitch byte is added only on this route; a port job leaves without it even when the
    // option is set.
    if (opcoes.comandoMatricial) doc.antes = ComandoMatricial();
    doc.depois = caudaDe(opcoes.cauda, true);
    plat::print::imprime(fila, doc);
    // The pulse follows the text as its own job in the same queue. If the first imprime throws,
    // neither the pulse nor the callback below is reached.
    if (opcoes.pulsoSeparado) {
        plat::print::Documento pulso;
        pulso.tamanhoFonte = buffer.tamanhoFonte;
        pulso.depois = PulsoConta();
        plat::print::imprime(fila, pulso);
    }
    Feito(opcoes.retorno);
}

// The callers' table: slot, font, feed, pitch byte and tail of every printed text.
const RegraChamador& Regra(Chamador chamador) {
    using A = AvancoChamador;
    using F = FonteChamador;
    // Rows must keep the order of the Chamador enum, because the lookup is by position and the
    // chamador field is not checked. Conta has value 10 and takes the eleventh row. A new caller
    // needs its row at the same position as its enumerator, or the callers after it pick up the
    // wrong rule.
    static const RegraChamador tabela[] = {
        {Chamador::PedidoCozinha, false, true, ImpressoraCozinha1, F::Cozinha, A::PontosAvanco,
         true, Cauda::Nenhuma, false, false, -1, -1},
        {Chamador::ReimpressaoCozinha, false, true, ImpressoraCozinha1, F::Cozinha, A::PontosAvanco,
         true, Cauda::Nenhuma, false, false, -1, -1},
        {Chamador::CozinhaBalcao, false, true, ImpressoraCozinha1, F::Cupom, A::PontosAvanco, false,
         Cauda::Nenhuma, true, true, -1, -1},
        {Chamador::ControleVenda, false, false, ImpressoraCozinha1, F::Cupom, A::VaziasAvanco,
         false, Cauda::Nenhuma, false, false, 0, -1},
        {Chamador::CupomBalcao, false, false, ImpressoraPagamento, F::Cupom, A::PontosAvanco, true,
         Cauda::PulsoConta, false, false, -1, 6},
        {Chamador::TransferenciaItens, false, false, ImpressoraPagamento, F::Cupom, A::Nenhum,
         false, Cauda::Nenhuma, false, false, -1, -1},
        {Chamador::TrocaMesa, false, false, ImpressoraPagamento, F::Cupom, A::Nenhum, false,
         Cauda::Nenhuma, false, false, -1, -1},
        {Chamador::ExclusaoItem, false, false, ImpressoraPagamento, F::Cupom, A::Nenhum, false,
         Cauda::Nenhuma, false, false, -1, -1},
        {Chamador::ExclusaoComanda, true, false, ImpressoraPagamento, F::Cupom, A::Nenhum, false,
         Cauda::Nenhuma, false, false, -1, -1},
        {Chamador::PosicaoVendas, true, false, ImpressoraPagamento, F::Cupom, A::Nenhum, false,
         Cauda::Nenhuma, false, false, -1, -1},
        {Chamador::Conta, false, false, ImpressoraPagamento, F::Cupom, A::PontosAvanco, false,
         Cauda::PulsoConta, false, false, -1, 6},
        {Chamador::Conferencia, false, false, ImpressoraConferencia, F::Cupom, A::DoChamador, false,
         Cauda::Nenhuma, false, false, -1, 3},
        {Chamador::ReimpressaoVenda, false, false, ImpressoraConferencia, F::Cupom, A::PontosAvanco,
         true, Cauda::Nenhuma, false, false, -1, -1},
        {Chamador::RecebimentoParcial, false, false, ImpressoraPagamento, F::DoBuffer,
         A::DoChamador, true, Cauda::Nenhuma, false, false, -1, -1},
        {Chamador::FechamentoDia, false, false, ImpressoraPagamento, F::Cupom, A::Nenhum, true,
         Cauda::Nenhuma, false, false, -1, -1},
        {Chamador::VendasGarcom, false, false, ImpressoraPagamento, F::Cupom, A::UmaVazia, true,
         Cauda::Nenhuma, false, false, -1, -1},
        {Chamador::Comissao, false, false, ImpressoraPagamento, F::Cupom, A::Nenhum, true,
         Cauda::PulsoRelatorio, false, false, -1, -1},
        {Chamador::AnaliticoDiario, true, false, ImpressoraPagamento, F::Cupom, A::Nenhum, false,
         Cauda::Nenhuma, false, false, -1, -1},
    };
    return tabela[static_cast<int>(chamador)];
}

// The slot, sempreVisualiza and linhaCondicao are not carried over: Imprime applies them itself,
// and the kitchen dispatchers supply their own slot, so those two rules have no effect there.
OpcoesImpressao OpcoesDe(Chamador chamador, bool forcaVisualizar) {
    const RegraChamador& r = Regra(chamador);
    OpcoesImpressao o;
    o.comandoMatricial = r.comandoMatricial;
    o.cauda = r.cauda;
    o.forcaVisualizar = forcaVisualizar;
    o.pulsoSeparado = r.pulsoSeparado;
    o.vazioNaoImprime = r.vazioNaoImprime;
    o.linhaPorta = r.linhaPorta;
    return o;
}

// limpa removes only the lines, so for DoBuffer the font size the buffer already had stays in
// force.
void PreparaBuffer(BufferImpressao& buffer, Chamador chamador) {
    buffer.limpa();
    switch (Regra(chamador).fonte) {
        case FonteChamador::Cupom:
            buffer.tamanhoFonte = TamanhoFonteCupom();
            break;
        case FonteChamador::Cozinha:
            buffer.tamanhoFonte = TamanhoFonteCozinha();
            break;
        case FonteChamador::DoBuffer:
            break;
    }
}

// Call it after the text is composed, since lines are added at the end. The setting is read once,
// as the loop starts: a value of 3 appends three lines. DoChamador adds nothing because the
// composer has already written its own.
void AcrescentaAvanco(BufferImpressao& buffer, Chamador chamador) {
    switch (Regra(chamador).avanco) {
        case AvancoChamador::PontosAvanco:
            for (int i = AvancoPapel(); i > 0; --i) buffer.adiciona(QStringLiteral("."));
            break;
        case AvancoChamador::VaziasAvanco:
            for (int i = AvancoPapel(); i > 0; --i) buffer.adiciona(QString());
            break;
        case AvancoChamador::UmaVazia:
            buffer.adiciona(QString());
            break;
        case AvancoChamador::Nenhum:
        case AvancoChamador::DoChamador:
            break;
    }
}

void Imprime(const BufferImpressao& buffer, Chamador chamador, bool forcaVisualizar,
             const RetornoImpressao& retorno) {
    const RegraChamador& r = Regra(chamador);
    // These callers stop here, so their slot and destination settings are never consulted.
    if (r.sempreVisualiza) {
        Visualiza(buffer);
        return Feito(retorno);
    }
    if (r.linhaCondicao >= 0 && LeLinhaConfig(kSetup, r.linhaCondicao) != QStringLiteral("S"))
        return Feito(retorno);
    OpcoesImpressao o = OpcoesDe(chamador, forcaVisualizar);
    o.retorno = retorno;
    ImprimeTexto(buffer, r.slot, o);
}

QString TextoFalhaImpressao(const QString& oQue, const QString& causa) {
    return QStringLiteral("|   Não foi impresso: ") + oQue + QStringLiteral("   |\r") + causa +
           QStringLiteral("\rTentar imprimir de novo agora?");
}

bool OfereceDeNovo(const QString& oQue, const QString& causa) {
    // "Não" is the default: a printer that stays broken never holds the cashier.
    return plat::ui::Mensagem(TextoFalhaImpressao(oQue, causa), QStringLiteral("Impressão"),
                              plat::ui::Icone::Aviso, plat::ui::Sim | plat::ui::Nao,
                              plat::ui::Nao) == plat::ui::Sim;
}

// Each retry runs the whole callable again, so one that prints several pieces repeats those that
// had already gone out. There is no limit on attempts; answering no ends the loop, and other
// exceptions pass through to the caller.
bool ImprimeOuOferece(const QString& oQue, const std::function<void()>& imprime) {
    for (;;) {
        try {
            imprime();
            return true;
        } catch (const plat::print::ErroImpressao& e) {
            if (!OfereceDeNovo(oQue, QString::fromStdString(e.what()))) return false;
        }
    }
}

bool PedidoCozinhaNoLancamento() {
    return LeLinhaConfig(kSetup, 4) != QStringLiteral("N") &&
           LeLinhaConfig(kSetup, 5) == QStringLiteral("S");
}

// An empty list, as for kitchen number 0, makes DespachaCozinha neither print nor queue.
QVector<SlotImpressora> SlotsCozinha(int numeroCozinha) {
    switch (numeroCozinha) {
        case 1:
            return {ImpressoraCozinha1};
        case 2:
            return {ImpressoraCozinha2};
        case 3:
            return {ImpressoraCozinha3};
        case 4:
            return {ImpressoraCozinha4};
        case 5:
            return {ImpressoraCozinha1, ImpressoraCozinha2};
        default:
            return {};
    }
}

QString HoraMonitor() {
    // The clock is read once, so date and time cannot fall on different sides of midnight.
    const QDateTime agora = QDateTime::currentDateTime();
    return plat::text::formataData(agora.date()) + u' ' +
           agora.time().toString(QStringLiteral("HH:mm:ss"));
}

namespace {
// A template so that the connection and the transaction share one statement. GEN_ID supplies the
// key within the insert, and the time text is cut to 20 characters, whether given or taken from
// HoraMonitor.
template <typename Executor>
void gravaMonitor(Executor& e, const ItemMonitor& item) {
    e.executa(
        QStringLiteral("INSERT INTO COZINHA2 (ID, IDMESA, HORA, MESA, GARCOM, CAIXA, PRODUTO, "
                       "QUANT, COMPL) VALUES (GEN_ID(COZINHA2, 1), ?, ?, ?, ?, ?, ?, ?, ?)"),
        {item.idMesa, (item.hora.isEmpty() ? HoraMonitor() : item.hora).left(20), item.mesa,
         item.garcom, item.caixa, item.produto, item.quant, item.complemento});
}
}  // namespace

void GravaMonitorCozinha(plat::db::Conexao& conexao, const ItemMonitor& item) {
    gravaMonitor(conexao, item);
}

void GravaMonitorCozinha(plat::db::Transacao& tr, const ItemMonitor& item) {
    gravaMonitor(tr, item);
}

namespace {
// Opens no transaction of its own; each item is a separate statement on the connection.
void enfileira(plat::db::Conexao& conexao, const QVector<ItemMonitor>& itens) {
    for (const ItemMonitor& i : itens) GravaMonitorCozinha(conexao, i);
}
}  // namespace

// The slots are handled independently: with kitchen number 5, one on the monitor and the other on
// a printer, the items are queued and the ticket is printed too. A print failure on the first slot
// throws before the second is tried.
void DespachaCozinha(const BufferImpressao& ticket, int numeroCozinha, Chamador chamador,
                     const QVector<ItemMonitor>& itens, plat::db::Conexao& conexao) {
    bool naFila = false;
    for (SlotImpressora slot : SlotsCozinha(numeroCozinha)) {
        if (DestinoMonitor(slot)) {
            // The queue rows carry no kitchen number: the items go on the monitor once.
            if (!naFila) enfileira(conexao, itens);
            naFila = true;
        } else {
            ImprimeTexto(ticket, slot, OpcoesDe(chamador));
        }
    }
}

// Nothing is remembered between calls, so calling it for two slots that are both on the monitor
// queues the items twice.
void DespachaSlotCozinha(const BufferImpressao& ticket, SlotImpressora slot, Chamador chamador,
                         const QVector<ItemMonitor>& itens, plat::db::Conexao& conexao) {
    if (DestinoMonitor(slot))
        enfileira(conexao, itens);
    else
        ImprimeTexto(ticket, slot, OpcoesDe(chamador));
}

// "SM3" gives LPT3 and "S4" gives COM4. "SM9" is out of range, "S12" is too long for the second
// form, and a suffix that is not a number converts to 0; all of these end at COM1.
QString PortaLegada(const QString& codigo) {
    if (codigo.startsWith(QStringLiteral("SM"))) {
        const int n = codigo.mid(2).toInt();
        if (n >= 1 && n <= 4) return QStringLiteral("LPT%1").arg(n);
    } else if (codigo.size() == 2 && codigo[0] == u'S') {
        const int n = codigo.mid(1).toInt();
        if (n >= 1 && n <= 7) return QStringLiteral("COM%1").arg(n);
    }
    return QStringLiteral("COM1");
}

RotaLegada ImprimeLegado(const BufferImpressao& buffer, SlotImpressora slot, bool forcaVisualizar,
                         bool pitchLinha7) {
    if (forcaVisualizar) {
        Visualiza(buffer);
        return RotaLegada::Visualizou;
    }
    const QString codigo = CodigoImpressora(DestinoImpressao(slot));
    // Returns with nothing written or shown; the caller must act on LayoutProprio to get any
    // output.
    if (codigo.startsWith(u'J')) return RotaLegada::LayoutProprio;
    if (codigo.startsWith(u'S')) {
        // Open, write and close form one sequence, and the pitch byte has to go out before the
        // text lines it precedes.
        AbrePorta(PortaLegada(codigo));
        if (pitchLinha7) {
            const QString passo = LeLinhaConfig(kSetup, 7).trimmed();
            if (passo == QStringLiteral("15")) EscrevePorta(QString(QChar(0x0F)));
            if (passo == QStringLiteral("18")) EscrevePorta(QString(QChar(0x12)));
        }
        for (const QString& l : buffer.linhas()) EscrevePorta(l);
        FechaPorta();
        return RotaLegada::Porta;
    }
    if (codigo == QStringLiteral("VI")) {
        Visualiza(buffer);
        return RotaLegada::Visualizou;
    }
    // Reached by any code outside the J, S and VI families, with no output produced.
    return RotaLegada::Nada;
}
