// A test program that hangs, for the test that the test main's watch cuts it within its bounds,
// one second each: "teste" hangs in its one test, "fim" once its test ran, in the program's end.
#include "tests/support/Prazos.h"

#include <unistd.h>

#include <gtest/gtest.h>

#include <cstring>

namespace {

bool paraNoTeste = false;

[[noreturn]] void Parado() {
    for (;;) ::pause();
}

TEST(Parado, Espera) {
    if (paraNoTeste) Parado();
}

}  // namespace

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    if (argc != 2) return 2;
    paraNoTeste = std::strcmp(argv[1], "teste") == 0;
    teste::VigiaPrazos(std::chrono::seconds(1), std::chrono::seconds(1));
    if (RUN_ALL_TESTS() != 0) return 1;
    teste::ComecaFim();
    Parado();
}
