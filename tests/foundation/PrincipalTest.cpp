/*
 * Drives the main window and the windows it opens without anyone at the screen: login,
 * authorisation prompt, calendar, help and calculator. An answer is queued first, for the next
 * window of a given class, and the call that opens that window comes after, so the order of those
 * two steps matters in every test here that answers one. The login runs inside the constructor of
 * TFormPrincipal, and its outcome is read from globals such as OperadorAtual and DireitosUsuario,
 * from the rows of HISTORICO and from the recorded messages. Those globals outlive a window, so
 * tests that depend on a starting value set it themselves.
 */
#include "foundation/UnitPrincipal.h"

#include "foundation/Config.h"
#include "foundation/Globais.h"
#include "foundation/Janelas.h"
#include "foundation/UnitAcessos.h"
#include "foundation/UnitCalender.h"
#include "foundation/UnitProtecao.h"
#include "platform/ui/Teclas.h"
#include "tests/support/Janela.h"

#include <QAction>
#include <QApplication>
#include <QCalendarWidget>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSet>
#include <QTest>
#include <QToolButton>
#include <QWindow>

#include <unistd.h>

#include <map>

namespace {

using teste::JanelaTest;

// Gives each test four users who differ in master flag and in rights, so one name is enough to
// pick who logs in or who answers an authorisation prompt.
class PrincipalTest : public JanelaTest {
  protected:
    void SetUp() override {
        JanelaTest::SetUp();
        criaUsuario("CAIXA", "c1", "N", 0);
        // 2 + 8 + 64 = 74, which holds each bit the rule table asks of this user (8 for A, 64 for
        // D and F, 2 for E) while the master flag stays "N".
        criaUsuario("ESTOQUISTA", "e2", "N", 2 + 8 + 64);
        criaUsuario("GERENTE", "g3", "S", 767);
        // Has the same rights as GERENTE but the flag "C", so a refusal of this user can only come
        // from the flag.
        criaUsuario("QUASE", "q4", "C", 767);
    }
    // Only queues the answer: the fields are filled and the button clicked when a login window
    // opens. The name and password are captured by value because that happens after this function
    // has returned.
    void loga(const QString& nome, const QString& senha) {
        quando<TFormProtecao>([nome, senha](TFormProtecao& f) {
            f.EditNome->setText(nome);
            f.EditSenha->setText(senha);
            f.BitBtn1->click();
        });
    }
    // The login must be queued before the constructor runs, since the constructor is what opens
    // it.
    std::unique_ptr<TFormPrincipal> abre(const QString& nome, const QString& senha) {
        loga(nome, senha);
        return std::make_unique<TFormPrincipal>();
    }
};

TEST_F(PrincipalTest, RegrasDeAcesso) {
    // One row is one call of Acesso: the rule and bit asked for, the rights and flag of the
    // current user, who answers the prompt, and the expected prompts, result and message.
    struct Caso {
        const char* nome;
        Regra regra;
        int bit;
        int direitosUsuario;
        const char* masterUsuario;
        const char* responde;  // user answering the prompt; "" cancels, nullptr none expected
        int prompts;
        bool abre;
        const char* msg;
    };
    // The rows come in pairs or triples that change one thing at a time. With rule D the user's
    // own bit 64 does not help: the prompt still appears, and CAIXA, with rights 0, is refused.
    // With rule F the user's own bit opens the item even though the single prompt is cancelled,
    // and without it two prompts are needed.
    const Caso casos[] = {
        {"A com o bit", Regra::A, 8, 8, "N", nullptr, 0, true, nullptr},
        {"A sem o bit, quem tem responde", Regra::A, 8, 0, "N", "ESTOQUISTA", 1, true, nullptr},
        {"A sem o bit, cancelado", Regra::A, 8, 0, "N", "", 1, false, "M1"},
        {"B master", Regra::B, 0, 0, "S", nullptr, 0, true, nullptr},
        {"B nao master", Regra::B, 0, 767, "N", nullptr, 0, false, "M2"},
        {"B com C", Regra::B, 0, 767, "C", nullptr, 0, false, "M2"},
        {"BC com C", Regra::BC, 0, 0, "C", nullptr, 0, true, nullptr},
        {"BC com S", Regra::BC, 0, 0, "S", nullptr, 0, true, nullptr},
        {"BC nao master", Regra::BC, 0, 767, "N", nullptr, 0, false, "M2"},
        {"C master responde", Regra::C, 0, 767, "S", "GERENTE", 1, true, nullptr},
        {"C com C no lugar de S", Regra::C, 0, 767, "S", "QUASE", 1, false, "M2"},
        {"D pede mesmo com o bit", Regra::D, 64, 64, "N", "CAIXA", 1, false, "M2"},
        {"D quem tem responde", Regra::D, 64, 0, "N", "ESTOQUISTA", 1, true, nullptr},
        {"E silenciosa sem o bit", Regra::ESilenciosa, 2, 0, "N", "", 1, false, nullptr},
        {"E com o bit proprio", Regra::E, 2, 2, "N", nullptr, 0, true, nullptr},
        {"E sem o bit pede como A", Regra::E, 2, 0, "N", "ESTOQUISTA", 1, true, nullptr},
        {"F com o bit proprio", Regra::F, 64, 64, "N", "", 1, true, nullptr},
        {"F sem o bit", Regra::F, 64, 0, "N", "ESTOQUISTA", 2, true, nullptr},
    };
    const QString senhas[][2] = {
        {"CAIXA", "c1"}, {"ESTOQUISTA", "e2"}, {"GERENTE", "g3"}, {"QUASE", "q4"}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // Each row compares the whole message list, so what the previous row left must be dropped
        // first.
        plat::ui::Respostas::limpa();
        // The list of opened windows is measured as a difference, so the count holds whatever
        // earlier rows opened.
        const int antes = plat::ui::Roteiro::abertas().size();
        DireitosUsuario = c.direitosUsuario;
        // The authoriser's rights start equal to the user's own, so each row begins from a known
        // value and not from what the last prompt left there.
        DireitosAutorizador = c.direitosUsuario;
        MasterUsuario = c.masterUsuario;
        // Queues one answer per expected prompt. A row with a null answer expects no prompt and
        // queues nothing; an empty string queues a cancel.
        for (int i = 0; i < c.prompts && c.responde; ++i) {
            // In rule F the first answer does not count; the second must hold the bit.
            const QString quem = QString::fromLatin1(c.responde);
            if (quem.isEmpty()) {
                cancelaAutorizacao();
            } else {
                for (const auto& s : senhas)
                    if (s[0] == quem) autoriza(s[0], s[1]);
            }
        }
        // The table holds the short marks "M1" and "M2", turned into the real texts here. A row
        // without a message passes an empty text, as the silent E row does, and must then show
        // none.
        const bool abriu = TFormPrincipal::Acesso(
            c.regra, c.bit, c.msg ? (QString(c.msg) == "M1" ? M1 : M2) : QString());
        EXPECT_EQ(abriu, c.abre);
        EXPECT_EQ(plat::ui::Roteiro::abertas().size() - antes, c.prompts);
        if (c.msg)
            EXPECT_EQ(mensagens(), QStringList{QString(c.msg) == "M1" ? M1 : M2});
        else
            EXPECT_TRUE(mensagens().isEmpty()) << mensagens().join("|").toStdString();
    }
}

TEST_F(PrincipalTest, LoginNormalizaEContaTentativas) {
    // The counter is a global that outlasts a login window, so it is zeroed to make the three
    // failures below the first three.
    TentativasLogin = 0;
    // Three failures, then blanks and lower case are accepted.
    quando<TFormProtecao>([](TFormProtecao& f) {
        // All three attempts happen in the same open window, which shows that a wrong password
        // leaves it open for another try.
        for (const char* s : {"x", "y", "z"}) {
            f.EditNome->setText("GERENTE");
            f.EditSenha->setText(s);
            f.BitBtn1->click();
        }
        f.EditNome->setText("  gerente ");
        f.EditSenha->setText(" G3  ");
        f.BitBtn1->click();
    });
    // The queued login runs here, so the globals checked below are already filled when the
    // constructor returns.
    TFormPrincipal p;
    EXPECT_EQ(OperadorAtual, "GERENTE");
    EXPECT_EQ(MasterUsuario, "S");
    EXPECT_EQ(DireitosUsuario, 767);
    // One message per failure and none for the fourth attempt, which is accepted: trimmed and in
    // upper case, "  gerente " and " G3  " become GERENTE and G3.
    EXPECT_EQ(mensagens(), QStringList(3, "Usuário ou Senha -> Está Incorreta"));
    EXPECT_EQ(conta("select count(*) from HISTORICO where ACAO = 'Entrou Programa'"), 1);
    EXPECT_EQ(p.LabelOperador->text(), "Operador: GERENTE    /    F2-Calculadora  F3-Calendario");
    EXPECT_EQ(NomeEmpresa, Instalacao::valor("EmpresaNome"));
}

// The fourth wrong password ends the login. The window object still exists afterwards, so callers
// have to ask LoginAbandonado before going on.
TEST_F(PrincipalTest, QuartaFalhaEncerraSemGravar) {
    TentativasLogin = 0;
    UsuarioLogin.clear();
    quando<TFormProtecao>([](TFormProtecao& f) {
        for (int i = 0; i < 4; ++i) {
            f.EditNome->setText("GERENTE");
            f.EditSenha->setText("errada");
            f.BitBtn1->click();
        }
    });
    TFormPrincipal p;
    EXPECT_TRUE(plat::ui::ProgramaEncerrando());
    EXPECT_TRUE(p.LoginAbandonado());
    // Four wrong passwords give one message each, and the notice that the attempts are used up
    // makes the fifth.
    EXPECT_EQ(mensagens().size(), 5);
    EXPECT_EQ(mensagens().last(), "Número de tentativas esgotadas.");
    EXPECT_EQ(conta("select count(*) from HISTORICO"), 0);
}

TEST_F(PrincipalTest, FecharGravaSaidaEAjudaSoComSenhaInicial) {
    // The row gets rights 1 where the first GERENTE has 767, so the value read after login tells
    // which of the two rows won.
    criaUsuario("GERENTE", "g3", "S", 1);  // same name and password: both rows count
    bool ajudaVisivel = false;
    QString textoSenha;
    // The locals are captured by reference, which holds because the login opens and closes inside
    // the constructor below, while they are still alive.
    quando<TFormProtecao>([&](TFormProtecao& f) {
        ajudaVisivel = !f.BitBtn3->isHidden();
        // The help window is built while the login is open, which is when a user would ask for it,
        // and its text is kept to be compared later.
        TFormAjuAcesso a;
        textoSenha = a.Label3->text();
        f.EditNome->setText("GERENTE");
        f.EditSenha->setText("g3");
        f.BitBtn1->click();
    });
    {
        TFormPrincipal p;
        EXPECT_EQ(DireitosUsuario, 1);  // the later row's values
        // Closing the window is what records the exit. It gives one row for the operator, although
        // the entry was recorded twice.
        p.close();
    }
    EXPECT_TRUE(ajudaVisivel);
    EXPECT_EQ(textoSenha, "Senha " + Instalacao::SenhaPrimeiroAcesso());
    // Two entries from a single login: one for each row that matched the name and password.
    EXPECT_EQ(conta("select count(*) from HISTORICO where ACAO = 'Entrou Programa'"), 2);
    EXPECT_EQ(conta("select count(*) from HISTORICO where ACAO = 'Saiu Programa' and "
                    "OPERADOR = 'GERENTE'"),
              1);
    // Once the first user's password changes, the help no longer shows it.
    Logon().executa("update TESSMOR set SENHA = ? where NOME = 'TESSMOR'", {QString("outra")});
    TFormAjuAcesso a;
    EXPECT_EQ(a.Label3->text(), "Senha ");
}

TEST_F(PrincipalTest, ItensSemJanelaFicamDesabilitados) {
    // The registry starts empty and gets one window with an opener that does nothing, so an item's
    // state depends only on whether its class is registered.
    Janelas::Limpa();
    Janelas::Registra("TFormTipos", [] {});
    auto p = abre("GERENTE", "g3");
    EXPECT_TRUE(p->Item("&6-Cadastros", "&F-Grupos/Categorias dos Produtos")->isEnabled());
    EXPECT_FALSE(p->Item("&6-Cadastros", "&C-Cadastro de Produtos")->isEnabled());
    // The terminal item is enabled though nothing was registered for it, so it does not depend on
    // the registry.
    EXPECT_TRUE(p->Item("&0-Setup", "&X-Configura Terminal")->isEnabled());
    // The registry is shared by the whole process, so the usual windows are registered again for
    // the tests that follow.
    Janelas::Limpa();
    RegistraJanelasFundacao();
}

TEST_F(PrincipalTest, TerminalPedeMasterEFormataDoisDigitos) {
    auto p = abre("GERENTE", "g3");
    const QString arquivo = PastaTessmor() + "/terminal.ini";
    struct Caso {
        const char* quem;
        const char* digitado;  // nullptr: Cancel
        // The rows run in order and build on each other. A cancel keeps the "03" stored by the row
        // before, and "abc" keeps "-03". The number is padded to two digits without counting the
        // sign, so -3 gives "-03" and 123 stays whole.
        const char* esperado;
    } casos[] = {{"QUASE", "5", "01"},     {"GERENTE", "3", "03"},    {"GERENTE", nullptr, "03"},
                 {"GERENTE", "-3", "-03"}, {"GERENTE", "abc", "-03"}, {"GERENTE", "123", "123"}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.digitado ? c.digitado : "cancel");
        plat::ui::Respostas::limpa();
        autoriza(c.quem, QString(c.quem) == "QUASE" ? "q4" : "g3");
        // QUASE is refused at the authorisation, so the number is never asked for and no answer is
        // queued for that box.
        if (QString(c.quem) != "QUASE") {
            const char* d = c.digitado;
            quando<QInputDialog>([d](QInputDialog& box) {
                EXPECT_EQ(box.labelText(), "Entre com o numero desse terminal");
                if (d) {
                    box.setTextValue(d);
                    box.accept();
                } else {
                    box.reject();
                }
            });
        }
        p->ConfiguraTerminal();
        EXPECT_EQ(NumTerminal, c.esperado);
        // The refused row is checked by its message. The others compare the first line of the file
        // too, so memory and disk must agree even after a cancel or an invalid entry.
        if (QString(c.quem) == "QUASE")
            EXPECT_EQ(mensagens(), QStringList{M2});
        else
            EXPECT_EQ(LeLinhaConfig(arquivo, 0), c.esperado);
    }
}

