#include "platform/ui/Aplicacao.h"

#include "platform/ui/Guarda.h"
#include "platform/ui/Modal.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QSocketNotifier>
#include <QTranslator>

#include <sys/socket.h>
#include <unistd.h>
#include <csignal>

namespace plat::ui {

namespace {

// The handler may only write a byte; the main loop reads it.
int canal[2] = {-1, -1};
std::function<void()> aoFechar;

void AoSinal(int) {
    const char c = 1;
    [[maybe_unused]] const auto n = ::write(canal[0], &c, 1);
}

}  // namespace

bool CarregaTraducoesQt() {
    static QTranslator* traducao = nullptr;
    if (traducao) return true;
    auto* t = new QTranslator(qApp);
    if (!t->load(QStringLiteral("qtbase_pt_BR"),
                 QLibraryInfo::path(QLibraryInfo::TranslationsPath)) ||
        !QCoreApplication::installTranslator(t)) {
        delete t;
        return false;
    }
    traducao = t;
    return true;
}

void EncerraComSigterm(std::function<void()> fecha) {
    aoFechar = std::move(fecha);
    if (canal[0] >= 0) return;
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, canal) != 0) return;
    auto* aviso = new QSocketNotifier(canal[1], QSocketNotifier::Read, qApp);
    QObject::connect(aviso, &QSocketNotifier::activated, qApp, [] {
        char c;
        [[maybe_unused]] const auto n = ::read(canal[1], &c, 1);
        EncerraPrograma();
        if (aoFechar) Guarda(aoFechar);
    });
    struct sigaction sa {};
    sa.sa_handler = AoSinal;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = SA_RESTART;
    ::sigaction(SIGTERM, &sa, nullptr);
}

Aplicacao::Aplicacao(int& argc, char** argv) : QApplication(argc, argv) {}

bool Aplicacao::notify(QObject* destino, QEvent* evento) {
    bool tratado = false;
    Guarda([&] { tratado = QApplication::notify(destino, evento); });
    return tratado;
}

}  // namespace plat::ui
