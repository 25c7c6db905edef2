// Sales whose server answers go missing at chosen moments, through a proxy of the test's own:
// whatever the moment, the till's words match the rows once the server answers again, and a
// second confirm of the same page or slip never writes a second sale.
#include "checkout/RegistroCaixa.h"
#include "checkout/UnitFecCom.h"
#include "checkout/UnitRecDin.h"
#include "checkout/Venda.h"
#include "checkout/VendasPendentes.h"
#include "foundation/Comanda.h"
#include "foundation/Config.h"
#include "foundation/Globais.h"
#include "foundation/Janelas.h"
#include "foundation/UnitAbrFec.h"
#include "foundation/UnitLogon.h"
#include "foundation/UnitPrincipal.h"
#include "foundation/UnitProtecao.h"
#include "foundation/UnitTabela.h"
#include "ordering/Lancamento.h"
#include "ordering/UnitBalcao.h"
#include "platform/print/Impressora.h"
#include "platform/text/ArquivoLinhas.h"
#include "platform/ui/Mensagem.h"
#include "platform/ui/Modal.h"
#include "tests/ordering/CaixaDeTeste.h"
#include "tests/support/Janela.h"
#include "tests/support/PortaMuda.h"
#include "tests/support/Proxy.h"
#include "tests/support/Servidor.h"
#include "tests/support/TerminalLento.h"

#include <QCheckBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

namespace {

namespace db = plat::db;
namespace ui = plat::ui;
namespace grava = plat::print::Gravacao;
using teste::Proxy;

std::string T(const QString& s) {
    return s.toStdString();
}

// Where the proxy loses the answers of an action, counted in the bytes the program sends from
// the action's start: its first request, one in the middle, or its last (the commit).
enum class Momento { Primeiro, Meio, Ultimo };

struct Corte {
    const char* nome;
    Proxy::Acao acao;
    Momento momento;
    bool longe = false;  // the server stays away (nothing crosses) once the cut is made
};

// Answers held from each moment; the commit's answer lost (it stands), the commit itself lost on
// its way (it does not), and the commit's answer lost with the server away afterwards.
const Corte kCortes[] = {
    {"primeira resposta", Proxy::Acao::SeguraRespostas, Momento::Primeiro},
    {"resposta no meio", Proxy::Acao::SeguraRespostas, Momento::Meio},
    {"commit que não chega", Proxy::Acao::SeguraTudo, Momento::Ultimo},
    {"resposta do commit", Proxy::Acao::SeguraRespostas, Momento::Ultimo},
    {"resposta do commit e servidor longe", Proxy::Acao::SeguraRespostas, Momento::Ultimo, true},
};

int64_t Deslocamento(Momento m, int64_t bytes) {
    switch (m) {
        case Momento::Primeiro:
            return 0;
        case Momento::Meio:
            return bytes / 2;
        case Momento::Ultimo:
            return bytes - 1;
    }
    return 0;
}

// A till on a server of the test's own reached through the proxy; a call left unanswered is
// given up after 2 seconds. One product, cash, an open register, bills and receipts recorded.
class DuvidaTest : public teste::JanelaTest {
  protected:
    void SetUp() override {
        JanelaTest::SetUp();
        EXIGE_SERVIDOR(proprio.servidor());
        proxy = std::make_unique<Proxy>(proprio.servidor());
        op = OpcoesLogon(teste::CriaBancoDoTeste(proxy->servidor(), "duvida"));
        op.limiteRespostaSegundos = 2;
        // The question whether the server still works on a call waits on this too.
        op.esperaRedeMs = 500;
        DefineLogon(db::Conexao::conecta(op));
        AbreCaixaDaMaria();
        Logon().executa(
            "insert into PRODUTOS (CODIGO, NOME, VALOR, CLAS) values ('000010', 'CHOPP', 5, '1')");
        GravaConfig("fechasim.ini", {"N"});
        GravaConfig("Senha.INI", {"40"});
        QStringList setup(23);
        setup[6] = "S";
        setup[13] = "Cozinha";
        setup[15] = "Caixa";
        GravaConfig("setup.INI", setup);
        grava::liga({{"Cozinha", true}, {"Caixa", true}}, "Caixa");
    }
    void TearDown() override {
        ui::Roteiro::desliga();
        grava::desliga();
        Janelas::Limpa();
        JanelaTest::TearDown();
    }

    int n(const QString& sql, const db::Parametros& p = {}) { return conta(sql, p); }
    int64_t enviados() const { return proxy->contagem().doCliente; }
    // The bytes of one F2 of product 000010 on the slip, the grid on it: its commit is the last
    // of them.
    int64_t lancaContando(TFormBalcao& f, const QString& mesa) {
        f.Edit1->setText(mesa);
        f.Edit2->setText("2");
        f.Edit3Enter();
        f.Edit3->setText("000010");
        f.Edit3Exit();
        const int64_t antes = enviados();
        tecla(f, Qt::Key_F2);
        return enviados() - antes;
    }
    // The cut armed from now; with `longe`, once it goes off nothing crosses any more, for the
    // connections the program makes after it too.
    std::thread arma(const Corte& c, int64_t bytes) {
        const int64_t disparos = proxy->contagem().disparos;
        proxy->arma(c.acao, Deslocamento(c.momento, bytes));
        if (!c.longe) return {};
        return std::thread([this, disparos] {
            if (proxy->espera(
                    [disparos](const Proxy::Contagem& k) { return k.disparos > disparos; }))
                proxy->aplica(Proxy::Acao::SeguraTudo, true);
        });
    }
    // The server answers again: what was held is dropped, as the program gave it up.
    void volta() { proxy->solta(Proxy::Retidos::Descarta); }
    // From the moment a launch clears its line, its item written, nothing answers.
    QMetaObject::Connection corteDepoisDoCommit(TFormBalcao& f) {
        return QObject::connect(f.Edit3, &QLineEdit::textChanged, [this](const QString& t) {
            if (t.isEmpty()) proxy->aplica(Proxy::Acao::SeguraRespostas, true);
        });
    }
    // `lanca` under that cut, until what the launch left for later (the focus back on the code)
    // ran with the server away: what was told meanwhile. The server answers again on return.
    QStringList ditasSemRespostaDepoisDoCommit(TFormBalcao& f, const std::function<void()>& lanca) {
        ui::Respostas::limpa();
        const auto corte = corteDepoisDoCommit(f);
        lanca();
        QObject::disconnect(corte);
        EXPECT_TRUE(QTest::qWaitFor([&] { return !Logon().disponivel(); }, 30000));
        QTest::qWait(0);
        const QStringList ditas = mensagens();
        volta();
        return ditas;
    }

    static void tecla(TFormBalcao& f, int k) {
        QKeyEvent e(QEvent::KeyPress, k, Qt::NoModifier);
        f.TeclaBalcao(e);
    }
    // One chopp on the counter page, paid in cash, ready for F7.
    static void pagina(TFormBalcao& f) {
        f.PageControl1->setCurrentIndex(1);
        f.Edit16Enter();
        f.Edit16->setText("000010");
        f.Edit16Exit();
        f.Edit17->setText("1");
        tecla(f, Qt::Key_F4);
        tecla(f, Qt::Key_F9);
        f.Edit45->setText("01");
        f.Edit46->setText("5");
        f.BitBtn6->click();
    }
    // A counter sale left alone: the bytes its F7 sent.
    int64_t vendaInteira(TFormBalcao& f) {
        pagina(f);
        const int64_t antes = enviados();
        tecla(f, Qt::Key_F7);
        EXPECT_TRUE(mensagens().isEmpty()) << T(mensagens().join("|"));
        EXPECT_TRUE(f.TabMesa.vazio());
        return enviados() - antes;
    }
    // A counter sale cut as `c` says, its commit the last of the bytes of an F7 whose
    // statements are ready.
    void vendaCortada(TFormBalcao& f, const Corte& c) {
        vendaInteira(f);
        const int64_t bytes = vendaInteira(f);
        pagina(f);
        ui::Respostas::limpa();
        std::thread longe = arma(c, bytes);
        tecla(f, Qt::Key_F7);
        if (longe.joinable()) longe.join();
    }