TEST_F(PrincipalTest, F3AbreUmCalendarioSoETeclasVoltamDepoisDaJanela) {
    auto p = abre("GERENTE", "g3");
    int calendarios = 0;
    // Runs while the calendar is open. If the second F3 opened another calendar, the count checked
    // below would no longer be 1.
    quando<TFormCalender>([&](TFormCalender& cal) {
        ++calendarios;
        // A second F3 while it shows opens nothing.
        QKeyEvent f3(QEvent::KeyPress, Qt::Key_F3, Qt::NoModifier);
        p->TeclaPrincipal(f3);
        // January 31 has no counterpart in February 2027, so the next month must fall back to its
        // last day, the 28th.
        cal.Calendar1->setSelectedDate(QDate(2027, 1, 31));
        cal.NextMonthBtn->click();
        EXPECT_EQ(cal.Calendar1->selectedDate(), QDate(2027, 2, 28));
        EXPECT_EQ(cal.TitleLabel->text(), "fevereiro, 2027");
        cal.OkBtn->click();
    });
    QKeyEvent f3(QEvent::KeyPress, Qt::Key_F3, Qt::NoModifier);
    p->TeclaPrincipal(f3);
    EXPECT_EQ(calendarios, 1);
    // The global is empty again once the calendar has closed; F3 can then open a new one.
    EXPECT_EQ(CalenderAberto, "");

    // A window with keys of its own: the main window's handler is back after it.
    int minhas = 0;
    // Stands in for a window that installs its own key handler and returns without removing it.
    Janelas::Registra("TFormTeste", [&] {
        plat::ui::DefineTeclas(plat::ui::Teclas::DoPrograma([&](QKeyEvent&) { ++minhas; }));
    });
    p->AbreItem(Regra::Livre, 0, {}, "TFormTeste");
    QKeyEvent f4(QEvent::KeyPress, Qt::Key_F4, Qt::NoModifier);
    // The key goes through whatever handler is installed now. Had the opener's handler remained,
    // the counter would be 1.
    plat::ui::TeclasAtuais()(f4);
    EXPECT_EQ(minhas, 0);
}

