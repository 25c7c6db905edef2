/*
 * Runs PreparaPastaTessmor on a folder that TESSMOR_DIR places inside a temporary directory, then
 * reads the permission bits back with stat. It runs first on a path that does not exist yet, then
 * again on the folder it made, and last on that folder after chmod has given it other modes. A
 * message handler gathers the warnings in avisos meanwhile, so the list is emptied before each
 * case.
 */
#include "app/Raiz.h"

#include "tests/support/Raiz.h"

#include <QFile>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

QStringList avisos;
void GuardaAviso(QtMsgType tipo, const QMessageLogContext&, const QString& texto) {
    if (tipo == QtWarningMsg) avisos << texto;
}

unsigned modo(const QString& caminho) {
    struct stat st {};
    // 01000 lies outside the 0777 mask, so a missing path cannot equal a real mode.
    if (::stat(QFile::encodeName(caminho).constData(), &st) != 0) return 01000;  // missing
    return st.st_mode & 0777;
}

TEST(RaizTest, NovaSoDoDonoEExistenteGuardaSeuModoComAvisoSeOutrosLeem) {
    teste::RaizTemporaria temporaria;
    const QString raiz = temporaria.caminho() + "/dados/Tessmor";
    const QByteArray anterior = qgetenv("TESSMOR_DIR");
    qputenv("TESSMOR_DIR", QFile::encodeName(raiz));
    avisos.clear();
    const QtMessageHandler antes = qInstallMessageHandler(GuardaAviso);

    PreparaPastaTessmor();
    EXPECT_EQ(modo(raiz), 0700u);
    EXPECT_EQ(modo(temporaria.caminho() + "/dados"), 0700u);
    PreparaPastaTessmor();
    EXPECT_TRUE(avisos.isEmpty()) << avisos.join('\n').toStdString();

    const struct {
        mode_t modo;
        bool avisa;
    } casos[] = {{0750, true}, {0705, true}, {0711, false}, {0700, false}};
    // 0750 and 0705 let group or others read; 0711 only lets them pass through.
    for (const auto& c : casos) {
        avisos.clear();
        ::chmod(QFile::encodeName(raiz).constData(), c.modo);
        PreparaPastaTessmor();
        EXPECT_EQ(modo(raiz), unsigned(c.modo));
        ASSERT_EQ(avisos.size(), c.avisa ? 1 : 0) << c.modo;
        if (c.avisa) {
            EXPECT_TRUE(avisos[0].contains(raiz)) << avisos[0].toStdString();
            EXPECT_TRUE(avisos[0].contains(QStringLiteral("outros usuários")))
                << avisos[0].toStdString();
        }
    }
    qInstallMessageHandler(antes);
    qputenv("TESSMOR_DIR", anterior);
}

}  // namespace
