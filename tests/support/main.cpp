#include "foundation/UnitLogon.h"
#include "platform/db/LeituraEmFundo.h"
#include "platform/db/Motor.h"
#include "platform/print/Impressora.h"
#include "platform/ui/Aplicacao.h"
#include "tests/support/Prazos.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <chrono>

namespace {
// A hung test or end is cut here, long before the runner's timeout: some times the slowest test
// and the slowest end on a loaded two-core machine, and the sanitizers' slowness on top.
constexpr std::chrono::seconds kPrazoTeste{120 * CALVIRA_LENTIDAO};
constexpr std::chrono::seconds kPrazoFim{60 * CALVIRA_LENTIDAO};
}  // namespace

// Windows under test need an application object; the offscreen platform draws nothing. Its
// one screen is the smallest the program must fit, 1024x768.
int main(int argc, char** argv) {
    QByteArray plataforma = qgetenv("QT_QPA_PLATFORM");
    if (plataforma.isEmpty()) plataforma = "offscreen";
    QTemporaryDir pasta;
    if (plataforma == "offscreen" && pasta.isValid()) {
        QFile tela(pasta.filePath("tela.json"));
        if (tela.open(QIODevice::WriteOnly)) {
            tela.write(R"({"screens": [{"name": "tela", "x": 0, "y": 0, "width": 1024,
                "height": 768, "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})");
            tela.close();
            plataforma += ":configfile=" + QFile::encodeName(tela.fileName());
        }
    }
    qputenv("QT_QPA_PLATFORM", plataforma);
    // The embedded engine's lock tables are files named by the database file's inode, shared
    // by every process of the machine; temporary databases reuse inodes at once, so a test
    // could meet the lock table of another program's database. Each test program has its own.
    QTemporaryDir travas;
    if (travas.isValid() && qEnvironmentVariableIsEmpty("FIREBIRD_LOCK"))
        qputenv("FIREBIRD_LOCK", QFile::encodeName(travas.path()));
    ::testing::InitGoogleTest(&argc, argv);
    teste::VigiaPrazos(kPrazoTeste, kPrazoFim);
    plat::ui::Aplicacao app(argc, argv);
    const int r = RUN_ALL_TESTS();
    // Ended as the program ends: the ports' queues, the last detach, the reads off the window's
    // thread, then the engine, so that the client library has nothing left to shut down at exit.
    teste::ComecaFim();
    plat::print::encerraFilas();
    LiberaLogon();
    plat::db::EncerraLeiturasEmFundo();
    plat::db::EncerraMotor();
    return r;
}
