#pragma once

#include "platform/db/Banco.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVector>

#include <stdexcept>

// Moves, deletions and clean-up of comandas. Each call is one read-committed transaction that
// first locks its comandas in number order (so two of them never deadlock) and checks again
// what the window showed; a refusal or a failure writes nothing.

// A refusal the user reads as it is; nothing was written.
class RecusaMesa : public std::runtime_error {
  public:
    explicit RecusaMesa(const QString& texto) : std::runtime_error(texto.toStdString()) {}
    QString texto() const { return QString::fromStdString(what()); }
};

inline const QString kComandaNaoLocalizada = QStringLiteral("|     Comanda não Localizada      |");
inline const QString kOrigemNaoLocalizada = QStringLiteral("|     Não não localizada...     |");
inline const QString kDestinoNaoLocalizado = QStringLiteral("|     Não localizada...     |");
inline const QString kNomesIguais =
    QStringLiteral("|  Mesa de Origem e Destinos com noms iguais    |");
inline const QString kNumeroInvalido = QStringLiteral("  nome da mesa não é valido. ");
inline const QString kComandaEmUso =
    QStringLiteral("|  Comanda em uso em outro terminal, tente novamente  |");
inline const QString kItemJaMovido =
    QStringLiteral("|  Item alterado em outro terminal, lista atualizada  |");
inline const QString kItemNaoLocalizado = QStringLiteral("|     Item não Localizado      |");

// Whether a normalised number may take part in a move: not empty, at most 10 characters, not
// the reserved number nor a form the opening purge deletes.
bool NumeroMovivel(const QString& numero);

// Locks the CABMESA rows of the numbers, in number order; answers the numbers that exist.
// Another workstation's lock is waited for; a conflict escapes (callers retry).
QStringList TravaComandas(plat::db::Transacao& tr, QStringList numeros);

// Runs `f` again when it lost a race for a row; a comanda kept through one lock wait, or a
// last conflict, becomes kComandaEmUso.
template <typename F>
auto ComTrava(F&& f) {
    return plat::db::ComRetentativa(f, 3, RecusaMesa(kComandaEmUso));
}

// One unit of an item of the origin, as the move list shows it.
struct UnidadeMesa {
    int id = 0;  // MESA.ID of the item row
    QString codigo;
    double valor = 0;
    QString nome;
    int vend = 0;
};

// The units of the comanda's items: a row gives its quantity rounded half to even, in the
// order of the rows' IDs.
QVector<UnidadeMesa> UnidadesDaComanda(plat::db::Conexao& c, const QString& mesa);

// Moves the units to the destination, one unit off its origin row each; a row brought to 0 is
// deleted. A unit taken meanwhile refuses the whole move with kItemJaMovido.
void TransfereUnidades(plat::db::Conexao& c, const QString& origem, const QString& destino,
                       const QVector<UnidadeMesa>& unidades);

// Moves every item, kitchen-monitor line and advance of the origins (the first one required,
// empty, repeated and destination numbers skipped) to the destination and deletes the
// origins.
void TransfereComandas(plat::db::Conexao& c, const QStringList& origens, const QString& destino);

// A LOG row of a cancellation.
struct Cancelamento {
    QString operador;
    QString motivo;
    QDateTime quando;
};

// The LOG texts.
QString MotivoExclusaoComanda(const QString& mesa, const QString& motivo);
QString AcaoExclusaoItem(const QString& mesa, double quant, double valor, const QString& nome);

// Deletes the comanda with its items and kitchen-monitor lines and logs it; a number no
// comanda has is refused with kComandaNaoLocalizada.
void ExcluiComanda(plat::db::Conexao& c, const QString& mesa, const Cancelamento& k);

// What the deletion of an item row found.
struct ItemExcluido {
    QString mesa;
    QString nome;
    double quant = 0;
    double valor = 0;
};

// Deletes the item row with the kitchen-monitor lines of its launch and logs it; a row gone
// meanwhile is refused with kItemNaoLocalizado.
ItemExcluido ExcluiItem(plat::db::Conexao& c, int id, const Cancelamento& k);

// Whether a stored comanda number is in a form the order screen never writes (lower case,
// accents); `cabecalho` adds the "." of a comanda.
bool NumeroInvalido(const QString& numero, bool cabecalho);

// Deletes the comandas and items whose number is invalid; answers the comanda numbers
// deleted.
QStringList LimpaComandasInvalidas(plat::db::Conexao& c);
