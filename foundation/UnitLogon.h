#pragma once

#include "platform/db/Banco.h"

#include <QString>

#include <memory>

// The connection module: the one database connection of the process and the generator query.
class TLogon {
  public:
    // Reads the server name, sets the database string and connects, offering the fall-back
    // to the local file when the server cannot be reached. Throws FimPrograma when the user
    // aborts; a failure with no way out propagates as plat::db::Erro.
    TLogon();
    ~TLogon();

    // The connection it made, which is also the process connection of Logon().
    plat::db::Conexao& Logon();

    // The database string for a server name (blank: the local file).
    static QString StringBanco(const QString& servidor);
    // Line 0 of SetupRede.Ini under the length rule: blank means the local database.
    static QString LeServidorRede();
};

// The user chose to end the program during start-up.
struct FimPrograma {};

// The connection every window uses. Tests and start-up set it with DefineLogon.
plat::db::Conexao& Logon();
bool LogonAtivo();
void DefineLogon(std::unique_ptr<plat::db::Conexao> conexao);
std::unique_ptr<plat::db::Conexao> LiberaLogon();

// Next value of a named generator ("SELECT GEN_ID(<nome>,1) AS teste FROM GeraID"). Only the
// generators of the schema are accepted, since the name goes into the SQL text.
int NovoId(const QString& gerador);
// The generator names NovoId accepts (upper case).
const QStringList& GeradoresConhecidos();

// Options of the process connection: the administrator password from the installation.
plat::db::Opcoes OpcoesLogon(const QString& banco);

extern QString ServidorRede;
