#include "backoffice/UnitExpExcel.h"
#include "foundation/Config.h"
#include "foundation/UnitLogon.h"
#include "platform/report/Modelo.h"
#include "tests/support/Exportacoes.h"
#include "tests/support/GravacaoParada.h"
#include "tests/support/Janela.h"
#include "tests/support/LimiteArquivo.h"
#include "tests/support/SemLinks.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QScopeGuard>

#include <sys/inotify.h>
#include <unistd.h>

#include <functional>

namespace {

using plat::report::Item;
using plat::report::Modelo;

// What a disk that fills part-way leaves room for.
constexpr rlim_t kLivre = 4096;

// Pages whose every export is larger than kLivre.
Modelo Paginas() {
    Modelo m;
    m.tamanho = QSizeF(210, 297);
    m.titulo = QStringLiteral("Vendas");
    for (int p = 0; p < 3; ++p) {
        m.paginas.emplace_back();
        for (int l = 0; l < 50; ++l) {
            Item nome;
            nome.area = QRectF(10, 10 + l * 5, 100, 4);
            nome.texto = QStringLiteral("Açaí na tigela %1").arg(p * 50 + l);
            Item valor = nome;
            valor.area.moveLeft(150);
            valor.alinhamento = plat::report::Alinhamento::Direita;
            valor.texto = QStringLiteral("1.%1,50").arg(p * 50 + l, 3, 10, QLatin1Char('0'));
            m.paginas.back().itens.push_back(nome);
            m.paginas.back().itens.push_back(valor);
        }
    }
    return m;
}

QByteArray Conteudo(const QString& caminho) {
    QFile f(caminho);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<ausente>");
}

class ExportacaoTest : public teste::JanelaTest {
  protected:
    void SetUp() override {
        JanelaTest::SetUp();
        TFormExpExcel::Abridor = [](const QString&) { return true; };
    }
    void TearDown() override {
        TFormExpExcel::Abridor = {};
        JanelaTest::TearDown();
    }
};

// Every file written for the user is whole or is not there: past the room left, the export
// says why, leaves no cut file and keeps the older one it would have replaced.
TEST_F(ExportacaoTest, DiscoCheioNaoDeixaArquivoCortado) {
    const Modelo m = Paginas();
    const QString saida = raiz.caminho() + QStringLiteral("/saida");
    ASSERT_TRUE(QDir().mkpath(saida));
    const QString registros = PastaTessmor() + QStringLiteral("/Exporta");
    for (int i = 1; i <= 40; ++i)
        Logon().executa("insert into PRODUTOS (ID, CODIGO, NOME, VALOR) values (?, ?, ?, ?)",
                        {i, QStringLiteral("%1").arg(i, 6, 10, QLatin1Char('0')),
                         QStringLiteral("Açaí na tigela %1").arg(i), 12.5 + i});

    TFormExpExcel janela;
    const struct {
        const char* nome;
        const char* arquivo;  // null: the register export names its own file
        std::function<void(const QString&)> exporta;
    } casos[] = {
        {"pdf", "e.pdf", [&](const QString& c) { teste::PelaVisualizacao(m, "PDF", c); }},
        {"texto", "e.txt", [&](const QString& c) { teste::PelaVisualizacao(m, "Texto", c); }},
        {"rtf", "e.rtf", [&](const QString& c) { teste::PelaVisualizacao(m, "RTF", c); }},
        {"html", "e.html", [&](const QString& c) { teste::PelaVisualizacao(m, "HTML", c); }},
        {"planilha", "e.xlsx",
         [&](const QString& c) { teste::PelaVisualizacao(m, "Planilha", c); }},
        {"impressao", "impresso.pdf",
         [&](const QString& c) { teste::PelaVisualizacao(m, "Imprimir", c); }},
        {"cadastro", nullptr, [&](const QString&) { janela.BitBtn1->click(); }},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.nome);
        const bool cadastro = caso.arquivo == nullptr;
        const QString novo = cadastro ? QString() : saida + '/' + caso.arquivo;
        auto gravados = [&] {
            return cadastro ? QDir(registros).entryList(QDir::Files)
                            : QDir(saida).entryList({caso.arquivo}, QDir::Files);
        };
        auto cheio = [&](const QString& caminho) {
            plat::ui::Respostas::limpa();
            teste::LimiteArquivo limite(kLivre);
            caso.exporta(caminho);
        };
        // The program's words, naming the file.
        const QString palavras =
            (cadastro ? QStringLiteral("Não foi possível exportar: ") : QString()) +
            QStringLiteral("não foi possível gravar ");
        const QString nomeado = cadastro ? registros + QStringLiteral("/PRODUTOS_") : novo;

        cheio(novo);
        EXPECT_EQ(gravados().join(' ').toStdString(), "");
        const QString dito = mensagens().join('\n');
        EXPECT_TRUE(mensagens().size() == 1 && dito.startsWith(palavras) && dito.contains(nomeado))
            << dito.toStdString();

        if (!cadastro) {
            QFile velho(novo);
            ASSERT_TRUE(velho.open(QIODevice::WriteOnly));
            velho.write("antigo");
            velho.close();
            cheio(novo);
            EXPECT_EQ(Conteudo(novo).left(20).toStdString(), "antigo");
            EXPECT_EQ(mensagens().size(), 1);
        }

        // With room, the same export is whole and larger than the room was: the limit cut it.
        plat::ui::Respostas::limpa();
        caso.exporta(novo);
        EXPECT_EQ(mensagens().join('\n').toStdString(), "");
        ASSERT_EQ(gravados().size(), 1);
        const QString feito = (cadastro ? registros : saida) + '/' + gravados()[0];
        EXPECT_GT(QFile(feito).size(), qint64(kLivre));
        if (QString(caso.arquivo).endsWith(".pdf")) {
            EXPECT_TRUE(teste::TextoDoPdf(feito).contains("Açaí na tigela 149"));
        }
    }
}

