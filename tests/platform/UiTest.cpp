#include "platform/ui/Aplicacao.h"
#include "platform/ui/Campos.h"
#include "platform/ui/EnterTab.h"
#include "platform/ui/Guarda.h"
#include "platform/ui/Mensagem.h"
#include "platform/ui/Modal.h"
#include "platform/ui/TecladoToque.h"
#include "platform/ui/Teclas.h"
#include "tests/support/Janela.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDialog>
#include <QEventLoop>
#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <csignal>

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

namespace ui = plat::ui;

// A small window with two fields and a button, shown and active.
struct Janela {
    QDialog d;
    QLineEdit* a = new QLineEdit;
    QLineEdit* b = new QLineEdit;
    QPushButton* ok = new QPushButton("Ok");
    Janela() {
        auto* v = new QVBoxLayout(&d);
        v->addWidget(a);
        v->addWidget(b);
        v->addWidget(ok);
        d.show();
        QApplication::setActiveWindow(&d);
        a->setFocus();
        QApplication::processEvents();
    }
    void tecla(QWidget* w, int k) {
        QKeyEvent e(QEvent::KeyPress, k, Qt::NoModifier);
        QApplication::sendEvent(w, &e);
    }
};

TEST(UiTest, EnterSegueAOrdemESaidaSoPorAcaoDoUsuario) {
    ui::Respostas::liga();
    Janela j;
    int saidas = 0, cliques = 0;
    ui::AoSair(j.a, [&] { ++saidas; });
    ui::EnterVai(j.a, j.b);
    ui::EnterClica(j.b, j.ok);
    QObject::connect(j.ok, &QPushButton::clicked, [&] { ++cliques; });
    j.a->setText("abc");
    j.tecla(j.a, Qt::Key_Return);
    EXPECT_TRUE(j.b->hasFocus());
    EXPECT_EQ(saidas, 1);
    j.tecla(j.b, Qt::Key_Enter);
    EXPECT_EQ(cliques, 1);

    // A message box opening while the field has the focus is no Exit.
    j.a->setFocus();
    QFocusEvent perde(QEvent::FocusOut, Qt::ActiveWindowFocusReason);
    QApplication::sendEvent(j.a, &perde);
    EXPECT_EQ(saidas, 1);
    ui::Respostas::desliga();
}

