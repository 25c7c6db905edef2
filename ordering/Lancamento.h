#pragma once

#include "foundation/Impressao.h"
#include "ordering/Cozinha.h"
#include "ordering/Totais.h"
#include "platform/db/Banco.h"

#include <QString>
#include <QTime>
#include <QVector>

#include <functional>
#include <optional>
#include <stdexcept>

// An item launched on a comanda, as the entry line holds it.
struct ItemLancado {
    QString mesa;
    QString codigo;
    QString nome;  // as stored (NomeLancado)
    double quant = 0;
    double valor = 0;
    QString cozinha;  // kitchen printer number: the mark F4 and F6 print by
    int vendedor = 0;
    int pedidoCozinha = 0;       // IDMESA: the kitchen launch number, 0 without a ticket
    bool separado = false;       // a product never added up with equal items
    bool carimbaGarcom = false;  // the comanda takes the item's waiter with its time
    QTime hora;
    QVector<EntradaComplemento> complementos;
    QVector<ItemMonitor> monitor;  // the kitchen monitor's rows, written with the item
};

// Writes the item, the comanda's time stamp, the complements and the monitor's rows in one
// transaction; answers the item's row as stored, which the comanda's grid takes without reading
// the comanda again.
// Nothing is written when any of them fails; a comanda that is gone or stays locked by another
// workstation is refused with a RecusaMesa, one closed meanwhile with a ComandaBarrada.
// `antesDoCommit` gets the item's key inside the transaction, once it is known and before the
// commit is sent (its throw writes nothing).
LinhaGrade LancaItem(plat::db::Conexao& c, const ItemLancado& item,
                     const std::function<void(int id)>& antesDoCommit = {});

// The comanda was closed since the screen read it: nothing was written.
class ComandaBarrada : public std::runtime_error {
  public:
    ComandaBarrada() : std::runtime_error("comanda fechada") {}
};

// A launch whose commit's answer was lost with the server away: the item may stand. It carries
// the item's key, for the next launch to look it up (LancadoNaQueda) before it writes anything.
class LancamentoEmDuvida : public plat::db::Erro {
  public:
    LancamentoEmDuvida(const plat::db::Erro& e, int id) : plat::db::Erro(e), id_(id) {}
    int id() const { return id_; }

  private:
    int id_;
};

// Whether the item of that key stands; empty while the server does not answer.
std::optional<bool> LancadoNaQueda(plat::db::Conexao& c, int id);

// A launch left in doubt that the server shows written.
inline const QString MsgItemLancadoNaQueda = QStringLiteral(
    "|   A conexão com o servidor caiu durante a gravação... o item foi lançado   |");

// Reads the next kitchen order number from pedido.INI (1 when missing or not a whole number)
// and stores the one after it.
int TomaNumeroPedido();