// What happened to the folder's entries, in order: "<name> posto" when a file was put under the
// name (created, linked or renamed to it), "<name> gravado" when it was written or closed.
class Vigia {
  public:
    explicit Vigia(const QString& pasta)
        : fd_(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC)),
          watch_(::inotify_add_watch(fd_, QFile::encodeName(pasta).constData(),
                                     IN_CREATE | IN_MOVED_TO | IN_MODIFY | IN_CLOSE_WRITE)) {}
    ~Vigia() { ::close(fd_); }
    bool pronto() const { return fd_ >= 0 && watch_ >= 0; }
    // The events of the entries named so, since the last call.
    QStringList eventos(const QRegularExpression& nome) {
        alignas(inotify_event) char buf[1 << 16];
        QStringList r;
        ssize_t n;
        while ((n = ::read(fd_, buf, sizeof buf)) > 0) {
            for (char* p = buf; p < buf + n;) {
                const auto* e = reinterpret_cast<const inotify_event*>(p);
                p += sizeof(inotify_event) + e->len;
                const QString quem = e->len ? QFile::decodeName(e->name) : QString();
                if (!nome.match(quem).hasMatch()) continue;
                r << quem + (e->mask & (IN_CREATE | IN_MOVED_TO) ? " posto" : " gravado");
            }
        }
        return r;
    }

  private:
    int fd_;
    int watch_;
};

// No file stands under an export's final name before it is whole: the name appears once, by one
// step, and is never written after; two exports of one second get two names. So on a file
// system without hard links too.
TEST_F(ExportacaoTest, NomeFinalSoComOArquivoInteiro) {
    for (int i = 1; i <= 50; ++i)
        Logon().executa("insert into PRODUTOS (ID, CODIGO, NOME, VALOR) values (?, ?, ?, ?)",
                        {i, QStringLiteral("%1").arg(i, 6, 10, QLatin1Char('0')),
                         QStringLiteral("Açaí na tigela %1").arg(i), 12.5 + i});
    const QString pasta = PastaTessmor() + QStringLiteral("/Exporta");
    ASSERT_TRUE(QDir().mkpath(pasta));
    Vigia vigia(pasta);
    ASSERT_TRUE(vigia.pronto());
    const QRegularExpression finais(QStringLiteral("^PRODUTOS_[0-9_]+\\.xlsx$"));
    auto exporta = [&] {
        const QString c = ExportaPlanilha(Logon(), Exportacao::Produtos, {});
        const QString nome = QFileInfo(c).fileName();
        EXPECT_EQ(vigia.eventos(finais).join(" | ").toStdString(), (nome + " posto").toStdString());
        return c;
    };
    auto inteiro = [](const QString& c) {
        QProcess unzip;
        unzip.start("unzip", {"-p", c, "xl/sharedStrings.xml"});
        EXPECT_TRUE(unzip.waitForFinished(60000));
        EXPECT_EQ(unzip.exitCode(), 0) << c.toStdString();
        return unzip.readAllStandardOutput().contains("Cod:000050");
    };

    // The name the next export of the same second takes: X.xlsx gives X_2.xlsx, X_n.xlsx gives
    // X_(n+1).xlsx (the pass without links finds the first pass's names of its second taken).
    auto seguinte = [](const QString& nome) {
        static const QRegularExpression numerado(
            QStringLiteral("^(PRODUTOS_[0-9]{8}_[0-9]{6})(?:_([0-9]+))?\\.xlsx$"));
        const auto m = numerado.match(nome);
        if (!m.hasMatch()) return QString();
        const int n = m.captured(2).isEmpty() ? 1 : m.captured(2).toInt();
        return QStringLiteral("%1_%2.xlsx").arg(m.captured(1)).arg(n + 1);
    };
    // Two exports run back to back share their second, unless the clock turns between them.
    auto par = [&] {
        for (int tentativa = 0; tentativa < 20; ++tentativa) {
            const QString a = exporta();
            const QByteArray primeiro = Conteudo(a);
            const QString b = exporta();
            EXPECT_TRUE(inteiro(a));
            EXPECT_TRUE(inteiro(b));
            EXPECT_EQ(Conteudo(a), primeiro);
            if (QFileInfo(b).fileName() == seguinte(QFileInfo(a).fileName())) return;
        }
        ADD_FAILURE() << "nenhum par de exportacoes no mesmo segundo";
    };
    {
        SCOPED_TRACE("com links");
        par();
    }
    {
        SCOPED_TRACE("sem links");
        teste::SemLinks(par);
    }
}

