/*
 * Runs PreparaPastaDeExecucao against a table of states for XDG_RUNTIME_DIR and for the fixed
 * folder under TMPDIR, then checks which folder the variable names afterwards. Each case builds
 * its state in its own temporary folder and says whether the given folder is kept, the fixed name
 * is used or a new name is made. Whatever the outcome, the folder must be a real directory of the
 * effective user with mode 0700. Qt is then asked for its runtime location, and must return the
 * same folder without logging anything.
 */
#include "app/Execucao.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// At namespace scope because Qt takes the message handler as a plain function pointer, which
// cannot carry a capture.
QStringList mensagens;
void GuardaMensagem(QtMsgType, const QMessageLogContext&, const QString& texto) {
    mensagens << texto;
}

// Puts back a variable of the environment as it was, set or not.
class Variavel {
  public:
    // An unset variable and an empty one both read as an empty value, so whether it was set is
    // kept apart from the value.
    explicit Variavel(const char* nome)
        : nome_(nome), tinha_(qEnvironmentVariableIsSet(nome)), valor_(qgetenv(nome)) {}
    ~Variavel() {
        if (tinha_)
            qputenv(nome_, valor_);
        else
            qunsetenv(nome_);
    }

  private:
    const char* nome_;
    bool tinha_;
    QByteArray valor_;
};

// mkdir's mode is cut by the umask, so chmod sets the exact one: under umask 077 a plain mkdir
// with 0755 would give 0700.
QByteArray pastaPrivada(const QString& caminho, mode_t modo) {
    const QByteArray p = QFile::encodeName(caminho);
    EXPECT_EQ(::mkdir(p.constData(), 0700), 0);
    EXPECT_EQ(::chmod(p.constData(), modo), 0);
    return p;
}

// Giving a folder to another uid takes privilege; without it the chown expectation fails.
QByteArray deOutroUsuario(const QString& caminho) {
    const QByteArray p = pastaPrivada(caminho, 0700);
    EXPECT_EQ(::chown(p.constData(), 65534, 65534), 0);
    return p;
}

struct Caso {
    const char* nome;
    // Readies the temporary folder $1 and returns XDG_RUNTIME_DIR's value; null leaves it unset.
    std::function<QByteArray(const QString&)> prepara;
    enum { Mantida, Fixa, Nova } esperada;
};

// The name the program keeps from run to run, under the temporary folder.
QString fixa(const QString& tmp) {
    return tmp + QStringLiteral("/calvira-runtime-") + QString::number(::geteuid());
}

TEST(ExecucaoTest, PastaDeExecucaoSoDoUsuarioSemAvisoDoQt) {
    const Caso casos[] = {
        {"sem a variavel", [](const QString&) { return QByteArray(); }, Caso::Fixa},
        {"vazia", [](const QString&) { return QByteArray(""); }, Caso::Fixa},
        {"propria", [](const QString& t) { return pastaPrivada(t + "/xdg", 0700); }, Caso::Mantida},
        {"aberta a outros", [](const QString& t) { return pastaPrivada(t + "/xdg", 0755); },
         Caso::Fixa},
        {"inexistente", [](const QString& t) { return QFile::encodeName(t + "/nada"); },
         Caso::Fixa},
        {"um arquivo",
         [](const QString& t) {
             QFile f(t + "/arquivo");
             EXPECT_TRUE(f.open(QIODevice::WriteOnly));
             // Owner-only rwx is 0700, the mode of a good folder, so only the file type tells this
             // one apart.
             EXPECT_TRUE(f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
             return QFile::encodeName(f.fileName());
         },
         Caso::Fixa},
        {"de outro usuario", [](const QString& t) { return deOutroUsuario(t + "/xdg"); },
         Caso::Fixa},
        {"a fixa de uma vez anterior, aberta depois",
         [](const QString& t) {
             // Ours but open at 0755: the fixed name is still expected, and the mode check further
             // down requires it to end at 0700.
             pastaPrivada(fixa(t), 0755);
             return QByteArray();
         },
         Caso::Fixa},
        {"a fixa tomada por outro usuario",
         [](const QString& t) {
             deOutroUsuario(fixa(t));
             return QByteArray();
         },
         Caso::Nova},
        {"a fixa um atalho para uma pasta nossa",
         [](const QString& t) {
             // The target would pass every check, so only looking at the link itself, without
             // following it, leads to a new name.
             pastaPrivada(t + "/alvo", 0700);
             EXPECT_TRUE(QFile::link(t + "/alvo", fixa(t)));
             return QByteArray();
         },
         Caso::Nova},
    };
    // Declared outside the loop, so both variables are restored even when an ASSERT leaves the
    // test early.
    const Variavel xdg("XDG_RUNTIME_DIR"), tmpdir("TMPDIR");
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        QTemporaryDir raiz;
        ASSERT_TRUE(raiz.isValid());
        const QString tmp = raiz.path();
        qputenv("TMPDIR", QFile::encodeName(tmp));
        const QByteArray valor = c.prepara(tmp);
        // A null QByteArray unsets the variable while QByteArray("") sets it to an empty value,
        // which keeps the first two cases distinct.
        if (valor.isNull())
            qunsetenv("XDG_RUNTIME_DIR");
        else
            qputenv("XDG_RUNTIME_DIR", valor);
        struct stat antes {};
        const bool havia = ::lstat(QFile::encodeName(fixa(tmp)).constData(), &antes) == 0;

        PreparaPastaDeExecucao();

        const QString pasta = qEnvironmentVariable("XDG_RUNTIME_DIR");
        switch (c.esperada) {
            case Caso::Mantida:
                EXPECT_EQ(pasta, QFile::decodeName(valor));
                break;
            case Caso::Fixa:
                EXPECT_EQ(pasta, fixa(tmp));
                break;
            case Caso::Nova:
                EXPECT_TRUE(pasta.startsWith(fixa(tmp) + u'-')) << pasta.toStdString();
                // What another user holds under that name stays as it was.
                struct stat depois {};
                ASSERT_TRUE(havia);
                ASSERT_EQ(::lstat(QFile::encodeName(fixa(tmp)).constData(), &depois), 0);
                EXPECT_EQ(depois.st_mode, antes.st_mode);
                EXPECT_EQ(depois.st_uid, antes.st_uid);
                break;
        }
        // lstat does not follow links, so a link to a good folder would fail here; the 07777 mask
        // also rules out the setuid, setgid and sticky bits.
        struct stat st {};
        ASSERT_EQ(::lstat(QFile::encodeName(pasta).constData(), &st), 0);
        EXPECT_TRUE(S_ISDIR(st.st_mode));
        EXPECT_EQ(st.st_mode & 07777, 0700u);
        EXPECT_EQ(st.st_uid, ::geteuid());

        mensagens.clear();
        const QtMessageHandler anterior = qInstallMessageHandler(GuardaMensagem);
        const QString qt = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
        qInstallMessageHandler(anterior);
        EXPECT_EQ(qt, pasta);
        EXPECT_TRUE(mensagens.isEmpty()) << mensagens.join('\n').toStdString();
    }
}

}  // namespace