TEST_F(PrincipalTest, SupervisorCanceladoMantemMasterAutorizador) {
    // An arbitrary mark that no login produces, so it can be seen whether the cancelled prompt
    // touched the flag.
    MasterAutorizador = "X";
    cancelaAutorizacao();
    PedeAutorizacao();
    EXPECT_EQ(MasterAutorizador, "X");
    // A cancel with nothing tried clears the rights and the name but leaves the flag, so the flag
    // alone does not tell whether anybody authorised.
    EXPECT_EQ(DireitosAutorizador, 0);
    EXPECT_EQ(NomeAutorizador, "");
    // One wrong attempt, then cancel: the flag is "N". A blank name never matches.
    quando<TFormAcessos>([](TFormAcessos& f) {
        // This click comes with the name still blank and counts as a failed attempt with its own
        // message.
        f.BitBtn1->click();
        f.EditNome->setText("GERENTE");
        f.EditSenha->setText("nada");
        f.BitBtn1->click();
        f.BitBtn2->click();
    });
    PedeAutorizacao();
    EXPECT_EQ(MasterAutorizador, "N");
    // The blank name and the wrong password give one message each; neither of the two cancels adds
    // any.
    EXPECT_EQ(mensagens().size(), 2);
    autoriza(" estoquista", "E2 ");
    PedeAutorizacao();
    EXPECT_EQ(NomeAutorizador, "ESTOQUISTA");
    // 74 is 2 + 8 + 64, the rights stored for ESTOQUISTA, reached with a name and password typed
    // in the wrong case and with blanks around them.
    EXPECT_EQ(DireitosAutorizador, 74);
}