// What an export killed part-way left in its folder, an unfinished file and its scratch, is gone
// after the next one; an export leaves nothing in the system's temporary folder, where nothing
// would look for it.
TEST_F(ExportacaoTest, ExportacaoRemoveRestosDeUmaInterrompida) {
    Logon().executa("insert into PRODUTOS (ID, CODIGO, NOME, VALOR) values (1, '000001', 'X', 1)");
    const QString pasta = PastaTessmor() + QStringLiteral("/Exporta");
    for (const char* resto : {".gravando-a1B2c3/PRODUTOS_20250101_101010.xlsx",
                              ".gravando-d4E5f6/.planilha-g7H8i9/planilha.xlsx"}) {
        ASSERT_TRUE(QDir().mkpath(QFileInfo(pasta + '/' + resto).path()));
        QFile f(pasta + '/' + resto);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("PK\x03\x04 parte do cadastro");
    }
    ASSERT_TRUE(QDir().mkpath(pasta + QStringLiteral("/.gravando-j1K2l3")));
    const QString temporaria = raiz.caminho() + QStringLiteral("/tmp");
    ASSERT_TRUE(QDir().mkpath(temporaria));
    const bool tinha = qEnvironmentVariableIsSet("TMPDIR");
    const QByteArray antes = qgetenv("TMPDIR");
    const auto volta = qScopeGuard([&] {
        if (tinha)
            qputenv("TMPDIR", antes);
        else
            qunsetenv("TMPDIR");
    });
    qputenv("TMPDIR", QFile::encodeName(temporaria));
    Vigia vigia(temporaria);
    ASSERT_TRUE(vigia.pronto());

    TFormExpExcel janela;
    janela.BitBtn1->click();
    EXPECT_EQ(mensagens().join('\n').toStdString(), "");
    const QStringList ficou =
        QDir(pasta).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    ASSERT_EQ(ficou.size(), 1) << ficou.join(' ').toStdString();
    EXPECT_TRUE(ficou[0].startsWith("PRODUTOS_")) << ficou[0].toStdString();
    EXPECT_EQ(vigia.eventos(QRegularExpression(".")).join(' ').toStdString(), "");
}

// Exporta may be shared by two workstations: an export removes what killed ones left there, and
// not the folder of one another process is still writing, which then goes at the export after it
// ends.
TEST_F(ExportacaoTest, ExportacaoNaoRemoveADeOutraEmCurso) {
    Logon().executa("insert into PRODUTOS (ID, CODIGO, NOME, VALOR) values (1, '000001', 'X', 1)");
    const QString pasta = PastaTessmor() + QStringLiteral("/Exporta");
    ASSERT_TRUE(QDir().mkpath(pasta));
    const QStringList argumentos{"pasta", pasta, ".gravando-"};
    const auto rascunhos = [&] {
        return QDir(pasta).entryList({".gravando-*"}, QDir::Dirs | QDir::Hidden);
    };
    teste::GravacaoParada emCurso(argumentos);
    ASSERT_TRUE(emCurso.parada()) << emCurso.relato().toStdString();
    const QStringList daEmCurso = rascunhos();
    ASSERT_EQ(daEmCurso.size(), 1);
    {
        teste::GravacaoParada morta(argumentos);
        ASSERT_TRUE(morta.parada()) << morta.relato().toStdString();
    }
    ASSERT_EQ(rascunhos().size(), 2);

    TFormExpExcel janela;
    janela.BitBtn1->click();
    EXPECT_EQ(mensagens().join('\n').toStdString(), "");
    EXPECT_EQ(rascunhos(), daEmCurso);
    EXPECT_EQ(QDir(pasta).entryList({"PRODUTOS_*.xlsx"}, QDir::Files).size(), 1);
    emCurso.mata();
    janela.BitBtn1->click();
    EXPECT_EQ(mensagens().join('\n').toStdString(), "");
    EXPECT_EQ(rascunhos(), QStringList());
    EXPECT_EQ(QDir(pasta).entryList({"PRODUTOS_*.xlsx"}, QDir::Files).size(), 2);
}

}  // namespace
