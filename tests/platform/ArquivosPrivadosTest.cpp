#include "foundation/Config.h"
#include "foundation/UnitLogon.h"
#include "platform/db/Banco.h"
#include "platform/report/Modelo.h"
#include "platform/sheet/Planilha.h"
#include "platform/text/ArquivoLinhas.h"
#include "platform/ui/Mensagem.h"
#include "platform/ui/Modal.h"
#include "tests/support/Exportacoes.h"
#include "tests/support/LimiteArquivo.h"
#include "tests/support/Raiz.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <functional>
#include <stdexcept>

namespace {

unsigned modo(const QString& caminho) {
    struct stat st {};
    if (::stat(QFile::encodeName(caminho).constData(), &st) != 0) return 01000;  // missing
    return st.st_mode & 0777;
}

// The preview's "Imprimir" with "print to file" chosen in Qt's print dialog; throws what the
// window showed.
void imprimePelaVisualizacao(const plat::report::Modelo& modelo, const QString& caminho) {
    plat::ui::Respostas::limpa();
    teste::PelaVisualizacao(modelo, QStringLiteral("Imprimir"), caminho);
    if (!plat::ui::Respostas::textos().isEmpty())
        throw std::runtime_error(plat::ui::Respostas::textos().join('\n').toStdString());
}

// With no umask to narrow them, every file the program writes is its owner's alone, new or
// written over one left readable, and the folders it creates are too.
TEST(ArquivosPrivados, ArquivosSaoDoDonoEPastasNovasTambem) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const mode_t mascara = ::umask(0);
    plat::report::Modelo modelo;
    modelo.tamanho = QSizeF(210, 297);
    modelo.paginas.resize(1);
    plat::sheet::Planilha planilha;
    planilha.folha("A").texto(0, 0, "x");
    plat::ui::Roteiro::liga();
    plat::ui::Respostas::liga();
    // The saves are atomic: they leave nothing where they failed.
    const struct {
        const char* nome;
        std::function<void(const QString&)> grava;
    } gravadores[] = {
        {"linhas",
         [](const QString& c) {
             plat::text::gravaLinhas(c, {"A", "B"});
         }},
        {"contador", [](const QString& c) { plat::text::regravaLinhas(c, {"7"}); }},
        {"planilha", [&](const QString& c) { planilha.grava(c); }},
        {"pdf", [&](const QString& c) { plat::report::GravaPdf(modelo, c); }},
        {"texto", [&](const QString& c) { plat::report::GravaTexto(modelo, c); }},
        {"impressao.pdf", [&](const QString& c) { imprimePelaVisualizacao(modelo, c); }},
    };
    for (const auto& g : gravadores) {
        SCOPED_TRACE(g.nome);
        const QString novo = dir.filePath(QStringLiteral("nova/sub/%1").arg(g.nome));
        g.grava(novo);
        EXPECT_EQ(modo(novo), 0600u);
        EXPECT_EQ(modo(dir.filePath("nova/sub")), 0700u);
        EXPECT_EQ(modo(dir.filePath("nova")), 0700u);
        EXPECT_GT(QFile(novo).size(), 0);

        const QString falho = dir.filePath(QStringLiteral("falho-%1").arg(g.nome));
        bool falhou = false;
        {
            teste::LimiteArquivo cheio(0);
            try {
                g.grava(falho);
            } catch (const std::exception&) {
                falhou = true;
            }
        }
        EXPECT_TRUE(falhou);
        EXPECT_FALSE(QFile::exists(falho));

        const QString aberto = dir.filePath(g.nome);
        QFile f(aberto);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("antigo");
        f.close();
        ::chmod(QFile::encodeName(aberto).constData(), 0644);
        g.grava(aberto);
        EXPECT_EQ(modo(aberto), 0600u);
    }
    // A folder that exists keeps its mode.
    ASSERT_TRUE(QDir().mkdir(dir.filePath("aberta")));
    ::chmod(QFile::encodeName(dir.filePath("aberta")).constData(), 0755);
    plat::text::gravaLinhas(dir.filePath("aberta/a.txt"), {"A"});
    EXPECT_EQ(modo(dir.filePath("aberta")), 0755u);

    // The engine creates a database 0660, and the embedded engine asks no password.
    plat::db::Opcoes op;
    op.banco = dir.filePath("t.fdb");
    plat::db::Conexao::cria(op);
    EXPECT_EQ(modo(op.banco), 0600u);

    // The product folder made with the first database, as the root.
    {
        teste::RaizTemporaria raiz;
        ASSERT_TRUE(QDir(raiz.dorvel()).removeRecursively());
        plat::ui::Respostas::enfileira(plat::ui::Sim);
        TLogon logon;
        EXPECT_EQ(modo(raiz.dorvel()), 0700u);
        EXPECT_EQ(modo(CaminhoBancoLocal()), 0600u);
        LiberaLogon();
    }
    plat::ui::Respostas::desliga();
    plat::ui::Roteiro::desliga();
    ::umask(mascara);
}

}  // namespace
