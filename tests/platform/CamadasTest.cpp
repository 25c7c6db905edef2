/*
 * Reads the quoted includes of the .h and .cpp files under the platform folder and notes, for each
 * folder, which others it includes. From each folder it then follows those links, and fails if the
 * walk comes back to where it began.
 */
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <vector>

namespace {

// The platform's folders include one another one way down, and nothing of the program above:
// no folder reaches itself again through the includes of the others.
TEST(CamadasTest, PastasDaPlataformaIncluemSoParaBaixo) {
    const QDir raiz(QStringLiteral(CALVIRA_FONTES "/platform"));
    ASSERT_TRUE(raiz.exists());
    static const QRegularExpression inclusao(QStringLiteral(R"(^#include "([^"]+)\")"),
                                             QRegularExpression::MultilineOption);
    std::map<QString, std::set<QString>> inclui;
    QDirIterator it(raiz.path(), {QStringLiteral("*.h"), QStringLiteral("*.cpp")}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString arquivo = it.next();
        // The first part of the path below platform: "db/Banco.h" gives "db". In an include the
        // folder is the second part, after "platform".
        const QString pasta = raiz.relativeFilePath(arquivo).section(u'/', 0, 0);
        QFile f(arquivo);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << arquivo.toStdString();
        auto m = inclusao.globalMatch(QString::fromUtf8(f.readAll()));
        while (m.hasNext()) {
            const QString incluido = m.next().captured(1);
            EXPECT_TRUE(incluido.startsWith(QStringLiteral("platform/")))
                << arquivo.toStdString() << " inclui " << incluido.toStdString();
            const QString outra = incluido.section(u'/', 1, 1);
            // Includes within one folder are left out, or that folder would count as reaching
            // itself.
            if (outra != pasta) inclui[pasta].insert(outra);
        }
    }
    for (const auto& [pasta, diretas] : inclui) {
        std::set<QString> vistas;
        std::vector<QString> aVer(diretas.begin(), diretas.end());
        while (!aVer.empty()) {
            const QString p = aVer.back();
            aVer.pop_back();
            // A folder already seen is not opened again, which ends the walk even when the links
            // form a circle.
            if (!vistas.insert(p).second) continue;
            EXPECT_NE(p, pasta) << pasta.toStdString() << " se inclui pelas outras pastas";
            if (const auto q = inclui.find(p); q != inclui.end())
                aVer.insert(aVer.end(), q->second.begin(), q->second.end());
        }
    }
}

}  // namespace
