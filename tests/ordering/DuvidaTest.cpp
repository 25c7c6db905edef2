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

#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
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
    EXPECT_EQ(mensagens(), (QStringList{MsgVendaGravadaNaQueda("000006 (senha 43)"),
                                        MsgVendaPerdida("000003 (comanda " + mesa + ")", 5)}));
    EXPECT_FALSE(QFile::exists(cozinha));
    EXPECT_EQ(impressos("Caixa", "Cupom:000006"), 1);
    EXPECT_EQ(grava::trabalhos().size(), 1u);
    EXPECT_TRUE(LeVendasPendentes().isEmpty());
    EXPECT_EQ(n("select count(*) from FATURA where NOTA = 6"), 1);
    EXPECT_EQ(n("select count(*) from CABMESA where MESA = ?", {mesa}), 1);
}

}  // namespace
