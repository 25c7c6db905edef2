// Start-up to the login window as a fresh process each time, stamped step by step on the
// system's monotonic clock in main()'s order; the login window is closed as soon as it shows.
// With the database there (an existing one), and without it: the creation question answered
// "Sim" at once, so the figure is the answer to the login window. The old creation, one
// statement and one commit at a time with forced writes on, is measured beside in-process.
#include "app/Instancia.h"
#include "app/Subsistemas.h"
#include "foundation/Config.h"
#include "foundation/Esquema.h"
#include "foundation/UnitLogon.h"
#include "foundation/UnitPrincipal.h"
#include "foundation/UnitTabela.h"
#include "platform/ui/Mensagem.h"
#include "platform/ui/Modal.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

namespace {

double agora() {
    timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

// The child: main()'s steps up to the login window, then the stamps on one line.
int partida(int argc, char** argv) {
    const double inicio = agora();
    QApplication app(argc, argv);
    const double aplicacao = agora();
    InstanciaUnica instancia(QStringLiteral("Calvira 16"));
    RegistraSubsistemas();
    const double registro = agora();
    double resposta = 0, login = 0;
    plat::ui::Respostas::liga();
    plat::ui::Respostas::enfileira(plat::ui::Sim);
    plat::ui::Roteiro::liga();
    plat::ui::Roteiro::definePadrao([&](QDialog& d) {
        login = agora();
        d.done(QDialog::Rejected);
    });
    if (!QFile::exists(CaminhoBancoLocal())) resposta = agora();
    TLogon logon;
    const double conexao = agora();
    Tabela();
    const double tabela = agora();
    // The main window's first step on its own, so that its time shows apart; the window's own
    // check then finds everything made.
    AtualizaEsquema(Logon());
    const double verificacao = agora();
    TFormPrincipal principal;
    std::printf("%.6f %.6f %.6f %.6f %.6f %.6f %.6f %.6f\n", inicio, aplicacao, registro, resposta,
                conexao, tabela, verificacao, login);
    std::fflush(stdout);
    std::_Exit(0);
}

struct Raiz {
    QTemporaryDir dir{QDir::tempPath() + "/calvira-partida-XXXXXX"};
};

// Runs the child in `raiz`; the stamps, the start of the process first.
QList<double> rodaFilho(const QString& raiz) {
    QProcess p;
    auto env = QProcessEnvironment::systemEnvironment();
    env.insert("TESSMOR_DIR", raiz);
    env.insert("QT_QPA_PLATFORM", "offscreen");
    p.setProcessEnvironment(env);
    const double antes = agora();
    p.start(QCoreApplication::applicationFilePath(), {"--partida"});
    p.waitForFinished(60000);
    QList<double> r{antes};
    for (const QByteArray& x : p.readAllStandardOutput().trimmed().split(' ')) r << x.toDouble();
    return r;
}

void mede(benchmark::State& s, bool existente) {
    Raiz raiz;
    qputenv("TESSMOR_DIR", raiz.dir.path().toLocal8Bit());
    if (existente) {
        QDir().mkpath(QFileInfo(CaminhoBancoLocal()).absolutePath());
        CriaBanco(OpcoesLogon(CaminhoBancoLocal()));
    }
    double processo = 0, aplicacao = 0, registro = 0, conexao = 0, tabela = 0, verificacao = 0,
           principal = 0;
    for (auto _ : s) {
        if (!existente) QFile::remove(CaminhoBancoLocal());
        const auto t = rodaFilho(raiz.dir.path());
        if (t.size() != 9 || t[8] == 0) {
            s.SkipWithError("a janela de login nao abriu");
            break;
        }
        // From the answer when there is a question, else from the start of the process.
        const double desde = existente ? t[0] : t[4];
        s.SetIterationTime(t[8] - desde);
        processo += t[1] - t[0];
        aplicacao += t[2] - t[1];
        registro += t[3] - t[2];
        conexao += t[5] - (existente ? t[3] : t[4]);
        tabela += t[6] - t[5];
        verificacao += t[7] - t[6];
        principal += t[8] - t[7];
    }
    const auto media = [](double v) {
        return benchmark::Counter(v * 1000, benchmark::Counter::kAvgIterations);
    };
    s.counters["ms_processo"] = media(processo);
    s.counters["ms_qapplication"] = media(aplicacao);
    s.counters["ms_instancia_registro"] = media(registro);
    s.counters[existente ? "ms_conexao" : "ms_criacao_conexao"] = media(conexao);
    s.counters["ms_tabela"] = media(tabela);
    s.counters["ms_verificacao"] = media(verificacao);
    s.counters["ms_principal_ate_login"] = media(principal);
}

void BM_PartidaAteOLogin(benchmark::State& s) {
    mede(s, true);
}

void BM_CriacaoAteOLogin(benchmark::State& s) {
    mede(s, false);
}

// A new database and the start-up's upgrade check after it, in-process: the old way, one
// statement and one commit at a time with forced writes on, or as CriaBanco writes it.
void criacao(benchmark::State& s, bool comandoAComando) {
    Raiz raiz;
    plat::db::Opcoes op;
    op.banco = raiz.dir.filePath("novo.fdb");
    for (auto _ : s) {
        QFile::remove(op.banco);
        if (comandoAComando) {
            auto c = plat::db::Conexao::cria(op);
            for (const QString& sql : ComandosEsquema()) c->executa(sql);
        } else {
            CriaBanco(op);
        }
        AtualizaEsquema(*plat::db::Conexao::conecta(op));
    }
}

void BM_CriacaoComandoAComando(benchmark::State& s) {
    criacao(s, true);
}

void BM_CriacaoNumaTransacao(benchmark::State& s) {
    criacao(s, false);
}

// The start-up's upgrade check on a database that is already up to date, each time on a new
// connection, the database closed in between: what every start pays before the login window.
// Local file, or on the loopback server of scripts/fb-server when CALVIRA_FB_HOST names one.
void verificacao(benchmark::State& s, bool servidor) {
    Raiz raiz;
    plat::db::Opcoes op;
    op.banco = raiz.dir.filePath("emdia.fdb");
    if (servidor) {
        if (qEnvironmentVariableIsEmpty("CALVIRA_FB_HOST")) {
            s.SkipWithError("sem servidor (CALVIRA_FB_HOST)");
            return;
        }
        op.banco = qEnvironmentVariable("CALVIRA_FB_HOST") + u':' +
                   qEnvironmentVariable("CALVIRA_FB_PASTA") + "/partida-" +
                   QString::number(QCoreApplication::applicationPid()) + ".fdb";
        op.senha = qEnvironmentVariable("CALVIRA_FB_SENHA");
    }
    CriaBanco(op);
    for (auto _ : s) {
        s.PauseTiming();
        auto c = plat::db::Conexao::conecta(op);
        s.ResumeTiming();
        AtualizaEsquema(*c);
        s.PauseTiming();
        c.reset();
        s.ResumeTiming();
    }
    if (servidor) QFile::remove(op.banco.section(u':', 1));
}

void BM_VerificacaoEmDia(benchmark::State& s) {
    verificacao(s, false);
}

void BM_VerificacaoEmDiaNoServidor(benchmark::State& s) {
    verificacao(s, true);
}

}  // namespace

BENCHMARK(BM_PartidaAteOLogin)->UseManualTime()->Iterations(10)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CriacaoAteOLogin)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CriacaoComandoAComando)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CriacaoNumaTransacao)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_VerificacaoEmDia)->Iterations(20)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_VerificacaoEmDiaNoServidor)->Iterations(20)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    if (argc > 1 && std::strcmp(argv[1], "--partida") == 0) return partida(argc, argv);
    QCoreApplication app(argc, argv);
    Raiz instalacao;
    qputenv("TESSMOR_DIR", instalacao.dir.path().toLocal8Bit());
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
