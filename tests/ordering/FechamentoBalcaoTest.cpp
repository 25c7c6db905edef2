#include "checkout/RegistroCaixa.h"
#include "checkout/UnitFecCom.h"
#include "checkout/UnitRecDin.h"
#include "checkout/Venda.h"
#include "foundation/Config.h"
#include "foundation/Globais.h"
#include "foundation/Janelas.h"
#include "foundation/UnitAbrFec.h"
#include "foundation/UnitBusca.h"
#include "foundation/UnitTabela.h"
#include "ordering/UnitBalcao.h"
#include "platform/print/Impressora.h"
#include "platform/ui/Campos.h"
#include "platform/ui/Teclas.h"
#include "tests/ordering/CaixaDeTeste.h"
#include "tests/support/Janela.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QPushButton>
#include <QRegularExpression>
#include <QTableView>
#include <QTest>
#include <QToolButton>

namespace {

namespace ui = plat::ui;

// Slip 000012 of 20,00 (two items of waiter 2), never pre-billed; forms 01 cash (first run)
// and 04 card.
class FechamentoBalcaoTest : public teste::JanelaTest {
  protected:
    void SetUp() override {
        JanelaTest::SetUp();
        AbreCaixaDaMaria();
        Logon().executa("insert into FORMAPAGA (CD, NOME, BX) values (4, 'CARTAO', 'N')");
        comanda();
    }
    static void comanda() {
        Logon().executa(
            "insert into CABMESA (MESA, CLIENTE, VALOR, TAXA, COUVER) values "
            "('000012', 1, 0, 'N', 'N')");
        for (int i = 0; i < 2; ++i)
            Logon().executa(
                "insert into MESA (MESA, CODIGO, NOMEP, QUANT, VALOR, VEND) values "
                "('000012', '10', 'CHOPP', 2, 5, 2)");
    }
    void TearDown() override {
        Tabela().FechaTodos();
        Janelas::Limpa();
        JanelaTest::TearDown();
    }
    // The engine refuses every sale header: a confirm fails once its checks have passed.
    static void vendaNaoGrava() {
        Logon().executa("create exception TESTE_FALHA 'falha de teste'");
        Logon().executa(
            "create trigger TESTE_FATURA for FATURA before insert as begin exception TESTE_FALHA; "
            "end");
    }
    void confirmaPreFechamento() {
        quando<TFormRecDin>([](TFormRecDin& w) { w.BitBtn14->click(); });
    }
    // The slip's bill window, opened from the order screen with F9 and driven by `passo`.
    void fechaComanda(std::function<void(TFormFecCom&)> passo) {
        TFormBalcao f;
        f.Edit1->setText("000012");
        confirmaPreFechamento();
        quando<TFormFecCom>(std::move(passo));
        f.AdvGlowButton10Click();
    }
    // The name of the control that has the focus; empty when none has it.
    static QString foco() {
        const QWidget* w = QApplication::focusWidget();
        return w ? w->objectName() : QString();
    }
    static void paga(TFormFecCom& w, const QString& forma, const QString& valor) {
        w.Edit30->setText(forma);
        w.Edit31->setText(valor);
        w.BitBtn6->click();
    }
};

TEST_F(FechamentoBalcaoTest, SemDireitoOuSemPreContaNadaAbre) {
    TFormBalcao f;
    f.Edit1->setText("000012");
    DireitosUsuario = 0;
    f.AdvGlowButton10Click();
    EXPECT_EQ(mensagens(), QStringList{"  Função não autorizada...  "});
    EXPECT_EQ(ui::Roteiro::abertas(), QStringList{});

    // No fechasim.ini: the pre-bill is required.
    DireitosUsuario = 767;
    ui::Respostas::limpa();
    f.Edit1->setText("000012");
    confirmaPreFechamento();
    f.AdvGlowButton10Click();
    EXPECT_EQ(mensagens(), QStringList{"   Fechar Primeiro a mesa....    "});
    EXPECT_EQ(ui::Roteiro::abertas(), QStringList{"TFormRecDin"});
    EXPECT_EQ(f.Edit1->text(), "000012");

    // A line " S " is read as its window shows it: the pre-bill is required.
    GravaConfig("fechasim.ini", {" S "});
    ui::Respostas::limpa();
    confirmaPreFechamento();
    f.AdvGlowButton10Click();
    EXPECT_EQ(mensagens(), QStringList{"   Fechar Primeiro a mesa....    "});
    EXPECT_EQ(ui::Roteiro::abertas().size(), 2);

    // The pre-closing closed with its close box closes nothing.
    GravaConfig("fechasim.ini", {"N"});
    ui::Respostas::limpa();
    quando<TFormRecDin>([](TFormRecDin& w) { w.reject(); });
    f.AdvGlowButton10Click();
    EXPECT_TRUE(mensagens().isEmpty());
    EXPECT_EQ(ui::Roteiro::abertas().size(), 3);
    EXPECT_EQ(conta("select count(*) from CABMESA"), 1);
}

TEST_F(FechamentoBalcaoTest, FechaPagaELiberaAMesa) {
    GravaConfig("fechasim.ini", {"N"});
    TFormBalcao f;
    f.Edit1->setText("12");
    confirmaPreFechamento();
    QString rotulo, devido, troco, falta;
    double dinheiro = -1;
    quando<TFormFecCom>([&](TFormFecCom& w) {
        rotulo = w.Label24->text();
        devido = w.Label15->text();
        // Entering a form again replaces its amount.
        paga(w, "01", "30");
        paga(w, "01", "20");
        ASSERT_TRUE(w.TabRecebe.localiza("Cod", 1));
        dinheiro = w.TabRecebe.real("Valor");
        falta = w.Label7->text() + " " + w.Label8->text();
        paga(w, "01", "25");
        troco = w.Label7->text() + " " + w.Label8->text();
        w.BitBtn3->click();
    });
    f.AdvGlowButton10Click();
    EXPECT_TRUE(mensagens().isEmpty()) << mensagens().join("|").toStdString();
    EXPECT_EQ(rotulo, "000012 - CONSUMIDOR");
    EXPECT_EQ(devido, "20,00");
    EXPECT_DOUBLE_EQ(dinheiro, 20);
    EXPECT_EQ(falta, "Falta 0,00");
    EXPECT_EQ(troco, "Troco 5,00");
    EXPECT_EQ(conta("select count(*) from CABMESA"), 0);
    EXPECT_EQ(conta("select count(*) from FATURA where COMANDA = 12 and VALOR = 20"), 1);
    EXPECT_EQ(conta("select count(*) from RECARQ where DUPLICATA = '01-000001' and VALOR = 25"), 1);
    EXPECT_EQ(conta("select count(*) from RECARQ where DUPLICATA = '01-000001' and VALOR = -5"), 1);
    EXPECT_EQ(conta("select count(*) from ESTFIC where PEDIDO = 1"), 2);
    // Nothing of the payments lives in the forms' rows.
    EXPECT_EQ(conta("select count(*) from FORMAPAGA where VALOR <> 0"), 0);
    EXPECT_EQ(f.Edit1->text(), "");
    EXPECT_EQ(MesaVenda, "000012");
}

// An exact payment is no change, though the float balance is a hair below zero: 20,00 plus
// 0,49 of service less 0,44 of discount is 20,05, and 20,05 paid leaves nothing either way.
TEST_F(FechamentoBalcaoTest, PagamentoExatoNaoDaTroco) {
    GravaConfig("fechasim.ini", {"N"});
    TFormBalcao f;
    f.Edit1->setText("12");
    confirmaPreFechamento();
    QString saldo;
    quando<TFormFecCom>([&](TFormFecCom& w) {
        w.Edit28->setText("0,49");
        w.Edit9->setText("0,44");
        paga(w, "01", "20,05");
        saldo = w.Label7->text() + " " + w.Label8->text();
        w.BitBtn3->click();
    });
    f.AdvGlowButton10Click();
    EXPECT_EQ(saldo, "Falta 0,00");
    EXPECT_TRUE(mensagens().isEmpty()) << mensagens().join("|").toStdString();
    EXPECT_EQ(conta("select count(*) from RECARQ"), 1);
}

// The minimum-consumption notice has its room kept: the window and every control stay where
// they are without it, so nothing moves under the pointer.
TEST_F(FechamentoBalcaoTest, AvisoDeConsumacaoNaoMoveNada) {
    GravaConfig("fechasim.ini", {"N"});
    struct Vista {
        QString aviso;
        QRect janela;
        QMap<QString, QRect> controles;
    };
    const auto abre = [&] {
        Vista v;
        TFormBalcao f;
        f.Edit1->setText("12");
        confirmaPreFechamento();
        quando<TFormFecCom>([&](TFormFecCom& w) {
            QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
            v.aviso = w.Label39->text();
            v.janela = w.frameGeometry();
            // Keys of the keypad have no names: a control is known by its place in the tree.
            const QList<QWidget*> todos = w.findChildren<QWidget*>();
            for (qsizetype i = 0; i < todos.size(); ++i)
                if (QWidget* c = todos[i];
                    c->isVisibleTo(&w) &&
                    (qobject_cast<QLineEdit*>(c) || qobject_cast<QAbstractButton*>(c)))
                    v.controles[QString("%1 %2").arg(i, 3, 10, QChar('0')).arg(c->objectName())] =
                        QRect(c->mapTo(&w, QPoint()), c->size());
            w.reject();
        });
        f.AdvGlowButton10Click();
        return v;
    };
    const Vista sem = abre();
    GravaConfig("Consumacao.INI", {"50"});
    const Vista com = abre();
    EXPECT_EQ(sem.aviso, "Total da conta");
    EXPECT_EQ(com.aviso, "Consumacao Minima R$ 50,00 Comanda R$ 20,00  Vlr a Cobrar");
    EXPECT_EQ(com.janela, sem.janela);
    EXPECT_EQ(sem.controles.keys().filter(QRegularExpression(" (Edit30|Edit31|BitBtn6)$")).size(),
              3);
    for (auto c = sem.controles.cbegin(); c != sem.controles.cend(); ++c)
        EXPECT_EQ(com.controles.value(c.key()), c.value()) << c.key().toStdString();
    EXPECT_EQ(com.controles.keys(), sem.controles.keys());
}

TEST_F(FechamentoBalcaoTest, ConsumidorClienteInexistenteEFaltaDePagamento) {
    GravaConfig("fechasim.ini", {"N"});
    TFormBalcao f;
    f.Edit1->setText("000012");
    confirmaPreFechamento();
    QStringList vistas;
    quando<TFormFecCom>([&](TFormFecCom& w) {
        // A card on account for the consumer is refused at entry.
        paga(w, "04", "20");
        // An unknown customer keeps the typed code and the focus.
        w.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
        ui::Foca(w.Edit12);
        w.Edit12->setText("777");
        QTest::keyClick(w.Edit12, Qt::Key_Tab);
        QApplication::processEvents();
        vistas << w.Edit12->text() << w.Label34->text()
               << (QApplication::focusWidget() == w.Edit12 ? "foco" : "sem foco");
        paga(w, "01", "10");
        w.BitBtn3->click();
        vistas << (w.BitBtn3->isEnabled() ? "ligado" : "desligado");
        w.BitBtn1->click();
    });
    f.AdvGlowButton10Click();
    EXPECT_EQ(vistas, (QStringList{"777", "CONSUMIDOR", "foco", "ligado"}));
    // Leaving the customer box again, for the payment, tells the unknown code again.
    EXPECT_EQ(mensagens(),
              (QStringList{" Forma de pagamento nao permitido para consumidor  ",
                           "    Cliente Não Localizado..       |",
                           "    Cliente Não Localizado..       |", "  Faltando pagamento...   "}));
    EXPECT_EQ(conta("select count(*) from FATURA"), 0);
    EXPECT_EQ(conta("select count(*) from CABMESA"), 1);
    EXPECT_EQ(conta("select gen_id(BORDA, 0) from RDB$DATABASE"), 0);
}

// A form flagged anything but "S" is written open on the account, so the consumer is refused it
// as a form flagged "N": at entry, and at the confirm when its amount went in for a customer.
TEST_F(FechamentoBalcaoTest, FormaDeOutroSinalFicaEmContaERecusadaAoConsumidor) {
    GravaConfig("fechasim.ini", {"N"});
    Logon().executa("insert into FORMAPAGA (CD, NOME, BX) values (5, 'VALE', 'X')");
    Logon().executa("insert into CLIENTES (CODIGO, NOME) values (5, 'ANA')");
    TFormBalcao f;
    f.Edit1->setText("000012");
    confirmaPreFechamento();
    double entrou = -1;
    quando<TFormFecCom>([&](TFormFecCom& w) {
        paga(w, "05", "20");
        w.Edit12->setText("5");
        paga(w, "05", "20");
        entrou = w.TabRecebe.soma("Valor");
        w.Edit12->setText("1");
        w.BitBtn3->click();
        w.BitBtn1->click();
    });
    f.AdvGlowButton10Click();
    EXPECT_DOUBLE_EQ(entrou, 20);
    EXPECT_EQ(mensagens(), (QStringList{" Forma de pagamento nao permitido para consumidor  ",
                                        MsgFormaNaoPermitida}));
    for (const char* t : {"FATURA", "RECARQ"})
        EXPECT_EQ(conta(QString("select count(*) from %1").arg(t)), 0) << t;
    EXPECT_EQ(conta("select count(*) from CABMESA"), 1);
}

TEST_F(FechamentoBalcaoTest, F11ContaODescontoDigitadoEAContaTerminaComOPulso) {
    namespace grav = plat::print::Gravacao;
    GravaConfig("fechasim.ini", {"N"});
    QStringList setup(23);
    setup[6] = "S";
    setup[15] = "Balcao";
    GravaConfig("setup.INI", setup);
    grav::liga({{"Balcao", true}}, "Balcao");
    TFormBalcao f;
    f.Edit1->setText("000012");
    confirmaPreFechamento();
    quando<TFormFecCom>([&](TFormFecCom& w) {
        paga(w, "01", "15");
        w.Edit9->setFocus();
        w.Edit9->selectAll();
        QTest::keyClicks(w.Edit9, "5");
        QKeyEvent f11(QEvent::KeyPress, Qt::Key_F11, Qt::NoModifier);
        ui::TeclasAtuais()(f11);
    });
    f.AdvGlowButton10Click();
    EXPECT_TRUE(mensagens().isEmpty()) << mensagens().join("|").toStdString();
    EXPECT_EQ(conta("select count(*) from FATURA where VALOR = 15 and VENDEDOR = 1"), 1);
    EXPECT_EQ(conta("select count(*) from SERVICO where TIPO = 6 and VALOR = 5"), 1);
    ASSERT_EQ(grav::trabalhos().size(), 1u);
    const QByteArray conta = grav::trabalhos()[0].bytes;
    EXPECT_TRUE(conta.contains("Com/Mesa:000012 Cupom:000001")) << conta.toStdString();
    EXPECT_TRUE(conta.contains("Descontos"));
    EXPECT_TRUE(conta.endsWith(".\r\n\x1B\x76\x64\r\n")) << conta.toHex().toStdString();
    grav::desliga();
}

// A field's Exit that moves the focus does not eat the click that left the field: the
// payment is entered at the first click, by a press and a release with the loop between them,
// and the cursor waits in the blank payment code, where the Confirma puts it, for the next one.
TEST_F(FechamentoBalcaoTest, ConfirmaDepoisDoDescontoEntraNoPrimeiroClique) {
    GravaConfig("fechasim.ini", {"N"});
    TFormBalcao f;
    f.Edit1->setText("000012");
    confirmaPreFechamento();
    bool entrou = false;
    double valor = -1;
    QStringList vistas;
    quando<TFormFecCom>([&](TFormFecCom& w) {
        QApplication::setActiveWindow(&w);
        w.Edit9->setFocus();
        w.Edit9->selectAll();
        QTest::keyClicks(w.Edit9, "5");
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QApplication::processEvents();
        vistas << foco();
        teste::Clica(w.BitBtn6);
        entrou = w.TabRecebe.localiza("Cod", 1);
        if (entrou) valor = w.TabRecebe.real("Valor");
        vistas << foco() << w.Edit30->text() << w.Label41->text();
        w.BitBtn1->click();
    });
    f.AdvGlowButton10Click();
    EXPECT_TRUE(entrou);
    EXPECT_DOUBLE_EQ(valor, 15);
    EXPECT_EQ(vistas, (QStringList{"Edit12", "Edit30", "", "Forma de Pagamento "}));
    EXPECT_TRUE(mensagens().isEmpty()) << mensagens().join("|").toStdString();
    EXPECT_EQ(conta("select count(*) from CABMESA"), 1);
}

// An unknown customer told on leaving the field holds the click on "[F11] Pagamento Comanda":
// the cashier reads it with the cursor back in the code, and no sale is written for it.
TEST_F(FechamentoBalcaoTest, ClienteNaoLocalizadoSeguraOCliqueDoPagamento) {
    GravaConfig("fechasim.ini", {"N"});
    TFormBalcao f;
    f.Edit1->setText("000012");
    confirmaPreFechamento();
    QString ondeFicou;
    quando<TFormFecCom>([&](TFormFecCom& w) {
        paga(w, "01", "20");
        QApplication::setActiveWindow(&w);
        ui::Foca(w.Edit12);
        QTest::keyClicks(w.Edit12, "777");
        teste::Clica(w.BitBtn3);
        ondeFicou = foco();
        w.BitBtn1->click();
    });
    f.AdvGlowButton10Click();
    EXPECT_EQ(mensagens(), QStringList{"    Cliente Não Localizado..       |"});
    EXPECT_EQ(ondeFicou, "Edit12");
    EXPECT_EQ(conta("select count(*) from FATURA"), 0);
    EXPECT_EQ(conta("select count(*) from RECARQ"), 0);
    EXPECT_EQ(conta("select count(*) from CABMESA"), 1);
}

// A code no customer has stays on screen for correction, but no bill closes on it: its card on
// account would be owed by nobody. Refused at F11 and at the button alike, with the focus back
// in the customer field and nothing written; once the customer is there, the bill closes.
TEST_F(FechamentoBalcaoTest, ClienteInexistenteNaoFechaAConta) {
    GravaConfig("fechasim.ini", {"N"});
    const auto confirma = [&](bool pelaTecla) {
        ui::Respostas::limpa();
        TFormBalcao f;
        f.Edit1->setText("000012");
        confirmaPreFechamento();
        QStringList vistas;
        quando<TFormFecCom>([&](TFormFecCom& w) {
            w.activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
            w.Edit12->setText("777");
            paga(w, "04", "20");
            if (pelaTecla) {
                QKeyEvent f11(QEvent::KeyPress, Qt::Key_F11, Qt::NoModifier);
                ui::TeclasAtuais()(f11);
            } else {
                teste::Clica(w.BitBtn3);
            }
            QApplication::processEvents();
            if (!w.isVisible()) return;
            vistas << w.Edit12->text()
                   << (QApplication::focusWidget() == w.Edit12 ? "foco" : "sem foco")
                   << (w.BitBtn3->isEnabled() ? "ligado" : "desligado");
            w.BitBtn1->click();
        });
        f.AdvGlowButton10Click();
        return vistas;
    };
    for (const bool pelaTecla : {true, false}) {
        SCOPED_TRACE(pelaTecla ? "F11" : "botao");
        EXPECT_EQ(confirma(pelaTecla), (QStringList{"777", "foco", "ligado"}));
        EXPECT_EQ(mensagens(), QStringList{MsgClienteNaoLocalizado});
    }
    for (const char* t : {"FATURA", "RECARQ", "SERVICO", "ESTFIC"})
        EXPECT_EQ(conta(QString("select count(*) from %1").arg(t)), 0) << t;
    EXPECT_EQ(conta("select count(*) from CABMESA"), 1);
    EXPECT_EQ(conta("select gen_id(BORDA, 0) from RDB$DATABASE"), 0);

    Logon().executa("insert into CLIENTES (CODIGO, NOME) values (777, 'ANA')");
    EXPECT_EQ(confirma(true), QStringList{});
    EXPECT_TRUE(mensagens().isEmpty()) << mensagens().join("|").toStdString();
    EXPECT_EQ(conta("select count(*) from RECARQ where DUPLICATA = '04-000001' and CODIGO = 777 "
                    "and VALOR = 20 and BAIXA is null"),
              1);
}

// The customer button "..." opens the customer picker; the window keeps its own slip, so the
// confirm afterwards closes it with the customer picked.
TEST_F(FechamentoBalcaoTest, ClientePeloBotaoDoFechamentoEAVendaSaiComEle) {
    GravaConfig("fechasim.ini", {"N"});
    Logon().executa("insert into CLIENTES (CODIGO, NOME) values (5, 'ANA LIMA DE SOUZA')");
    TFormBalcao f;
    f.Edit1->setText("12");
    confirmaPreFechamento();
    QString codigo, nome;
    quando<TFormFecCom>([&](TFormFecCom& w) {
        quando<TFormBusca>([](TFormBusca& b) {
            b.Edit1->setText("ANA");
            b.accept();
        });
        w.SpeedButton1->click();
        codigo = w.Edit12->text();
        nome = w.Label34->text();
        paga(w, "01", "20");
        w.BitBtn3->click();
    });
    f.AdvGlowButton10Click();
    EXPECT_TRUE(mensagens().isEmpty()) << mensagens().join("|").toStdString();
    EXPECT_EQ(ui::Roteiro::abertas(), (QStringList{"TFormRecDin", "TFormFecCom", "TFormBusca"}));
    EXPECT_EQ(codigo, "5");
    EXPECT_EQ(nome, "ANA LIMA DE SOU");
    EXPECT_EQ(conta("select count(*) from CABMESA"), 0);
    EXPECT_EQ(conta("select count(*) from FATURA where COMANDA = 12"), 1);
    // The sale's receipts carry the customer picked.
    EXPECT_GE(conta("select count(*) from RECARQ where CODIGO = 5"), 1);
    EXPECT_EQ(conta("select count(*) from RECARQ where CODIGO <> 5"), 0);
}

}  // namespace

