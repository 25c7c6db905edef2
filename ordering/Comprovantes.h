#pragma once

#include <QString>
#include <QStringList>
#include <QVector>

// Lines of the vouchers of the table operations, under the company header of the login.

// A unit listed on a move voucher.
struct UnidadeComprovante {
    QString nome;
    double valor = 0;
};

// "TROCA DE MESA": `mesa` is the origin line's text, `garcom` the waiter as printed.
QStringList ComprovanteTrocaMesa(const QString& mesa, const QString& garcom, const QString& motivo,
                                 const QString& destino,
                                 const QVector<UnidadeComprovante>& unidades);

// "EXCLUIR COMANDA/MESA".
QStringList ComprovanteExclusaoComanda(const QString& mesa, const QString& garcom,
                                       const QString& motivo);

// "EXCLUIR ITEM COMANDA"; quantity and price as typed or shown (a text that is not a number
// makes the total 0,00).
QStringList ComprovanteExclusaoItem(const QString& mesa, const QString& garcom,
                                    const QString& produto, const QString& quant,
                                    const QString& valor, const QString& motivo);
