#include "platform/sheet/Planilha.h"
#include "platform/text/ArquivoLinhas.h"
#include "tests/support/GravacaoParada.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <unistd.h>

#include <functional>

namespace {

QStringList Nomes(const QString& pasta) {
    return QDir(pasta).entryList(
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

// What `antes` lacks of the folder's names now, in the order of their characters; a name of
// `antes` gone is told as "-name".
QStringList Novos(const QString& pasta, const QStringList& antes) {
    const QStringList agora = Nomes(pasta);
    QStringList r;
    for (const QString& n : agora)
        if (!antes.contains(n)) r << n;
    for (const QString& n : antes)
        if (!agora.contains(n)) r << '-' + n;
    r.sort();
    return r;
}

// A save or a spreadsheet export killed part-way leaves its copy beside the file; the next one
// there removes what killed ones left, and neither what one still writing in another process
// holds nor any file that is not a leftover of that name's writer.
TEST(Rascunhos, GravacaoRemoveOQueAsMortasDeixaramENaoOQueUmaVivaSegura) {
    const struct {
        const char* modo;
        const char* arquivo;
        std::function<void(const QString&)> grava;
        std::function<bool(const QString&)> inteiro;
    } casos[] = {
        {"arquivo", "Senha.INI",
         [](const QString& c) { plat::text::gravaLinhas(c, {QStringLiteral("7")}); },
         [](const QString& c) { return plat::text::leLinhas(c) == QStringList{"7"}; }},
        {"planilha", "vendas.xlsx",
         [](const QString& c) {
             plat::sheet::Planilha p;
             p.folha(QStringLiteral("Vendas")).texto(0, 0, QStringLiteral("Açaí"));
             p.grava(c);
         },
         [](const QString& c) {
             QFile f(c);
             return f.open(QIODevice::ReadOnly) && f.read(2) == "PK";
         }},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.modo);
        QTemporaryDir dir;
        const QString arquivo = dir.filePath(caso.arquivo);
        // Files and folders of other names and shapes, and of the other writer's prefix.
        for (const char* nome :
             {"Senha.INI.a1B2c3", ".Outro.INI.gravando-a1B2c3", ".Senha.INI.gravando-a1B2c3.txt",
              ".planilha-d4E5f6", ".vendas.xlsx.gravando-a1B2c"}) {
            QFile f(dir.filePath(nome));
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        }
        for (const char* nome : {".Senha.INI.gravando-d4E5f6", ".planilha-a1B2c3d"})
            ASSERT_TRUE(QDir(dir.path()).mkdir(nome));
        // Of the shape, but another user's.
        if (::geteuid() == 0) {
            const QString deOutro = dir.filePath(".Senha.INI.gravando-h1I2j3");
            QFile f(deOutro);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            ASSERT_EQ(::chown(QFile::encodeName(deOutro).constData(), 54321, 54321), 0);
        }
        const QStringList alheios = Nomes(dir.path());

        teste::GravacaoParada viva({caso.modo, arquivo});
        ASSERT_TRUE(viva.parada()) << viva.relato().toStdString();
        const QStringList daViva = Novos(dir.path(), alheios);
        ASSERT_EQ(daViva.size(), 1) << daViva.join(' ').toStdString();
        // Killed twice: the second, itself such a writer, removed what the first left.
        for (int i = 0; i < 2; ++i) {
            teste::GravacaoParada morta({caso.modo, arquivo});
            ASSERT_TRUE(morta.parada()) << morta.relato().toStdString();
            morta.mata();
        }
        EXPECT_EQ(Novos(dir.path(), alheios).size(), 2);

        caso.grava(arquivo);
        EXPECT_TRUE(caso.inteiro(arquivo));
        QStringList ficam{caso.arquivo, daViva[0]};
        ficam.sort();
        EXPECT_EQ(Novos(dir.path(), alheios), ficam);
        viva.mata();
        caso.grava(arquivo);
        EXPECT_EQ(Novos(dir.path(), alheios), QStringList{caso.arquivo});
        EXPECT_TRUE(caso.inteiro(arquivo));
    }
}

}  // namespace
