/*
 * Drives real widgets as a user would, from inside the event loop. Clicks are sent as separate
 * events, while modal windows are answered either by scripts queued before the action that opens
 * them or, for a real message box, by a timer that fires while the box is up. JanelaTest gives
 * each test its own database and connection and turns the queues on before the test body runs.
 */
#include "tests/support/Janela.h"

#include "foundation/Globais.h"
#include "foundation/Senha.h"
#include "foundation/UnitAcessos.h"
#include "foundation/UnitTabela.h"
#include "tests/support/Estacao.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>

namespace teste {

void Clica(QWidget* botao, QPoint onde) {
    // The press may destroy the widget, for instance by closing its window; the guarded pointer is
    // then null and no release is sent.
    const QPointer<QWidget> alvo = botao;
    QTest::mousePress(alvo, Qt::LeftButton, {}, onde);
    QApplication::processEvents();
    if (alvo) QTest::mouseRelease(alvo, Qt::LeftButton, {}, onde);
    QApplication::processEvents();
}

// The assertions return from this function only: a caller that must stop has to check for the
// failure itself.
void Escolhe(QAction* item) {
    QMenu* menu = nullptr;
    for (QObject* o : item->associatedObjects())
        if (auto* m = qobject_cast<QMenu*>(o)) menu = m;
    ASSERT_NE(menu, nullptr) << "item fora de um menu";
    QMenuBar* barra = nullptr;
    for (QObject* o : menu->menuAction()->associatedObjects())
        if (auto* b = qobject_cast<QMenuBar*>(o)) barra = b;
    ASSERT_NE(barra, nullptr) << "menu fora da barra";
    // The first click may rebuild or destroy the menu, so the wait checks that it still exists.
    const QPointer<QMenu> aberto = menu;
    Clica(barra, barra->actionGeometry(menu->menuAction()).center());
    ASSERT_TRUE(QTest::qWaitFor([&] { return aberto && aberto->isVisible(); }));
    Clica(menu, menu->actionGeometry(item).center());
}

bool MostraComFoco(QWidget& janela, QWidget* campo) {
    janela.show();
    QApplication::setActiveWindow(&janela);
    if (!QTest::qWaitForWindowActive(&janela)) return false;
    campo->setFocus();
    return QTest::qWaitFor([campo] { return campo->hasFocus(); });
}

QStringList SobUmaMensagem(const std::function<void()>& sob) {
    QStringList trazidas;
    bool veio = false;
    // Queued before the box opens, so that it runs from the box's own event loop while ShowMessage
    // is still waiting below.
    QTimer::singleShot(0, [&] {
        QMessageBox* caixa = nullptr;
        veio = QTest::qWaitFor([&caixa] {
            caixa = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            return caixa && QApplication::activeWindow() == caixa;
        });
        plat::ui::Respostas::liga();
        if (veio) {
            sob();
            trazidas = plat::ui::Respostas::textos();
            plat::ui::Respostas::limpa();
        }
        // When the box never became the active one, any visible message box is looked for, since
        // ShowMessage returns only after its box is closed.
        for (QWidget* w : QApplication::topLevelWidgets())
            if (!caixa && w->isVisible()) caixa = qobject_cast<QMessageBox*>(w);
        if (caixa) caixa->buttons().value(0)->click();
    });
    plat::ui::Respostas::desliga();
    plat::ui::ShowMessage(QStringLiteral("  Mensagem de teste  "));
    plat::ui::Respostas::liga();
    EXPECT_TRUE(veio) << "a caixa de mensagem nao ficou ativa";
    return trazidas;
}

// Only exceptions derived from std::exception are turned into text; another type passes on to the
// caller.
QString Recusa(const std::function<void()>& le) {
    try {
        le();
    } catch (const std::exception& e) {
        return QString::fromUtf8(e.what());
    }
    return {};
}

void JanelaTest::SetUp() {
    banco = std::make_unique<BancoNovo>();
    DefineLogon(banco->outraConexao());
    plat::ui::Respostas::liga();
    plat::ui::Roteiro::liga();
    plat::ui::CancelaEncerramento();
}

void JanelaTest::TearDown() {
    EncerraJanelas();
}

// Must be called before the action that asks for authorization, as the script only waits in the
// queue.
void JanelaTest::autoriza(const QString& nome, const QString& senha) {
    quando<TFormAcessos>([nome, senha](TFormAcessos& f) {
        f.EditNome->setText(nome);
        f.EditSenha->setText(senha);
        f.BitBtn1->click();
    });
}

void JanelaTest::cancelaAutorizacao() {
    quando<TFormAcessos>([](TFormAcessos& f) { f.BitBtn2->click(); });
}

void JanelaTest::criaUsuario(const QString& nome, const QString& senha, const QString& master,
                             int direitos) {
    Logon().executa("insert into TESSMOR (NOME, SENHA, MASTER, SISTEMA) values (?, ?, ?, ?)",
                    {nome, HashSenha(senha), master, direitos});
}

// Reads the first column of the first row, so the query must return at least one row, as a count
// does.
int JanelaTest::conta(const QString& sql, const plat::db::Parametros& p) {
    const auto r = Logon().executa(sql, p);
    return r.linha(0).at(0).toInt();
}

}  // namespace teste