    // A slip with one chopp, as launched at another workstation.
    QString abreComanda(int numero) {
        const QString mesa = CodigoSeisDigitos(qlonglong(numero));
        Logon().executa(
            "insert into CABMESA (MESA, CLIENTE, VALOR, TAXA, COUVER) values "
            "(?, 1, 0, 'N', 'N')",
            {mesa});
        Logon().executa(
            "insert into MESA (MESA, CODIGO, NOMEP, QUANT, VALOR, VEND) values "
            "(?, '000010', 'CHOPP', 1, 5, 2)",
            {mesa});
        return mesa;
    }
    // F9 on the slip: the pre-closing confirmed, then in the bill window the cash typed and
    // `f11` (F11 pressed, by default), while the window is still there to take it.
    void fecha(TFormBalcao& f, const QString& mesa,
               const std::function<void(TFormFecCom&)>& f11 = {}) {
        // Scripts a window that did not open left in the queue go with the last closing.
        ui::Roteiro::desliga();
        ui::Roteiro::liga();
        f.Edit1->setText(mesa);
        ui::Roteiro::enfileira([](QDialog& d) {
            if (auto* w = qobject_cast<TFormRecDin*>(&d)) w->BitBtn14->click();
        });
        ui::Roteiro::enfileira([f11](QDialog& d) {
            auto* w = qobject_cast<TFormFecCom*>(&d);
            if (!w || !w->isEnabled()) return;
            // No bill window opens on what an action read before it met a loss.
            EXPECT_TRUE(ui::Respostas::textos().isEmpty())
                << "janela aberta depois de: " << T(ui::Respostas::textos().join("|"));
            w->Edit30->setText("01");
            w->Edit31->setText("5");
            w->BitBtn6->click();
            if (f11)
                f11(*w);
            else
                w->BitBtn3->click();
        });
        f.AdvGlowButton10->click();
    }
    // Two closings left alone, on slips numbered after `numero`: the second tells the bytes F11
    // sends once its statements are prepared again after a loss, its commit the last of them.
    int64_t bytesDoF11(TFormBalcao& f, int& numero) {
        int64_t bytes = 0;
        for (int i = 0; i < 2; ++i) {
            const QString mesa = abreComanda(++numero);
            fecha(f, mesa, [&](TFormFecCom& w) {
                const int64_t antes = enviados();
                w.BitBtn3->click();
                bytes = enviados() - antes;
            });
            EXPECT_EQ(vendasDa(mesa), 1);
        }
        return bytes;
    }
    int vendasDa(const QString& mesa) {
        return n("select count(*) from FATURA where COMANDA = ?", {mesa.toInt()});
    }
    // F9 on a slip whose closing is in doubt: the bill window settles it as it opens, and
    // closes at once.
    void apuraAoAbrir(TFormBalcao& f, const QString& mesa) {
        ui::Roteiro::desliga();
        ui::Roteiro::liga();
        ui::Roteiro::enfileira([](QDialog& d) {
            auto* w = qobject_cast<TFormFecCom*>(&d);
            ASSERT_NE(w, nullptr) << d.metaObject()->className();
            EXPECT_FALSE(w->isEnabled());
        });
        f.Edit1->setText(mesa);
        f.AdvGlowButton10->click();
    }
    // Recorded jobs of a queue holding `texto`.
    static int impressos(const QString& fila, const QString& texto) {
        int k = 0;
        for (const auto& t : grava::trabalhos())
            if (t.fila == fila && t.bytes.contains(texto.toLatin1())) ++k;
        return k;
    }
    static int contas(const QString& mesa) { return impressos("Caixa", "Com/Mesa:" + mesa); }
    // The sale last numbered, as the cashier is told it: with the call number it took, or the
    // slip it closed. While it is left in doubt (the server perhaps away) as the till keeps it.
    QString ultimaVenda(const QString& senha, const QString& mesa = {}) {
        const QVector<VendaPendente> deixadas = LeVendasPendentes();
        if (!deixadas.isEmpty()) return NomeVendaPendente(deixadas.last());
        VendaPendente v;
        v.numVenda = n("select gen_id(BORDA, 0) from RDB$DATABASE");
        if (!senha.isEmpty()) v.senha = senha.toInt();
        if (!mesa.isEmpty()) v.mesas = {mesa};
        return NomeVendaPendente(v);
    }

