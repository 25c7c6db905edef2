#pragma once

#include "foundation/UnitLogon.h"
#include "platform/ui/Mensagem.h"
#include "platform/ui/Modal.h"
#include "tests/support/BancoTeste.h"
#include "tests/support/Raiz.h"

#include <QDialog>
#include <QPoint>

class QAction;

#include <gtest/gtest.h>

#include <functional>

namespace teste {

// A user's click: the press and the release are two events with the loop running between them.
void Clica(QWidget* botao, QPoint onde = {});
// A user's pick of a menu item: a click on its menu's title in the menu bar, then one on the item.
void Escolhe(QAction* item);
// Shows the window active with the focus in a field, as the user finds it; false when either
// does not come.
bool MostraComFoco(QWidget& janela, QWidget* campo);
// A real message box up over the active window, and `sob` run once it is the active window,
// with the test queue on again: a box that `sob` brings is recorded, not shown. Answers the texts
// of those boxes; the real one is closed afterwards. The queue starts empty.
QStringList SobUmaMensagem(const std::function<void()>& sob);
// The words a reader of the program refuses a text with: what `le` throws (empty when it takes
// the text), so a test expects the program's message without restating it.
QString Recusa(const std::function<void()>& le);

// Windows under test: a temporary root, a new database as the process connection, message
// boxes answered from a queue and modal windows driven by queued scripts.
class JanelaTest : public ::testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;

    // Queues a script for the next modal window of class T.
    template <typename T>
    void quando(std::function<void(T&)> passo) {
        plat::ui::Roteiro::enfileira([passo](QDialog& d) {
            T* t = qobject_cast<T*>(&d);
            ASSERT_NE(t, nullptr) << "janela inesperada: " << d.metaObject()->className();
            passo(*t);
        });
    }
    // Queues the supervisor prompt answered by a user (or cancelled when nome is null).
    void autoriza(const QString& nome, const QString& senha);
    void cancelaAutorizacao();
    // A user row with a hashed password.
    void criaUsuario(const QString& nome, const QString& senha, const QString& master,
                     int direitos);
    QStringList mensagens() const { return plat::ui::Respostas::textos(); }
    int conta(const QString& sql, const plat::db::Parametros& p = {});

    RaizTemporaria raiz;
    std::unique_ptr<BancoNovo> banco;
};

}  // namespace teste
