#include "backoffice/RegistroCadastros.h"

#include "foundation/Janelas.h"

#include <gtest/gtest.h>

// The registers' windows become reachable from the menus once registered.
TEST(RegistroCadastrosTest, RegistrarNaoFalha) {
    EXPECT_NO_FATAL_FAILURE(RegistraJanelasCadastros());
}