    teste::ServidorProprio proprio;
    std::unique_ptr<Proxy> proxy;
    db::Opcoes op;
};

TEST_F(DuvidaTest, VendaBalcaoSemRespostaNaoGravaDuasVezes) {
    TFormBalcao f;
    int vendas = 0;
    int tentativas = 0;  // each F7 that went on to write takes a call number
    for (const Corte& c : kCortes) {
        SCOPED_TRACE(c.nome);
        // After the last case's reattachment the statements are prepared again by a first sale;
        // the second tells the bytes of an F7 whose statements are ready, its commit the last.
        vendaInteira(f);
        const int64_t bytes = vendaInteira(f);
        vendas += 2;
        tentativas += 2;
        ASSERT_EQ(n("select count(*) from FATURA"), vendas);
        pagina(f);
        ui::Respostas::limpa();
        grava::limpa();
        const QString senha = f.Edit27->text();
        std::thread longe = arma(c, bytes);
        tecla(f, Qt::Key_F7);
        ++tentativas;
        if (longe.joinable()) longe.join();
        const QString venda = ultimaVenda(senha);
        QStringList ditas = mensagens();
        // A loss before the commit was sent runs the sale once more, untold.
        ASSERT_LE(ditas.size(), 1) << T(ditas.join("|"));
        EXPECT_TRUE(!ditas.isEmpty() || c.momento != Momento::Ultimo);
        if (c.longe) {
            ASSERT_EQ(ditas.size(), 1);
            EXPECT_EQ(T(ditas[0]), T(MsgVendaIncerta(venda)));
            EXPECT_FALSE(f.TabMesa.vazio());
            // F7 again while it is still away: the same words, nothing tried.
            ui::Respostas::limpa();
            tecla(f, Qt::Key_F7);
            EXPECT_EQ(mensagens(), QStringList{MsgVendaIncerta(venda)});
            volta();
            ui::Respostas::limpa();
            tecla(f, Qt::Key_F7);
            ditas = mensagens();
            ASSERT_EQ(ditas.size(), 1) << T(ditas.join("|"));
        } else {
            volta();
        }

        const bool gravou = n("select count(*) from FATURA") == vendas + 1;
        EXPECT_TRUE(!ditas.isEmpty() || gravou);
        // The words match the rows: a written sale is told as written, with its outputs, the page
        // emptied; one not written says so and the page stays for the next F7.
        if (gravou) {
            if (!ditas.isEmpty()) {
                EXPECT_EQ(T(ditas[0]), T(MsgVendaGravadaNaQueda(venda)));
            }
            EXPECT_TRUE(f.TabMesa.vazio());
            EXPECT_EQ(impressos("Cozinha", "CHOPP"), 1);
            EXPECT_EQ(impressos("Caixa", "FECHAMENTO DA CONTA"), 1);
        } else {
            ASSERT_EQ(ditas.size(), 1);
            EXPECT_TRUE(ditas[0].contains(db::MsgConexaoPerdida)) << T(ditas[0]);
            EXPECT_FALSE(ditas[0].contains("gravada")) << T(ditas[0]);
            EXPECT_FALSE(f.TabMesa.vazio());
            EXPECT_TRUE(grava::trabalhos().empty());
        }
        if (c.momento == Momento::Ultimo) {
            EXPECT_EQ(gravou, c.acao == Proxy::Acao::SeguraRespostas);
        }
        // F7 again never writes a second sale: the page kept is written once, an empty one not.
        ui::Respostas::limpa();
        tecla(f, Qt::Key_F7);
        if (!gravou) ++tentativas;
        EXPECT_TRUE(mensagens().isEmpty()) << T(mensagens().join("|"));
        EXPECT_TRUE(f.TabMesa.vazio());
        ++vendas;
        EXPECT_EQ(n("select count(*) from FATURA"), vendas);
        EXPECT_EQ(n("select count(*) from RECARQ"), vendas);
        EXPECT_EQ(n("select count(*) from ESTFIC"), vendas);
        // A call number for each try, none given twice: a try that wrote nothing skips its own.
        EXPECT_EQ(T(LeLinhaConfig("Senha.INI", 0)), T(QString::number(40 + tentativas)));
        EXPECT_TRUE(LeVendasPendentes().isEmpty());
    }
}

TEST_F(DuvidaTest, FechamentoSemRespostaDizOQueHouve) {
    TFormBalcao f;
    int numero = 10;
    for (const Corte& c : kCortes) {
        SCOPED_TRACE(c.nome);
        ui::Respostas::limpa();
        const int64_t bytes = bytesDoF11(f, numero);
        ASSERT_TRUE(mensagens().isEmpty()) << T(mensagens().join("|"));
        grava::limpa();

        const QString mesa = abreComanda(++numero);
        std::thread longe;
        fecha(f, mesa, [&](TFormFecCom& w) {
            longe = arma(c, bytes);
            w.BitBtn3->click();
            if (longe.joinable()) longe.join();
            if (!c.longe) return;
            // F11 again while the server is still away: the same words, nothing written; the
            // cashier leaves the window.
            EXPECT_EQ(mensagens(), QStringList{MsgVendaIncerta(ultimaVenda({}, mesa))});
            w.BitBtn3->click();
            w.BitBtn1->click();
        });
        const QString venda = ultimaVenda({}, mesa);
        QStringList ditas = mensagens();
        if (c.longe) {
            EXPECT_EQ(ditas, (QStringList{MsgVendaIncerta(venda), MsgVendaIncerta(venda)}));
            // Nothing printed while the sale's fate is not known.
            EXPECT_EQ(contas(mesa), 0);
            // The slip is settled as soon as the bill window opens on it again.
            volta();
            ui::Respostas::limpa();
            apuraAoAbrir(f, mesa);
            ditas = mensagens();
        } else {
            volta();
        }
        // A loss before the commit was sent runs the closing once more, untold.
        ASSERT_LE(ditas.size(), 1) << T(ditas.join("|"));
        EXPECT_TRUE(!ditas.isEmpty() || c.momento != Momento::Ultimo);
        const bool gravou = vendasDa(mesa) == 1;
        EXPECT_TRUE(!ditas.isEmpty() || gravou);
        if (gravou) {
            if (!ditas.isEmpty()) {
                EXPECT_EQ(T(ditas[0]), T(MsgVendaGravadaNaQueda(venda)));
            }
            EXPECT_EQ(contas(mesa), 1);
            EXPECT_EQ(n("select count(*) from CABMESA where MESA = ?", {mesa}), 0);
        } else {
            ASSERT_EQ(ditas.size(), 1);
            EXPECT_TRUE(ditas[0].contains(db::MsgConexaoPerdida)) << T(ditas[0]);
            EXPECT_FALSE(ditas[0].contains("gravada")) << T(ditas[0]);
            EXPECT_EQ(contas(mesa), 0);
            EXPECT_EQ(n("select count(*) from CABMESA where MESA = ?", {mesa}), 1);
        }
        if (c.momento == Momento::Ultimo) {
            EXPECT_EQ(gravou, c.acao == Proxy::Acao::SeguraRespostas);
        }
        // The screen shows the slip as the database holds it as soon as it can read it.
        EXPECT_TRUE(QTest::qWaitFor(
            [&] { return f.Edit1->text().trimmed() == (gravou ? "" : mesa); }, 60000));

        // F9 and F11 again: a slip not closed closes once; a closed one is not there to close.
        ui::Respostas::limpa();
        grava::limpa();
        fecha(f, mesa);
        if (gravou)
            EXPECT_EQ(mensagens(), QStringList{MsgComandaNaoLocalizada});
        else
            EXPECT_TRUE(mensagens().isEmpty()) << T(mensagens().join("|"));
        EXPECT_EQ(vendasDa(mesa), 1);
        EXPECT_EQ(contas(mesa), gravou ? 0 : 1);
    }
}

// The answers lost at moments spread over the whole of F9 (the pre-closing, the bill window's
// reads, F11, the refresh after it): one box each time, and no window opened after it.
TEST_F(DuvidaTest, FechamentoCortadoEmQualquerMomentoDizUmaVez) {
    TFormBalcao f;
    int numero = 10;
    constexpr int kMomentos = 8;
    for (int k = 0; k < kMomentos; ++k) {
        SCOPED_TRACE(k);
        ui::Respostas::limpa();
        int64_t bytes = 0;
        for (int i = 0; i < 2; ++i) {
            const QString mesa = abreComanda(++numero);
            const int64_t antes = enviados();
            fecha(f, mesa);
            bytes = enviados() - antes;
            ASSERT_TRUE(mensagens().isEmpty()) << T(mensagens().join("|"));
            ASSERT_EQ(vendasDa(mesa), 1);
        }
        grava::limpa();

        const QString mesa = abreComanda(++numero);
        proxy->arma(Proxy::Acao::SeguraRespostas, bytes * k / kMomentos);
        fecha(f, mesa);
        volta();
        const QStringList ditas = mensagens();
        const bool gravou = vendasDa(mesa) == 1;
        EXPECT_EQ(contas(mesa), gravou ? 1 : 0);
        // A request that waits for no answer loses nothing when it trips the cut: the closing
        // goes through untold. Any other moment is told once.
        ASSERT_LE(ditas.size(), 1) << T(ditas.join("|"));
        if (ditas.isEmpty()) {
            EXPECT_TRUE(gravou);
        } else {
            EXPECT_FALSE(ditas[0].contains("nada foi gravado") && gravou) << T(ditas[0]);
            EXPECT_FALSE(ditas[0].contains("foi gravada") && !gravou) << T(ditas[0]);
        }
        EXPECT_TRUE(QTest::qWaitFor(
            [&] { return f.Edit1->text().trimmed() == (gravou ? "" : mesa); }, 60000));
        // A closed slip leaves no items on the screen.
        EXPECT_TRUE(!gravou || f.QTabMesa.vazio());
    }
}

// The closing written and its bill printed, the answers of the order screen's reads after it
// lost: told as the written sale it is, once, and the screen shows the slip gone as soon as the
// server answers, by itself. The register's closing likewise: its commit's answer lost, it is
// settled by its row and told closed, with nothing read after it that could tell a failure.
TEST_F(DuvidaTest, LeituraDepoisDoCommitPerdida) {
    TFormBalcao f;
    const QString mesa = abreComanda(12);
    fecha(f, mesa, [this](TFormFecCom& w) {
        w.BitBtn3->click();
        proxy->arma(Proxy::Acao::SeguraRespostas);
    });
    const QStringList ditas = mensagens();
    volta();
    EXPECT_EQ(ditas, QStringList{MsgVendaGravadaNaQueda(ultimaVenda({}, mesa))});
    EXPECT_EQ(vendasDa(mesa), 1);
    EXPECT_EQ(contas(mesa), 1);
    EXPECT_TRUE(QTest::qWaitFor([&] { return f.Edit1->text().trimmed().isEmpty(); }, 60000));
    EXPECT_TRUE(f.QTabMesa.vazio());
    EXPECT_EQ(mensagens().size(), 1);

    const QString fechado = QStringLiteral("|             O Caixa foi Fechado             |");
    TFormAbrFec caixa;
    // A closing left alone, and the register opened again: the bytes the closing sent.
    const auto fechaEReabre = [&] {
        ui::Respostas::limpa();
        const int64_t antes = enviados();
        caixa.BitBtn3->click();
        const int64_t bytes = enviados() - antes;
        EXPECT_EQ(mensagens(), QStringList{fechado});
        EXPECT_TRUE(AbreCaixa(Logon(), QDate::currentDate(), 0, "MARIA").has_value());
        return bytes;
    };
    // The second closing's bytes, its statements ready; the commit the last of them, so that
    // its answer is lost: settled by the register's row, and nothing read after it.
    fechaEReabre();
    const int64_t bytes = fechaEReabre();
    ui::Respostas::limpa();
    proxy->arma(Proxy::Acao::SeguraRespostas, bytes - 1);
    caixa.BitBtn3->click();
    const QStringList doCaixa = mensagens();
    volta();
    EXPECT_EQ(doCaixa, QStringList{fechado});
    EXPECT_EQ(CaixaAtual(Logon()), 0);
    EXPECT_EQ(caixa.Label1->text(), "Caixa Fechado");
}

// --- Launches whose answers go missing after their commit.

// The slip on the screen with that many chopps.
bool NaTela(const TFormBalcao& f, const QString& mesa, int chopps) {
    return f.Edit1->text().trimmed() == mesa && f.QTabMesa.ativo() &&
           f.QTabMesa.soma("QTDE") == chopps;
}

// The item written, then the answers lost from the moment the launch clears its line, the server
// away until the test lets it back: whether the grid held the slip (nothing read after the
// commit but what the focus back on the code field reads) or not (the slip and the map read
// again), the launch is told as done, with no box, and the slip shows the item once the server
// answers, by itself. Only a launch asked for writes another item.
TEST_F(DuvidaTest, LancamentoDepoisDoCommitPerdido) {
    TFormBalcao f;
    int numero = 11;
    const QString primeira = abreComanda(numero);
    f.show();
    // The map the opening draws a moment after the window shows, drawn before any cut.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !f.Timer1->isActive(); }, 30000));
    // On the code field, as a waiter launches.
    ASSERT_TRUE(teste::MostraComFoco(f, f.Edit3));
    for (const bool naGrade : {true, false}) {
        SCOPED_TRACE(naGrade ? "comanda na grade" : "comanda fora da grade");
        const QString mesa = naGrade ? primeira : abreComanda(++numero);
        const auto itens = [&] { return n("select count(*) from MESA where MESA = ?", {mesa}); };
        const auto lanca = [&](const QString& codigo) {
            f.Edit1->setText(mesa);
            f.Edit2->setText("2");
            // The grid shows the slip as the code field is entered.
            if (naGrade) f.Edit3Enter();
            f.Edit3->setText(codigo);
            f.Edit3Exit();
            tecla(f, Qt::Key_F2);
        };
        const QStringList ditas = ditasSemRespostaDepoisDoCommit(f, [&] { lanca("000010"); });
        EXPECT_TRUE(ditas.isEmpty()) << T(ditas.join("|"));
        EXPECT_EQ(itens(), 2);
        EXPECT_TRUE(f.Edit3->text().isEmpty());
        EXPECT_TRUE(QTest::qWaitFor([&] { return NaTela(f, mesa, 2); }, 60000));
        EXPECT_TRUE(mensagens().isEmpty()) << T(mensagens().join("|"));

        // The line left empty launches nothing; the item typed again is one more.
        tecla(f, Qt::Key_F2);
        EXPECT_EQ(itens(), 2);
        ui::Respostas::limpa();
        lanca("000010");
        EXPECT_TRUE(mensagens().isEmpty()) << T(mensagens().join("|"));
        EXPECT_EQ(itens(), 3);
        EXPECT_EQ(f.QTabMesa.soma("QTDE"), 3);
    }
}

// The same with the item's kitchen on the monitor: its row goes with the item, so the kitchen
// sees the item once, and nothing is told.
TEST_F(DuvidaTest, LancamentoDepoisDoCommitPerdidoChegaAoMonitor) {
    QStringList setup(23);
    setup[4] = "S";
    setup[5] = "S";
    setup[13] = "Monitor Cozinha";
    setup[15] = "Caixa";
    GravaConfig("setup.INI", setup);
    TFormBalcao f;
    const QString mesa = abreComanda(11);
    f.show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !f.Timer1->isActive(); }, 30000));
    ASSERT_TRUE(teste::MostraComFoco(f, f.Edit3));
    const QStringList ditas = ditasSemRespostaDepoisDoCommit(f, [&] {
        f.Edit1->setText(mesa);
        f.Edit2->setText("2");
        f.Edit3Enter();
        f.Edit3->setText("000010");
        f.Edit3Exit();
        // The chopp's kitchen, the one on the monitor.
        EXPECT_EQ(T(f.Edit6->text()), "1");
        tecla(f, Qt::Key_F2);
    });
    EXPECT_TRUE(ditas.isEmpty()) << T(ditas.join("|"));
    EXPECT_EQ(n("select count(*) from MESA where MESA = ?", {mesa}), 2);
    EXPECT_EQ(n("select count(*) from COZINHA2 where MESA = ? and PRODUTO = 'CHOPP'", {mesa}), 1);
    EXPECT_TRUE(grava::trabalhos().empty());
}

