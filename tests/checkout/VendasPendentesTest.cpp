// The entries a sale keeps of what it must still print: one file a sale, struck off output by
// output without touching the others, and the older single file moved in once, whole.
#include "checkout/ApuraPendentes.h"
#include "checkout/VendasPendentes.h"
#include "foundation/Config.h"
#include "platform/print/Impressora.h"
#include "tests/support/Janela.h"
#include "tests/support/Servidor.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

namespace {

namespace grava = plat::print::Gravacao;

std::string T(const QString& s) {
    return s.toStdString();
}

SaidaPendente Cupom(const QString& texto) {
    return SaidaPendente{texto, Chamador::CupomBalcao, std::nullopt, 7, {texto}, 0};
}

VendaPendente Venda(int numero, const QStringList& saidas) {
    VendaPendente v;
    v.numVenda = numero;
    v.total = 5;
    for (const QString& s : saidas) v.saidas << Cupom(s);
    return v;
}

QByteArray Bytes(const QString& caminho) {
    QFile f(caminho);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The places of the entry's outputs still to print; empty when the entry is gone.
QList<int> Restam(int numVenda) {
    for (const VendaPendente& v : LeVendasPendentes())
        if (v.numVenda == numVenda) {
            QList<int> l;
            for (const SaidaPendente& s : v.saidas) l << s.indice;
            return l;
        }
    return {};
}

// What an entry comes to from the rows its key found, and its words: a sale by its number and
// mark (register, terminal, value), an older entry by its number alone, a launch by its item's key.
TEST(ApuraPendentesTest, DestinoEPalavras) {
    VendaPendente venda = Venda(7, {"cupom"});
    venda.senha = 41;
    venda.marca = MarcaVenda{"b", 2, 1, 5};
    VendaPendente antiga = Venda(7, {"cupom"});
    VendaPendente lancamento;
    lancamento.lancamento = 90;
    lancamento.item = "CHOPP";
    lancamento.mesas = {"000012"};
    const FaturaLida dela{2, 1, 5.001};
    using D = DestinoPendente;
    const struct {
        const char* nome;
        const VendaPendente& v;
        std::optional<QVector<FaturaLida>> linhas;
        D destino;
        bool deste;
        QString palavras;
    } casos[] = {
        {"gravada", venda, QVector<FaturaLida>{dela}, D::Gravada, false,
         MsgVendaGravadaAntes("000007 (senha 41)")},
        {"gravada nesta execução", venda, QVector<FaturaLida>{dela}, D::Gravada, true,
         MsgVendaGravadaNaQueda("000007 (senha 41)")},
        {"o número em duas, uma a dela", venda, QVector<FaturaLida>{{2, 1, 9}, dela}, D::Gravada,
         false, MsgVendaGravadaAntes("000007 (senha 41)")},
        {"outro caixa", venda, QVector<FaturaLida>{{3, 1, 5}}, D::DeOutra, false,
         MsgVendaNaoConferida("000007 (senha 41)", "/g")},
        {"outro terminal", venda, QVector<FaturaLida>{{2, 2, 5}}, D::DeOutra, false,
         MsgVendaNaoConferida("000007 (senha 41)", "/g")},
        {"outro valor", venda, QVector<FaturaLida>{{2, 1, 5.01}}, D::DeOutra, false,
         MsgVendaNaoConferida("000007 (senha 41)", "/g")},
        {"não gravada", venda, QVector<FaturaLida>{}, D::NaoGravada, false,
         MsgVendaNaoGravadaAntes("000007 (senha 41)", 5)},
        {"perdida nesta execução", venda, QVector<FaturaLida>{}, D::NaoGravada, true,
         MsgVendaPerdida("000007 (senha 41)", 5)},
        {"outro banco", venda, std::nullopt, D::OutroBanco, false,
         MsgPendenteDeOutroBanco("da venda 000007 (senha 41)", "/g")},
        {"antiga, pelo número", antiga, QVector<FaturaLida>{{9, 9, 1}}, D::Gravada, false,
         MsgVendaGravadaAntes("000007")},
        {"lançamento gravado", lancamento, QVector<FaturaLida>{{}}, D::Gravada, true,
         MsgLancamentoGravadoAntes("CHOPP da comanda 000012")},
        {"lançamento não gravado", lancamento, QVector<FaturaLida>{}, D::NaoGravada, false,
         MsgLancamentoNaoGravadoAntes("CHOPP da comanda 000012")},
        {"lançamento de outro banco", lancamento, std::nullopt, D::OutroBanco, false,
         MsgPendenteDeOutroBanco("do item CHOPP da comanda 000012", "/g")},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        const D d = DestinoDaEntrada(c.v, c.linhas);
        EXPECT_EQ(int(d), int(c.destino));
        EXPECT_EQ(T(PalavrasDaEntrada(c.v, d, c.deste, VaiDeLado(d) ? "/g" : "")), T(c.palavras));
    }
}

class VendasPendentesTest : public teste::JanelaTest {
  protected:
    void SetUp() override {
        JanelaTest::SetUp();
        QStringList setup(23);
        setup[6] = "S";
        setup[15] = "Caixa";
        GravaConfig("setup.INI", setup);
        grava::liga({{"Caixa", true}}, "Caixa");
    }
    void TearDown() override {
        grava::desliga();
        VendasPendentes::encerra();
        JanelaTest::TearDown();
    }
};

// Outputs struck off out of order keep their places, as the file read again shows; the entry
// goes with its last, and the other sale's file is never rewritten.
TEST_F(VendasPendentesTest, RiscadasGuardamOLugar) {
    RegistroVenda primeira;
    RegistroVenda segunda;
    primeira.antesDoCommit(Venda(10, {"cozinha 1", "cozinha 2", "cupom"}),
                           MarcaVenda{"b", 1, 1, 5});
    segunda.antesDoCommit(Venda(11, {"cupom"}), MarcaVenda{"b", 1, 1, 5});
    const QStringList arquivos = QDir(PastaVendasPendentes()).entryList(QDir::Files, QDir::Name);
    ASSERT_EQ(arquivos.size(), 2);
    const QString daSegunda = PastaVendasPendentes() + "/" + arquivos[1];
    const QByteArray segundaAntes = Bytes(daSegunda);
    EXPECT_EQ(QFileInfo(PastaVendasPendentes()).permissions() & 0077, 0);
    EXPECT_EQ(QFileInfo(daSegunda).permissions() & 0077, 0);

    RiscaSaida(10, 2);
    EXPECT_EQ(Restam(10), (QList<int>{0, 1}));
    RiscaSaida(10, 0);
    RiscaSaida(10, 2);  // twice: nothing more
    EXPECT_EQ(Restam(10), QList<int>{1});
    ASSERT_EQ(LeVendasPendentes().size(), 2);
    EXPECT_EQ(LeVendasPendentes()[0].saidas[0].nome, "cozinha 2");
    RiscaSaida(10, 1);
    EXPECT_EQ(LeVendasPendentes().size(), 1);
    EXPECT_EQ(Bytes(daSegunda), segundaAntes);
    primeira.deixa();
    segunda.descarta();
    EXPECT_TRUE(QDir(PastaVendasPendentes()).entryList(QDir::Files | QDir::Hidden).isEmpty());
}

// The older version's file is read once: a written sale of it prints what it still owed and one
// not written is told so; the file then goes, and a new start finds nothing to say.
TEST_F(VendasPendentesTest, ArquivoAntigoNadaPerde) {
    Logon().executa("insert into FATURA (NOTA, VALOR, CAIXA, TERMINAL) values (5, 99, 1, 1)");
    const QString antigo = CaminhoConfig("VendasPendentes.json");
    QFile f(antigo);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(R"({"vendas": [
        {"venda": 5, "total": 12.5, "saidas": [
            {"nome": "Cupom da venda 000005", "chamador": "cupom do balcao", "fonte": 7,
             "linhas": ["Cupom:000005"]}]},
        {"venda": 6, "total": 7, "senha": 44, "saidas": []}]})");
    f.close();
    VendasPendentes::instancia().resolve();
    EXPECT_EQ(mensagens(), QStringList{MsgVendaGravadaAntes("000005") + "\n" +
                                       MsgVendaNaoGravadaAntes("000006 (senha 44)", 7)});
    ASSERT_EQ(grava::trabalhos().size(), 1u);
    EXPECT_TRUE(grava::trabalhos()[0].bytes.contains("Cupom:000005"));
    EXPECT_FALSE(QFileInfo::exists(antigo));
    EXPECT_TRUE(LeVendasPendentes().isEmpty());
    plat::ui::Respostas::limpa();
    VendasPendentes::instancia().resolve();
    EXPECT_TRUE(mensagens().isEmpty()) << T(mensagens().join("|"));
    EXPECT_EQ(grava::trabalhos().size(), 1u);
}

