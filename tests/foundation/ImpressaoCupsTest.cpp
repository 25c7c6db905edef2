#include "foundation/Config.h"
#include "foundation/Impressao.h"
#include "platform/print/Impressora.h"
#include "tests/support/FilaCups.h"
#include "tests/support/Raiz.h"

#include <gtest/gtest.h>

namespace {

// A ticket through the private CUPS daemon of scripts/test to a raw queue whose device is a
// socket this test listens on: the printer gets the routing's bytes unchanged.
TEST(ImpressaoCups, FilaBrutaRecebeOsBytesDoCupom) {
    EXIGE_CUPS();
    teste::FilaBrutaCups fila("Recibo");
    ASSERT_TRUE(fila.criada());

    bool bruta = false;
    for (const auto& f : plat::print::filas())
        if (f.nome == fila.nome()) bruta = f.bruta;
    EXPECT_TRUE(bruta);

    teste::RaizTemporaria raiz;
    QStringList setup(23);
    setup[6] = "S";
    setup[8] = "2";
    setup[15] = fila.nome();
    GravaConfig("setup.INI", setup);
    BufferImpressao cupom;
    cupom.adiciona("        FECHAMENTO DA CONTA");
    cupom.adiciona("Café     2x4,50=9,00");
    cupom.adiciona("");
    Imprime(cupom, Chamador::CupomBalcao);

    const QByteArray recebido = fila.recebe();
    ASSERT_FALSE(recebido.isEmpty()) << "o CUPS não entregou o trabalho";
    EXPECT_EQ(recebido, QByteArray("\x0E\r\n        FECHAMENTO DA CONTA\r\nCaf\xE9     "
                                   "2x4,50=9,00\r\n\r\n\x1B\x76\x64\r\n"));
}

}  // namespace
