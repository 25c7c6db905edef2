#pragma once

#include "checkout/Venda.h"
#include "foundation/Impressao.h"

#include <QElapsedTimer>
#include <QHash>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVector>

#include <exception>
#include <memory>
#include <optional>
#include <vector>

class QTimer;
namespace plat::db {
class Conexao;
class LeituraEmFundo;
}  // namespace plat::db

// What a sale must still do once its commit may have been sent: its number, its kitchen tickets,
// its receipt or bill and its call number; and what a launch must, its kitchen ticket. Each sale's
// entry is a file of its own in the workstation's folder <root>/Dorvel/VendasPendentes (its owner's
// alone), saved once before the commit and struck off output by output as each prints, so that a
// crash or a lost answer neither loses an output nor prints one twice: what is left there is
// settled by the sale's number and what tells that sale from any other.

// One output, as a print buffer with the rule that routes it.
struct SaidaPendente {
    QString nome;  // what a failed print names: "Pedido da cozinha 1", "Cupom da venda 000123"
    Chamador chamador;
    std::optional<SlotImpressora> slot;  // a kitchen ticket's own slot; none: the caller's
    int tamanhoFonte = 7;
    QStringList linhas;
    int indice = 0;  // its place in the entry as saved, which RiscaSaida names
};

struct VendaPendente {
    int numVenda = 0;  // none for a launch
    // A launch's entry: its item's key (the MESA row's ID, known before the commit) and name, the
    // slip in `mesas`. Settled as a sale is, by whether its row stands.
    int lancamento = 0;
    QString item;
    double total = 0;               // what the sale charged, told when it was not written
    std::optional<int> senha;       // the call number it took
    QStringList mesas;              // a closing's slips, the slip first; none for a counter sale
    QVector<SaidaPendente> saidas;  // those still to print, in print order
    // What tells the sale from another of its number; an older version's entry has none and is
    // matched by its number alone.
    std::optional<MarcaVenda> marca;
};

QString PastaVendasPendentes();
// The entries that can be read, in the order they were saved; none when there are none. What
// cannot be read is left for VendasPendentes to put aside and tell.
QVector<VendaPendente> LeVendasPendentes();
// The sale as the cashier is told it: its number, with its call number or slip; a launch by its
// item and slip.
QString NomeVendaPendente(const VendaPendente& v);
// Whether the launch's item of that key stands, its doubt settled on the connection; empty while
// the server does not answer.
std::optional<bool> LancamentoGravado(plat::db::Conexao& c, int id);
// The query that finds a launch's item by its key.
inline const QString SqlItemLancado = QStringLiteral("select 1 from MESA where ID = ?");
// Output `indice` of the sale's entry (its place as saved) is done, printed or given up; the entry
// goes with its last output. The others keep their places. From any thread; throws
// std::runtime_error when the entry cannot be written.
void RiscaSaida(int numVenda, int indice);

// The words of a file of entries that could not be read, or of a folder in its place, moved
// aside to `guardado`.
QString MsgPendentesDeLado(const QString& arquivo, const QString& guardado, bool pasta);

// One sale's or launch's entry while the window's action that writes it runs. Nothing else settles
// it meanwhile; left behind (the action ended without saying), it is settled as any other.
class RegistroVenda {
  public:
    RegistroVenda() = default;
    ~RegistroVenda();
    RegistroVenda(const RegistroVenda&) = delete;
    RegistroVenda& operator=(const RegistroVenda&) = delete;

    // Keeps the entry, in place of an earlier try's of the same action. Called inside the
    // sale's transaction before its commit: throws VendaRecusada when the file cannot be saved,
    // so that the sale is not written.
    void antesDoCommit(const VendaPendente& v, const MarcaVenda& marca);
    // Whether an entry is kept, and its number.
    std::optional<int> numVenda() const;
    // The sale was not written: the entry goes.
    void descarta();
    // The sale stands: its outputs are handed to their printers in order, each struck off once
    // printed or given up by the cashier, maybe after this returns; the entry goes with the last.
    // A file that cannot be saved meanwhile is added to `falhas`, later told in a box.
    void imprime(std::vector<std::exception_ptr>& falhas);
    // The sale is in doubt: left for VendasPendentes to settle.
    void deixa();

  private:
    std::optional<VendaPendente> venda_;
};

// The settling of what sales left, for the whole program: at every start once the database
// answers, and by itself whenever the server answers again while an entry is left.
class VendasPendentes : public QObject {
    Q_OBJECT
  public:
    static VendasPendentes& instancia();
    // The program's end: the watch for the server stops; the files keep what is left.
    static void encerra();

    // Settles every entry of this database that no action holds, reading off the window's
    // thread and waiting for the answer with the window's events running: a written sale prints
    // what it still must, one not written goes, one whose number is another sale's is put aside;
    // each is told, all in one box, with what could not be read. While the server does not
    // answer, what is left waits and the server is watched. Answers the sales settled, each with
    // whether it stands.
    QHash<int, bool> resolve();
    // The same for a window whose own sale is left, read at once on the window's connection,
    // which first ends its earlier attachment: while the server does not answer that sale's
    // doubt is told. Answers whether the sale stands once settled.
    std::optional<bool> confereAgora(int numVenda);
    // The sale's entry while it is left to settle.
    std::optional<VendaPendente> deixada(int numVenda) const;
    // A launch left in doubt that its window found as it stands (LancamentoGravado): written, its
    // ticket prints once; not, its entry goes. Nothing is told but a print's failure.
    void lancamentoApurado(int id, bool gravado);
    // The entry of a closing of the slip left to settle.
    std::optional<VendaPendente> daComanda(const QString& mesa) const;

  signals:
    // A sale settled, before its outputs print and it is told.
    void resolvida(int numVenda, bool gravada);

  private:
    friend class RegistroVenda;
    struct Lidas;
    explicit VendasPendentes(QObject* pai);
    ~VendasPendentes() override;
    void vigia();
    void confere();
    // Starts the read of what the entries left need; false when one is already under way.
    bool leEmFundo(const std::function<void(const QHash<int, bool>&)>& depois);
    QHash<int, bool> aplica(const Lidas& lidas, QStringList avisos);
    // Whether the entry belongs to the database the program uses now, as far as known.
    bool desteBanco(const VendaPendente& v) const;
    // Whether no action of this program holds the entry, nor prints it.
    bool livre(const VendaPendente& v) const;
    void largaSeParada();

    QTimer* espera_ = nullptr;
    std::unique_ptr<plat::db::LeituraEmFundo> leitura_;
    QString leituraBanco_;     // the database the reader was made for
    QSet<qint64> emMaos_;      // entries an action of this program holds, by key
    QSet<qint64> deste_;       // entries this run saved: their words name the lost answer
    QString banco_;            // the name of the database last read or written to
    QSet<QString> tomadas_;    // entries being settled
    bool resolvendo_ = false;  // what was read is being settled
    bool lendo_ = false;       // the reader's answer is awaited
    QElapsedTimer inicioLeitura_;
};