// A click that leaves a field runs its Exit on the release. An Exit that shows a message or keeps
// the cursor in its field, now or deferred, drops the click and the focus stays where the Exit
// put it; one that shows nothing and moves the focus on lets the button act, its focus moves
// undone so the button's handler decides and no other Exit runs on the way; a box a timer shows
// meanwhile is not the Exit's; a button that leaves the window skips the Exit. Escape closes a
// dialog but not a window under EscNaoFecha, typed or from the touch keyboard.
TEST(UiTest, SaidaQueRecusaSeguraOClique) {
    ui::Respostas::liga();
    enum class Saida { Recusa, Aviso, VoltaDepois, VoltaJa, FocaDepois, FocaJa, Temporizador };
    enum class Foco { A, B, Botao };
    const struct {
        const char* caso;
        Saida saida;
        bool sai;
        QStringList ordem;
        Foco foco;
        QStringList textos;
    } casos[] = {
        {"recusa", Saida::Recusa, false, {"saida a"}, Foco::A, {"recusado"}},
        {"aviso", Saida::Aviso, false, {"saida a"}, Foco::Botao, {"aviso"}},
        {"recusa calada", Saida::VoltaDepois, false, {"saida a"}, Foco::A, {}},
        {"fica no campo", Saida::VoltaJa, false, {"saida a"}, Foco::A, {}},
        {"so foca depois", Saida::FocaDepois, false, {"saida a", "ok"}, Foco::B, {}},
        {"foca ja", Saida::FocaJa, false, {"saida a", "ok"}, Foco::B, {}},
        {"caixa de um temporizador",
         Saida::Temporizador,
         false,
         {"saida a", "ok"},
         Foco::B,
         {"temporizador"}},
        {"sai da janela", Saida::Recusa, true, {"sai"}, Foco::Botao, {}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        ui::Respostas::limpa();
        Janela j;
        auto* outro = new QLineEdit;
        j.d.layout()->addWidget(outro);
        auto* sai = new QPushButton("Retornar");
        j.d.layout()->addWidget(sai);
        ui::SaiDaJanela(sai);
        QApplication::processEvents();  // shows the button added
        QStringList ordem;
        ui::AoSair(j.a, [&] {
            ordem << "saida a";
            switch (c.saida) {
                case Saida::Recusa:
                    ui::ShowMessage("recusado");
                    ui::FocaDepois(j.a);
                    break;
                case Saida::Aviso:
                    ui::ShowMessage("aviso");
                    break;
                case Saida::VoltaDepois:
                    ui::FocaDepois(j.a);
                    break;
                case Saida::VoltaJa:
                    ui::Foca(j.a);
                    break;
                case Saida::FocaDepois:
                    ui::FocaDepois(outro);
                    break;
                case Saida::FocaJa:
                    ui::Foca(outro);
                    break;
                case Saida::Temporizador: {
                    // As a window the Exit opened would run the loop.
                    QEventLoop laco;
                    QTimer::singleShot(0, [&] {
                        ui::ShowMessage("temporizador");
                        laco.quit();
                    });
                    laco.exec();
                    break;
                }
            }
        });
        ui::AoSair(j.b, [&] { ordem << "saida b"; });
        ui::AoSair(outro, [&] { ordem << "saida outro"; });
        // The button's handler puts the focus where the next entry goes.
        QObject::connect(j.ok, &QPushButton::clicked, [&] {
            ordem << "ok";
            ui::Foca(j.b);
        });
        QObject::connect(sai, &QPushButton::clicked, [&] { ordem << "sai"; });
        teste::Clica(c.sai ? sai : j.ok);
        EXPECT_EQ(ordem, c.ordem);
        QWidget* foco = c.sai ? sai : j.ok;
        if (c.foco != Foco::Botao) foco = c.foco == Foco::A ? j.a : j.b;
        EXPECT_EQ(QApplication::focusWidget(), foco);
        EXPECT_EQ(ui::Respostas::textos(), c.textos);
    }

    // A press that ends off the button clicks nothing; the field was left all the same.
    Janela j;
    int saidas = 0, cliques = 0;
    ui::AoSair(j.a, [&] { ++saidas; });
    QObject::connect(j.ok, &QPushButton::clicked, [&] { ++cliques; });
    QTest::mousePress(j.ok, Qt::LeftButton);
    QApplication::processEvents();
    QTest::mouseRelease(j.ok, Qt::LeftButton, {}, QPoint(-5, -5));
    EXPECT_EQ(saidas, 1);
    EXPECT_EQ(cliques, 0);

    Janela comum;
    Janela tela;
    ui::EscNaoFecha(&tela.d);
    ui::TecladoToque teclado(ui::TecladoToque::Disposicao::Completo, &tela.d);
    teclado.show();
    QApplication::setActiveWindow(&tela.d);
    tela.a->setFocus();
    QTest::keyClick(tela.a, Qt::Key_Escape);
    EXPECT_TRUE(tela.d.isVisible());
    teclado.findChild<QToolButton*>("Tecla_Esc")->click();
    EXPECT_TRUE(tela.d.isVisible());
    QApplication::setActiveWindow(&comum.d);
    comum.a->setFocus();
    QTest::keyClick(comum.a, Qt::Key_Escape);
    EXPECT_FALSE(comum.d.isVisible());
    ui::Respostas::desliga();
}

// A button captioned as leaving the window or dropping what was typed, accelerator and key prefix
// aside, skips a refusing Exit and acts on one click; a caption that only starts so acts on data
// and the Exit holds its click, as it does for one marked as not leaving whatever its caption.
TEST(UiTest, LegendaDeSaidaPulaASaidaDoCampo) {
    ui::Respostas::liga();
    const struct {
        const char* legenda;
        bool sai;
        bool naoSai = false;  // marked as not leaving
    } casos[] = {
        {"Retornar", false, true},
        {"&Retornar", true},
        {"Retorna", true},
        {"F8/&Retornar", true},
        {"&1-Retornar", true},
        {"&R-Retornar", true},
        {"&Sair", true},
        {"C&ancelar", true},
        {"Cancela", true},
        {"&Nao Confirmar", true},
        {"Cancelar Item", false},
        {"Cancela Venda", false},
        {"Fechar", false},
        {"Sair do Sistema", false},
        {"Retornar sem\nfechar Comanda", false},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.legenda);
        ui::Respostas::limpa();
        Janela j;
        j.ok->setText(c.legenda);
        if (c.naoSai) ui::SaiDaJanela(j.ok, false);
        ui::AoSair(j.a, [&] {
            ui::ShowMessage("recusado");
            ui::FocaDepois(j.a);
        });
        int cliques = 0;
        QObject::connect(j.ok, &QPushButton::clicked, [&] { ++cliques; });
        teste::Clica(j.ok);
        EXPECT_EQ(cliques, c.sai ? 1 : 0);
        EXPECT_EQ(ui::Respostas::textos(), c.sai ? QStringList{} : QStringList{"recusado"});
    }
    ui::Respostas::desliga();
}

