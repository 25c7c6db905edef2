#include "foundation/Config.h"

#include "tests/support/Raiz.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <exception>

namespace {

void escreve(const QString& caminho, const QByteArray& bytes) {
    QFile f(caminho);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

TEST(ConfigTest, LinhasPorNumeroEmQualquerFimDeLinhaECaixaDoNome) {
    teste::RaizTemporaria raiz;
    escreve(raiz.dorvel() + "/SETUP.ini",
            "Tx Opcional\r\n10\n5,00\rS\r\nA\xe7\xfa"
            "car");
    EXPECT_EQ(LeLinhaConfig("setup.INI", 0), "Tx Opcional");
    EXPECT_EQ(LeLinhaConfig("setup.INI", 1), "10");
    EXPECT_EQ(LeLinhaConfig("setup.INI", 2), "5,00");
    EXPECT_EQ(LeLinhaConfig("setup.INI", 3), "S");
    EXPECT_EQ(LeLinhaConfig("setup.INI", 4), QString::fromUtf8("Açúcar"));
    EXPECT_EQ(LeLinhaConfig("setup.INI", 5), "");
    EXPECT_EQ(LeLinhaConfig("nao-existe.INI", 0), "");
}

TEST(ConfigTest, GravaArquivoInteiroEmWindows1252ComCrLf) {
    teste::RaizTemporaria raiz;
    GravaConfig("fonte.INI", {"7", QString::fromUtf8("Ção"), ""});
    QFile f(raiz.dorvel() + "/fonte.INI");
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("7\r\n\xc7\xe3o\r\n\r\n"));
    // Rewriting replaces the file under the name it already has.
    GravaConfig("FONTE.ini", {"9"});
    EXPECT_EQ(LeLinhaConfig("fonte.INI", 0), "9");
    EXPECT_EQ(LeLinhaConfig("fonte.INI", 1), "");
    EXPECT_FALSE(QFile::exists(raiz.dorvel() + "/FONTE.ini"));
}

ino_t inode(const QString& caminho) {
    struct stat st {};
    return ::stat(QFile::encodeName(caminho).constData(), &st) == 0 ? st.st_ino : 0;
}

// A counter bumped at every sale is rewritten in the file it has, whatever the spelling of its
// name; a count of another length than the file's, or a file that was never a counter, is saved
// whole in a new file, with nothing of the older one left.
TEST(ConfigTest, ContadorRegravadoNoArquivoQueTem) {
    const struct {
        const char* nome;  // on the disk
        QByteArray antes;  // empty: no file
        const char* valor;
        QByteArray depois;
        bool noLugar;
    } casos[] = {
        {"AVULSO.INI", "", "1", "1\r\n", false},
        {"AVULSO.INI", "41\r\n", "42", "42\r\n", true},
        {"avulso.ini", "41\r\n", "42", "42\r\n", true},
        {"AVULSO.INI", "999999\r\n", "1", "1\r\n", false},
        {"AVULSO.INI", "99\r\n", "100", "100\r\n", false},
        {"AVULSO.INI", QByteArray(600, 'x'), "5", "5\r\n", false},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.nome) + " " + c.antes.left(10).toStdString() + " -> " + c.valor);
        teste::RaizTemporaria raiz;
        const QString arquivo = raiz.dorvel() + "/" + c.nome;
        ino_t antes = 0;
        if (!c.antes.isEmpty()) {
            escreve(arquivo, c.antes);
            ::chmod(QFile::encodeName(arquivo).constData(), 0644);
            antes = inode(arquivo);
        }
        GravaContadorConfig("AVULSO.INI", c.valor);
        QFile f(arquivo);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), c.depois);
        EXPECT_EQ(LeLinhaConfig("AVULSO.INI", 0), c.valor);
        EXPECT_EQ(QDir(raiz.dorvel()).entryList(QDir::Files | QDir::Hidden).size(), 1);
        struct stat st {};
        ASSERT_EQ(::stat(QFile::encodeName(arquivo).constData(), &st), 0);
        EXPECT_EQ(st.st_mode & 0777, 0600u);
        if (antes != 0) {
            EXPECT_EQ(inode(arquivo) == antes, c.noLugar);
        }
    }
}

// A counter file of another user (as on a shared root), which this one may write but not make
// its own: the folder takes new files, so the count is saved whole, the program's own. The other
// user is a program that the root starts and that becomes nobody.
TEST(ConfigTest, ContadorDeOutroDonoSalvoInteiro) {
    if (::geteuid() != 0) GTEST_SKIP() << "só o root se torna outro usuário";
    constexpr uid_t kNinguem = 65534;
    QTemporaryDir pasta;
    ASSERT_TRUE(pasta.isValid());
    ASSERT_EQ(::chmod(QFile::encodeName(pasta.path()).constData(), 0777), 0);
    const QString arquivo = pasta.filePath("AVULSO.INI");
    escreve(arquivo, "41\r\n");
    ASSERT_EQ(::chmod(QFile::encodeName(arquivo).constData(), 0666), 0);
    EXPECT_EQ(QProcess::execute(CALVIRA_GRAVA_CONTADOR,
                                {QString::number(kNinguem), arquivo, QStringLiteral("42")}),
              0)
        << "1: recusado; 3: sem troca de usuário";
    QFile f(arquivo);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("42\r\n"));
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(arquivo).constData(), &st), 0);
    EXPECT_EQ(st.st_uid, kNinguem);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
}