// The launch's commit sent and its answer lost, the server away from then on: told as in doubt
// with the line kept, and nothing written again while the server is away. Once it answers, the
// next F2 finds the item by its key and tells it launched, writing nothing more.
TEST_F(DuvidaTest, LancamentoEmDuvidaNaoGravaDuasVezes) {
    TFormBalcao f;
    const QString mesa = abreComanda(12);
    const auto itens = [&] { return n("select count(*) from MESA where MESA = ?", {mesa}); };
    const auto lanca = [&] { return lancaContando(f, mesa); };
    lanca();
    const int64_t bytes = lanca();
    ASSERT_EQ(itens(), 3);
    ASSERT_TRUE(mensagens().isEmpty()) << T(mensagens().join("|"));

    f.Edit1->setText(mesa);
    f.Edit3Enter();
    f.Edit3->setText("000010");
    f.Edit3Exit();
    std::thread longe = arma(kCortes[4], bytes);
    tecla(f, Qt::Key_F2);
    longe.join();
    EXPECT_EQ(mensagens(), QStringList{db::MsgGravacaoIncerta});
    EXPECT_EQ(T(f.Edit3->text()), "000010");
    // Again while the server is away: the same words, nothing tried.
    ui::Respostas::limpa();
    tecla(f, Qt::Key_F2);
    EXPECT_EQ(mensagens(), QStringList{db::MsgGravacaoIncerta});

    volta();
    ui::Respostas::limpa();
    tecla(f, Qt::Key_F2);
    EXPECT_EQ(mensagens(), QStringList{MsgItemLancadoNaQueda});
    EXPECT_EQ(itens(), 4);
    EXPECT_TRUE(f.Edit3->text().isEmpty());
    EXPECT_TRUE(QTest::qWaitFor([&] { return NaTela(f, mesa, 4); }, 60000));
    ui::Respostas::limpa();
    tecla(f, Qt::Key_F2);
    EXPECT_EQ(itens(), 4);
}

// A launch whose item has a kitchen printer keeps its ticket as a sale keeps its outputs: a
// doubt that the next F2 finds written prints the ticket once, one it finds not written prints
// nothing (the line launched again prints its own); a ticket still queued at SIGTERM, or
// unprinted at a kill after the commit, prints once at the next start, told with the item and
// its slip; a doubt the next start finds not written prints nothing and says so.
TEST_F(DuvidaTest, LancamentoEmDuvidaImprimeNaCozinha) {
    QStringList setup = plat::text::leLinhas(CaminhoConfig("setup.INI"));
    setup[4] = setup[5] = "S";
    GravaConfig("setup.INI", setup);
    const auto pedidos = [](const QString& mesa) {
        return impressos("Cozinha", "COMANDA/MESA.:" + mesa);
    };
    const auto entradas = [] {
        int k = 0;
        for (const VendaPendente& v : LeVendasPendentes()) k += v.lancamento != 0;
        return k;
    };
    int numero = 20;
    // F2 on the slip, the grid on it, the answers of the commit (its last bytes) lost as `c`
    // says: the words of the doubt, the line kept, its ticket not printed and kept.
    const auto emDuvida = [&](TFormBalcao& f, const QString& mesa, const Corte& c) {
        const auto lanca = [&] { return lancaContando(f, mesa); };
        ui::Respostas::limpa();
        lanca();
        const int64_t bytes = lanca();
        ASSERT_EQ(pedidos(mesa), 2) << T(mensagens().join("|"));
        ASSERT_EQ(entradas(), 0);
        ui::Respostas::limpa();
        f.Edit1->setText(mesa);
        f.Edit3Enter();
        f.Edit3->setText("000010");
        f.Edit3Exit();
        std::thread longe = arma(c, bytes);
        tecla(f, Qt::Key_F2);
        longe.join();
        EXPECT_EQ(mensagens(), QStringList{db::MsgGravacaoIncerta});
        EXPECT_EQ(pedidos(mesa), 2);
        EXPECT_EQ(entradas(), 1);
    };
    const Corte semCommit{"", Proxy::Acao::SeguraTudo, Momento::Ultimo, true};
    for (const bool gravado : {true, false}) {
        SCOPED_TRACE(gravado ? "F2: gravado" : "F2: não gravado");
        const QString mesa = abreComanda(++numero);
        const auto itens = [&] { return n("select count(*) from MESA where MESA = ?", {mesa}); };
        TFormBalcao f;
        emDuvida(f, mesa, gravado ? kCortes[4] : semCommit);
        volta();
        ASSERT_EQ(itens(), gravado ? 4 : 3);
        ui::Respostas::limpa();
        tecla(f, Qt::Key_F2);
        EXPECT_EQ(itens(), 4);
        EXPECT_EQ(pedidos(mesa), 3);
        EXPECT_EQ(entradas(), 0);
        if (gravado) {
            EXPECT_TRUE(mensagens().contains(MsgItemLancadoNaQueda)) << T(mensagens().join("|"));
        }
        ui::Respostas::limpa();
        VendasPendentes::instancia().resolve();
        EXPECT_EQ(pedidos(mesa), 3);
    }
    {
        SCOPED_TRACE("partida: não gravado");
        const QString mesa = abreComanda(++numero);
        {
            TFormBalcao f;
            emDuvida(f, mesa, semCommit);
        }
        VendasPendentes::encerra();
        volta();
        ui::Respostas::limpa();
        VendasPendentes::instancia().resolve();
        EXPECT_EQ(mensagens(),
                  QStringList{MsgLancamentoNaoGravadoAntes("CHOPP da comanda " + mesa)});
        EXPECT_EQ(pedidos(mesa), 2);
        EXPECT_EQ(entradas(), 0);
    }

    // The launch in a process of its own, its kitchen printer out of paper: ended once the item
    // and its entry stand, by SIGTERM or by a kill.
    const QString direto =
        QString(op.banco).replace(proxy->servidor().host, proprio.servidor().host);
    for (const bool sigterm : {true, false}) {
        SCOPED_TRACE(sigterm ? "SIGTERM com o pedido na fila" : "morto depois do commit");
        const QString mesa = abreComanda(++numero);
        {
            teste::PortaMuda porta(raiz.caminho() + "/cozinha1", teste::PortaMuda::SemPapel);
            setup[13] = "Informa porta";
            GravaConfig("setup.INI", setup);
            GravaConfig("portas.INI", {"", "", porta.caminho()});
            QProcess p;
            p.start(CALVIRA_VENDA_CORTADA, {"lancamento", direto, mesa});
            ASSERT_TRUE(p.waitForStarted());
            EXPECT_TRUE(QTest::qWaitFor(
                [&] {
                    return n("select count(*) from MESA where MESA = ?", {mesa}) == 2 &&
                           entradas() == 1;
                },
                60000))
                << p.readAllStandardError().toStdString();
            if (sigterm)
                p.terminate();
            else
                p.kill();
            ASSERT_TRUE(p.waitForFinished(30000));
            if (sigterm) {
                EXPECT_EQ(p.exitStatus(), QProcess::NormalExit);
                EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
            }
            EXPECT_FALSE(porta.socorreu());
        }
        EXPECT_EQ(entradas(), 1);
        setup[13] = "Cozinha";
        GravaConfig("setup.INI", setup);
        VendasPendentes::encerra();
        ui::Respostas::limpa();
        grava::limpa();
        VendasPendentes::instancia().resolve();
        EXPECT_EQ(mensagens(), QStringList{MsgLancamentoGravadoAntes("CHOPP da comanda " + mesa)});
        EXPECT_EQ(pedidos(mesa), 1);
        EXPECT_EQ(entradas(), 0);
        ui::Respostas::limpa();
        VendasPendentes::instancia().resolve();
        EXPECT_TRUE(mensagens().isEmpty()) << T(mensagens().join("|"));
        EXPECT_EQ(pedidos(mesa), 1);
    }
}