// A menu bar taking the keys, by Alt or by Escape out of one of its menus, is the menu's: the
// field it took them from runs no Exit, and FocoFoiParaMenuOuLista says so to what reads no focus
// reason (a bound field's hand-over). Given back to the field, leaving it runs the Exit.
TEST(UiTest, BarraDeMenuComAsTeclasNaoDeixaOCampo) {
    Janela j;
    auto* barra = new QMenuBar;
    QMenu* menu = barra->addMenu("&Arquivo");
    menu->addAction("Item");
    j.d.layout()->setMenuBar(barra);
    QApplication::processEvents();  // shows the bar added
    int saidas = 0;
    ui::AoSair(j.a, [&] { ++saidas; });
    for (const bool alt : {true, false}) {
        SCOPED_TRACE(alt ? "Alt" : "Esc no menu");
        ASSERT_TRUE(teste::MostraComFoco(j.d, j.a));
        if (alt) {
            QTest::keyClick(j.a, Qt::Key_Alt);
        } else {
            teste::Clica(barra, barra->actionGeometry(menu->menuAction()).center());
            ASSERT_TRUE(QTest::qWaitFor([&] { return menu->isVisible(); }));
            QTest::keyClick(menu, Qt::Key_Escape);
        }
        QApplication::processEvents();
        ASSERT_EQ(QApplication::focusWidget(), barra);
        EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
        EXPECT_TRUE(ui::FocoFoiParaMenuOuLista());
        QTest::keyClick(barra, Qt::Key_Escape);
        EXPECT_EQ(QApplication::focusWidget(), j.a);
        EXPECT_EQ(saidas, 0);
    }
    QTest::keyClick(j.a, Qt::Key_Tab);
    EXPECT_EQ(saidas, 1);
}

