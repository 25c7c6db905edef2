#include "tests/support/Servidor.h"

#include "foundation/Config.h"
#include "foundation/Esquema.h"
#include "foundation/UnitLogon.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

namespace teste {

Servidor servidorTeste() {
    return {qEnvironmentVariable("CALVIRA_FB_HOST"), qEnvironmentVariable("CALVIRA_FB_SENHA"),
            qEnvironmentVariable("CALVIRA_FB_PASTA")};
}

QString CriaBancoDoTeste(const Servidor& s, const QString& prefixo) {
    Instalacao::grava(QStringLiteral("SenhaAdministrador"), s.senha);
    const QString banco = s.banco(
        prefixo + u'-' + QString::number(QCoreApplication::applicationPid()) + u'-' +
        ::testing::UnitTest::GetInstance()->current_test_info()->name() + QStringLiteral(".fdb"));
    CriaBancoNovo(*plat::db::Conexao::cria(OpcoesLogon(banco)));
    return banco;
}

}  // namespace teste
