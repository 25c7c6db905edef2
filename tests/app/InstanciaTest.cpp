/*
 * Checks that one installation runs as one copy: a second start finds the first and brings its
 * window forward in the state it had, while a copy under another root counts as separate. Both
 * copies live in this one process, so the first answers only while the test pumps events.
 */
#include "app/Instancia.h"

#include "tests/support/Raiz.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QMainWindow>

#include <gtest/gtest.h>

namespace {

struct Estado {
    const char* nome;
    Qt::WindowStates antes;
    Qt::WindowStates depois;
};

// Only the minimized bit is to go: maximized plus minimized gives maximized, minimized alone gives
// no state.
const Estado kEstados[] = {
    {"maximizada", Qt::WindowMaximized, Qt::WindowMaximized},
    {"minimizada de maximizada", Qt::WindowMaximized | Qt::WindowMinimized, Qt::WindowMaximized},
    {"minimizada de normal", Qt::WindowMinimized, Qt::WindowNoState},
    {"normal", Qt::WindowNoState, Qt::WindowNoState},
};

TEST(InstanciaTest, TrazAFrenteNoEstadoQueTinha) {
    for (const Estado& e : kEstados) {
        SCOPED_TRACE(e.nome);
        QMainWindow janela;
        janela.show();
        janela.setWindowState(e.antes);
        InstanciaUnica::TrazAFrente();
        // The active flag follows the focus, so it is masked out of the comparison.
        EXPECT_EQ(janela.windowState() & ~Qt::WindowActive, e.depois);
    }
}

TEST(InstanciaTest, SegundaPartidaChamaAPrimeira) {
    teste::RaizTemporaria raiz;
    InstanciaUnica primeira(QStringLiteral("Calvira teste"));
    ASSERT_FALSE(primeira.OutraEmExecucao());
    QMainWindow janela;
    janela.show();
    janela.setWindowState(Qt::WindowMaximized | Qt::WindowMinimized);
    InstanciaUnica segunda(QStringLiteral("Calvira teste"));
    EXPECT_TRUE(segunda.OutraEmExecucao());
    // The first copy answers from its event loop; the bound only stops a broken run.
    const QDeadlineTimer limite(60000);
    while (janela.isMinimized() && !limite.hasExpired())
        QApplication::processEvents(QEventLoop::AllEvents, 50);
    EXPECT_EQ(janela.windowState() & ~Qt::WindowActive, Qt::WindowMaximized);
}

TEST(InstanciaTest, OutraRaizEOutraInstalacao) {
    // Held by pointer so that it outlives the inner block: its root is gone, yet it still runs
    // when the second copy starts.
    InstanciaUnica* primeira = nullptr;
    {
        teste::RaizTemporaria raiz;
        primeira = new InstanciaUnica(QStringLiteral("Calvira teste"));
    }
    teste::RaizTemporaria outra;
    InstanciaUnica segunda(QStringLiteral("Calvira teste"));
    EXPECT_FALSE(segunda.OutraEmExecucao());
    delete primeira;
}

}  // namespace
