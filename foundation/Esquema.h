#pragma once
#include "platform/db/Banco.h"
void CriaBancoNovo(plat::db::Conexao& c);
void AtualizaEsquema(plat::db::Conexao& c);