// A date box entered from the keyboard takes the digits typed in place of the date it shows;
// a click places the cursor where it falls, or on the first place of a masked box still blank.
TEST(UiTest, DataEntraSelecionada) {
    Janela j;
    ui::MascaraData(j.b);
    j.b->setText("16/12/26");
    QTest::keyClick(j.a, Qt::Key_Tab);
    ASSERT_TRUE(j.b->hasFocus());
    QTest::keyClicks(j.b, "12122");
    EXPECT_EQ(j.b->text(), "12/12/2");

    j.b->setText("16/12/26");
    j.a->setFocus();
    QTest::mouseClick(j.b, Qt::LeftButton, {}, QPoint(1, j.b->height() / 2));
    ASSERT_TRUE(j.b->hasFocus());
    QTest::keyClicks(j.b, "0");
    EXPECT_EQ(j.b->text(), "06/12/26");

    QLineEdit hora;
    j.d.layout()->addWidget(&hora);
    ui::MascaraHora(&hora);
    QApplication::processEvents();
    const struct {
        const char* caso;
        QLineEdit* campo;
        int onde;  // the place the click falls on
        const char* digitos;
        const char* texto;
    } vazios[] = {{"data no meio", j.b, 4, "121226", "12/12/26"},
                  {"hora no fim", &hora, 5, "0930", "09:30"}};
    for (const auto& c : vazios) {
        SCOPED_TRACE(c.caso);
        c.campo->clear();
        j.a->setFocus();
        c.campo->setCursorPosition(c.onde);
        const QPoint ponto = c.campo->inputMethodQuery(Qt::ImCursorRectangle).toRect().center();
        QTest::mouseClick(c.campo, Qt::LeftButton, {}, ponto);
        ASSERT_TRUE(c.campo->hasFocus());
        QTest::keyClicks(c.campo, c.digitos);
        EXPECT_EQ(c.campo->text(), c.texto);
    }
}

// What a handler lets through to the event loop is shown and the program goes on.
TEST(UiTest, ErroQueChegaAoLacoViraMensagem) {
    struct Falha : QObject {
        bool event(QEvent* e) override {
            if (e->type() == QEvent::User) throw std::runtime_error("escapou");
            return QObject::event(e);
        }
    } alvo;
    ASSERT_NE(dynamic_cast<ui::Aplicacao*>(QCoreApplication::instance()), nullptr);
    ui::Respostas::liga();
    QEvent e(QEvent::User);
    QCoreApplication::sendEvent(&alvo, &e);
    EXPECT_EQ(ui::Respostas::textos(), QStringList{"escapou"});
    ui::Respostas::desliga();
}

TEST(UiTest, TeclasAgemUmaVezPorToqueESaoRestauradas) {
    Janela j;
    int principal = 0, outra = 0;
    ui::DefineTeclas(ui::Teclas::DoPrograma([&](QKeyEvent&) { ++principal; }));
    // Delivered to the focused field, then up to the window, as Qt propagates it.
    j.tecla(j.a, Qt::Key_F2);
    j.tecla(&j.d, Qt::Key_F2);
    EXPECT_EQ(principal, 1);
    {
        ui::TrocaTeclas troca(j.d, [&](QKeyEvent&) { ++outra; });
        j.tecla(j.a, Qt::Key_F5);
    }
    j.tecla(j.a, Qt::Key_F3);
    EXPECT_EQ(outra, 1);
    EXPECT_EQ(principal, 2);
    ui::DefineTeclas({});
}

// A window's keys act while it is the active window only: not under a message box, nor while
// another window is active, nor once it is gone. The program's keys act under a box too.
TEST(UiTest, TeclasDaJanelaSoComElaAtiva) {
    ui::Respostas::liga();
    int daJanela = 0, doPrograma = 0;
    const auto aperta = [] {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_F11);
        QApplication::processEvents();
    };
    {
        Janela j;
        ui::TrocaTeclas teclas(j.d, [&](QKeyEvent& k) {
            ++daJanela;
            k.accept();
            ui::ShowMessage("segunda");
        });
        ASSERT_TRUE(teste::MostraComFoco(j.d, j.a));
        aperta();
        EXPECT_EQ(daJanela, 1);
        ui::Respostas::limpa();
        EXPECT_EQ(teste::SobUmaMensagem(aperta), QStringList{});
        Janela outra;
        ASSERT_TRUE(teste::MostraComFoco(outra.d, outra.a));
        aperta();
        EXPECT_EQ(daJanela, 1);
        ASSERT_TRUE(teste::MostraComFoco(j.d, j.a));
        {
            const ui::TrocaTeclas programa(
                ui::Teclas::DoPrograma([&](QKeyEvent&) { ++doPrograma; }));
            EXPECT_EQ(teste::SobUmaMensagem(aperta), QStringList{});
            EXPECT_EQ(doPrograma, 1);
        }
    }
    // A handler left installed by a window that is gone.
    auto* ida = new Janela;
    ui::DefineTeclas(ui::Teclas(ida->d, [&](QKeyEvent&) { ++daJanela; }));
    delete ida;
    EXPECT_EQ(ui::TeclasAtuais().janela(), nullptr);
    Janela depois;
    ASSERT_TRUE(teste::MostraComFoco(depois.d, depois.a));
    aperta();
    EXPECT_EQ(daJanela, 1);
    ui::DefineTeclas({});
    ui::Respostas::desliga();
}

