#pragma once

#include "platform/db/Banco.h"

#include <QString>
#include <QTemporaryDir>

#include <functional>
#include <memory>

namespace teste {

// A complete new database (schema and first-run rows, built with the installation defaults:
// user TESSMOR with password "1234") for one test. The schema is built once into a template
// file keyed by the schema and the test program, and copied for every test.
class BancoNovo {
  public:
    BancoNovo();
    ~BancoNovo();

    plat::db::Conexao& conexao() { return *conexao_; }
    QString caminho() const { return caminho_; }
    // A further attachment to the same file, as a second workstation.
    std::unique_ptr<plat::db::Conexao> outraConexao() const;

  private:
    QTemporaryDir dir_;
    QString caminho_;
    std::unique_ptr<plat::db::Conexao> conexao_;
};

// The file that BancoNovo copies: a complete new database, built once per test program.
QString ModeloDoBanco();

// Options of an embedded attachment to a database file.
plat::db::Opcoes OpcoesArquivo(const QString& caminho);

// A workstation on the file that gives up on another's lock after the wait.
std::unique_ptr<plat::db::Conexao> EstacaoComEspera(const QString& caminho, int segundos = 2);

// Runs a write that another workstation keeps a row of and answers the text it was refused
// with (empty when it went through). It must be refused after one lock wait of `estacao`, not
// one per try: below two.
QString TextoDaRecusa(plat::db::Conexao& estacao, const std::function<void()>& escrita);

}  // namespace teste