TEST_F(PrincipalTest, ImagemCentralIlegivelIgnoradaNaPartida) {
    // The extension promises a picture and the content is plain text, so only reading the file can
    // show that it is not one.
    const QString texto = raiz.caminho() + "/nao-e-imagem.jpg";
    QFile f(texto);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("apenas texto");
    f.close();
    // The image path is read while the main window is being built, so the setting has to be on
    // disk before abre.
    GravaConfig("templogo.ini", {texto});
    auto p = abre("GERENTE", "g3");
    EXPECT_FALSE(p->LoginAbandonado());
    EXPECT_TRUE(p->Image1->pixmap().isNull());
    EXPECT_TRUE(mensagens().isEmpty()) << mensagens().join("|").toStdString();
    // Chosen from the menu, the same file is refused with the reader's message.
    EXPECT_ANY_THROW(p->CarregaImagemCentral(texto));
}

// The picture fills its area, proportionally, at every size the window takes.
TEST_F(PrincipalTest, ImagemCentralAcompanhaOTamanho) {
    const QString arquivo = raiz.caminho() + "/logo.png";
    // Twice as wide as high: the ratio checked at each size below is therefore 2.0.
    QImage img(400, 200, QImage::Format_RGB32);
    img.fill(Qt::red);
    ASSERT_TRUE(img.save(arquivo));
    GravaConfig("templogo.ini", {arquivo});
    auto p = abre("GERENTE", "g3");
    p->show();
    // The sizes shrink and then grow again, so a picture that only ever gets smaller would fail at
    // the last one.
    for (const QSize tamanho : {QSize(1000, 700), QSize(640, 480), QSize(1020, 760)}) {
        SCOPED_TRACE(tamanho.width());
        p->resize(tamanho);
        // The new layout and the rescaled picture arrive through events, so these must be handled
        // before anything is measured.
        QApplication::processEvents();
        const QSize area = p->Image1->size();
        const QSize mostrada = p->Image1->pixmap().size();
        // The picture must fit inside the area and touch it on at least one side. An area of 800 x
        // 600, for instance, would have to show 800 x 400.
        EXPECT_TRUE(mostrada.width() <= area.width() && mostrada.height() <= area.height());
        EXPECT_TRUE(mostrada.width() == area.width() || mostrada.height() == area.height())
            << mostrada.width() << "x" << mostrada.height() << " em " << area.width() << "x"
            << area.height();
        // The tolerance allows for sides rounded to whole pixels.
        EXPECT_NEAR(double(mostrada.width()) / mostrada.height(), 2.0, 0.02);
    }
}