namespace {

// The bill window takes every control it made with it, the hidden ones too.
TEST_F(FechamentoBalcaoTest, ContaNaoDeixaControlesAoFechar) {
    { TFormFecCom w; }  // what Qt makes once, at the first window, stays
    const qsizetype antes = QApplication::allWidgets().size();
    { TFormFecCom w; }
    EXPECT_EQ(QApplication::allWidgets().size(), antes);
}

class FaltasNoFechamentoTest : public FechamentoBalcaoTest {};

TEST_F(FaltasNoFechamentoTest, ChavesDigitadasNoPreFechamentoValemNaConta) {
    GravaConfig("fechasim.ini", {"N"});
    QStringList setup(23);
    setup[1] = "10";
    setup[2] = "3";
    GravaConfig("setup.INI", setup);
    Logon().executa(
        "insert into CABMESA (MESA, CLIENTE, VALOR, TAXA, COUVER) values "
        "('000013', 1, 0, 'S', 'N')");
    TFormBalcao f;
    f.Edit1->setText("000012");
    QStringList chaves;
    quando<TFormRecDin>([&](TFormRecDin& w) {
        // Leaving the slip field with the same number keeps the switches typed; a new
        // number brings that slip's own.
        w.Edit12->setText("S");
        w.Edit13->setText("S");
        w.Edit7->setText("12");
        w.Edit7Exit();
        chaves << w.Edit12->text() + w.Edit13->text();
        w.Edit7->setText("13");
        w.Edit7Exit();
        chaves << w.Edit12->text() + w.Edit13->text();
        w.Edit7->setText("12");
        w.Edit7Exit();
        w.Edit12->setText("S");
        w.Edit13->setText("S");
        w.BitBtn14->click();
    });
    QString servico, couver;
    quando<TFormFecCom>([&](TFormFecCom& w) {
        servico = w.Label14->text();
        couver = w.Label19->text();
        w.BitBtn1->click();
    });
    f.AdvGlowButton10Click();
    EXPECT_EQ(chaves, (QStringList{"SS", "NS"}));
    EXPECT_EQ(conta("select count(*) from CABMESA where MESA = '000012' and TAXA = 'S' and "
                    "COUVER = 'S'"),
              1);
    EXPECT_EQ(servico, "2,00");
    EXPECT_EQ(couver, "3,00");
}

// With the payment entered first, F11 pressed in the field: a discount beyond the bill or below
// zero, or a service percentage or value below zero, is refused once where it is typed and set
// back to zero, and the key stops there, as a click would: nothing is written until the cashier
// presses it again with the zero in sight. The bill then closes as it is: no negative sale, no
// change row, no discount or fee row. A service value that is no number is told once, when the
// field is left, and closes nothing.
TEST_F(FaltasNoFechamentoTest, F11DepoisDeDescontoRecusadoNaoGrava) {
    GravaConfig("fechasim.ini", {"N"});
    const struct {
        QLineEdit* TFormFecCom::*campo;
        const char* digitado;
        const char* mensagem;
        const char* fica;  // the field afterwards; null for zero
    } casos[] = {
        {&TFormFecCom::Edit9, "-10", "|      Desconto invalido      |", nullptr},
        {&TFormFecCom::Edit9, "50", "|      Desconto invalido      |", nullptr},
        {&TFormFecCom::Edit9, "999999999,99", "|      Desconto invalido      |", nullptr},
        {&TFormFecCom::Edit28, "-10", "|      Valor do serviço invalido      |", nullptr},
        {&TFormFecCom::Edit3, "-10", "|      Valor do serviço invalido      |", nullptr},
        {&TFormFecCom::Edit28, "abc", "'abc' não é um valor de ponto flutuante válido", "abc"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.digitado);
        ui::Respostas::limpa();
        if (conta("select count(*) from CABMESA") == 0) comanda();  // the slip of 20,00 again
        const int vendas = conta("select count(*) from FATURA where VALOR = 20");
        const int todas = conta("select count(*) from FATURA");
        QString campo;
        QStringList depoisDaPrimeira, depoisDaSegunda;
        int gravadasNaPrimeira = -1;  // sale headers written by the first press
        fechaComanda([&](TFormFecCom& w) {
            paga(w, "01", "20");
            QLineEdit* e = w.*c.campo;
            ASSERT_TRUE(teste::MostraComFoco(w, e));
            e->selectAll();
            QTest::keyClicks(e, c.digitado);
            QTest::keyClick(e, Qt::Key_F11);
            QApplication::processEvents();
            depoisDaPrimeira = mensagens();
            gravadasNaPrimeira = conta("select count(*) from FATURA") - todas;
            campo = e->text();
            if (!w.isVisible()) return;
            ui::Respostas::limpa();
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_F11);
            QApplication::processEvents();
            depoisDaSegunda = mensagens();
            if (w.isVisible()) w.BitBtn1->click();
        });
        EXPECT_EQ(depoisDaPrimeira, QStringList{QString::fromUtf8(c.mensagem)});
        EXPECT_EQ(gravadasNaPrimeira, 0);
        if (c.fica) {
            EXPECT_EQ(campo, c.fica);
            EXPECT_EQ(conta("select count(*) from FATURA where VALOR = 20"), vendas);
            EXPECT_EQ(conta("select count(*) from CABMESA"), 1);
        } else {
            EXPECT_TRUE(campo == "0" || campo == "0,00") << campo.toStdString();
            EXPECT_TRUE(depoisDaSegunda.isEmpty()) << depoisDaSegunda.join("|").toStdString();
            EXPECT_EQ(conta("select count(*) from FATURA where VALOR = 20"), vendas + 1);
        }
        EXPECT_EQ(conta("select count(*) from FATURA where VALOR < 0"), 0);
        EXPECT_EQ(conta("select count(*) from RECARQ where VALOR < 0"), 0);
        EXPECT_EQ(conta("select count(*) from SERVICO"), 0);
    }
}

