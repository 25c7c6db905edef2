#pragma once

#include "platform/db/Banco.h"
#include "tests/support/Raiz.h"
#include "tests/support/Servidor.h"

#include <QStringList>

#include <gtest/gtest.h>

#include <functional>

namespace teste {

// What a test of windows puts back at its end: the data module closed, the comanda queries on
// their design statements, the message boxes and modal windows no longer scripted, the process
// connection released.
void EncerraJanelas();

// A workstation whose process connection is on a server of the test's own, which the test
// restarts or freezes: windows driven as in JanelaTest (message boxes answered and recorded,
// modal windows scripted), with the data module closed again at the end.
class EstacaoTest : public ::testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;
    // The process connection's options; `ajusta` changes them before it is made (a short
    // answer bound for a freeze).
    void conecta(const std::function<void(plat::db::Opcoes&)>& ajusta = {});
    QStringList mensagens() const;
    // Through a connection of the test's own, which no freeze of the process's concerns.
    int conta(const QString& sql, const plat::db::Parametros& p = {});

    RaizTemporaria raiz;
    ServidorProprio proprio;
    QString banco;
};

}  // namespace teste