// A popup open over the window (a combo's list) has the keys: the window's do not act.
TEST(UiTest, TeclasDaJanelaNaoAgemSobUmPopup) {
    Janela j;
    auto* lista = new QComboBox;
    lista->addItems({"um", "dois"});
    j.d.layout()->addWidget(lista);
    int vezes = 0;
    const ui::TrocaTeclas teclas(j.d, [&](QKeyEvent&) { ++vezes; });
    ASSERT_TRUE(teste::MostraComFoco(j.d, lista));
    lista->showPopup();
    ASSERT_TRUE(QTest::qWaitFor([] { return QApplication::activePopupWidget() != nullptr; }));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F11);
    EXPECT_EQ(vezes, 0);
    lista->hidePopup();
    ASSERT_TRUE(QTest::qWaitFor([] { return QApplication::activePopupWidget() == nullptr; }));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F11);
    EXPECT_EQ(vezes, 1);
}

// A modal box over the window while the window is still the active one (the box not yet
// activated), or while no window is: the window's keys do not act.
TEST(UiTest, TeclasDaJanelaNaoAgemSobUmaCaixaInativa) {
    Janela j;
    int vezes = 0;
    const ui::TrocaTeclas teclas(j.d, [&](QKeyEvent&) { ++vezes; });
    ASSERT_TRUE(teste::MostraComFoco(j.d, j.a));
    for (QWidget* ativa : {static_cast<QWidget*>(&j.d), static_cast<QWidget*>(nullptr)}) {
        EXPECT_EQ(teste::SobUmaMensagem([&] {
                      QApplication::setActiveWindow(ativa);
                      ASSERT_EQ(QApplication::activeWindow(), ativa);
                      QTest::keyClick(ativa ? QApplication::focusWidget() : j.a, Qt::Key_F11);
                  }),
                  QStringList{});
        EXPECT_EQ(vezes, 0) << (ativa ? "com a janela ativa" : "sem janela ativa");
    }
}

// A key once the window whose keys are installed is gone, before another window is active:
// nothing runs.
TEST(UiTest, TeclaDepoisDaJanelaIdaNaoAge) {
    Janela outra;
    auto* ida = new Janela;
    ASSERT_TRUE(teste::MostraComFoco(ida->d, ida->a));
    int vezes = 0;
    ui::DefineTeclas(ui::Teclas(ida->d, [&](QKeyEvent&) { ++vezes; }));
    delete ida;
    ASSERT_EQ(QApplication::activeWindow(), nullptr);
    QTest::keyClick(outra.a, Qt::Key_F11);
    EXPECT_EQ(vezes, 0);
    ui::DefineTeclas({});
}

// The keys a window takes for its whole life act in the windows shown after it while it is
// open, not in an older one, nor under a message box, nor once it is closed; its other keys stay
// its own.
TEST(UiTest, TeclasDaVidaDaJanelaSoNasQueElaAbre) {
    Janela velha;
    Janela j;
    int f2 = 0, f5 = 0;
    const ui::TrocaTeclas teclas(j.d, [&](QKeyEvent& k) { ++(k.key() == Qt::Key_F2 ? f2 : f5); },
                                 {Qt::Key_F2});
    Janela filha;
    const auto aperta = [](Janela& em) {
        EXPECT_TRUE(teste::MostraComFoco(em.d, em.a));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_F2);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_F5);
    };
    aperta(filha);
    EXPECT_EQ(f2, 1);
    EXPECT_EQ(f5, 0);
    aperta(velha);
    EXPECT_EQ(f2, 1);
    // Nor under a message box, though it came up after the window as the windows it opens do.
    ASSERT_TRUE(teste::MostraComFoco(j.d, j.a));
    EXPECT_EQ(
        teste::SobUmaMensagem([] { QTest::keyClick(QApplication::focusWidget(), Qt::Key_F2); }),
        QStringList{});
    EXPECT_EQ(f2, 1);
    ui::Respostas::desliga();
    j.d.hide();
    aperta(filha);
    EXPECT_EQ(f2, 1);
    EXPECT_EQ(f5, 0);
}

