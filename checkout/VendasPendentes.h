#pragma once

#include "foundation/Impressao.h"

#include <QHash>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVector>

#include <exception>
#include <optional>
#include <vector>

class QTimer;

// What a sale must still do once its commit may have been sent: its number, its kitchen tickets,
// its receipt or bill and its call number. It is kept from before the commit in a file of the
// workstation's own, <root>/Dorvel/VendasPendentes.json (its owner's alone, saved whole), and
// struck off output by output as each prints, so that a crash or a lost answer neither loses an
// output nor prints one twice: what is left there is settled by the sale's number.

// One output, as a print buffer with the rule that routes it.
struct SaidaPendente {
    QString nome;  // what a failed print names: "Pedido da cozinha 1", "Cupom da venda 000123"
    Chamador chamador;
    std::optional<SlotImpressora> slot;  // a kitchen ticket's own slot; none: the caller's
    int tamanhoFonte = 7;
    QStringList linhas;
    int posicao = -1;  // in the entry as saved before the commit; -1: its place in `saidas`
};

struct VendaPendente {
    int numVenda = 0;
    double total = 0;               // what the sale charged, told when it was not written
    std::optional<int> senha;       // the call number it took
    QStringList mesas;              // a closing's slips, the slip first; none for a counter sale
    QVector<SaidaPendente> saidas;  // in print order
};

QString CaminhoVendasPendentes();
// The file's entries in order; none when there is no file. Throws std::runtime_error when it
// cannot be read: nothing is written over entries that nobody can settle.
QVector<VendaPendente> LeVendasPendentes();
// Output `indice` of the sale's entry (its position as saved before the commit) is done; the
// entry goes once every output is. Throws std::runtime_error when the file cannot be saved.
void RiscaSaida(int numVenda, int indice);
// The sale as the cashier is told it: its number, with its call number or slip.
QString NomeVendaPendente(const VendaPendente& v);

// One sale's entry while the window's action that writes the sale runs. Nothing else settles it
// meanwhile; left behind (the action ended without saying), it is settled as any other.
class RegistroVenda {
  public:
    RegistroVenda() = default;
    ~RegistroVenda();
    RegistroVenda(const RegistroVenda&) = delete;
    RegistroVenda& operator=(const RegistroVenda&) = delete;

    // Keeps the entry, in place of an earlier try's of the same action. Called inside the
    // sale's transaction before its commit: throws VendaRecusada when the file cannot be saved,
    // so that the sale is not written.
    void antesDoCommit(const VendaPendente& v);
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
    // The program's end: the watch for the server stops; the file keeps what is left.
    static void encerra();

    // Settles every entry no action holds, by its sale's number: a written sale prints what it
    // still must and is told as written; one not written is told with its total and goes. While
    // the server does not answer, what is left waits and the server is watched. Answers the
    // sales settled, each with whether it stands.
    QHash<int, bool> resolve();
    // resolve() at once, for a window whose own sale is left: while the server does not answer
    // that sale's doubt is told. Answers whether the sale stands once settled.
    std::optional<bool> confereAgora(int numVenda);
    // The sale's entry while it is left to settle.
    std::optional<VendaPendente> deixada(int numVenda) const;
    // The entry of a closing of the slip left to settle.
    std::optional<VendaPendente> daComanda(const QString& mesa) const;

  signals:
    // A sale settled, before its outputs print and it is told.
    void resolvida(int numVenda, bool gravada);

  private:
    friend class RegistroVenda;
    explicit VendasPendentes(QObject* pai);
    void vigia();
    void confere();

    QTimer* espera_ = nullptr;
    QSet<int> emMaos_;  // entries an action of this program holds
    bool resolvendo_ = false;
};
