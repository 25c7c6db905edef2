#pragma once

#include "platform/db/Banco.h"

#include <QString>

#include <functional>
#include <memory>

// A year of sales for the benchmarks: databases filled once into templates and copied.

// How a busy year lays a register's rows on disk.
enum class Disposicao {
    // As the program writes them: sale after sale, a register's sales one after another.
    EmOrdem,
    // Every register open at once, its sales interleaved with all the others': each of its
    // rows shares a page with other registers' rows, the worst locality a history can have.
    Espalhada,
};

// Registers, the same in every database, and `vendas` sales of ten stock rows and two receipt
// rows each, written in sale order, 500 sales per cash register.
void enche(plat::db::Conexao& c, int vendas, Disposicao disposicao);

// A copy at `destino` of the template database `nome` filled with `vendas` sales.
std::unique_ptr<plat::db::Conexao> abreCopia(const QString& destino, int vendas,
                                             Disposicao disposicao, const QString& nome);

// The copy of `vendas` sales a bench keeps open for its whole run, in a temporary folder of
// its own, `ajuste` run on it once after the copy.
plat::db::Conexao& CopiaDoBench(int vendas,
                                const std::function<void(plat::db::Conexao&)>& ajuste = {});