TEST(UiTest, TeclaAgeUmaVezMesmoQuandoOManipuladorTiraOFoco) {
    // A message box shown by the handler leaves, once closed, no focused field until the
    // window is active again: the key going on up to the window is still the same press.
    Janela j;
    int vezes = 0;
    ui::DefineTeclas(ui::Teclas(j.d, [&](QKeyEvent&) {
        ++vezes;
        j.a->clearFocus();
    }));
    j.tecla(j.a, Qt::Key_F11);
    EXPECT_EQ(vezes, 1);
    ui::DefineTeclas({});
}

TEST(UiTest, TeclaAceitaPeloManipuladorNaoChegaAoCampo) {
    Janela j;
    ui::DefineTeclas(ui::Teclas(j.d, [](QKeyEvent& k) {
        if (k.key() == Qt::Key_Exclam) k.accept();
    }));
    for (auto [tecla, texto] : {std::pair{Qt::Key_Exclam, "!"}, std::pair{Qt::Key_A, "a"}}) {
        QKeyEvent e(QEvent::KeyPress, tecla, Qt::NoModifier, texto);
        QApplication::sendEvent(j.a, &e);
    }
    EXPECT_EQ(j.a->text(), "a");
    ui::DefineTeclas({});
}

TEST(UiTest, EnterComoTabSoQuandoLigado) {
    Janela j;
    ui::EnterComoTab enter(&j.d);
    int cliques = 0;
    QObject::connect(j.ok, &QPushButton::clicked, [&] { ++cliques; });
    j.tecla(j.a, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), j.a);
    enter.liga(true);
    cliques = 0;
    j.tecla(j.a, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), j.b);
    EXPECT_EQ(cliques, 0);  // moved on, the dialog's default button untouched
    j.ok->setFocus();
    j.tecla(j.ok, Qt::Key_Return);
    EXPECT_EQ(cliques, 1);
}

TEST(UiTest, GuardaMostraOErroECampoMaiusculo) {
    ui::Respostas::liga();
    EXPECT_FALSE(ui::Guarda([] { throw std::runtime_error("falhou"); }));
    EXPECT_EQ(ui::Respostas::textos(), QStringList{"falhou"});
    QLineEdit e;
    ui::Maiusculas(&e);
    e.insert("açaí x");
    EXPECT_EQ(e.text(), QString::fromUtf8("AÇAÍ X"));
    // Typed and pasted text only: what the program sets stays as it is.
    QLineEdit d;
    ui::MaiusculasAoDigitar(&d);
    d.setText("Tx ");
    QTest::keyClicks(&d, "acai x");
    QKeyEvent cedilha(QEvent::KeyPress, 0, Qt::NoModifier, QString::fromUtf8("ç"));
    QApplication::sendEvent(&d, &cedilha);
    EXPECT_EQ(d.text(), QString::fromUtf8("Tx ACAI XÇ"));
    QGuiApplication::clipboard()->setText("bar");
    QTest::keySequence(&d, QKeySequence::Paste);
    EXPECT_EQ(d.text(), QString::fromUtf8("Tx ACAI XÇBAR"));
    // Default button and answers from the queue.
    ui::Respostas::enfileira(ui::Sim);
    EXPECT_EQ(ui::Mensagem("?", "Confirma", ui::Icone::Pergunta, ui::Sim | ui::Nao, ui::Nao),
              ui::Sim);
    EXPECT_EQ(ui::Mensagem("?", "Confirma", ui::Icone::Pergunta, ui::Sim | ui::Nao, ui::Nao),
              ui::Nao);
    ui::Respostas::desliga();
}

}  // namespace

