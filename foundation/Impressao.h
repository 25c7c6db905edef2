#pragma once

#include "foundation/UnitLogon.h"
#include "platform/db/Banco.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

#include <functional>

// Print routing: a print buffer goes to the destination the settings give for one of six
// printer slots (the viewer, nothing, a port, a printer queue, or the kitchen monitor).

// The settings files the print set-up writes and the routing reads.
inline const QString kSetup = QStringLiteral("setup.INI");
inline const QString kPortas = QStringLiteral("portas.INI");
inline const QString kFonte = QStringLiteral("fonte.INI");

// The print buffer every printing window owns (as its member `impdervo`): lines plus the
// point size of the fixed-pitch font. An added empty line is a blank line on paper.
class BufferImpressao {
  public:
    void limpa() { linhas_.clear(); }
    void adiciona(const QString& linha) { linhas_ << linha; }
    const QStringList& linhas() const { return linhas_; }
    // The whole text, lines joined by line feeds.
    QString texto() const { return linhas_.join(u'\n'); }

    int tamanhoFonte = 7;

  private:
    QStringList linhas_;
};

enum SlotImpressora {
    ImpressoraConferencia,
    ImpressoraPagamento,
    ImpressoraCozinha1,
    ImpressoraCozinha2,
    ImpressoraCozinha3,
    ImpressoraCozinha4,
};

// Where a slot's settings live.
struct DadosSlot {
    int linhaDestino;  // setup.INI
    int linhaPorta;    // portas.INI
    bool aceitaMonitor;
};
const DadosSlot& Slot(SlotImpressora slot);

// The slot's destination line of setup.INI as stored (empty when absent).
QString DestinoImpressao(SlotImpressora slot);
// Whether the slot is a kitchen slot whose destination (trimmed) is "Monitor Cozinha".
bool DestinoMonitor(SlotImpressora slot);
// The port of a portas.INI line; "LPT1" when the file or the line is missing or blank.
QString PortaConfigurada(int linhaPortas);

// Settings the callers put around their text, read afresh at every use.
// The pitch byte of setup.INI line 8 ("1" 15, "2" 14, "3" 18), or empty.
QByteArray ComandoMatricial();
// Feed lines of setup.INI line 9; 7 when not a whole number.
int AvancoPapel();
int TamanhoFonteCupom();    // fonte.INI line 0, default 7
int TamanhoFonteCozinha();  // fonte.INI line 1, default 14
// setup.INI line 16 trimmed is "S" or "s".
bool GavetaHabilitada();

// PulsoGaveta: the cash-drawer sequences.
QByteArray PulsoConta();      // 1B 76 64
QByteArray PulsoRelatorio();  // 1D F9 20 00 1B 74 08 1B 76 8C

enum class Cauda {
    Nenhuma,
    PulsoConta,      // printer and port routes
    PulsoRelatorio,  // printer route only, and only when GavetaHabilitada()
};

// What a job tells back: the name a failure names (none: the port's), and `feito`, run on the
// window's thread once the job came out, or nothing was to print (true), or the cashier gave it
// up (false). A job the program's end cuts runs neither.
struct RetornoImpressao {
    QString nome;
    std::function<void(bool impresso)> feito;
};

struct OpcoesImpressao {
    bool comandoMatricial = false;  // pitch byte as the first line, printer route only
    Cauda cauda = Cauda::Nenhuma;
    bool forcaVisualizar = false;
    // After the job on a printer, a second job holding only the bill pulse.
    bool pulsoSeparado = false;
    // An empty (or "0") destination prints nothing instead of going to the default printer.
    bool vazioNaoImprime = false;
    int linhaPorta = -1;  // portas.INI line in place of the slot's own
    RetornoImpressao retorno;
};

// Sends the buffer to the slot's destination. A port gets it through its queue, at once: a
// failure there is offered again later, on the window's thread, naming the job. A printer job
// that fails, or a port that cannot be opened, throws plat::print::ErroImpressao (the handler
// guard reports it). A "Monitor Cozinha" destination prints nothing: kitchen items reach the
// monitor through DespachaCozinha.
void ImprimeTexto(const BufferImpressao& buffer, SlotImpressora slot,
                  const OpcoesImpressao& opcoes = {});

// Prints one output of an action already recorded, settled there and then: a failure names
// `oQue` with its cause and offers to try again now; "Não" gives it up, the record stands.
// Returns whether it was handed over whole (a port's queue may still offer it again), false
// when it was given up or the program is ending. Only print failures are caught.
bool ImprimeOuOferece(const QString& oQue, const std::function<void()>& imprime);
// The question of that offer.
QString TextoFalhaImpressao(const QString& oQue, const QString& causa);
// That offer, asked now: whether to try again.
bool OfereceDeNovo(const QString& oQue, const QString& causa);

// Shows the text in the viewer, modally, whatever the settings say.
void Visualiza(const BufferImpressao& buffer);

