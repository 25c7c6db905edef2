#include "tests/support/Prazos.h"

#include <QProcess>

#include <gtest/gtest.h>

#include <ostream>

namespace {

struct Caso {
    const char* modo;
    const char* aviso;
};

void PrintTo(const Caso& k, std::ostream* os) {
    *os << k.modo;
}

// A test program that hangs is aborted by its own watch, long before the runner's timeout, and
// says what hung: the test under way, or the end after the last test.
class PrazoTest : public ::testing::TestWithParam<Caso> {};

TEST_P(PrazoTest, TravadoEAbortadoDizOQueTravou) {
    QProcess p;
    p.start(QStringLiteral(CALVIRA_PRAZO_ESTOURADO), {QString::fromLatin1(GetParam().modo)});
    ASSERT_TRUE(p.waitForStarted());
    const bool cortado = p.waitForFinished(60000);
    if (!cortado) {
        p.kill();
        p.waitForFinished();
    }
    ASSERT_TRUE(cortado) << "o programa travado seguiu rodando";
    EXPECT_EQ(p.exitStatus(), QProcess::CrashExit);
    const QString erros = QString::fromUtf8(p.readAllStandardError());
    EXPECT_TRUE(erros.contains(QString::fromUtf8(GetParam().aviso))) << erros.toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Prazos, PrazoTest,
    ::testing::Values(Caso{"teste", "*** o teste Parado.Espera passou de 1 s sem terminar"},
                      Caso{"fim",
                           "*** o fim do programa de testes (depois de Parado.Espera) "
                           "passou de 1 s sem terminar"}),
    [](const ::testing::TestParamInfo<Caso>& i) { return std::string(i.param.modo); });

}  // namespace