// F11 with a customer code typed that no customer has: told once, the cursor back in the code,
// nothing written.
TEST_F(FaltasNoFechamentoTest, F11ComClienteInexistenteDigitadoAvisaUmaVez) {
    GravaConfig("fechasim.ini", {"N"});
    QString ondeFicou;
    fechaComanda([&](TFormFecCom& w) {
        paga(w, "01", "20");
        EXPECT_TRUE(teste::MostraComFoco(w, w.Edit12));
        w.Edit12->selectAll();
        QTest::keyClicks(w.Edit12, "777");
        QTest::keyClick(w.Edit12, Qt::Key_F11);
        QApplication::processEvents();
        ondeFicou = foco();
        w.BitBtn1->click();
    });
    EXPECT_EQ(mensagens(), QStringList{MsgClienteNaoLocalizado});
    EXPECT_EQ(ondeFicou, "Edit12");
    EXPECT_EQ(conta("select count(*) from FATURA"), 0);
    EXPECT_EQ(conta("select count(*) from CABMESA"), 1);
}

// A refused F11 leaves the window as it was: the payment code left blank stays blank with no
// form named, the list stays on its first form, and the big total shows the bill, not the
// amount received, after a confirm that could not be written.
TEST_F(FaltasNoFechamentoTest, F11RecusadoDeixaOPagamentoEOTotalComoEstavam) {
    GravaConfig("fechasim.ini", {"N"});
    vendaNaoGrava();
    QStringList vistas;
    fechaComanda([&](TFormFecCom& w) {
        EXPECT_TRUE(teste::MostraComFoco(w, w.Edit30));
        const auto f11 = [&w] {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_F11);
            QApplication::processEvents();
        };
        paga(w, "01", "5");
        QApplication::processEvents();
        vistas << foco();
        f11();
        vistas << w.Edit30->text() << w.Label41->text()
               << QString::number(w.DBGrid1->currentIndex().row());
        paga(w, "01", "30");
        for (int vez = 0; vez < 2; ++vez) {
            f11();
            vistas << w.Label36->text();
        }
        w.BitBtn1->click();
    });
    EXPECT_EQ(vistas, (QStringList{"Edit30", "", "Forma de Pagamento ", "0", "20,00", "20,00"}));
    EXPECT_EQ(mensagens().value(0), "  Faltando pagamento...   ");
    EXPECT_EQ(mensagens().size(), 3);
    EXPECT_EQ(conta("select count(*) from CABMESA"), 1);
}

