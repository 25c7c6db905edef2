#include "foundation/UnitPrincipal.h"

#include "foundation/UnitProtecao.h"
#include "platform/ui/Teclas.h"
#include "tests/support/Janela.h"

#include <QPushButton>

namespace {

using PrincipalTeclasTest = teste::JanelaTest;

// The main window's keys go with it: once it is gone the handler it found is back, and no key
// reaches a window that is no more.
TEST_F(PrincipalTeclasTest, AoSairDevolveAsTeclasQueAchou) {
    const plat::ui::TrocaTeclas nenhuma{plat::ui::Teclas()};
    // Left at the login: the window is built all the same, its keys too.
    quando<TFormProtecao>([](TFormProtecao& f) { f.BitBtn2->click(); });
    {
        TFormPrincipal p;
        EXPECT_TRUE(plat::ui::TeclasAtuais());
    }
    EXPECT_FALSE(plat::ui::TeclasAtuais());
}

}  // namespace