// A dialog frame with its title and no button on it: the login cannot be closed from its frame.
TEST_F(PrincipalTest, LoginTemMolduraDeDialogoSemBotoes) {
    TFormProtecao f;
    f.show();
    // Checks the flags asked of the widget and those of its native window, which exists only after
    // show.
    for (const Qt::WindowFlags flags : {f.windowFlags(), f.windowHandle()->flags()}) {
        // The window type is compared through its mask because the types share bits: Qt::Tool, for
        // one, contains all the bits of Qt::Dialog.
        EXPECT_EQ(flags & Qt::WindowType_Mask, Qt::Dialog);
        EXPECT_TRUE(flags.testFlag(Qt::CustomizeWindowHint));
        EXPECT_TRUE(flags.testFlag(Qt::WindowTitleHint));
        for (const Qt::WindowType botao :
             {Qt::WindowSystemMenuHint, Qt::WindowMinimizeButtonHint, Qt::WindowMaximizeButtonHint,
              Qt::WindowCloseButtonHint, Qt::WindowContextHelpButtonHint})
            EXPECT_FALSE(flags.testFlag(botao)) << botao;
    }
}

// The login window's white captions stay its own: a message box opened from it reads as any
// other.
TEST_F(PrincipalTest, CoresDoLoginNaoPassamParaSuasMensagens) {
    TFormProtecao f;
    f.show();
    // As a child of the login the box would inherit the colours set there, which is the case under
    // test.
    QMessageBox caixa(&f);
    caixa.setText("Usuário ou Senha -> Está Incorreta");
    caixa.show();
    // This is the object name Qt itself gives to the text label of a message box. The check after
    // it stops the test should Qt name it otherwise.
    auto* texto = caixa.findChild<QLabel*>("qt_msgbox_label");
    ASSERT_NE(texto, nullptr);
    EXPECT_EQ(f.Label2->palette().color(QPalette::WindowText), QColor(Qt::white));
    EXPECT_EQ(texto->palette().color(QPalette::WindowText),
              QApplication::palette().color(QPalette::WindowText));
}

