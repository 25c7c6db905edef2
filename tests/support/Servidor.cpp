#include "tests/support/Servidor.h"

namespace teste {

Servidor servidorTeste() {
    return {qEnvironmentVariable("CALVIRA_FB_HOST"), qEnvironmentVariable("CALVIRA_FB_SENHA"),
            qEnvironmentVariable("CALVIRA_FB_PASTA")};
}

}  // namespace teste