// The screen waiting to catch up after such a launch, the server back just long enough for the
// window's attachment to be made again, then stopped: the catch-up's reads wait on a thread of
// their own, the window's events are handled meanwhile, and the slip is shown once the server
// goes on.
TEST_F(DuvidaTest, AlcanceNaoPrendeAJanela) {
    TFormBalcao f;
    const QString mesa = abreComanda(12);
    f.show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !f.Timer1->isActive(); }, 30000));
    ASSERT_TRUE(teste::MostraComFoco(f, f.Edit3));
    const auto corte = corteDepoisDoCommit(f);
    f.Edit1->setText(mesa);
    f.Edit2->setText("2");
    f.Edit3->setText("000010");
    f.Edit3Exit();
    tecla(f, Qt::Key_F2);
    QObject::disconnect(corte);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !Logon().disponivel(); }, 30000));
    ASSERT_TRUE(mensagens().isEmpty()) << T(mensagens().join("|"));

    // Back with no event handled, what was held delivered late, until the window's own
    // attachment is made again.
    proxy->solta(Proxy::Retidos::Entrega);
    QElapsedTimer relogio;
    relogio.start();
    while (!Logon().disponivel()) {
        ASSERT_LT(relogio.elapsed(), 60000) << "sem reanexar";
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    Logon().executa("select 1 from RDB$DATABASE");
    // Then the server stops: nothing answers, its port still takes connections.
    proprio.congela();
    const int64_t antes = proxy->contagem().doCliente;
    // Should a read hold the window's thread after all, the server goes on after a while, so
    // that the test ends and tells it.
    std::mutex trava;
    std::condition_variable fim;
    bool medido = false;
    std::thread socorro([&] {
        std::unique_lock g(trava);
        if (!fim.wait_for(g, std::chrono::seconds(20), [&] { return medido; }))
            proprio.descongela();
    });
    // The longest the window's thread went without handling a pulse, over more than the bound.
    qint64 ultimo = 0, maior = 0;
    QTimer pulso;
    pulso.setInterval(50);
    QObject::connect(&pulso, &QTimer::timeout, [&] {
        maior = std::max(maior, relogio.elapsed() - ultimo);
        ultimo = relogio.elapsed();
    });
    relogio.restart();
    pulso.start();
    EXPECT_FALSE(QTest::qWaitFor([&] { return maior >= 1000; }, 4000));
    pulso.stop();
    maior = std::max(maior, relogio.elapsed() - ultimo);
    {
        std::lock_guard g(trava);
        medido = true;
    }
    fim.notify_all();
    socorro.join();
    EXPECT_LT(maior, 1000);
    // The catch-up did ask meanwhile, and shows nothing the server has not answered.
    EXPECT_GT(proxy->contagem().doCliente, antes);
    EXPECT_FALSE(NaTela(f, mesa, 2));

    // The server goes on.
    proprio.descongela();
    EXPECT_TRUE(QTest::qWaitFor([&] { return NaTela(f, mesa, 2); }, 60000));
    EXPECT_TRUE(mensagens().isEmpty()) << T(mensagens().join("|"));
}

// --- The counter page while its sale waits for the server.

// A counter sale left in doubt, the server away: whatever key would add an item (the code with
// Enter, F4, a product's touch button) is refused with the page's own sentence, never the
// doubt's box again, and adds nothing.
TEST_F(DuvidaTest, PendenteRecusaItemComAFraseDaPagina) {
    TFormBalcao f;
    f.show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !f.Timer1->isActive(); }, 30000));
    vendaInteira(f);
    const int64_t bytes = vendaInteira(f);
    // The product's touch button, found while the server answers.
    f.Edit43->setText("CHOPP");
    f.SpeedButton27->click();
    ASSERT_FALSE(f.BotoesProd2.isEmpty());
    pagina(f);
    std::thread longe = arma(kCortes[4], bytes);
    tecla(f, Qt::Key_F7);
    longe.join();
    ASSERT_TRUE(f.LabelVendaPendente->isVisibleTo(&f));
    const QString recusa = "|   A venda 000003 (senha 43) ainda não foi conferida com o servidor";
    // With the automatic sale on, a code found is added as the field is left.
    const struct {
        const char* nome;
        bool automatica;
        std::function<void()> teclas;
    } kTeclas[] = {
        {"código e Enter", true,
         [&] {
             QTest::keyClicks(f.Edit16, "000010");
             QTest::keyClick(f.Edit16, Qt::Key_Return);
         }},
        {"código e F4", false,
         [&] {
             QTest::keyClicks(f.Edit16, "000010");
             QTest::keyClick(f.Edit16, Qt::Key_F4);
         }},
        {"botão do produto", true, [&] { teste::Clica(f.BotoesProd2.front()); }},
    };
    for (const auto& k : kTeclas) {
        SCOPED_TRACE(k.nome);
        f.CheckBox6->setChecked(k.automatica);
        ASSERT_TRUE(teste::MostraComFoco(f, f.Edit16));
        f.Edit16->clear();
        ui::Respostas::limpa();
        k.teclas();
        QTest::qWait(0);
        ASSERT_EQ(mensagens().size(), 1) << T(mensagens().join("|"));
        EXPECT_TRUE(mensagens()[0].startsWith(recusa)) << T(mensagens()[0]);
        EXPECT_EQ(f.TabMesa.contaLinhas(), 1);
    }
    f.CheckBox6->setChecked(false);
    volta();
}