TEST(ConfigTest, InstalacaoCriadaComPadroesSoParaODono) {
    teste::RaizTemporaria raiz;
    EXPECT_EQ(Instalacao::SenhaAdministrador(), "masterkey");
    const QFileInfo fi(Instalacao::caminho());
    ASSERT_TRUE(fi.exists());
    EXPECT_EQ(fi.permissions() & (QFile::ReadGroup | QFile::ReadOther | QFile::WriteOther), 0);
    Instalacao::grava("Porta.LPT2", "/tmp/saida.txt");
    EXPECT_EQ(Instalacao::DispositivoPorta("lpt2"), "/tmp/saida.txt");
    EXPECT_EQ(Instalacao::DispositivoPorta("LPT3"), "");
    EXPECT_EQ(Instalacao::SenhaAdministrador(), "masterkey");
}

// The server's answer limit is a whole number of seconds from 1 to 600: past it, 600; anything
// else the default; whatever replaced the value written is told on the standard error, once for
// that value.
TEST(ConfigTest, LimiteRespostaForaDaFaixaDizOQueFoiUsado) {
    teste::RaizTemporaria raiz;
    const struct {
        const char* escrito;
        int usado;
        bool avisa;
    } casos[] = {
        {"45", 45, false},
        {"1", 1, false},
        {"600", 600, false},
        {"0", 30, true},
        {"-1", 30, true},
        {"abc", 30, true},
        {"2,5", 30, true},
        {"", 30, true},
        {"601", 600, true},
        {"2147483647", 600, true},
        {"99999999999999999999", 600, true},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.escrito);
        Instalacao::grava("LimiteRespostaServidor", c.escrito);
        ::testing::internal::CaptureStderr();
        const int primeira = Instalacao::LimiteRespostaServidor();
        const int segunda = Instalacao::LimiteRespostaServidor();
        const QString dito = QString::fromStdString(::testing::internal::GetCapturedStderr());
        EXPECT_EQ(primeira, c.usado);
        EXPECT_EQ(segunda, c.usado);
        if (!c.avisa) {
            EXPECT_EQ(dito, "");
            continue;
        }
        EXPECT_EQ(dito, QString("Calvira 16: LimiteRespostaServidor=\"%1\" em %2 não é um número "
                                "inteiro de segundos de 1 a 600; usado %3\n")
                            .arg(c.escrito, Instalacao::caminho())
                            .arg(c.usado));
    }
}

// Names of the root's entries whose rights were changed after they were created.
QStringList mudaramDireitos(int fd) {
    QStringList nomes;
    alignas(inotify_event) char buf[4096];
    for (;;) {
        const ssize_t n = ::read(fd, buf, sizeof buf);
        if (n <= 0) break;
        for (char* p = buf; p < buf + n;) {
            const auto* ev = reinterpret_cast<const inotify_event*>(p);
            if ((ev->mask & IN_ATTRIB) && ev->len) nomes << QString::fromLocal8Bit(ev->name);
            p += sizeof(inotify_event) + ev->len;
        }
    }
    return nomes;
}

// With no umask to help, the secrets file never carries more than owner rights: created so,
// not narrowed afterwards; one left readable by hand is narrowed before it is rewritten.
TEST(ConfigTest, InstalacaoNuncaLegivelPorOutros) {
    teste::RaizTemporaria raiz;
    const mode_t mascara = ::umask(0);
    const int fd = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    ASSERT_GE(fd, 0);
    ASSERT_GE(::inotify_add_watch(fd, QFile::encodeName(raiz.caminho()).constData(), IN_ATTRIB), 0);
    EXPECT_EQ(Instalacao::SenhaPrimeiroAcesso(), "1234");
    const QByteArray arq = QFile::encodeName(Instalacao::caminho());
    struct stat st {};
    ASSERT_EQ(::stat(arq.constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    EXPECT_FALSE(mudaramDireitos(fd).contains("instalacao.conf"));

    ::chmod(arq.constData(), 0644);
    Instalacao::grava("Calculadora", "galculator");
    ASSERT_EQ(::stat(arq.constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    EXPECT_EQ(Instalacao::Calculadora(), "galculator");
    ::close(fd);
    ::umask(mascara);
}

}  // namespace