// Every printing caller of the system with its routing options, kept as data.
enum class Chamador {
    PedidoCozinha,       // kitchen ticket at launch
    ReimpressaoCozinha,  // kitchen print of a comanda (F6)
    CozinhaBalcao,       // kitchen ticket of the counter sale
    ControleVenda,       // "CONTROLE VENDA"
    CupomBalcao,         // counter receipt
    TransferenciaItens,
    TrocaMesa,
    ExclusaoItem,
    ExclusaoComanda,
    PosicaoVendas,
    Conta,  // bill of the bill closing
    Conferencia,
    ReimpressaoVenda,
    RecebimentoParcial,
    FechamentoDia,
    VendasGarcom,
    Comissao,
    AnaliticoDiario,
};

enum class FonteChamador { Cupom, Cozinha, DoBuffer };
enum class AvancoChamador {
    Nenhum,
    PontosAvanco,  // AvancoPapel lines of "."
    VaziasAvanco,  // AvancoPapel empty lines
    UmaVazia,
    DoChamador,  // empty lines the composer writes itself
};

struct RegraChamador {
    Chamador chamador;
    bool sempreVisualiza;   // no slot: always the viewer
    bool porNumeroCozinha;  // slot chosen by the item's kitchen number
    SlotImpressora slot;
    FonteChamador fonte;
    AvancoChamador avanco;
    bool comandoMatricial;
    Cauda cauda;
    bool pulsoSeparado;
    bool vazioNaoImprime;
    int linhaPorta;     // -1: the slot's own
    int linhaCondicao;  // setup.INI line that must be "S" for anything to print, or -1
};
const RegraChamador& Regra(Chamador chamador);
OpcoesImpressao OpcoesDe(Chamador chamador, bool forcaVisualizar = false);

// Clears the buffer and sets its font size as the caller's rule says.
void PreparaBuffer(BufferImpressao& buffer, Chamador chamador);
// Appends the caller's feed lines.
void AcrescentaAvanco(BufferImpressao& buffer, Chamador chamador);
// Routes a finished text by the caller's rule (its slot, or the viewer). Callers routed by
// kitchen number use DespachaCozinha.
void Imprime(const BufferImpressao& buffer, Chamador chamador, bool forcaVisualizar = false,
             const RetornoImpressao& retorno = {});
// Whether the launch prints its kitchen ticket: setup.INI line 4 not "N" and line 5 "S".
bool PedidoCozinhaNoLancamento();

// Kitchen number 1 to 4: that slot; 5: slots 1 and 2; anything else: none.
QVector<SlotImpressora> SlotsCozinha(int numeroCozinha);

// One item of the kitchen-monitor queue (a COZINHA2 row). The composer cuts the texts.
struct ItemMonitor {
    QString mesa;
    QString garcom;
    int caixa = 0;
    QString produto;
    double quant = 0;
    QString complemento;
    QVariant idMesa;  // launch number; null when none
    QString hora;     // empty: now, as the date-time text of the program
};
// The date-time text of now ("dd/mm/yy hh:mm:ss").
QString HoraMonitor();
void GravaMonitorCozinha(plat::db::Conexao& conexao, const ItemMonitor& item);
// The same row as a step of the caller's transaction.
void GravaMonitorCozinha(plat::db::Transacao& tr, const ItemMonitor& item);

// A kitchen ticket for a kitchen number: on each of its slots, a "Monitor Cozinha"
// destination queues `itens` (once, even when both slots of number 5 are on the monitor)
// and any other destination routes the ticket with the caller's options.
void DespachaCozinha(const BufferImpressao& ticket, int numeroCozinha, Chamador chamador,
                     const QVector<ItemMonitor>& itens, plat::db::Conexao& conexao);
inline void DespachaCozinha(const BufferImpressao& ticket, int numeroCozinha, Chamador chamador,
                            const QVector<ItemMonitor>& itens) {
    DespachaCozinha(ticket, numeroCozinha, chamador, itens, Logon());
}
// One slot of the kitchen print of a comanda: the monitor queues `itens`, anything else
// prints the ticket.
void DespachaSlotCozinha(const BufferImpressao& ticket, SlotImpressora slot, Chamador chamador,
                         const QVector<ItemMonitor>& itens, plat::db::Conexao& conexao);

// The legacy numeric route of two texts: the slot's destination through CodigoImpressora.
enum class RotaLegada {
    Visualizou,
    Porta,          // written with AbrePorta/EscrevePorta/FechaPorta
    LayoutProprio,  // a "J" code: the caller prints through its own report layout
    Nada,
};
// `pitchLinha7`: first write byte 15 or 18 when setup.INI line 7 trimmed is "15" or "18".
RotaLegada ImprimeLegado(const BufferImpressao& buffer, SlotImpressora slot, bool forcaVisualizar,
                         bool pitchLinha7 = false);
// The port of a legacy "S" code: SM1..SM4 LPT1..LPT4, S1..S7 COM1..COM7, otherwise COM1.
QString PortaLegada(const QString& codigo);
