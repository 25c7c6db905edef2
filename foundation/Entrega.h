#pragma once

#include <QString>
#include <QStringList>

#include <functional>

// The check bill hands a delivery slip to the delivery assignment, which lives with the order
// screen; the till cannot include it, so the order screen registers the assignment here, as it
// registers its windows.
namespace Entrega {

// What the check bill hands in.
struct Pedido {
    QString mesa;
    QString cliente;   // slip number, " - ", client label
    double total = 0;  // the items' total
};

// What it reads back, confirmed or not.
struct Devolucao {
    QStringList observacoes;  // the five note lines
    QString controle;         // the delivery control number, six digits
    QString entregador;       // code " - " name; blank when not confirmed
};

using Atribuidor = std::function<Devolucao(const Pedido&)>;

void Registra(Atribuidor atribui);
bool Registrada();
// Runs the registered assignment; without one nothing is assigned and nothing comes back.
Devolucao Atribui(const Pedido& pedido);

}  // namespace Entrega