// A start that settles 200 entries tells them in one box that stays on a 1024x768 screen: the
// list scrolls, its button in view.
TEST_F(VendasPendentesTest, MuitasEntradasCabemNaTela) {
    QDir().mkpath(PastaVendasPendentes());
    for (int i = 0; i < 200; ++i) {
        QFile f(PastaVendasPendentes() +
                QString("/%1-%2.json").arg(i, 13, 10, QChar('0')).arg(i + 1));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QString(R"({"venda": %1, "total": 12.5, "senha": %1, "saidas": []})")
                    .arg(i + 1)
                    .toUtf8());
    }
    plat::ui::Respostas::desliga();
    const QRect tela = QGuiApplication::primaryScreen()->availableGeometry();
    ASSERT_LE(tela.height(), 768);
    QRect caixa, botao;
    int linhas = 0;
    QTimer olha;
    QObject::connect(&olha, &QTimer::timeout, [&] {
        auto* m = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!m || !m->isVisible()) return;
        olha.stop();
        linhas = int(m->text().count('\n')) + 1;
        caixa = m->frameGeometry();
        QPushButton* ok = m->findChild<QPushButton*>();
        ASSERT_NE(ok, nullptr);
        botao = QRect(ok->mapToGlobal(QPoint(0, 0)), ok->size());
        ok->click();
    });
    olha.start(20);
    VendasPendentes::instancia().resolve();
    plat::ui::Respostas::liga();
    EXPECT_EQ(linhas, 200);
    EXPECT_TRUE(tela.contains(caixa)) << caixa.width() << "x" << caixa.height();
    EXPECT_TRUE(tela.contains(botao)) << botao.y();
    EXPECT_TRUE(LeVendasPendentes().isEmpty());
}

