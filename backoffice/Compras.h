#pragma once

#include "platform/db/Banco.h"

#include <QString>

#include <vector>

// Purchase orders: COMPRAS headers numbered from EMPRESA.SCL5, and their COMPPED items.

// Another workstation kept the counter or the order through the lock wait (or won every
// try); nothing was written. The text is the one to show.
class PedidoOcupado : public plat::db::Ocupado {
  public:
    using Ocupado::Ocupado;
};

inline const QString kNumeroPedidoOcupado = QStringLiteral(
    "O número do pedido está sendo tomado em outra estação. O pedido não foi criado; tente de "
    "novo.");
inline const QString kPedidoEmUso =
    QStringLiteral("O pedido está em uso em outra estação. Nada foi excluído; tente de novo.");

// Workstations numbering orders at once take the counter in turn; each try lost means another
// order was numbered, so many tries are cheap (a counter kept open elsewhere is not retried).
constexpr int TentativasNumeroPedido = 100;

// A new order: the company's counter goes up by one in the same statement that reads it, so
// two workstations never take one number, and the order row is written in that transaction.
// Answers the order's number; throws PedidoOcupado.
int NovoPedido(plat::db::Conexao& c);

// Deletes the order with that number and all its items, as a step of a larger transaction.
void ExcluiPedido(plat::db::Transacao& tr, int codigo);
// The same in a transaction of its own; throws PedidoOcupado.
void ExcluiPedido(plat::db::Conexao& c, int codigo);

struct ItemPedido {
    double quantidade = 0;
    double custo = 0;
    int ipi = 0;  // per cent
};

// What the order window shows under "Pedido", "IPI" and "Total". ICMS takes no part.
struct TotaisPedido {
    double pedido = 0;
    double ipi = 0;
    double total = 0;
};

TotaisPedido TotaisDoPedido(const std::vector<ItemPedido>& itens);

// The unit cost an imported item gives an invoice line: the cost with its IPI.
double CustoComIpi(const ItemPedido& item);