// The program's side cut in the middle of a closing, the server's left open with the slip
// locked: the till attaches again, ends its old attachment and closes the slip on the new one,
// without a word. Cut again there, it tells the closing not written, and once it reaches the
// server again by itself the slip closes at another workstation at once instead of after the
// whole lock wait.
TEST_F(DuvidaTest, AnexoMortoNaoPrendeAComanda) {
    TFormBalcao f;
    int numero = 10;
    const int64_t bytes = bytesDoF11(f, numero);
    // A second workstation, straight on the server.
    auto outra = db::Conexao::conecta(
        OpcoesLogon(QString(op.banco).replace(proxy->servidor().host, proprio.servidor().host)));
    for (const bool aqui : {true, false}) {
        SCOPED_TRACE(aqui ? "nesta estação" : "em outra estação");
        const QString mesa = abreComanda(++numero);
        const qlonglong anexo = Logon()
                                    .executa("select CURRENT_CONNECTION from RDB$DATABASE")
                                    .linha(0)
                                    .at(0)
                                    .toLongLong();
        ui::Respostas::limpa();
        grava::limpa();
        const int64_t disparos = proxy->contagem().disparos;
        fecha(f, mesa, [&](TFormFecCom& w) {
            // Elsewhere every connection made from now on is cut as far into it.
            proxy->arma(Proxy::Acao::FechaCliente, bytes * 3 / 4, !aqui);
            w.BitBtn3->click();
            if (w.isVisible()) w.BitBtn1->click();
        });
        ASSERT_GT(proxy->contagem().disparos, disparos);
        if (aqui) {
            EXPECT_TRUE(mensagens().isEmpty()) << T(mensagens().join("|"));
            EXPECT_EQ(contas(mesa), 1);
        } else {
            ASSERT_EQ(mensagens().size(), 1) << T(mensagens().join("|"));
            EXPECT_TRUE(mensagens()[0].startsWith(MsgVendaNaoGravada)) << T(mensagens()[0]);
            volta();
            EXPECT_EQ(vendasDa(mesa), 0);
            EXPECT_EQ(contas(mesa), 0);
            // The till attaches again by itself to show the slip; the other closes it.
            ASSERT_TRUE(QTest::qWaitFor([&] { return Logon().disponivel(); }, 60000));
            PedidoFechamento p;
            p.mesas = {mesa};
            p.itensVistos = ItensDasMesas(*outra, p.mesas);
            p.dados.data = p.dados.vencimento = QDate(2026, 3, 5);
            p.dados.rotuloComanda = mesa + " - CONSUMIDOR";
            p.dados.cliente = 1;
            p.dados.somaItens = p.dados.totalItens = p.dados.devido = 5;
            p.dados.pagamentos = {{1, "DINHEIRO", 5, "S"}};
            EXPECT_NO_THROW(FechaVenda(*outra, p));
        }
        EXPECT_EQ(vendasDa(mesa), 1);
        // In a transaction of its own: the monitoring tables show the server as it was when a
        // transaction first read them.
        auto agora = outra->inicia();
        EXPECT_EQ(agora
                      ->executa("select count(*) from MON$ATTACHMENTS where MON$ATTACHMENT_ID = ?",
                                {anexo})
                      .linha(0)
                      .at(0)
                      .toInt(),
                  0);
    }
}

// A counter sale whose commit's answer was lost, the server away: while it waits its page takes no
// item, removal or payment, and says why; once the server answers again the sale is settled by
// itself, with no key pressed.
TEST_F(DuvidaTest, PendenteSeResolveSemTecla) {
    TFormBalcao f;
    vendaInteira(f);
    const int64_t bytes = vendaInteira(f);
    pagina(f);
    ui::Respostas::limpa();
    grava::limpa();
    std::thread longe = arma(kCortes[4], bytes);
    tecla(f, Qt::Key_F7);
    longe.join();
    const QString venda = "000003 (senha 43)";
    ASSERT_EQ(mensagens(), QStringList{MsgVendaIncerta(venda)});
    EXPECT_TRUE(f.LabelVendaPendente->isVisibleTo(&f));
    EXPECT_TRUE(f.LabelVendaPendente->text().contains("000003")) << T(f.LabelVendaPendente->text());

    ui::Respostas::limpa();
    f.Edit16->setText("000010");
    tecla(f, Qt::Key_F4);
    tecla(f, Qt::Key_F5);
    tecla(f, Qt::Key_F9);
    f.BitBtn6->click();
    ASSERT_EQ(mensagens().size(), 4) << T(mensagens().join("|"));
    for (const QString& m : mensagens())
        EXPECT_TRUE(m.startsWith("|   A venda " + venda + " ainda não foi conferida")) << T(m);
    EXPECT_EQ(f.TabMesa.contaLinhas(), 1);
    EXPECT_TRUE(grava::trabalhos().empty());

    ui::Respostas::limpa();
    volta();
    ASSERT_TRUE(QTest::qWaitFor([this] { return !mensagens().isEmpty(); }, 60000));
    EXPECT_EQ(mensagens(), QStringList{MsgVendaGravadaNaQueda(venda)});
    EXPECT_EQ(n("select count(*) from FATURA"), 3);
    EXPECT_TRUE(f.TabMesa.vazio());
    EXPECT_FALSE(f.LabelVendaPendente->isVisibleTo(&f));
    EXPECT_EQ(impressos("Cozinha", "SENHA.:43"), 1);
    EXPECT_EQ(impressos("Caixa", "Cupom:000003"), 1);
    EXPECT_TRUE(LeVendasPendentes().isEmpty());
    // Settled, the page takes the next sale.
    ui::Respostas::limpa();
    vendaInteira(f);
    EXPECT_EQ(n("select count(*) from FATURA"), 4);
}

// A closing and a counter sale left in doubt when the program ends with the server away: what the
// till kept of them outlives it. The next start prints what the written one still owed, once,
// even when that start is itself cut after its first print, and tells the other as not written.
TEST_F(DuvidaTest, PendenteSobreviveAoFimDoPrograma) {
    int numero = 10;
    QString mesa;
    {
        TFormBalcao f;
        const int64_t f11 = bytesDoF11(f, numero);
        // The closing's commit lost on its way, the server away from then on: not written.
        mesa = abreComanda(++numero);
        fecha(f, mesa, [&](TFormFecCom& w) {
            std::thread longe = arma({"", Proxy::Acao::SeguraTudo, Momento::Ultimo, true}, f11);
            w.BitBtn3->click();
            longe.join();
            w.BitBtn1->click();
        });
        EXPECT_EQ(mensagens(), QStringList{MsgVendaIncerta("000003 (comanda " + mesa + ")")});
        ui::Respostas::limpa();
        volta();
        // The counter sale's commit never answered, the server away again: written.
        vendaInteira(f);
        const int64_t f7 = vendaInteira(f);
        pagina(f);
        std::thread longe = arma(kCortes[4], f7);
        tecla(f, Qt::Key_F7);
        longe.join();
        EXPECT_EQ(mensagens(), QStringList{MsgVendaIncerta("000006 (senha 43)")});
        ASSERT_EQ(LeVendasPendentes().size(), 2);
    }
    // The program ends; the server answers the next start.
    VendasPendentes::encerra();
    volta();
    ASSERT_EQ(n("select count(*) from FATURA"), 5);

    // That start cut once the kitchen ticket is out: the receipt's printer is off, and the
    // question over it is never answered.
    const QString cozinha = raiz.caminho() + "/cozinha1";
    teste::PortaMuda cupom(raiz.caminho() + "/cupom", teste::PortaMuda::Desligada);
    QStringList setup = plat::text::leLinhas(CaminhoConfig("setup.INI"));
    setup[13] = setup[15] = "Informa porta";
    GravaConfig("setup.INI", setup);
    GravaConfig("portas.INI", {"", cupom.caminho(), cozinha});
    {
        QProcess inicio;
        inicio.start(
            CALVIRA_VENDA_CORTADA,
            {"inicio", QString(op.banco).replace(proxy->servidor().host, proprio.servidor().host)});
        ASSERT_TRUE(inicio.waitForStarted());
        const auto soOCupom = [] {
            const auto l = LeVendasPendentes();
            return l.size() == 2 && l[1].saidas.size() == 1;
        };
        EXPECT_TRUE(QTest::qWaitFor(soOCupom, 60000))
            << inicio.readAllStandardError().toStdString();
        inicio.kill();
        inicio.waitForFinished();
    }
    QFile primeira(cozinha);
    ASSERT_TRUE(primeira.open(QIODevice::ReadOnly));
    EXPECT_EQ(primeira.readAll().count("SENHA.:43"), 1);
    primeira.remove();

    // The next start, through the main window.
    setup[15] = "Caixa";
    GravaConfig("setup.INI", setup);
    ui::Respostas::limpa();
    grava::limpa();
    DefineLogon(db::Conexao::conecta(op));
    criaUsuario("CAIXA", "c1", "S", 767);
    quando<TFormProtecao>([](TFormProtecao& w) {
        w.EditNome->setText("CAIXA");
        w.EditSenha->setText("c1");
        w.BitBtn1->click();
    });
    RegistraJanelasCaixa();
    TFormPrincipal principal;
    ui::Respostas::limpa();
    principal.FormShow();
    EXPECT_EQ(mensagens(),
              QStringList{MsgVendaGravadaAntes("000006 (senha 43)") + "\n" +
                          MsgVendaNaoGravadaAntes("000003 (comanda " + mesa + ")", 5)});
    EXPECT_FALSE(QFile::exists(cozinha));
    EXPECT_EQ(impressos("Caixa", "Cupom:000006"), 1);
    EXPECT_EQ(grava::trabalhos().size(), 1u);
    EXPECT_TRUE(LeVendasPendentes().isEmpty());
    EXPECT_EQ(n("select count(*) from FATURA where NOTA = 6"), 1);
    EXPECT_EQ(n("select count(*) from CABMESA where MESA = ?", {mesa}), 1);
}