TEST_F(FaltasNoFechamentoTest, UmF11EUmaConfirmacao) {
    GravaConfig("fechasim.ini", {"N"});
    vendaNaoGrava();
    TFormBalcao f;
    f.Edit1->setText("000012");
    confirmaPreFechamento();
    QStringList vistas;
    quando<TFormFecCom>([&](TFormFecCom& w) {
        paga(w, "01", "20");
        w.activateWindow();
        QApplication::setActiveWindow(&w);
        w.Edit9->setFocus();
        QKeyEvent f11(QEvent::KeyPress, Qt::Key_F11, Qt::NoModifier);
        QApplication::sendEvent(QApplication::focusWidget() ? QApplication::focusWidget() : &w,
                                &f11);
        vistas << QString::number(mensagens().size());
        // What failed is told in the program's words first; the engine's text follows.
        const QString falha = mensagens().value(0);
        EXPECT_TRUE(falha.startsWith(MsgVendaNaoGravada + "\n\n")) << falha.toStdString();
        EXPECT_TRUE(falha.contains("falha de teste")) << falha.toStdString();
        // A valid date leaves the focus where the cashier put it; a wrong one is told and
        // sends the focus to the discount.
        ui::Respostas::limpa();
        w.MaskEdit2->setFocus();
        QTest::mouseClick(w.Edit6, Qt::LeftButton);
        QApplication::processEvents();
        vistas << (w.Edit6->hasFocus() ? "prazo" : "outro");
        w.MaskEdit2->setFocus();
        w.MaskEdit2->setText("31/02/26");
        QTest::mouseClick(w.Edit6, Qt::LeftButton);
        QApplication::processEvents();
        vistas << (w.Edit9->hasFocus() ? "descontos" : "outro");
        w.BitBtn1->click();
    });
    f.AdvGlowButton10Click();
    EXPECT_EQ(vistas, (QStringList{"1", "prazo", "descontos"}));
    EXPECT_EQ(mensagens(), QStringList{"|        Data Incorreta....       |"});
    EXPECT_EQ(conta("select gen_id(BORDA, 0) from RDB$DATABASE"), 1);
    EXPECT_EQ(conta("select count(*) from CABMESA"), 1);
}

}  // namespace
