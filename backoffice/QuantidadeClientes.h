#pragma once

#include "platform/db/Banco.h"

#include <cstdint>

// The number of customers from the count rows that the triggers on CLIENTES write, read in
// the time of a few rows whatever the register's size.

// Past this many count rows a reader folds them.
inline constexpr std::int64_t LinhasAteJuntar = 100;

// The sum of the count rows; past LinhasAteJuntar rows they are folded afterwards.
std::int64_t QuantidadeClientes(plat::db::Conexao& c);

// Replaces the count rows by one row of their sum, in a transaction of its own that deletes
// only the rows it summed. Answers false, changing nothing, when another workstation folded or
// changed them meanwhile; a customer written meanwhile keeps its row.
bool JuntaQuantidadeClientes(plat::db::Conexao& c);