// The receipt (portas.INI line 1) on a port, and the kitchen on a port of line 2 or recorded.
void SaidasNasPortas(const QString& cupom, const QString& cozinha = {}) {
    QStringList setup = plat::text::leLinhas(CaminhoConfig("setup.INI"));
    setup[13] = cozinha.isEmpty() ? "Cozinha" : "Informa porta";
    setup[15] = "Informa porta";
    GravaConfig("setup.INI", setup);
    GravaConfig("portas.INI", {"", cupom, cozinha});
}

// A counter sale whose receipt printer is still slowly printing what came before, its buffer
// full: F7 returns at once without a word, the page takes the next sale meanwhile, and each
// receipt reaches the printer whole, once, in order, its entry struck off only then.
TEST_F(DuvidaTest, CupomNaImpressoraLentaNaoPrendeOF7) {
    teste::TerminalLento impressora({0, std::chrono::milliseconds(500)});
    ASSERT_TRUE(impressora.pronto());
    SaidasNasPortas(impressora.caminho());
    const QByteArray outros = impressora.enche(QByteArray(40, 'o') + "\r\n");
    impressora.comeca();
    TFormBalcao f;
    QStringList cupons;
    using Relogio = std::chrono::steady_clock;
    Relogio::duration f7{};
    Relogio::time_point primeira;
    for (int i = 0; i < 2; ++i) {
        const auto antes = Relogio::now();
        vendaInteira(f);
        f7 = std::max(f7, Relogio::now() - antes);
        if (i == 0) primeira = Relogio::now();
        cupons << "Cupom:" + TextoVenda(n("select max(NOTA) from FATURA"));
        // Handed over: what it must still print stays kept meanwhile.
        EXPECT_EQ(LeVendasPendentes().size(), i + 1);
    }
    EXPECT_EQ(impressos("Cozinha", "CHOPP"), 2);
    EXPECT_TRUE(QTest::qWaitFor([] { return LeVendasPendentes().size() < 2; }, 120000));
    // F7 did not wait for the printer: it took the receipt long after.
    EXPECT_LT(f7, Relogio::now() - primeira);
    EXPECT_TRUE(QTest::qWaitFor([] { return LeVendasPendentes().isEmpty(); }, 120000));
    EXPECT_TRUE(mensagens().isEmpty()) << T(mensagens().join("|"));
    impressora.esvazia();
    const QByteArray pulso = PulsoConta() + "\r\n";
    EXPECT_TRUE(QTest::qWaitFor([&] { return impressora.recebido().count(pulso) == 2; }, 60000));
    const QByteArray recebido = impressora.recebido();
    ASSERT_TRUE(recebido.startsWith(outros));
    const QList<QByteArray> recibos = recebido.mid(outros.size()).split('\x1B');
    // Each receipt whole, ending with the drawer's pulse, and nothing after the second.
    ASSERT_EQ(recibos.size(), 3);
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(recibos[i].count(cupons[i].toLatin1()), 1) << recibos[i].toStdString();
        EXPECT_TRUE(recibos[i].contains("FECHAMENTO DA CONTA")) << recibos[i].toStdString();
        EXPECT_EQ(recibos[i + 1].left(4), QByteArray("\x76\x64\r\n", 4));
    }
    EXPECT_EQ(recibos[2], QByteArray("\x76\x64\r\n", 4));
}

// SIGTERM while a written sale's receipt waits on its port, with the printer out of paper (in the
// port's queue) or off (the offer to try again open): in the sale's own run and in the start that
// settles it, the program ends at once and strikes off nothing it did not print; the next start
// prints the receipt once.
TEST_F(DuvidaTest, FimDoProgramaNaoDescartaSaidas) {
    const QString direto =
        QString(op.banco).replace(proxy->servidor().host, proprio.servidor().host);
    const QString cupom = raiz.caminho() + "/cupom";
    SaidasNasPortas(cupom, raiz.caminho() + "/cozinha1");
    // The till in a process of its own, ended by SIGTERM once `pronto` holds.
    const auto termina = [&](const char* acao,
                             const std::function<bool(const QByteArray&)>& pronto) {
        QProcess p;
        p.start(CALVIRA_VENDA_CORTADA, {acao, direto});
        ASSERT_TRUE(p.waitForStarted());
        QByteArray saida;
        EXPECT_TRUE(QTest::qWaitFor(
            [&] {
                saida += p.readAllStandardOutput();
                return pronto(saida);
            },
            60000))
            << p.readAllStandardError().toStdString();
        p.terminate();
        ASSERT_TRUE(p.waitForFinished(30000));
        EXPECT_EQ(p.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    };
    const auto soOCupom = [] {
        const auto l = LeVendasPendentes();
        return l.size() == 1 && l[0].saidas.size() == 1 &&
               l[0].saidas[0].chamador == Chamador::CupomBalcao;
    };
    const auto caixa = [](const QByteArray& saida) { return saida.contains("Não foi impresso"); };
    // Ended while the receipt waits in the port's queue, or once the offer to try again is open:
    // the queue's own, or the one of a printer that cannot be opened.
    const struct {
        const char* nome;
        teste::PortaMuda::Estado estado;
        std::function<bool(const QByteArray&)> venda, inicio;
    } casos[] = {
        {"na fila", teste::PortaMuda::SemPapel, [&](const QByteArray&) { return soOCupom(); },
         [](const QByteArray& saida) { return saida.contains("resolvida"); }},
        {"na pergunta da fila", teste::PortaMuda::SemPapel, caixa, caixa},
        {"impressora desligada", teste::PortaMuda::Desligada, caixa, caixa}};
    int vendas = 0;
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        {
            teste::PortaMuda porta(cupom, c.estado);
            termina("venda", c.venda);
            ASSERT_EQ(n("select count(*) from FATURA"), ++vendas);
            EXPECT_TRUE(soOCupom());
            termina("inicio", c.inicio);
            EXPECT_TRUE(soOCupom());
            EXPECT_FALSE(porta.socorreu());
        }
        termina("inicio", [](const QByteArray&) { return LeVendasPendentes().isEmpty(); });
        QFile impresso(cupom);
        ASSERT_TRUE(impresso.open(QIODevice::ReadOnly));
        EXPECT_EQ(impresso.readAll().count(
                      ("Cupom:" + TextoVenda(n("select max(NOTA) from FATURA"))).toLatin1()),
                  1);
        impresso.remove();
    }
}

// An entry as a till saves it, for sale `venda` of the database `banco`: a receipt that
// names it, and the register, terminal and value its FATURA row would hold.
QByteArray EntradaDe(qint64 venda, const QString& banco, int caixa, double valor,
                     int terminal = 1) {
    const QJsonObject marca{
        {"banco", banco}, {"caixa", caixa}, {"terminal", terminal}, {"valor", valor}};
    const QJsonObject cupom{{"nome", "Cupom da venda"},
                            {"chamador", "cupom do balcao"},
                            {"fonte", 7},
                            {"linhas", QJsonArray{"Cupom:DA ENTRADA"}}};
    const QJsonObject o{{"venda", venda},
                        {"total", valor},
                        {"senha", 77},
                        {"marca", marca},
                        {"saidas", QJsonArray{cupom}}};
    return QJsonDocument(o).toJson(QJsonDocument::Compact) + "\n";
}

void Escreve(const QString& caminho, const QByteArray& dados) {
    QDir().mkpath(QFileInfo(caminho).path());
    QFile f(caminho);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << T(caminho);
    f.write(dados);
}

// What was put aside beside `caminho`, as `como`: its one copy.
QString PostoDeLado(const QString& caminho, const QString& como) {
    const QFileInfo fi(caminho);
    const QStringList l =
        QDir(fi.path()).entryList({fi.fileName() + "." + como + "-*"}, QDir::AllEntries);
    return l.size() == 1 ? fi.path() + "/" + l[0] : QString();
}