TEST(UiTest, TecladoDeToqueEscreveNoCampoComFocoSemTomarOFoco) {
    Janela j;
    ui::TecladoToque numerico(ui::TecladoToque::Disposicao::Numerico, &j.d);
    ui::TecladoToque completo(ui::TecladoToque::Disposicao::Completo, &j.d);
    numerico.show();
    completo.show();
    bool enter = false;
    QObject::connect(j.a, &QLineEdit::returnPressed, [&] { enter = true; });
    auto aperta = [](ui::TecladoToque& t, const QString& nome) {
        auto* b = t.findChild<QToolButton*>(QStringLiteral("Tecla_") + nome);
        ASSERT_NE(b, nullptr) << nome.toStdString();
        b->click();
    };
    aperta(numerico, "1");
    aperta(numerico, "2");
    aperta(numerico, ".");
    aperta(numerico, "5");
    aperta(numerico, "Num");  // off: digits send nothing
    aperta(numerico, "9");
    aperta(numerico, "Num");
    aperta(completo, "A");
    aperta(completo, "←");
    aperta(numerico, "Enter");
    EXPECT_EQ(j.a->text(), QStringLiteral("12.5"));
    EXPECT_TRUE(enter);
    EXPECT_EQ(QApplication::focusWidget(), j.a);
}

// A SIGTERM with a modal window open closes it, lets no other open and runs the main window's
// close once.
TEST(UiTest, SigtermComJanelaModalAbertaEncerraComoFecharAPrincipal) {
    int fechamentos = 0;
    ui::EncerraComSigterm([&] { ++fechamentos; });
    ui::Roteiro::liga();
    bool fechouPeloSinal = false;
    ui::Roteiro::enfileira([&](QDialog& d) {
        ::raise(SIGTERM);
        fechouPeloSinal = QTest::qWaitFor([&] { return !d.isVisible(); }, 60000);
    });
    QDialog janela;
    EXPECT_EQ(ui::ExecutaModal(janela), QDialog::Rejected);
    EXPECT_TRUE(fechouPeloSinal);
    EXPECT_TRUE(ui::ProgramaEncerrando());
    EXPECT_EQ(fechamentos, 1);
    QDialog outra;
    EXPECT_EQ(ui::ExecutaModal(outra), QDialog::Rejected);
    EXPECT_EQ(ui::Roteiro::abertas(), QStringList{"QDialog"});
    ui::Roteiro::desliga();
    ui::CancelaEncerramento();
    ui::EncerraComSigterm({});
}

// The signals wait for the main loop in the program, not in what it starts.
TEST(UiTest, ProgramaIniciadoRecebeSigterm) {
    ui::ReservaSinaisDeFim();
    QTemporaryDir dir;
    const QString saida = dir.filePath("mascara");
    ASSERT_TRUE(QProcess::startDetached("sh", {"-c", "grep SigBlk /proc/self/status > " + saida +
                                                         ".t && mv " + saida + ".t " + saida}));
    // The bound only stops a broken run.
    ASSERT_TRUE(QTest::qWaitFor([&] { return QFile::exists(saida); }, 60000));
    QFile f(saida);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const qulonglong bloqueados =
        f.readAll().split('\t').value(1).trimmed().toULongLong(nullptr, 16);
    EXPECT_EQ(bloqueados & ((1ull << (SIGTERM - 1)) | (1ull << (SIGINT - 1))), 0u);
}

// Qt's own buttons and file dialog speak Portuguese.
TEST(UiTest, DialogosDoQtEmPortugues) {
    ASSERT_TRUE(ui::CarregaTraducoesQt());
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), "Cancelar");
    EXPECT_NE(QCoreApplication::translate("QFileDialog", "Look in:"), "Look in:");
}
