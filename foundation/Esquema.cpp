#include "foundation/Esquema.h"
void CriaBancoNovo(plat::db::Conexao& c) { c.executa("create table GeraID (ID integer)"); c.executa("insert into GeraID values (1)"); }
void AtualizaEsquema(plat::db::Conexao&) {}