mode_t Modo(const QString& caminho) {
    struct stat st {};
    return ::stat(QFile::encodeName(caminho).constData(), &st) == 0 ? st.st_mode & 07777 : 0;
}

// What was put aside beside `caminho`: its one copy.
QString PostoDeLado(const QString& caminho) {
    const QFileInfo fi(caminho);
    const QStringList l =
        QDir(fi.path()).entryList({fi.fileName() + ".ilegivel-*"}, QDir::AllEntries | QDir::System);
    return l.size() == 1 ? fi.path() + "/" + l[0] : QString();
}

// Whatever stands in the folder in place of an entry, or in the folder's place, only the program's
// own regular files are read: a link is never followed (what it names keeps its bytes and mode),
// a FIFO never waited on (the start goes on and SIGTERM ends it at once), a device never read, an
// oversized file never read; each is moved aside by its own name and told once. The start is a
// process of its own, ended by SIGTERM once it told what it found.
TEST_F(VendasPendentesTest, SoArquivosProprios) {
    const teste::Servidor servidor = teste::servidorTeste();
    EXIGE_SERVIDOR(servidor);
    const QString noServidor = teste::CriaBancoDoTeste(servidor, "pendentes");
    const QString pasta = PastaVendasPendentes();
    const QString entrada = pasta + "/0000000000001-5.json";
    // Outside the folder: another's file and folder, which nothing may touch.
    const QString fora = raiz.caminho() + "/fora.txt";
    const QString foraPasta = raiz.caminho() + "/fora";
    const QByteArray bytesFora = R"({"venda": 5, "total": 1, "saidas": []})";
    struct Caso {
        const char* nome;
        QString caminho;  // what the start must put aside
        std::function<void()> poe;
        bool proprio = false;  // a file of the program's own: made its owner's alone
    };
    const auto liga = [&](const QString& alvo) {
        QDir().mkpath(pasta);
        ASSERT_EQ(
            ::symlink(QFile::encodeName(alvo).constData(), QFile::encodeName(entrada).constData()),
            0);
    };
    const Caso casos[] = {
        {"ligação a um arquivo de fora", entrada, [&] { liga(fora); }},
        {"ligação a uma pasta de fora", entrada, [&] { liga(foraPasta); }},
        {"FIFO", entrada,
         [&] {
             QDir().mkpath(pasta);
             ASSERT_EQ(::mkfifo(QFile::encodeName(entrada).constData(), 0644), 0);
         }},
        {"/dev/zero por ligação", entrada, [&] { liga("/dev/zero"); }},
        {"arquivo grande demais", entrada,
         [&] {
             QDir().mkpath(pasta);
             QFile f(entrada);
             ASSERT_TRUE(f.open(QIODevice::WriteOnly));
             f.write(bytesFora + QByteArray(2 * 1024 * 1024, ' '));
             f.close();
             ASSERT_EQ(::chmod(QFile::encodeName(entrada).constData(), 0644), 0);
         }},
        {"arquivo no lugar da pasta", pasta,
         [&] {
             QFile f(pasta);
             ASSERT_TRUE(f.open(QIODevice::WriteOnly));
             f.write(bytesFora);
         },
         true},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        QDir(pasta).removeRecursively();
        QFile::remove(pasta);
        QDir().mkpath(foraPasta);
        for (const QString& l : QDir(raiz.dorvel()).entryList({"VendasPendentes.ilegivel-*"}))
            QFile::remove(raiz.dorvel() + "/" + l);
        {
            QFile f(fora);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(bytesFora);
        }
        ASSERT_EQ(::chmod(QFile::encodeName(fora).constData(), 0644), 0);
        ASSERT_EQ(::chmod(QFile::encodeName(foraPasta).constData(), 0755), 0);
        c.poe();
        struct stat antes {};
        ASSERT_EQ(::lstat(QFile::encodeName(c.caminho).constData(), &antes), 0);

        QProcess inicio;
        inicio.start(CALVIRA_VENDA_CORTADA, {"inicio", noServidor});
        ASSERT_TRUE(inicio.waitForStarted());
        QByteArray saida;
        const bool disse = QTest::qWaitFor(
            [&] {
                saida += inicio.readAllStandardOutput();
                return saida.contains("caixa ");
            },
            30000);
        QElapsedTimer fim;
        fim.start();
        inicio.terminate();
        const bool terminou = inicio.waitForFinished(20000);
        if (!terminou) {
            inicio.kill();
            inicio.waitForFinished();
        }
        saida += inicio.readAllStandardOutput();
        EXPECT_TRUE(disse) << inicio.readAllStandardError().toStdString();
        EXPECT_TRUE(terminou) << fim.elapsed() << " ms";
        EXPECT_EQ(inicio.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(inicio.exitCode(), 0);

        const QString guardado = PostoDeLado(c.caminho);
        ASSERT_FALSE(guardado.isEmpty())
            << T(QDir(QFileInfo(c.caminho).path()).entryList().join(" "));
        QList<QByteArray> caixas;
        for (const QByteArray& l : saida.split('\n'))
            if (l.startsWith("caixa ")) caixas << l;
        ASSERT_EQ(caixas.size(), 1) << saida.toStdString();
        EXPECT_EQ(T(QString::fromUtf8(caixas[0].mid(6))),
                  T(MsgPendentesDeLado(c.caminho, guardado, false).simplified()));
        // The thing itself moved: a link still names what it named, and only a file of the
        // program's own changed its mode.
        struct stat depois {};
        ASSERT_EQ(::lstat(QFile::encodeName(guardado).constData(), &depois), 0);
        EXPECT_EQ(depois.st_mode, c.proprio ? (antes.st_mode & S_IFMT) | 0600 : antes.st_mode);
        EXPECT_EQ(depois.st_ino, antes.st_ino);
        if (S_ISLNK(antes.st_mode)) {
            EXPECT_FALSE(QFileInfo(guardado).symLinkTarget().isEmpty());
        }
        EXPECT_EQ(Modo(fora), 0644u);
        EXPECT_EQ(Modo(foraPasta), 0755u);
        EXPECT_EQ(Bytes(fora), bytesFora);
        EXPECT_FALSE(QFileInfo::exists(c.caminho) || QFileInfo(c.caminho).isSymLink());

        // Told once: the next start finds nothing to say.
        plat::ui::Respostas::limpa();
        VendasPendentes::instancia().resolve();
        EXPECT_TRUE(mensagens().isEmpty()) << T(mensagens().join("|"));
        QFile::remove(guardado);
    }
}

}  // namespace