// The descriptors of a process by number: what each names ("/path", "pipe:[n]"...).
std::map<int, QString> Descritores(const QString& pasta) {
    std::map<int, QString> r;
    // QDir::System is needed for pipes and sockets, whose links point to no real path and would
    // otherwise be left out.
    for (const QString& d : QDir(pasta).entryList(QDir::Files | QDir::System)) {
        char alvo[4096];
        const ssize_t n =
            ::readlink(QFile::encodeName(pasta + '/' + d).constData(), alvo, sizeof alvo);
        // readlink writes no terminating zero, so the length comes from its result. A descriptor
        // closed since the listing, such as the one used to read the folder, gives -1 and is
        // skipped.
        if (n > 0) r[d.toInt()] = QFile::decodeName(QByteArray(alvo, int(n)));
    }
    return r;
}

using CalendarioTest = PrincipalTest;

// A calculator left open after the program ends must hold none of its files: it inherits the
// standard three descriptors and none of the program's others, the database's and the engine's
// lock files least of all.
TEST_F(CalendarioTest, CalculadoraNaoHerdaOsArquivosDoPrograma) {
    auto p = abre("GERENTE", "g3");
    const QString lista = raiz.caminho() + "/descritores";
    const QString calculadora = raiz.caminho() + "/calculadora";
    {
        // The script's own process lists what it holds; the list appears whole.
        QFile f(calculadora);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // The shell replaces $$ with its own process number, so the list shows what this child was
        // given at its start. The file named by %1 is the one waited for below.
        f.write(QStringLiteral("#!/bin/sh\n"
                               "for d in /proc/$$/fd/*; do readlink \"$d\"; done > '%1.tmp'\n"
                               "mv '%1.tmp' '%1'\n")
                    .arg(lista)
                    .toUtf8());
        // The script needs the execute bit to be started directly. The file is closed at the end
        // of this block, before F2, because Linux can refuse to run a file still open for writing.
        ASSERT_TRUE(f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                     QFileDevice::ExeOwner));
    }
    Instalacao::grava("Calculadora", calculadora);

    // Ours: the files held beyond the standard three, which the calculator shares by right.
    auto nossos = Descritores("/proc/self/fd");
    QSet<QString> padrao;
    // Notes where the standard three point, for example a terminal or a log, since the child may
    // hold those under any number.
    for (int fd = 0; fd < 3; ++fd) padrao << nossos[fd];
    QSet<QString> arquivos;
    for (const auto& [fd, alvo] : nossos)
        if (fd >= 3 && alvo.startsWith('/') && !padrao.contains(alvo)) arquivos << alvo;
    // Proves that the search really sees the open database. Without it an empty set would let the
    // final loop pass with nothing compared. The path is made canonical because the links in /proc
    // hold resolved paths.
    ASSERT_TRUE(arquivos.contains(QFileInfo(banco->caminho()).canonicalFilePath()))
        << QStringList(arquivos.values()).join(' ').toStdString();

    QTest::keyClick(p.get(), Qt::Key_F2);
    // The calculator runs as a separate process, so its list is waited for, up to a minute,
    // instead of being read at once.
    ASSERT_TRUE(QTest::qWaitFor([&] { return QFileInfo::exists(lista); }, 60000));
    EXPECT_TRUE(mensagens().isEmpty()) << mensagens().join("|").toStdString();
    QFile f(lista);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QStringList herdados = QString::fromUtf8(f.readAll()).split('\n', Qt::SkipEmptyParts);
    // An empty list would make the loop below pass without checking anything.
    ASSERT_FALSE(herdados.isEmpty());
    for (const QString& h : herdados) EXPECT_FALSE(arquivos.contains(h)) << h.toStdString();

    // A setting naming a file that cannot be run is told, as a missing one is.
    ASSERT_TRUE(QFile::setPermissions(calculadora, QFileDevice::ReadOwner));
    QTest::keyClick(p.get(), Qt::Key_F2);
    EXPECT_EQ(mensagens(), QStringList{"Calculadora não encontrada"});
}

}  // namespace
