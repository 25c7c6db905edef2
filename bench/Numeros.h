#pragma once

#include "platform/db/Banco.h"

// A table NUMS of the numbers 1 to 1,000,000, from which the benches fill their registers and
// history in one statement each; ApagaNumeros drops it again.
inline void CriaNumeros(plat::db::Conexao& c) {
    c.executa("create table D (N integer)");
    for (int i = 0; i < 10; ++i) c.executa("insert into D values (?)", {i});
    c.executa("create table NUMS (N integer)");
    c.executa(
        "insert into NUMS select a.N + 10 * b.N + 100 * c.N + 1000 * d.N + 10000 * e.N + 100000 "
        "* f.N + 1 from D a, D b, D c, D d, D e, D f");
}

inline void ApagaNumeros(plat::db::Conexao& c) {
    c.executa("drop table NUMS");
    c.executa("drop table D");
}