// Whatever an entry left holds, nothing prints that is not its own sale's, and the till goes on
// selling: a number held by another sale of this database puts the entry aside and says where;
// one that holds it among others prints; an entry of another database is put aside and told; a
// file that cannot be read is moved aside whole and told once; one that holds nothing (empty or
// blank) says nothing; a folder in the file's place is told as one.
TEST_F(DuvidaTest, PendenteDeOutraVendaNaoImprime) {
    TFormBalcao f;
    vendaInteira(f);
    const int venda = n("select max(NOTA) from FATURA");
    const int caixa = CaixaAtual(Logon());
    const QString nomeBanco = NomeDoBanco(Logon());
    const QString antigo = raiz.dorvel() + "/VendasPendentes.json";
    const QString entrada =
        PastaVendasPendentes() + "/0000000000001-" + QString::number(venda) + ".json";
    enum class Fica { Nada, OutroBanco, DeLado, AConferir, Imprime };
    struct Caso {
        const char* nome;
        QString arquivo;
        QByteArray dados;  // a folder when empty
        Fica fica;
    };
    const Caso casos[] = {
        {"número de outra venda, de outro valor", entrada, EntradaDe(venda, nomeBanco, caixa, 62.5),
         Fica::AConferir},
        {"número de outra venda, de outro caixa", entrada,
         EntradaDe(venda, nomeBanco, caixa + 1, 5), Fica::AConferir},
        {"número de outra venda, de outro terminal", entrada,
         EntradaDe(venda, nomeBanco, caixa, 5, 2), Fica::AConferir},
        {"outro banco", entrada, EntradaDe(venda + 900, "/srv/outro.fdb", caixa, 5),
         Fica::OutroBanco},
        {"arquivo ilegível", antigo, "{\"vendas\": [{\"venda\": 3, \"to", Fica::DeLado},
        {"número além do inteiro", entrada, EntradaDe(4294967296LL, nomeBanco, caixa, 5),
         Fica::DeLado},
        {"sem total", entrada, "{\"venda\": 7, \"saidas\": []}", Fica::DeLado},
        {"vazio", antigo, QByteArray(""), Fica::Nada},
        {"em branco", antigo, " \r\n ", Fica::Nada},
        {"pasta", antigo, QByteArray(), Fica::DeLado},
        // After a restore took the numbers back: another sale of the number first, then its own.
        {"número em duas vendas, uma a da entrada", entrada, EntradaDe(venda, nomeBanco, caixa, 5),
         Fica::Imprime},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        QDir(PastaVendasPendentes()).removeRecursively();
        if (c.dados.isNull())
            ASSERT_TRUE(QDir().mkpath(c.arquivo));
        else
            Escreve(c.arquivo, c.dados);
        if (c.fica == Fica::Imprime) {
            Logon().executa("delete from FATURA where NOTA = ?", {venda});
            for (const double valor : {62.5, 5.0})
                Logon().executa(
                    "insert into FATURA (NOTA, CAIXA, TERMINAL, VALOR) values (?, ?, 1, ?)",
                    {venda, caixa, valor});
        }
        ui::Respostas::limpa();
        grava::limpa();
        VendasPendentes::instancia().resolve();
        EXPECT_EQ(grava::trabalhos().size(), c.fica == Fica::Imprime ? 1u : 0u);
        const QStringList ditas = mensagens();
        switch (c.fica) {
            case Fica::Nada:
                EXPECT_TRUE(ditas.isEmpty()) << T(ditas.join("|"));
                EXPECT_FALSE(QFileInfo::exists(c.arquivo));
                break;
            case Fica::OutroBanco: {
                const QString guardado = PostoDeLado(c.arquivo, "outro-banco");
                ASSERT_FALSE(guardado.isEmpty());
                EXPECT_EQ(ditas,
                          QStringList{MsgPendenteDeOutroBanco(
                              "da venda " + TextoVenda(venda + 900) + " (senha 77)", guardado)});
                EXPECT_TRUE(LeVendasPendentes().isEmpty());
                break;
            }
            case Fica::DeLado: {
                const QString guardado = PostoDeLado(c.arquivo, "ilegivel");
                ASSERT_FALSE(guardado.isEmpty());
                EXPECT_FALSE(QFileInfo::exists(c.arquivo));
                EXPECT_EQ(ditas,
                          QStringList{MsgPendentesDeLado(c.arquivo, guardado, c.dados.isNull())});
                EXPECT_EQ(QFileInfo(guardado).permissions() & (QFile::ReadGroup | QFile::ReadOther),
                          0);
                if (QFile g(guardado); !c.dados.isNull() && g.open(QIODevice::ReadOnly)) {
                    EXPECT_EQ(g.readAll(), c.dados);
                }
                QFileInfo(guardado).isDir() ? QDir(guardado).removeRecursively()
                                            : QFile::remove(guardado);
                break;
            }
            case Fica::Imprime:
                EXPECT_EQ(ditas,
                          QStringList{MsgVendaGravadaAntes(TextoVenda(venda) + " (senha 77)")});
                EXPECT_EQ(impressos("Caixa", "DA ENTRADA"), 1);
                EXPECT_TRUE(LeVendasPendentes().isEmpty());
                break;
            case Fica::AConferir: {
                const QString guardado = PostoDeLado(c.arquivo, "conferir");
                ASSERT_FALSE(guardado.isEmpty());
                EXPECT_EQ(ditas, QStringList{MsgVendaNaoConferida(TextoVenda(venda) + " (senha 77)",
                                                                  guardado)});
                EXPECT_TRUE(LeVendasPendentes().isEmpty());
                break;
            }
        }
        // Told once: the next settle finds nothing more to say.
        ui::Respostas::limpa();
        VendasPendentes::instancia().resolve();
        EXPECT_TRUE(mensagens().isEmpty()) << T(mensagens().join("|"));
        const int antes = n("select count(*) from FATURA");
        vendaInteira(f);
        EXPECT_EQ(n("select count(*) from FATURA"), antes + 1);
        EXPECT_EQ(impressos("Caixa", "DA ENTRADA"), c.fica == Fica::Imprime ? 1 : 0);
    }
}

// A sale cut at its commit, the commit carried out or lost on its way, and the program ended
// before the server answered: the next start, with the server answering, says what happened in
// one box, naming neither the connection nor a page to confirm, and prints what the written one
// still owed, once.
TEST_F(DuvidaTest, PalavrasDepoisDaQueda) {
    RegistraJanelasCaixa();
    for (const bool gravada : {true, false}) {
        SCOPED_TRACE(gravada ? "gravada" : "não gravada");
        const Corte c{"", gravada ? Proxy::Acao::SeguraRespostas : Proxy::Acao::SeguraTudo,
                      Momento::Ultimo, true};
        VendaPendente v;
        ui::Respostas::limpa();
        {
            TFormBalcao f;
            vendaCortada(f, c);
            ASSERT_EQ(LeVendasPendentes().size(), 1);
            v = LeVendasPendentes().last();
            EXPECT_EQ(mensagens(), QStringList{MsgVendaIncerta(NomeVendaPendente(v))});
        }
        VendasPendentes::encerra();
        volta();
        ASSERT_EQ(n("select count(*) from FATURA where NOTA = ?", {v.numVenda}), gravada ? 1 : 0);

        DefineLogon(db::Conexao::conecta(op));
        ui::Respostas::limpa();
        grava::limpa();
        ExecutaInicio();
        EXPECT_EQ(mensagens(),
                  QStringList{gravada ? MsgVendaGravadaAntes(NomeVendaPendente(v))
                                      : MsgVendaNaoGravadaAntes(NomeVendaPendente(v), v.total)});
        const QString senha = "SENHA.:" + QString::number(*v.senha);
        EXPECT_EQ(impressos("Cozinha", senha), gravada ? 1 : 0);
        EXPECT_EQ(impressos("Caixa", "Cupom:" + TextoVenda(v.numVenda)), gravada ? 1 : 0);
        EXPECT_TRUE(LeVendasPendentes().isEmpty());
    }
}

// A start that finds the server away leaves what it holds waiting, and settles it by itself,
// with no key, once the server answers.
TEST_F(DuvidaTest, PartidaSemServidorConfereQuandoEleResponde) {
    {
        TFormBalcao f;
        vendaCortada(f, kCortes[4]);
    }
    ASSERT_EQ(LeVendasPendentes().size(), 1);
    const QString venda = NomeVendaPendente(LeVendasPendentes().last());
    VendasPendentes::encerra();
    ui::Respostas::limpa();
    grava::limpa();
    VendasPendentes::instancia().resolve();
    EXPECT_TRUE(mensagens().isEmpty()) << T(mensagens().join("|"));
    EXPECT_EQ(LeVendasPendentes().size(), 1);
    volta();
    ASSERT_TRUE(QTest::qWaitFor([this] { return !mensagens().isEmpty(); }, 30000));
    EXPECT_EQ(mensagens(), QStringList{MsgVendaGravadaAntes(venda)});
    EXPECT_EQ(impressos("Caixa", "FECHAMENTO DA CONTA"), 1);
    EXPECT_TRUE(LeVendasPendentes().isEmpty());
}

}  // namespace
