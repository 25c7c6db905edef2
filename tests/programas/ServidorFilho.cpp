// A test process that dies with a server of its own running, for the test that the server ends
// with it. servidor_filho <modo> starts a teste::ServidorProprio, prints "<session> <folder>" of
// its server on a line and then: "espera" waits to be killed, "congela" freezes the server and
// waits, "aborta" aborts, "falha" dies of SIGSEGV. It answers 3 when no server could start.
#include "tests/support/Servidor.h"

#include <QCoreApplication>

#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
    // Started by a test program, which blocks them: a SIGTERM must end this one as any process.
    sigset_t nenhum;
    sigemptyset(&nenhum);
    ::sigprocmask(SIG_SETMASK, &nenhum, nullptr);
    QCoreApplication app(argc, argv);
    if (argc != 2) return 2;
    const QByteArray modo = argv[1];
    teste::ServidorProprio proprio;
    if (!proprio.servidor().disponivel()) return 3;
    if (modo == "congela") proprio.congela();
    std::printf("%lld %s\n", proprio.sessao(), qPrintable(proprio.servidor().pasta));
    std::fflush(stdout);
    if (modo == "aborta") std::abort();
    if (modo == "falha") std::raise(SIGSEGV);
    for (;;) ::pause();
}
